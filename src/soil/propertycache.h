// Properties of the soil nodes kept at the state each node was last evaluated at, so that the
// energy and the water balance of an iteration, and the iterations of a sub-step, evaluate each
// property once per node and state. A node's entry holds the bit patterns of the state values it
// was computed from and is reused while they are bitwise the same; the same formulas then give
// the same result, so a reused value is exactly the value a new evaluation would give. What
// depends on the soil alone (pore space, solid make-up, the scale of the vapour enhancement) is
// computed once, on the first use.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "properties/matvl.h"
#include "properties/soilhk.h"
#include "properties/soilht.h"
#include "properties/soiltk.h"
#include "properties/vslope.h"
#include "soil/enhanc.h"

namespace talm {

// What the properties of one node take from its soil alone.
struct SoilNodeConstants {
  float POROS = 0.0f;   // pore space of the vapour and conductivity relations (m3/m3)
  float EN3 = 0.0f;     // water content scale of the vapour enhancement (m3/m3)
  float THETAS = 0.0f;  // saturated water content (m3/m3)
  float HKEXP = 0.0f;   // exponent of the power-law conductivities (-)
  float VLCEXP = 0.0f;  // exponent of the power-law retention curves (-)
  SoilTkNode TK;        // solid make-up for the thermal conductivity
  SoilHtNode HT;        // solid make-up for the heat capacity
};

// The key of a property not yet evaluated: a signalling NaN, which neither arithmetic nor the
// conversion of input produces, so that no state value has these bits.
inline constexpr std::uint32_t UNSET = 0x7fa00001u;

// The last evaluation of each property of one node, with the bits of the state it was made at
// (UNSET before the first).
struct SoilNodeProperties {
  // The state of each value below: the bits of the inputs it was evaluated at.
  std::uint32_t slopeTS = UNSET;
  float S = 0.0f;     // slope of the saturated vapour density (kg/m3/K)
  float SATV = 0.0f;  // saturated vapour density (kg/m3)
  std::uint32_t humidMAT = UNSET, humidTS = UNSET, humidTLCONC = UNSET;
  float HUMID = 0.0f;  // relative humidity of the soil air (-)
  std::uint32_t humidHTMAT = UNSET, humidHTTS = UNSET, humidHTTLCONC = UNSET;
  float HUMIDHT = 0.0f;  // relative humidity of the soil air, heat capacity form with solutes (-)
  std::uint32_t enVLC = UNSET;
  float EN = 0.0f;  // vapour enhancement factor (-)
  std::uint32_t hkMAT = UNSET, hkVIC = UNSET;
  float HK = 0.0f;  // hydraulic conductivity (m/s)
  std::uint32_t tkVLC = UNSET, tkVIC = UNSET;
  float TK = 0.0f;  // thermal conductivity (W/m/K)
  std::uint32_t vlcMAT = UNSET;
  float VLC = 0.0f;  // liquid water content (m3/m3)
  std::uint32_t dldmMAT = UNSET, dldmVLC = UNSET;
  float DLDM = 0.0f;  // slope of the liquid content with the matric potential (1/m)
};

struct SoilPropertyCache {
  int NS = 0;          // nodes whose constants are held (-); 0 until the first use
  SoilTkSaved TKW;     // weighting factors of the thermal conductivity
  Array1<SoilNodeConstants, MXSOIL> constants;
  Array1<SoilNodeProperties, MXSOIL> node;

  // Makes the constants of nodes 1 .. NS ready. A run's soil does not change; whoever changes
  // SLPARM or CONSTN within a run calls reset() after.
  void prepare(int nodes, const SLPARM& SL, const CONSTN& CN) {
    if (nodes > NS) setUp(nodes, SL, CN);
  }
  void reset() {
    NS = 0;
    for (int I = 1; I <= MXSOIL; ++I) node(I) = SoilNodeProperties{};
  }

  static std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

  // Saturated vapour density SATV (kg/m3) and its slope (returned, kg/m3/K) at TS (C).
  float slope(int I, float TS, float& SATV, const CONSTN& CN) {
    SoilNodeProperties& p = node(I);
    if (p.slopeTS != bits(TS)) {
      VSLOPE(p.S, p.SATV, TS, CN);
      p.slopeTS = bits(TS);
    }
    SATV = p.SATV;
    return p.S;
  }

  // Humidity (-) of the soil air of the vapour relation: at the total potential of the matric
  // potential MAT (m) and the solutes TLCONC (mol/kg water) at TS (C).
  float humidity(int I, float MAT, float TS, float TLCONC, const CONSTN& CN) {
    SoilNodeProperties& p = node(I);
    if (p.humidMAT != bits(MAT) || p.humidTS != bits(TS) || p.humidTLCONC != bits(TLCONC)) {
      const float TMP = TS + TKELVIN;
      // Without solutes the osmotic term is exactly zero and the total potential is MAT itself.
      const bool NOSOLUTE = bits(TLCONC) == 0u && std::isfinite(TMP);
      const float TOTPOT = NOSOLUTE ? MAT : MAT - TMP * TLCONC * CN.UGAS / CN.G;
      p.HUMID = kelvinHumidity(TOTPOT, TMP, CN);
      p.humidMAT = bits(MAT);
      p.humidTS = bits(TS);
      p.humidTLCONC = bits(TLCONC);
    }
    return p.HUMID;
  }

  // The same humidity as the heat capacity takes it. Without solutes the two forms of the total
  // potential are both exactly MAT, and the humidity of the vapour relation serves.
  float heatCapacityHumidity(int I, float MAT, float TS, float TLCONC, const CONSTN& CN) {
    if (bits(TLCONC) == 0u) return humidity(I, MAT, TS, TLCONC, CN);
    SoilNodeProperties& p = node(I);
    if (p.humidHTMAT != bits(MAT) || p.humidHTTS != bits(TS) || p.humidHTTLCONC != bits(TLCONC)) {
      p.HUMIDHT = talm::heatCapacityHumidity(MAT, TS, TLCONC, CN);
      p.humidHTMAT = bits(MAT);
      p.humidHTTS = bits(TS);
      p.humidHTTLCONC = bits(TLCONC);
    }
    return p.HUMIDHT;
  }

  // Vapour enhancement factor (-) at the liquid content VLC (m3/m3).
  float enhancement(int I, float VLC) {
    SoilNodeProperties& p = node(I);
    if (p.enVLC != bits(VLC)) {
      p.EN = enhancementFactor(constants(I).EN3, constants(I).THETAS, VLC);
      p.enVLC = bits(VLC);
    }
    return p.EN;
  }

  // Hydraulic conductivity (m/s) at the matric potential MAT (m) and ice content VIC (m3/m3).
  float conductivity(int I, float MAT, float VIC, const SLPARM& SL) {
    SoilNodeProperties& p = node(I);
    if (p.hkMAT != bits(MAT) || p.hkVIC != bits(VIC)) {
      const SoilNodeConstants& c = constants(I);
      p.HK = frozenConductivity(SL.SATK(I) * relativeConductivity(I, MAT, c.HKEXP, SL), VIC, c.POROS);
      p.hkMAT = bits(MAT);
      p.hkVIC = bits(VIC);
    }
    return p.HK;
  }

  // Thermal conductivity (W/m/K) at the liquid and ice contents VLC, VIC (m3/m3).
  float thermalConductivity(int I, float VLC, float VIC, const CONSTN& CN) {
    SoilNodeProperties& p = node(I);
    if (p.tkVLC != bits(VLC) || p.tkVIC != bits(VIC)) {
      p.TK = nodeThermalConductivity(TKW, constants(I).TK, VLC, VIC, CN);
      p.tkVLC = bits(VLC);
      p.tkVIC = bits(VIC);
    }
    return p.TK;
  }

  // Liquid water content (m3/m3) of the retention curve at the matric potential MAT (m): MATVL2.
  float liquidContent(int I, float MAT, const SLPARM& SL) {
    SoilNodeProperties& p = node(I);
    if (p.vlcMAT != bits(MAT)) {
      // The exponent is held once the constants are (it is the same value MATVL2 computes).
      if (I <= NS && SL.IWRC >= 1 && SL.IWRC <= 3)
        p.VLC = talm::liquidContent(I, MAT, constants(I).VLCEXP, SL);
      else
        MATVL2(I, MAT, p.VLC, SL);
      p.vlcMAT = bits(MAT);
    }
    return p.VLC;
  }

  // Slope (1/m) of the retention curve at the matric potential MAT (m) and liquid content VLC
  // (m3/m3): MATVL3.
  float retentionSlope(int I, float MAT, float VLC, const SLPARM& SL) {
    SoilNodeProperties& p = node(I);
    if (p.dldmMAT != bits(MAT) || p.dldmVLC != bits(VLC)) {
      MATVL3(I, MAT, VLC, p.DLDM, SL);
      p.dldmMAT = bits(MAT);
      p.dldmVLC = bits(VLC);
    }
    return p.DLDM;
  }

  // Volumetric heat capacity (J/m3/K) at the liquid and ice contents VLC, VIC (m3/m3), the
  // temperature TS (C), the matric potential MAT (m) and the solutes TLCONC (mol/kg water).
  float heatCapacity(int I, float VLC, float VIC, float TS, float MAT, float TLCONC, const SLPARM& SL,
                     const CONSTN& CN) {
    float VAC = 0.0f;
    const float CS = sensibleHeatCapacity(constants(I).HT, VLC, VIC, CN, VAC);
    if (!(MAT < SL.SOILWRC(I, 1) && VAC > 0.0f)) return CS;
    const float HUMID = heatCapacityHumidity(I, MAT, TS, TLCONC, CN);
    float SATV = 0.0f;
    return latentHeatCapacity(CS, VAC, HUMID, slope(I, TS, SATV, CN), CN);
  }

 private:
  void setUp(int nodes, const SLPARM& SL, const CONSTN& CN);
};

// The property arrays of one soil state, I = 1 .. NS, evaluated through the cache: the same
// values SOILHK, SOILTK and SOILHT give.
void SOILHK(int NS, Array1<float, MXSOIL>& HK, const Array1<float, MXSOIL>& MAT,
            const Array1<float, MXSOIL>& VIC, SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN);
void SOILTK(int NS, Array1<float, MXSOIL>& TK, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN);
void SOILHT(int NS, Array1<float, MXSOIL>& CS, const Array1<float, MXSOIL>& VLC,
            const Array1<float, MXSOIL>& VIC, const Array1<float, MXSOIL>& TS,
            const Array1<float, MXSOIL>& MAT, const Array2<float, MXSALT, MXSOIL>& CONC,
            SoilPropertyCache& CACHE, const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
