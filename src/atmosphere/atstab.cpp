// Sensible heat and vapour exchange between the air at the measurement height and the top of the
// column through the stability-corrected turbulent resistance, never less than still-air
// conduction and molecular diffusion; their derivatives with respect to the surface node's
// unknowns enter row 1 of both systems. The wind decays exponentially with leaf area through the
// canopy (but not faster than the log profile of the surface beneath) and with density in residue.
#include "atmosphere/atstab.h"

#include <algorithm>
#include <cmath>

#include "atmosphere/stab.h"
#include "model/topmaterial.h"
#include "properties/vslope.h"

namespace talm {

namespace {

// Wind at the canopy nodes from the wind at the canopy top; returns the wind at the ground.
float canopyWind(const Canopy& CAN, const CanopyStructure& CS, const Roughness& RG,
                 const CONSTN& CN, Turbulence& TB) {
  const int NC = CAN.NC;
  const float ZCAN = CAN.ZC(NC + 1);
  // 9.1 Top node on the log profile above the canopy.
  TB.WINDC(1) = std::log((ZCAN - RG.ZERO + RG.ZM) / RG.ZM) * TB.USTAR / CN.VONKRM;
  // 9.2 Attenuation by the total leaf area.
  float SUMLAI = 0.0f;
  for (int J = 1; J <= CAN.NPLANT; ++J) SUMLAI += CS.TOTLAI(J);
  const float AWIND = 2.879f * (1.0f - std::exp(-SUMLAI));
  // 9.3 Downward through the layers: the exponential decay, not above the log profile of the
  //     surface beneath through the wind of the node above.
  for (int I = 2; I <= NC + 1; ++I) {
    float SUML = 0.0f;
    for (int J = 1; J <= CAN.NPLANT; ++J) SUML += CS.CANLAI(J, I - 1);
    const float WINDEXP = TB.WINDC(I - 1) * std::exp(-AWIND * SUML / SUMLAI);
    if (I <= NC) {
      const float HNODE1 = ZCAN - CAN.ZC(I - 1);
      const float HNODE2 = ZCAN - CAN.ZC(I);
      const float ZMCAN1 = std::log((HNODE1 - RG.ZERSUB + RG.ZMSUB) / RG.ZMSUB);
      const float ZMCAN2 = std::log((HNODE2 - RG.ZERSUB + RG.ZMSUB) / RG.ZMSUB);
      const float WSTAR = TB.WINDC(I - 1) * CN.VONKRM / ZMCAN1;
      const float WINDLOG = WSTAR * ZMCAN2 / CN.VONKRM;
      TB.WINDC(I) = std::min(WINDEXP, WINDLOG);
    } else {
      TB.WINDC(I) = WINDEXP;
    }
  }
  return TB.WINDC(NC + 1);
}

// Wind at the residue nodes from the wind at the residue top WINDRH; dense residue attenuates.
void residueWind(const Residue& RES, float WINDRH, Turbulence& TB) {
  const int NR = RES.NR;
  const float ZRTOT = RES.ZR(NR + 1);
  const float AWIND = std::max((RES.RHOR(1) - 20.0f) * 0.1f, 0.0f);
  TB.WINDR(1) = WINDRH * std::exp(-((RES.ZR(1) + RES.ZR(2)) * AWIND / 4.0f) / ZRTOT);
  for (int I = 2; I <= NR + 1; ++I) TB.WINDR(I) = WINDRH * std::exp(-AWIND * RES.ZR(I) / ZRTOT);
}

// The stability the exchange takes over a canopy or a residue. There the friction velocity also
// sets the wind in the canopy and the residue and with it their conductances. Over a surface
// close to the air temperature in light wind, the stability turns from unstable to stable within
// a tenth of a degree and the friction velocity falls by a third; taken afresh from every iterate,
// it moves those conductances from one iteration to the next, the temperatures beneath follow an
// iteration later, and the canopy air, the residue and the stability swing together without
// settling. So the stability moves from the value of the last iteration towards the one of the
// current surface temperature (STABLE on entry) by a fraction that is halved whenever the move
// swings back by more than three quarters of the last one (a swing that does not die away); a new
// sub-step (FRESH) goes on from where the last one ended, the fraction doubled again up to the
// whole move. The corrections, friction velocity, resistance and flux then follow from that
// stability, as the stability iteration makes them from its own.
void relaxedStability(bool FRESH, int NC, float TMPSFC, float WIND, const CONSTN& CN, AtstabSaved& SV,
                      Turbulence& TB, float& HFLUX) {
  if (FRESH) {
    SV.OMEGA = std::fmin(1.0f, 2.0f * SV.OMEGA);
    SV.MOVE = 0.0f;
  }
  const float MOVE = TB.STABLE - SV.ZETA;
  if (MOVE * SV.MOVE < 0.0f && std::fabs(MOVE) > 0.75f * std::fabs(SV.MOVE)) SV.OMEGA *= 0.5f;
  if (MOVE != 0.0f) SV.MOVE = MOVE;
  SV.ZETA += SV.OMEGA * MOVE;
  TB.STABLE = SV.ZETA;
  profileCorrections(TB.STABLE, SV);
  TB.USTAR = WIND * CN.VONKRM / (SV.ZMLOG + SV.PSIM);
  TB.RH = (SV.ZHLOG + SV.PSIH) / (TB.USTAR * CN.VONKRM);
  const float RESIST = NC > 0 ? (1.0f - SV.ZCLOG / SV.ZHLOG) * TB.RH : TB.RH;
  HFLUX = (SV.TMPAIR - TMPSFC) * CN.RHOA * CN.CA / RESIST;
}

// Air values and profile logarithms on the first iteration of a sub-step; the stability
// iteration restarts from neutral on the first two iterations.
void startIteration(const StepControl& SC, const Site& SITE, const Roughness& RG,
                    const Canopy& CAN, AtstabSaved& SV, float& HFLUX) {
  if (SC.ITER >= 3) return;
  const int NC = CAN.NC;
  const float HEIGHT = SITE.HEIGHT;
  if (SC.ITER < 2) {
    SV.TMPAIR = SC.W.WDT * SC.TADT + SC.W.WT * SC.TA;
    SV.VAPAIR = SC.W.WDT * SC.VAPADT + SC.W.WT * SC.VAPA;
    SV.ZMLOG = std::log((HEIGHT - RG.ZERO + RG.ZM) / RG.ZM);
    SV.ZHLOG = std::log((HEIGHT - RG.ZERO + RG.ZH) / RG.ZH);
    if (NC > 0) SV.ZCLOG = std::log((CAN.ZC(NC + 1) - RG.ZERO + RG.ZH) / RG.ZH);
  }
  HFLUX = 0.0f;
  SV.PSIM = 0.0f;
  SV.PSIH = 0.0f;
}

// The conductances of the exchange between the surface and the air.
struct Conductances {
  float CON = 0.0f;   // heat (W/m2/C)
  float CONV = 0.0f;  // vapour (m/s)
};

// The heat and vapour fluxes HFLUX, VFLUX between the surface at TMPSFC, VAPSFC and the air,
// through the turbulent resistance of this iteration but never less than conduction and
// molecular diffusion through still air above the surface or canopy top; and their
// conductances.
Conductances exchange(int NC, const Canopy& CAN, const Site& SITE, const Roughness& RG,
                      float TMPSFC, float VAPSFC, const CONSTN& CN, AtstabSaved& SV,
                      Turbulence& TB, float& HFLUX, float& VFLUX) {
  Conductances G;
  // Over a canopy only the resistance above the canopy top counts; it is taken from the
  // resistance of this iteration before the heat conductance needs it.
  if (NC > 0) SV.RHZC = (1.0f - SV.ZCLOG / SV.ZHLOG) * TB.RH;
  const float RTURB = NC > 0 ? SV.RHZC : TB.RH;  // turbulent resistance to the surface (s/m)

  // Heat: never less than conduction through still air above the surface or canopy top.
  const float H0 = NC > 0 ? CAN.ZC(NC + 1) : RG.ZERO;
  const float DZAIR = SITE.HEIGHT - H0;
  const float HMIN = (SV.TMPAIR - TMPSFC) * CN.TKA / DZAIR;
  if (std::abs(HFLUX) < std::abs(HMIN)) {
    HFLUX = HMIN;
    G.CON = CN.TKA / DZAIR;
  } else {
    G.CON = CN.RHOA * CN.CA / RTURB;
  }

  // Shared results.
  TB.CONRH = 1.0f / TB.RH;
  TB.HFLUX1 = HFLUX;

  // Vapour: never less than molecular diffusion at the site's pressure and air temperature.
  VFLUX = (SV.VAPAIR - VAPSFC) / RTURB;
  const float TRATIO = (SV.TMPAIR + TKELVIN) / TKELVIN;
  const float DV = CN.VDIFF * (CN.P0 / CN.PRESUR) * TRATIO * TRATIO;
  const float VMIN = (SV.VAPAIR - VAPSFC) * DV / DZAIR;
  if (std::abs(VFLUX) < std::abs(VMIN)) {
    VFLUX = VMIN;
    G.CONV = DV / DZAIR;
  } else {
    G.CONV = 1.0f / RTURB;
  }
  return G;
}

// Row 1 of both systems, by the top surface: the canopy, else the top material of the ground
// GROUND. Returns the wind at the top of a residue that the air reaches (m/s), 0 without one.
float startRows(TopMaterial GROUND, const Canopy& CAN, const CanopyStructure& CS,
                const Roughness& RG, const Residue& RES, const TopSurface& TOP, float WDT,
                const Conductances& G, float HFLUX, float VFLUX, const CONSTN& CN,
                Turbulence& TB, Systems& SYS) {
  const float CON = G.CON;
  const float CONV = G.CONV;
  if (CAN.NC > 0) {
    // Canopy: its fluxes are taken at its end-of-step state.
    SYS.B1(1) += -CON;
    SYS.D1(1) = HFLUX;
    SYS.B2(1) = -CONV;
    SYS.D2(1) = VFLUX;
    // Wind through the canopy; it reaches a residue only where no snow lies on it.
    const float WGROUND = canopyWind(CAN, CS, RG, CN, TB);
    return GROUND == TopMaterial::Residue ? WGROUND : 0.0f;
  }
  if (GROUND == TopMaterial::Snow) {
    // Snow: the vapour flux carries the latent heat of sublimation; no water row.
    float S = 0.0f;
    float SATV = 0.0f;
    VSLOPE(S, SATV, TOP.TDT, CN);
    if (TOP.ICE == 0) SYS.B1(1) += -WDT * CN.LS * S * CONV - WDT * CON;
    SYS.D1(1) = CN.LS * VFLUX + HFLUX;
    SYS.B2(1) = 0.0f;
    SYS.D2(1) = 0.0f;
    return 0.0f;
  }
  if (GROUND == TopMaterial::Residue) {
    // Residue: its water rows are in vapour density.
    SYS.B1(1) += -WDT * CON;
    SYS.D1(1) = HFLUX;
    SYS.B2(1) = -WDT * CONV;
    SYS.D2(1) = VFLUX;
    return std::log((RES.ZR(RES.NR + 1) - RG.ZERO + RG.ZM) / RG.ZM) * TB.USTAR / CN.VONKRM;
  }
  // Bare soil: the vapour flux carries the latent heat of vaporisation; the water row is in
  // metres of water, its derivative through the humidity of the surface pores.
  float S = 0.0f;
  float SATV = 0.0f;
  VSLOPE(S, SATV, TOP.TDT, CN);
  SYS.D1(1) = CN.LV * VFLUX + HFLUX;
  SYS.D2(1) = VFLUX / CN.RHOL;
  if (TOP.ICE == 0) {
    // The surface vapour density is the saturated one times the humidity of the surface
    // pores, so it follows temperature at that fraction of the saturation slope.
    const float HUMSFC = TOP.VAPDT / SATV;
    SYS.B1(1) += -WDT * CN.LV * S * HUMSFC * CONV - WDT * CON;
    SYS.B2(1) = -(WDT * TOP.VAPDT * CONV * WMOLAR * CN.G / ((TOP.TDT + TKELVIN) * CN.UGAS)) /
                CN.RHOL;
  } else {
    SYS.B2(1) = 0.0f;
  }
  return 0.0f;
}

}  // namespace

void ATSTAB(const StepControl& SC, const Site& SITE, const Roughness& RG, const Canopy& CAN,
            const CanopyStructure& CS, const Snow& SNOW, const Residue& RES,
            const TopSurface& TOP, const CONSTN& CN, AtstabSaved& SV, Turbulence& TB,
            Fluxes& FX, Systems& SYS) {
  const int NC = CAN.NC;
  const TopMaterial GROUND = topMaterial(SNOW.NSP, RES.NR);  // the top of the ground, beneath any canopy
  const float WDT = SC.W.WDT;
  const float WT = SC.W.WT;
  float& HFLUX = FX.HFLUX;
  float& VFLUX = FX.VFLUX;

  startIteration(SC, SITE, RG, CAN, SV, HFLUX);

  // Time-weighted surface values.
  const float TMPSFC = WDT * TOP.TDT + WT * TOP.T;
  const float VAPSFC = WDT * TOP.VAPDT + WT * TOP.VAP;

  // Stability-corrected heat flux.
  if (SC.WIND > 0.0f) {
    STAB(NC, CAN.ZC(NC + 1), TMPSFC, SC.WIND, SITE.HEIGHT, RG.ZERO, HFLUX, SV, TB, CN);
    if (NC > 0 || GROUND == TopMaterial::Residue)
      relaxedStability(SC.ITER == 1 && SC.ITRSLT == 0, NC, TMPSFC, SC.WIND, CN, SV, TB, HFLUX);
  } else {
    HFLUX = 0.0f;
    VFLUX = 0.0f;
    TB.STABLE = 0.0f;
    TB.USTAR = 0.0f;
  }

  const Conductances G = exchange(NC, CAN, SITE, RG, TMPSFC, VAPSFC, CN, SV, TB, HFLUX, VFLUX);
  const float WINDRH = startRows(GROUND, CAN, CS, RG, RES, TOP, WDT, G, HFLUX, VFLUX, CN, TB, SYS);

  // Wind inside the residue.
  if (RES.NR > 0) residueWind(RES, WINDRH, TB);
}

}  // namespace talm
