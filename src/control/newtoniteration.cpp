// One coupled energy and water iteration over the column.
#include "control/newtoniteration.h"

#include <cmath>
#include <string>

#include "atmosphere/atstab.h"
#include "canopy/ebcan.h"
#include "canopy/wbcan.h"
#include "control/frozenfailure.h"
#include "control/groundsurface.h"
#include "output/output.h"
#include "properties/adjust.h"
#include "properties/frozen.h"
#include "properties/matvl.h"
#include "properties/tdma.h"
#include "properties/vslope.h"
#include "radiation/lwrbal.h"
#include "radiation/lwrmat.h"
#include "radiation/source.h"
#include "residue/ebres.h"
#include "residue/wbres.h"
#include "snow/ebsnow.h"
#include "snow/snowbc.h"
#include "soil/ebsoil.h"
#include "soil/wbsoil.h"

namespace talm {

namespace {

constexpr float JUMP_ENERGY = 25.0f;  // energy correction that divides the sub-step (C)
constexpr float JUMP_ICE = 1.0f;      // ice correction that divides the sub-step (m3/m3)
constexpr float JUMP_MATRIC = 100.0f; // relative potential correction that divides it (-)
constexpr int DAMPING_FROM = 3;       // corrections alternating in sign are halved after this
constexpr int RELAXED_FROM = 20;      // at the finest division every correction is halved after this
constexpr float CANOPY_ENERGY_TOLERANCE = 0.1f;  // canopy air temperature correction (C)
constexpr float CANOPY_WATER_TOLERANCE = 0.01f;  // relative canopy vapour density correction (-)

void solveColumnAt(Model& m, Streams& io, float VAP, float VAPDT);  // below

// Vapour density in equilibrium with the water of soil node 1, at the begin and end state.
void soilSurfaceVapour(const Model& m, float& VAP, float& VAPDT) {
  const Soil& s = m.soil;
  const CONSTN& cn = m.constn;
  float TLCONC = 0.0f;
  float TLCNDT = 0.0f;
  for (int J = 1; J <= m.slparm.NSALT; ++J) {
    TLCONC += s.CONC(J, 1);
    TLCNDT += s.CONCDT(J, 1);
  }
  const float TOTPOT = s.MAT(1) - (s.TS(1) + TKELVIN) * TLCONC * cn.UGAS / cn.G;
  const float TOTPDT = s.MATDT(1) - (s.TSDT(1) + TKELVIN) * TLCNDT * cn.UGAS / cn.G;
  float slope = 0.0f;
  float SATV = 0.0f;
  float SATVDT = 0.0f;
  VSLOPE(slope, SATV, s.TS(1), cn);
  VSLOPE(slope, SATVDT, s.TSDT(1), cn);
  VAP = SATV * kelvinHumidity(TOTPOT, s.TS(1) + TKELVIN, cn);
  VAPDT = SATVDT * kelvinHumidity(TOTPDT, s.TSDT(1) + TKELVIN, cn);
}

// 1. Fully implicit for the rest of the step once a soil node is saturated or nearly dry.
void timeWeighting(Model& m) {
  TimeWeights& TW = m.step.W;
  if (TW.WDT > 1.0f) return;
  const Soil& s = m.soil;
  for (int I = s.NS - 1; I >= 1; --I) {
    if (s.MATDT(I) > m.slparm.SOILWRC(I, 1) || s.VLCDT(I) - m.slparm.SOILWRC(I, 4) < 0.001f) {
      TW.WDT = 1.0f;
      TW.WT = 0.0f;
      return;
    }
  }
}

// The jump test: a correction this large divides the sub-step at once, and so does one that is
// not a finite number (at the finest division the solver then stops the run). At the finest
// division a large finite correction is applied like any other.
bool jumps(Model& m, float correction, float limit, int& flag) {
  StepControl& sc = m.step;
  const bool finite = std::isfinite(correction);
  if (!finite) sc.NONFIN = true;
  if (!finite || (sc.NDT < sc.MAXNDT && std::fabs(correction) > limit)) {
    flag = 1;
    sc.DIVIDE = true;
    return true;
  }
  return false;
}

// Halve a correction that changed sign since the last iteration, and remember it. At the finest
// division, once a sub-step has had twice the iterations that would have divided a coarser one,
// every correction is halved: the iterates of soil nodes that freeze and thaw in turn can run in a
// cycle of several iterations, which halving only the corrections that change sign does not break.
float damped(const StepControl& sc, float correction, float& last) {
  if (sc.ITER > DAMPING_FROM && last * correction < 0.0f) correction /= 2.0f;
  if (sc.NDT >= sc.MAXNDT && sc.ITER > RELAXED_FROM) correction /= 2.0f;
  last = correction;
  return correction;
}

void debugMatrix(Streams& io, const Model& m, int N, bool energy) {
  const Systems& y = m.systems;
  const Fluxes& f = m.fluxes;
  const int NS = m.soil.NS;
  io.writeFree(21, {std::string("HFLUX (W/M2), VFLUX (KG/S): "), f.HFLUX, f.VFLUX});
  io.writeFree(21, {std::string(" VAPOR FLUXES (KG/S)")});
  Values v;
  appendValues(v, f.QSV, 1, NS - 1);
  io.writeFree(21, v);
  io.writeFree(21, {std::string(" LIQUID FLUXES (M/S)")});
  v.clear();
  appendValues(v, f.QSL, 1, NS - 1);
  io.writeFree(21, v);
  io.writeFree(21, {std::string(" JACOBIAN MATRIX")});
  for (int K = 1; K <= N; ++K) {
    if (energy)
      io.writeFree(21, {y.A1(K), y.B1(K), y.C1(K), y.D1(K)});
    else
      io.writeFree(21, {y.A2(K), y.B2(K), y.C2(K), y.D2(K)});
  }
  io.writeFree(21);
  io.writeFree(21, {std::string(energy ? " VALUES FOR ENERGY BALANCE ITERATION " : " VALUES AT WATER BALANCE ITERATION "),
                    m.step.ITER});
}

// The main output file's profile of the current iterate, for debugging.
void debugProfile(Model& m, Streams& io) {
  OUTPUT(m, m.outputSaved, outputInputs(m), io, 1, m.clock.JULIAN, m.clock.HOUR, m.clock.YEAR, 1);
}

// The state the canopy balances read, gathered once per call.
CanopyEnvironment canopyEnvironment(const Model& m) {
  return {m.step,         m.plants,      m.canopyStructure, m.roughness, m.transmission, m.lwrbalSaved,
          m.turbulence,   m.radiation,   m.soil,            m.constn,    m.lwrcof};
}

// 8. Energy corrections of rows whose unknown is a temperature without phase change (canopy air,
// residue): T(I), I = 1 .. n, from row K on; the debug record shows the node's vapour density
// and water content WATER. Returns false when the sub-step is to be divided at once.
template <int CT, int CV, int CW>
bool applyTemperatureRows(Model& m, Streams& io, int K, int n, float tolerance, Array1<float, CT>& T,
                          const Array1<float, CV>& VAP, const Array1<float, CW>& WATER) {
  StepControl& sc = m.step;
  Systems& y = m.systems;
  for (int I = 1; I <= n; ++I, ++K) {
    if (jumps(m, y.DELTA(K), JUMP_ENERGY, sc.IEFLAG)) return false;
    if (std::fabs(y.DELTA(K)) > tolerance) sc.IEFLAG += 1;
    T(I) -= damped(sc, y.DELTA(K), y.DELNRG(K));
    if (m.clock.LEVEL(1) > 1) io.writeFree(21, {y.DELTA(K), T(I), VAP(I), WATER(I)});
  }
  return true;
}

// 14. Water corrections of rows whose unknown is a vapour density (canopy air, residue air),
// tested relative to the density.
template <int CV, int CT, int CW>
void applyVapourRows(Model& m, Streams& io, int K, int n, float tolerance, Array1<float, CV>& VAP,
                     const Array1<float, CT>& T, const Array1<float, CW>& WATER) {
  StepControl& sc = m.step;
  Systems& y = m.systems;
  for (int I = 1; I <= n; ++I, ++K) {
    if (std::fabs(y.DELTA(K) / VAP(I)) > tolerance) sc.IWFLAG += 1;
    VAP(I) -= damped(sc, y.DELTA(K), y.DELWTR(K));
    if (m.clock.LEVEL(1) > 1) io.writeFree(21, {y.DELTA(K), VAP(I), T(I), WATER(I)});
  }
}

// 8. Energy corrections of the snow rows: temperature of a dry layer, liquid water of a layer
// at 0 C; a dry layer warming above 0 C starts to melt, a wet layer losing all its liquid
// cools again.
bool applySnowEnergy(Model& m, Streams& io, int K) {
  Snow& p = m.snow;
  StepControl& sc = m.step;
  Systems& y = m.systems;
  const float TOLER = m.site.TOLER;
  for (int I = 1; I <= p.NSP; ++I, ++K) {
    if (jumps(m, y.DELTA(K), JUMP_ENERGY, sc.IEFLAG)) return false;
    if (p.ICESPT(I) == 0) {
      if (std::fabs(y.DELTA(K)) > TOLER) sc.IEFLAG += 1;
      p.TSPDT(I) -= damped(sc, y.DELTA(K), y.DELNRG(K));
      if (p.TSPDT(I) > 0.0f) {
        p.ICESPT(I) = 1;
        p.TSPDT(I) = 0.0f;
      }
    } else {
      if (std::fabs(y.DELTA(K)) / p.DZSP(I) > 0.001f * TOLER && std::fabs(y.DELTA(K)) > 1.0e-6f * p.DLWDT(I))
        sc.IEFLAG += 1;
      p.DLWDT(I) -= damped(sc, y.DELTA(K), y.DELNRG(K));
      if (p.DLWDT(I) < 0.0f) {
        p.ICESPT(I) = 0;
        p.DLWDT(I) = 0.0f;
      }
    }
    if (m.clock.LEVEL(1) > 1) io.writeFree(21, {y.DELTA(K), p.TSPDT(I), p.DLWDT(I), p.DZSP(I)});
  }
  return true;
}

// Convergence of a soil node in heat. A correction has converged when the heat it moves into or
// out of the node, per volume, is at most the sensible heat of a TOLER-degree correction,
// CS x TOLER (J/m3). Without ice this is the test |dT| <= TOLER. A node with ice turns most of
// a temperature correction into ice (near the freezing point its apparent heat capacity,
// RHOL LF dtheta/dT, is tens to hundreds of times CS), and each ice correction of its water row
// carries RHOI LF dVIC: tested as a temperature (|dT| <= TOLER) or as an ice content
// (|dVIC| <= TOLER, 0.01 m3/m3 = 3 MJ/m3) they leave tens of W/m2 unresolved in a
// centimetre-thick node. Held to the heat of the temperature test instead, at TOLER 0.01 and
// CS 2e6 J/m3/K an ice correction converges below 6.5e-5 m3/m3.
bool heatConverged(float heat, float CS, float TOLER) { return std::fabs(heat) <= CS * TOLER; }

// 8. Energy corrections of the soil rows, with freezing and thawing. Returns false when the
// sub-step is to be divided at once.
bool applySoilEnergy(Model& m, Streams& io, int K) {
  Soil& s = m.soil;
  StepControl& sc = m.step;
  Systems& y = m.systems;
  const SLPARM& sl = m.slparm;
  const CONSTN& cn = m.constn;
  const float TOLER = m.site.TOLER;
  FrozenFailure failure;  // filled only when a freezing equilibrium does not converge
  for (int I = 1; I <= s.NS - 1; ++I, ++K) {
    if (jumps(m, y.DELTA(K), JUMP_ENERGY, sc.IEFLAG)) return false;
    const float T0 = s.TSDT(I);  // temperature before the correction (C)
    const float V0 = s.VICDT(I);  // ice content before the correction (m3/m3)
    const float applied = damped(sc, y.DELTA(K), y.DELNRG(K));
    s.TSDT(I) -= applied;
    if (s.TSDT(I) > 0.0f) {
      if (s.ICESDT(I) == 1) {
        // All ice of a node above 0 C melts.
        s.VLCDT(I) += s.VICDT(I) * cn.RHOI / cn.RHOL;
        if (s.VLCDT(I) > sl.SOILWRC(I, 2)) s.VLCDT(I) = sl.SOILWRC(I, 2);
        s.VICDT(I) = 0.0f;
        s.ICESDT(I) = 0;
        if (s.VLCDT(I) > sl.SOILWRC(I, 4)) MATVL1(I, s.MATDT(I), s.VLCDT(I), sl);
      }
    } else {
      const int before = s.ICESDT(I);
      if (FROZEN(I, s.VLCDT, s.VICDT, s.MATDT, s.CONCDT, s.TSDT, s.SALTDT, s.ICESDT, sl, cn,
                 failure) != FrozenStatus::Converged)
        stopOnFrozenFailure(failure, io);
      if (before == 0 && s.ICESDT(I) == 1 &&
          ADJUST(I, s.VICDT, s.VLCDT, s.MATDT, s.CONCDT, s.TSDT, s.SALTDT, s.ICESDT,
                 m.ebsoilSaved.CS, sl, cn, failure) != FrozenStatus::Converged)
        stopOnFrozenFailure(failure, io);
    }
    // Convergence: without ice before or after, the temperature correction; otherwise the heat
    // of the correction with the ice it froze or melted (J/m3), scaled back to the undamped
    // correction as the tests of the other rows are.
    if (V0 == 0.0f && s.VICDT(I) == 0.0f) {
      if (std::fabs(y.DELTA(K)) > TOLER) sc.IEFLAG += 1;
    } else {
      const float CS = m.ebsoilSaved.CS(I);
      float heat = CS * (s.TSDT(I) - T0) - cn.RHOI * cn.LF * (s.VICDT(I) - V0);
      if (applied != 0.0f) heat *= y.DELTA(K) / applied;
      if (!heatConverged(heat, CS, TOLER)) sc.IEFLAG += 1;
    }
    if (m.clock.LEVEL(1) > 1)
      io.writeFree(21, {y.DELTA(K), s.TSDT(I), s.VLCDT(I), s.VICDT(I), s.MATDT(I), s.CONCDT(1, I), s.ICESDT(I)});
  }
  return true;
}

// The potential of an unfrozen node after the correction DELTA. Far below air entry the water
// content hardly moves with the potential, so the linear step of a dry node may carry it past
// saturation although the linearised balance gives it only a trace of water. A step to
// saturation that the linearised balance credits with less than a tenth of the water it takes
// is taken in water content instead: the node gets the content of the linearised balance and
// the potential of that content. At the finest division (FINEST), where a large correction no
// longer divides the sub-step, any other step of an unsaturated node to saturation stops at air
// entry, and the node's pressure is found from there. A drying step stops at the potential of
// oven-dry soil. These change the path of the iteration only, not its solution.
constexpr float CREDITED = 0.1f;  // share of the water to saturation below which a step is taken in content (-)
float correctedPotential(int I, float MAT, float VLC, float DELTA, const SLPARM& sl, bool FINEST) {
  float next = MAT - DELTA;
  // Potential at which the node is saturated (m): the lesser of air entry and zero, as fmin
  // gives it (zero for an air entry of no number), without the library call.
  const float SATURATES = sl.SOILWRC(I, 1) < 0.0f ? sl.SOILWRC(I, 1) : 0.0f;
  if (MAT < SATURATES && next >= SATURATES) {
    float DLDM = 0.0f;
    MATVL3(I, MAT, VLC, DLDM, sl);
    const float GAIN = -DLDM * DELTA;  // content gained in the linearised balance (m3/m3)
    if (GAIN < CREDITED * (sl.SOILWRC(I, 2) - VLC)) {
      MATVL1(I, next, VLC + GAIN, sl);
    } else if (FINEST) {
      next = SATURATES;
    }
  }
  return next > MATDRY ? next : MATDRY;
}

// 14. Water corrections of the soil rows: ice content of frozen nodes, potential of the others.
bool applySoilWater(Model& m, Streams& io, int K) {
  Soil& s = m.soil;
  StepControl& sc = m.step;
  Systems& y = m.systems;
  const SLPARM& sl = m.slparm;
  const CONSTN& cn = m.constn;
  const float TOLER = m.site.TOLER;
  for (int I = 1; I <= s.NS - 1; ++I, ++K) {
    if (s.ICESDT(I) == 1) {
      if (jumps(m, y.DELTA(K), JUMP_ICE, sc.IWFLAG)) return false;
      // The latent heat of the ice correction is held to the heat bound of the energy rows.
      if (!heatConverged(cn.RHOI * cn.LF * y.DELTA(K), m.ebsoilSaved.CS(I), TOLER)) sc.IWFLAG += 1;
      s.VICDT(I) -= damped(sc, y.DELTA(K), y.DELWTR(K));
      if (s.VICDT(I) < 0.0f) {
        // The node thaws, keeping at least half way between its liquid and residual content.
        const float total = s.VICDT(I) * cn.RHOI / cn.RHOL + s.VLCDT(I);
        const float half = (s.VLCDT(I) + sl.SOILWRC(I, 4)) / 2.0f;
        s.VLCDT(I) = total > half ? total : half;
        if (s.VLCDT(I) > sl.SOILWRC(I, 4)) MATVL1(I, s.MATDT(I), s.VLCDT(I), sl);
        s.VICDT(I) = 0.0f;
        s.ICESDT(I) = 0;
      }
    } else {
      const float CHKMAT = std::fabs(s.MATDT(I)) < 1.0f ? 1.0f : s.MATDT(I);
      if (jumps(m, y.DELTA(K) / CHKMAT, JUMP_MATRIC, sc.IWFLAG)) return false;
      if (std::fabs(y.DELTA(K) / CHKMAT) > TOLER) sc.IWFLAG += 1;
      s.MATDT(I) = correctedPotential(I, s.MATDT(I), s.VLCDT(I), damped(sc, y.DELTA(K), y.DELWTR(K)), sl,
                                      sc.NDT >= sc.MAXNDT);
    }
    s.VLCDT(I) = m.soilProperties.liquidContent(I, s.MATDT(I), sl);
    if (m.clock.LEVEL(1) > 1) io.writeFree(21, {y.DELTA(K), s.MATDT(I), s.VLCDT(I), s.VICDT(I)});
  }
  return true;
}

// 15. A ponded surface node goes back to zero potential; its excess comes off the positive
// potentials below it.
void positivePressure(Model& m) {
  Soil& s = m.soil;
  if (s.MATDT(1) <= 0.0f) return;
  for (int I = 2; I <= s.NS && s.MATDT(I) > 0.0f; ++I) {
    s.MATDT(I) -= s.MATDT(1);
    s.VLCDT(I) = m.soilProperties.liquidContent(I, s.MATDT(I), m.slparm);
  }
  s.MATDT(1) = 0.0f;
  s.VLCDT(1) = m.soilProperties.liquidContent(1, s.MATDT(1), m.slparm);
}

}  // namespace

RowLayout rowLayout(int NC, int NSP, int NR, int NS) {
  RowLayout r;
  r.canopyEnergy = 1;
  r.snowEnergy = NC + 1;
  r.residueEnergy = NC + NSP + 1;
  r.soilEnergy = NC + NSP + NR + 1;
  r.lastEnergy = r.soilEnergy + NS - 2;
  r.canopyWater = 1;
  r.residueWater = NC + 1;
  r.soilWater = NC + NR + 1;
  r.lastWater = r.soilWater + NS - 2;
  return r;
}

void beginIteration(Model& m) {
  m.step.NONFIN = false;
  m.step.DIVIDE = false;
  m.step.IEFLAG = 0;
  m.step.IWFLAG = 0;
  timeWeighting(m);
}

void newtonIteration(Model& m, Streams& io) {
  Soil& s = m.soil;
  StepControl& sc = m.step;
  Systems& y = m.systems;
  beginIteration(m);

  // 2. Long-wave radiation, its matrix terms (the first writer of the energy rows) and the
  // sources of every node.
  LWRBAL(m.radiation, m.lwrbalSaved, m.canopy, m.snow, m.residue, s, sc, m.driving.CLOUDS, m.transmission,
         m.lwrcof);
  LWRMAT(y, m.canopy, m.snow, m.residue, s, m.transmission, m.lwrcof, sc.W);
  Array1<float, MXSOIL> SOILXT;
  for (int I = 1; I <= s.NS; ++I) SOILXT(I) = m.driving.SOILXT(I, m.clock.HOUR);
  SOURCE(m.radiation, m.solutes.SINK, m.snow, m.residue, s, m.slparm.NSALT, SOILXT);

  // 3, 4. Exchange with the air above the top material: the top canopy layer, the snow surface at the vapour density
  // over ice, the residue, or the soil surface at the vapour density in equilibrium with the
  // surface node's water.
  // The soil surface's vapour serves here and in the column below; the state is the same.
  float VAP = 0.0f;
  float VAPDT = 0.0f;
  soilSurfaceVapour(m, VAP, VAPDT);
  TopSurface top;
  const Canopy& c = m.canopy;
  if (c.NC > 0) {
    // The canopy's fluxes are taken at its end-of-step state.
    top.T = top.TDT = c.TCDT(1);
    top.VAP = top.VAPDT = c.VAPCDT(1);
  } else {
    top = surfaceOf(topMaterial(m.snow.NSP, m.residue.NR), m.snow, m.residue, s, VAP, VAPDT,
                    m.constn);
  }
  ATSTAB(sc, m.site, m.roughness, m.canopy, m.canopyStructure, m.snow, m.residue, top, m.constn, m.atstabSaved,
         m.turbulence, m.fluxes, y);

  solveColumnAt(m, io, VAP, VAPDT);
}

namespace {

// The vapour densities under the snowpack (kg/m3), begin of sub-step and end of step.
struct UnderSnow {
  float VAPSP = 0.0f;
  float VAPSPT = 0.0f;
};

// The interface entries below each material see the top of the material beneath: the canopy's
// lowest node the top of the ground, the snow's the residue or the soil surface, the residue's
// the soil surface (VAP, VAPDT its vapour densities). Returns the vapour under the snow.
UnderSnow linkInterfaces(Model& m, float VAP, float VAPDT) {
  Soil& s = m.soil;
  Residue& r = m.residue;
  Snow& p = m.snow;
  Canopy& c = m.canopy;
  UnderSnow under;
  if (c.NC > 0) {
    const int B = c.NC + 1;
    const TopSurface ground = surfaceOf(topMaterial(p.NSP, r.NR), p, r, s, VAP, VAPDT, m.constn);
    c.TC(B) = ground.T;
    c.TCDT(B) = ground.TDT;
    c.VAPC(B) = ground.VAP;
    c.VAPCDT(B) = ground.VAPDT;
  }
  if (p.NSP > 0) {
    const TopSurface base = surfaceOf(topMaterial(0, r.NR), p, r, s, VAP, VAPDT, m.constn);
    under = {base.VAP, base.VAPDT};
    p.TSP(p.NSP + 1) = base.T;
    p.TSPDT(p.NSP + 1) = base.TDT;
  }
  if (r.NR > 0) {
    r.TR(r.NR + 1) = s.TS(1);
    r.TRDT(r.NR + 1) = s.TSDT(1);
    r.VAPR(r.NR + 1) = VAP;
    r.VAPRDT(r.NR + 1) = VAPDT;
  }
  return under;
}

// Energy rows from the top down: the canopy, the snow, the residue, the soil. Returns the last
// row.
int energyRows(Model& m, const CanopyEnvironment& env, const UnderSnow& under) {
  Snow& p = m.snow;
  Residue& r = m.residue;
  Canopy& c = m.canopy;
  const StepControl& sc = m.step;
  Systems& y = m.systems;
  int N = 1;
  if (c.NC > 0) {
    // Row 1 holds only the exchange with the air above yet: its heat conductance.
    m.ebcanSaved.CONHTOP = -y.B1(1);
    EBCAN(N, env, p.NSP, r.NR, c, m.leaftSaved, m.cantkSaved, m.ebcanSaved, y);
  }
  if (p.NSP > 0)
    EBSNOW(N, sc, p, r.NR, under.VAPSP, under.VAPSPT, m.radiation, m.spprop, m.constn, m.fluxes, y, m.ebsnowSaved);
  if (r.NR > 0)
    EBRES(N, sc, r, m.snow, m.radiation, m.turbulence, m.rsparm, m.spprop, m.constn, m.fluxes, y, m.residueSaved);
  EBSOIL(N, sc, m.soil, m.radiation, m.slparm, m.constn, m.soiltkSaved, m.fluxes, y, m.ebsoilSaved,
         &m.soilProperties);
  return N;
}

// The energy corrections, material by material; false when the sub-step is to be divided.
bool applyEnergy(Model& m, Streams& io, const RowLayout& rows) {
  Residue& r = m.residue;
  Canopy& c = m.canopy;
  return applyTemperatureRows(m, io, rows.canopyEnergy, c.NC, CANOPY_ENERGY_TOLERANCE, c.TCDT, c.VAPCDT,
                              c.WCANDT) &&
         applySnowEnergy(m, io, rows.snowEnergy) &&
         applyTemperatureRows(m, io, rows.residueEnergy, r.NR, m.site.TOLER, r.TRDT, r.VAPRDT, r.GMCDT) &&
         applySoilEnergy(m, io, rows.soilEnergy);
}

// The interface entries see the new temperatures; the boundary node without heat flux follows
// the node above.
void followInterfaces(Model& m) {
  Soil& s = m.soil;
  Residue& r = m.residue;
  Snow& p = m.snow;
  Canopy& c = m.canopy;
  if (c.NC > 0) c.TCDT(c.NC + 1) = surfaceTemperatureDT(topMaterial(p.NSP, r.NR), p, r, s);
  if (p.NSP > 0) p.TSPDT(p.NSP + 1) = surfaceTemperatureDT(topMaterial(0, r.NR), p, r, s);
  if (r.NR > 0) r.TRDT(r.NR + 1) = s.TSDT(1);
  if (s.ITMPBC >= 2) s.TSDT(s.NS) = s.TSDT(s.NS - 1);
}

// Water rows from the top down: the canopy's (or no roots and transpiration without one); the
// pack's coupling to the material below (the snow has no water rows); the residue's, the
// soil's. Returns the last row; VAPPRE gets the canopy air's vapour densities the rows were
// assembled at.
int waterRows(Model& m, const CanopyEnvironment& env, const UnderSnow& under,
              Array1<float, MXCAN>& VAPPRE) {
  Soil& s = m.soil;
  Residue& r = m.residue;
  Snow& p = m.snow;
  Canopy& c = m.canopy;
  const StepControl& sc = m.step;
  Systems& y = m.systems;
  int N = 1;
  if (c.NC < 1) {
    for (int I = 1; I <= s.NS; ++I) m.fluxes.XTRACT(I) = 0.0f;
    for (int J = 1; J <= c.NPLANT + 1; ++J) m.fluxes.TRNSP(J) = 0.0f;
  } else {
    // Row 1 holds only the exchange with the air above yet: its vapour conductance.
    m.wbcanSaved.CONVTOP = -y.B2(1);
    WBCAN(N, env, p.NSP, r.NR, c, m.leaftSaved, m.cantkSaved, m.wbcanSaved, m.fluxes, y);
    for (int I = 1; I <= c.NC; ++I) VAPPRE(I) = c.VAPCDT(I);
  }
  if (p.NSP > 0) SNOWBC(N, sc, p, r.NR, under.VAPSPT, s, m.fluxes, m.spprop, m.constn, y);
  if (r.NR > 0)
    WBRES(N, sc, r, m.snow, s, m.turbulence, m.rsparm, m.spprop, m.constn, m.residueSaved, m.fluxes, y);
  WBSOIL(N, sc, s, m.radiation, m.site, m.slparm, m.constn, m.fluxes, y, m.wbsoilSaved, &m.ebsoilSaved,
         &m.soilProperties);
  return N;
}

// The water corrections, then the dew of the canopy air and the ponded surface; false when the
// sub-step is to be divided.
bool applyWater(Model& m, Streams& io, const RowLayout& rows, const Array1<float, MXCAN>& VAPPRE) {
  Residue& r = m.residue;
  Canopy& c = m.canopy;
  applyVapourRows(m, io, rows.canopyWater, c.NC, CANOPY_WATER_TOLERANCE, c.VAPCDT, c.TCDT, c.WCANDT);
  // The fluxes of the canopy air were evaluated before this correction; the sums of an accepted
  // sub-step take the correction into account (SUMDT).
  for (int I = 1; I <= c.NC; ++I) m.wbcanSaved.VAPCHG(I) = VAPPRE(I) - c.VAPCDT(I);
  applyVapourRows(m, io, rows.residueWater, r.NR, m.site.TOLER, r.VAPRDT, r.TRDT, r.GMCDT);
  if (!applySoilWater(m, io, rows.soilWater)) return false;
  if (c.NC > 0)
    m.step.IWFLAG += settleDew(m.systems.DELTA, m.plants, m.canopyStructure, m.step.W.DT, m.constn, m.leaftSaved.DEW, c);
  positivePressure(m);
  return true;
}

// The order of an iteration's physics, read top to bottom: the interfaces, the energy rows,
// their solution and corrections, the water rows, their solution and corrections. VAP, VAPDT
// are the vapour densities of the soil surface at the state given.
void solveColumnAt(Model& m, Streams& io, float VAP, float VAPDT) {
  const StepControl& sc = m.step;
  Systems& y = m.systems;
  const CanopyEnvironment env = canopyEnvironment(m);
  const UnderSnow under = linkInterfaces(m, VAP, VAPDT);

  // Energy: the rows of every material, solved, the corrections applied.
  int N = energyRows(m, env, under);
  if (m.clock.LEVEL(1) > 1) debugMatrix(io, m, N, true);
  TDMA(N, y.A1, y.B1, y.C1, y.D1, y.DELTA);
  const RowLayout rows = rowLayout(m.canopy.NC, m.snow.NSP, m.residue.NR, m.soil.NS);
  const float TPRE = m.canopy.TCDT(1);
  if (!applyEnergy(m, io, rows)) return;
  // The sensible heat from the air above was evaluated before this correction; the sums of an
  // accepted sub-step take the correction into account (SUMDT).
  m.ebcanSaved.TCHG = m.canopy.NC > 0 ? TPRE - m.canopy.TCDT(1) : 0.0f;
  followInterfaces(m);
  if (m.clock.LEVEL(1) > 0) {
    io.writeFree(21, {std::string(" ENERGY BALANCE AT ITER = "), sc.ITER, m.clock.JULIAN, m.clock.HOUR, sc.NTIMES,
                      sc.NDT});
    debugProfile(m, io);
  }

  // Water: the rows of every material, solved, the corrections applied.
  Array1<float, MXCAN> VAPPRE;
  N = waterRows(m, env, under, VAPPRE);
  if (m.clock.LEVEL(1) > 1) debugMatrix(io, m, N, false);
  TDMA(N, y.A2, y.B2, y.C2, y.D2, y.DELTA);
  if (!applyWater(m, io, rows, VAPPRE)) return;
  if (m.clock.LEVEL(1) > 0) {
    io.writeFree(21, {std::string(" WATER BALANCE AT ITERWB = "), sc.ITER, m.clock.JULIAN, m.clock.HOUR, sc.NTIMES,
                      sc.NDT});
    debugProfile(m, io);
    io.writeFree(21, {std::string(" ITERATION ="), sc.ITER, std::string("ENERGY FLAGS ="), sc.IEFLAG,
                      std::string("WATER FLAGS ="), sc.IWFLAG});
  }
}

}  // namespace

void solveColumn(Model& m, Streams& io) {
  float VAP = 0.0f;
  float VAPDT = 0.0f;
  soilSurfaceVapour(m, VAP, VAPDT);
  solveColumnAt(m, io, VAP, VAPDT);
}

}  // namespace talm
