// End-of-step precipitation: the canopy catches its share; what is left falls as snow or rain
// by the wet-bulb (or air) temperature; snow joins the pack, rain passes through it; the
// residue catches its share of what reaches it and the soil takes in the rest with any ponded
// water, the excess running off. A pack too thin to keep is removed into the pond.
#include "control/precp.h"

#include <string>

#include "canopy/shedleafwater.h"
#include "control/groundsurface.h"
#include "precipitation/rainc.h"
#include "precipitation/rainrs.h"
#include "precipitation/wtbulb.h"
#include "snow/nwsnow.h"
#include "snow/wbsnow.h"

namespace talm {

namespace {

constexpr int MAINOUT = 21;      // main output file
constexpr float WEMIN = 0.0005f;  // smallest water equivalent of a pack that is kept (m)

}  // namespace

void PRECP(Model& m, PrecpSaved& saved, float& RAIN, float SNODEN,
           Array1<float, MXSNOW + 1>& DLW, const PrecpInputs& in, Streams& IO) {
  const CONSTN& CN = m.constn;
  const TimeWeights& TW = m.step.W;
  Snow& sn = m.snow;
  StepSums& sums = m.sums;
  float& POND = m.site.POND;

  // 1. Step-mean weather.
  const float AVGTA = TW.WDT * m.step.TADT + TW.WT * m.step.TA;
  const float AVGHUM = TW.WDT * m.step.HUMDT + TW.WT * m.step.HUM;
  float TRAIN = AVGTA;

  // 2. The canopy intercepts, snow as well as rain.
  if (RAIN > 0.0f && m.canopy.NC > 0)
    RAINC(m.canopy, m.plants, m.canopyStructure, in.TDIRCC, RAIN, CN);

  // 3. Rain or snow.
  float MELT = 0.0f;     // melt of new snow on a warm surface (m)
  float SCOUT = 0.0f;    // outflow from the bottom of the pack (m)
  float REMOVED = 0.0f;  // water of a pack removed for being too thin (m)
  if (RAIN > 0.0f) {
    TRAIN = WTBULB(AVGTA, AVGHUM, CN);
    const float THRSHOLD = sn.ISNOTMP == 1 ? AVGTA : TRAIN;
    if (THRSHOLD <= sn.SNOTMP || SNODEN > 0.0f) {
      const float SNOW = RAIN + sn.SNOWEX;
      POND -= sn.SNOWEX;
      sn.SNOWEX = 0.0f;
      RAIN = 0.0f;
      if (TRAIN > 0.0f) TRAIN = 0.0f;
      NWSNOW(sn, DLW, sums.TQVSP, TRAIN, SNOW, SNODEN, MELT, m.canopy, m.residue, m.soil,
             m.slparm, CN, m.spwatr);
      if (sn.NSP < 1) TRAIN = 0.0f;
    } else if (TRAIN < 0.0f) {
      TRAIN = 0.0f;
    }
  }

  // Water the leaves cannot hold (leaves gone or buried, or more than their leaf area carries)
  // falls, liquid, with the rain: into the pack, or onto the residue and the soil; in air
  // below 0 C without a pack it joins the pond, which waits for warmer air.
  const float DRIP = shedLeafWater(m.canopy, m.plants, m.canopyStructure);
  if (DRIP > 0.0f) {
    if (sn.NSP > 0 || TRAIN >= 0.0f) {
      RAIN += DRIP;
      if (TRAIN < 0.0f) TRAIN = 0.0f;
    } else {
      POND += DRIP;
    }
  }

  // 4. Rain through the snowpack.
  if (sn.NSP > 0) {
    WBSNOW(sn, DLW, RAIN, TRAIN, sums.TOPSNO, sums.EVAP1, sums.TQVSP,
           snowNodeLimit(m.canopy.NC, m.residue.NR, m.soil.NS), saved.snomlt, SCOUT, TW.DT, CN,
           m.spwatr, m.metasp);
    RAIN = SCOUT;
    TRAIN = 0.0f;
  }

  // 5. Residue interception and infiltration.
  if (RAIN + POND + MELT > 0.0f && TRAIN >= 0.0f) {
    RAIN += MELT;
    if (m.residue.NR > 0) RAINRS(m.residue, TRAIN, RAIN, in.DIRRES, m.site.SLOPE, m.swrcoe, CN);
    if (RAIN > 0.0f) {  // rain or melt releases the water of a removed pack
      RAIN += sn.SNOWEX;
      POND -= sn.SNOWEX;
      sn.SNOWEX = 0.0f;
    }
    RAIN += POND;
    POND = 0.0f;
    RAINSL(m.soil, saved.rainsl, TRAIN, RAIN, sums.TOTFLO, POND, m.site.PONDMX, TW, m.slparm,
           CN);
    if (sn.SNOWEX > 0.0f) {  // water of a removed pack does not run off by itself
      POND += RAIN;
      RAIN = 0.0f;
      if (POND < sn.SNOWEX) sn.SNOWEX = POND;
    }
  }

  // 6. A pack too thin to keep is removed; its water and the lag store pond.
  if (sn.NSP > 0) {
    float WE = 0.0f;
    for (int I = 1; I <= sn.NSP; ++I) WE = (sn.DZSP(I) * sn.RHOSP(I) / CN.RHOL + WE) + sn.DLWDT(I);
    if (WE >= WEMIN) {
      sn.TSPDT(sn.NSP + 1) =
          surfaceTemperatureDT(topMaterial(0, m.residue.NR), sn, m.residue, m.soil);
    } else {
      REMOVED = WE;
      sn.NSP = 0;
      SNOMLT(sn, saved.snomlt, REMOVED, TW.DT, m.spwatr, CN);
      if (IO.isOpen(MAINOUT)) {
        IO.writeFree(MAINOUT);
        IO.writeFree(MAINOUT, {std::string("SNOWCOVER IS ASSUMED GONE: WATER-EQUIVALENT "),
                               std::string("OF ICE AND TOTAL WATER ="), WE, REMOVED,
                               std::string(" METERS")});
      }
      sn.SNOWEX += REMOVED;
      POND += REMOVED;
    }
  }

  // 7. Runoff, and all the melt of the step.
  sums.RUNOFF = RAIN;
  sums.MELT = MELT + SCOUT + REMOVED;
}

}  // namespace talm
