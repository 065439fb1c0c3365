// The order of everything that happens in one time step.
#include "control/gotalm.h"

#include "canopy/canopy.h"
#include "canopy/rtdist.h"
#include "control/groundsurface.h"
#include "control/newtoniteration.h"
#include "control/precp.h"
#include "control/refusetallplants.h"
#include "control/soilboundary.h"
#include "control/substeps.h"
#include "control/sumdt.h"
#include "control/systm.h"
#include "control/update.h"
#include "output/energy.h"
#include "output/frost.h"
#include "output/output.h"
#include "output/runsummary.h"
#include "output/snowtemp.h"
#include "output/solutedebug.h"
#include "output/wbalnc.h"
#include "properties/vslope.h"
#include "radiation/swrbal.h"
#include "radiation/transc.h"
#include "residue/residue.h"
#include "soil/solute.h"

namespace talm {

namespace {

// The operations of each sub-step: the coupled iteration, the solutes moved with the sub-step's
// water, and the step sums.
class ColumnSubSteps : public SubStepOperations {
 public:
  explicit ColumnSubSteps(Streams& io) : io_(io) {}
  void iterate(Model& m) override { newtonIteration(m, io_); }
  void solute(Model& m) override {
    SOLUTE(m.soil, m.slparm, m.solutes, m.fluxes, m.step.W, m.constn, m.soluteSaved);
    if (m.clock.LEVEL(1) > 0) writeSoluteDebug(m.clock.HOUR, m.soil, m.step, io_);
  }
  void sum(Model& m) override {
    SUMDT(m);
    // What the accepted sub-step's solute transport moved out of the profile.
    StepSums& t = m.sums;
    const SoluteSaved& moved = m.soluteSaved;
    for (int J = 1; J <= m.slparm.NSALT; ++J) {
      if (m.step.NTIMES == 1) t.soluteLeached(J) = t.soluteUptake(J) = t.soluteDegraded(J) = t.soluteSunk(J) = 0.0f;
      t.soluteLeached(J) += moved.LEACH(J);
      t.soluteUptake(J) += moved.UPTAKE(J);
      t.soluteDegraded(J) += moved.DEGRAD(J);
      t.soluteSunk(J) += moved.SNKOUT(J);
    }
  }

 private:
  Streams& io_;
};

// The residue nodes of the step (none when the residue has no thickness).
void layResidue(Model& m, int INITAL) {
  const int H = m.clock.HOUR;
  RESIDUE(m.residue, m.residueOptics, INITAL, m.driving.TMPDAY(H), m.driving.HUMDAY(H), m.soil, m.slparm.NSALT,
          m.rsparm, m.constn);
}

// The canopy layers of the step from the plants and the snow depth, with their roots when the
// layers are not given in the site file.
void layCanopy(Model& m, Streams& io, Array1<float, MXCAN + 1>& VAPC, Array1<float, MXCAN>& WCAN, int NSPLST,
               int INITAL) {
  Canopy& c = m.canopy;
  if (c.NPLANT < 1) {
    c.NC = 0;
    m.step.NCMAX = 0;
    return;
  }
  refuseTallPlants(c, m.plants, m.site, io);
  const int H = m.clock.HOUR;
  CANOPY(c, m.canopyStructure, m.canopySaved, m.step.NCMAX, VAPC, WCAN, m.snow, NSPLST, INITAL,
         m.driving.TMPDAY(H), m.driving.HUMDAY(H), m.plants, m.constn, io);
  if (m.plants.MZCINP < 1 && c.NC > 0) RTDIST(c.NPLANT, m.canopyStructure, m.plants, m.soil);
}

// A. First call: the initial water and ice of the profile, empty ponds and snow stores.
void firstCall(Model& m, Streams& io) {
  initialSoilWater(m, io);
  m.site.POND = 0.0f;
  m.snow.STORE = 0.0f;
  m.snow.SNOWEX = 0.0f;
  m.snow.WLAG.fill(0.0f);
  layResidue(m, 0);
  layCanopy(m, io, m.canopy.VAPC, m.canopy.WCAN, 0, 0);
  m.step.HRSTRT = m.clock.HOUR - m.clock.NHRPDT;

  // The headers and initial records of the output files, dated at the start of the first step.
  const Clock& c = m.clock;
  const Array1<int, 20>& L = m.run.LVLOUT;
  const int H0 = m.step.HRSTRT;
  if (L(11) != 0) WBALNC(m, stepBegin(m), m.balanceSaved, io, c.JULIAN, H0, c.YEAR, 0);
  OUTPUT(m, m.outputSaved, outputInputs(m), io, 0, c.JULIAN, H0, c.YEAR, 0);
  if (L(9) != 0) SNOWTEMP(m, io, c.JULIAN, H0, c.YEAR, 0);
  if (L(15) != 0) FROST(m, m.frostSaved, io, c.JULIAN, H0, c.YEAR, 0);
  startRunStats(m, m.dailyBalance, m.runStats);
}

// B. Later calls: the canopy and residue of the step, and with debugging the profile at the
// start of the step.
void laterCall(Model& m, Streams& io) {
  layCanopy(m, io, m.canopy.VAPC, m.canopy.WCAN, 0, 1);
  if (m.residue.NRCHANG > 0) layResidue(m, 1);
  const Clock& c = m.clock;
  if (c.LEVEL(1) > 0) OUTPUT(m, m.outputSaved, outputInputs(m), io, 1, c.JULIAN, c.HOUR - c.NHRPDT, c.YEAR, 1);
}

// C. Step set-up: time weights, the air of the hour, the boundaries, roughness and short-wave.
void stepSetUp(Model& m, Streams& io) {
  StepControl& sc = m.step;
  const Clock& c = m.clock;
  Driving& d = m.driving;
  const int H = c.HOUR;
  sc.W = {m.site.WDT, 1.0f - m.site.WDT, c.DTIME};
  sc.NTIMES = 1;
  sc.NDT = 1;
  sc.MAXNDT = 80 * c.NHRPDT;
  sc.MAXDBL = sc.MAXNDT;
  sc.TA = sc.TADT = d.TMPDAY(H);
  sc.HUM = sc.HUMDT = d.HUMDAY(H);
  sc.WIND = d.WINDAY(H);
  float slope = 0.0f;
  VSLOPE(slope, sc.SATV, d.TMPDAY(H), m.constn);
  sc.VAPA = sc.VAPADT = sc.HUM * sc.SATV;
  lowerBoundaryTemperature(m, io, d.SOITMP(H));
  lowerBoundaryWater(m, io, d.VLCDAY(H));
  sinkAvailability(m, d.SOILXT, H);
  SYSTM(m.roughness, m.canopy, m.canopyStructure, m.canopyStructure.HTORDR, m.canopyStructure.PLANTZ, m.plants,
        m.snow, m.site, d.SUNHOR(H), d.TMPDAY(H));
  SWRBAL(m.radiation, m.transmission, m.swrbalSaved, m.canopy, m.plants, m.canopyStructure, m.snow, m.residue,
         m.residueOptics.DIRRES, m.soil, m.site,
         d, d.SUNHOR(H), c, m.swrcoe, m.spprop, m.constn);
  UPDATE(m, StateCopy::StepBegin);
}

// E. End of the step: the values the outputs read, and the progress line.
void endOfStep(Model& m, Streams& io) {
  StepControl& sc = m.step;
  const Clock& c = m.clock;
  const Driving& d = m.driving;
  const int H = c.HOUR;
  sc.W.DT = c.DTIME;
  sc.RAIN = d.PRECIP(H);
  sc.TA = sc.TADT = d.TMPDAY(H);
  sc.HUM = sc.HUMDT = d.HUMDAY(H);
  sc.NSPLST = m.snow.NSP;
  sc.TSURFACE = surfaceTemperatureDT(topMaterial(m.snow.NSP, m.residue.NR), m.snow, m.residue,
                                     m.soil);

  // 2. Precipitation through canopy, snow and residue into the soil, snowfall and melt, runoff.
  PrecpInputs precipitation;
  precipitation.DIRRES = m.residueOptics.DIRRES;
  if (m.canopy.NC > 0) {
    // Rain falls straight down: the canopy's transmissivity for a vertical beam.
    TransmissionState vertical;
    TRANSC(m.canopy.NPLANT, m.canopy.NC, m.plants, m.canopyStructure, 1.5708f - m.site.SLOPE, 1.57f, vertical);
    precipitation.TDIRCC = vertical.TDIRCC;
  }
  PRECP(m, m.precpSaved, sc.RAIN, d.SNODEN(H), m.snow.BDLW, precipitation, io);
  m.sums.RUNOFF += m.sums.TSEEP;
  sc.NCLST = m.canopy.NC;
  if (m.canopy.NC == 0) {
    sc.WINDSUB = d.WINDAY(H);
    sc.TEMPSUB = d.TMPDAY(H);
  } else {
    sc.WINDSUB = m.turbulence.WINDC(m.canopy.NC);
    sc.TEMPSUB = m.canopy.TCDT(m.canopy.NC);
  }

  // 4. The snow may have buried or uncovered part of the canopy.
  if ((m.snow.NSP > 0 || sc.NSPLST > 0) && m.canopy.NPLANT != 0)
    layCanopy(m, io, m.canopy.BVAPC, m.canopy.BWCAN, sc.NSPLST, 1);

  // The output files of the step.
  const Array1<int, 20>& L = m.run.LVLOUT;
  if (L(9) != 0) SNOWTEMP(m, io, c.JULIAN, H, c.YEAR, 1);
  if (L(11) != 0) WBALNC(m, stepBegin(m), m.balanceSaved, io, c.JULIAN, H, c.YEAR, 1);
  if (L(10) != 0) ENERGY(m, m.energySaved, io, c.JULIAN, H, c.YEAR, c.INITAL);
  if (L(15) != 0) FROST(m, m.frostSaved, io, c.JULIAN, H, c.YEAR, 1);
  OUTPUT(m, m.outputSaved, outputInputs(m), io, 0, c.JULIAN, H, c.YEAR, 1);
  countStep(m, stepBegin(m), m.dailyBalance, m.runStats);

  // Progress line.
  if (m.run.LVLOUT(20) > 0) {
    sc.NPRINT += 1;
    if (sc.NPRINT % m.run.LVLOUT(20) == 0) {
      io.write(SCREEN, "'+ Completed :      ',I4,3X,I4,3X,I4,5X,I4,6X,I4", {c.JULIAN, c.HOUR, c.YEAR, sc.MINSTP, sc.MAXSTP});
      sc.NPRINT = sc.MAXSTP = sc.MINSTP = 0;
    }
  }
}

}  // namespace

void GOTALM(Model& m, Streams& io) {
  if (m.clock.INITAL == 0)
    firstCall(m, io);
  else
    laterCall(m, io);
  stepSetUp(m, io);
  ColumnSubSteps ops(io);
  SUBSTEPS(m, io, ops);
  endOfStep(m, io);
}

}  // namespace talm
