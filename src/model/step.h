// The state of the time-step solver: sub-step control and the air values of the hour, the
// fluxes of the current iterate, and the totals of the step summed over its sub-steps.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/timeweights.h"

namespace talm {

// Sub-step control of one time step; starred members (*) persist from one step to the next.
struct StepControl {
  TimeWeights W;        // WDT, WT and the current sub-step length DT, shared by every flux
  int NDT = 1;          // number of equal sub-steps the step is divided into (-)
  int NTIMES = 1;       // index of the current sub-step, 1 .. NDT (-)
  int MAXNDT = 80;      // largest NDT, 80 * NHRPDT (-)
  int MAXDBL = 80;      // NDT at which the last coarsening was judged (-)
  int MAXTRY = 0;       // * coarsening attempts at level MAXDBL (-)
  int ITER = 0;         // Newton iteration of the current sub-step (-)
  int ITRSLT = 0;       // re-solutions caused by solutes in the current sub-step (-)
  int IEFLAG = 0;       // energy unknowns not converged in the last iteration (-)
  int IWFLAG = 0;       // water unknowns not converged in the last iteration (-)
  bool NONFIN = false;  // the last iteration met a correction that is not a finite number (-)
  bool DIVIDE = false;  // the last iteration met a correction so large that the sub-step is divided now (-)
  int MINSTP = 0;       // * smallest NDT since the last progress line (-)
  int MAXSTP = 0;       // * largest NDT since the last progress line (-)
  int NPRINT = 0;       // * steps since the last progress line (-)
  int HRSTRT = 0;       // hour at the start of the first step (h)
  int NCMAX = 0;        // largest number of canopy layers (-)
  int NSPLST = 0;       // * snow nodes before the precipitation of the step (-)
  float TA = 0.0f;      // air temperature of the hour, begin of step (C)
  float TADT = 0.0f;    // air temperature of the hour, end of step (C)
  float HUM = 0.0f;     // relative humidity of the hour, begin of step (-)
  float HUMDT = 0.0f;   // relative humidity of the hour, end of step (-)
  float WIND = 0.0f;    // wind speed of the hour (m/s)
  float SATV = 0.0f;    // saturated vapour density at TA (kg/m3)
  float VAPA = 0.0f;    // air vapour density, begin of step (kg/m3)
  float VAPADT = 0.0f;  // air vapour density, end of step (kg/m3)
  float RAIN = 0.0f;    // precipitation of the hour handed to the precipitation step (m)
  int NCLST = 0;        // canopy layers at the end of the step, for the outputs (-)
  float WINDSUB = 0.0f; // wind speed under the canopy (m/s)
  float TEMPSUB = 0.0f; // air temperature under the canopy (C)
  float TSURFACE = 0.0f;  // temperature of the top surface under the canopy (C)
};

// One sub-step given up at the finest division: when it was and where in its step.
struct GivenUpSubStep {
  int JULIAN = 0;  // day of the step (-)
  int HOUR = 0;    // hour at the end of the step (h)
  int YEAR = 0;    // year of the step (-)
  int NTIMES = 0;  // index of the sub-step in the division (-)
  int NDT = 0;     // number of sub-steps of the division (-)
};

// What the whole run has done, for the run summary at its end: filled by the time step and the
// sub-step control, never reset.
struct RunStats {
  static constexpr int MXGIVN = 5;  // given-up sub-steps whose times are kept
  int JFIRST = 0, HFIRST = 0, YFIRST = 0;  // start of the first time step: day, hour (h), year
  int JLAST = 0, HLAST = 0, YLAST = 0;     // end of the latest time step: day, hour (h), year
  int steps = 0;       // time steps completed (-)
  int subSteps = 0;    // sub-steps accepted into the step totals (-)
  int iterations = 0;  // Newton iterations, those of divided and re-solved tries included (-)
  int givenUp = 0;     // sub-steps given up at the finest division (-)
  Array1<GivenUpSubStep, MXGIVN> firstGivenUp{};  // the first MXGIVN of them
  float ERRMAX = 0.0f;  // daily water balance residual of largest magnitude (mm)
  int JERRMX = 0;       // its day; 0 before the first day has ended (-)
  int YERRMX = 0;       // its year (-)
};

// Fluxes of the current iterate.
struct Fluxes {
  float HFLUX = 0.0f;                // sensible heat from the air to the top surface (W/m2)
  float VFLUX = 0.0f;                // vapour from the air to the top surface (kg/m2/s)
  float GFLUX = 0.0f;                // heat into the soil at its surface (W/m2)
  Array1<float, MXSOIL> QSL{};       // liquid flux from soil node I to I+1, downward (m/s)
  Array1<float, MXSOIL> QSV{};       // vapour flux from soil node I to I+1, downward (kg/m2/s)
  float SEEP = 0.0f;                 // seepage out of the saturated surface node (m/s)
  Array1<float, MXSOIL> FLOLAT{};    // lateral outflow of each soil node (m/s)
  Array1<float, MXSOIL> XTRACT{};    // root extraction from each soil node (kg/m2/s)
  Array1<float, MXPLNT + 1> TRNSP{}; // transpiration per species, entry NPLANT+1 the total (kg/m2/s)
  Array1<float, MXCAN> QVC{};        // vapour flux out of each canopy layer, downward (kg/m2/s)
  Array1<float, MXRES + 1> QVR{};    // vapour flux between residue nodes (kg/m2/s)
  Array1<float, MXSNOW + 1> QVSP{};  // vapour flux between snow nodes (kg/m2/s)
};

// Totals of one step, summed over its accepted sub-steps (energies kJ/m2, water m).
struct StepSums {
  float TSWCAN = 0.0f, TLWCAN = 0.0f;  // short- and long-wave absorbed by the canopy (kJ/m2)
  float TSWSNO = 0.0f, TLWSNO = 0.0f;  // short- and long-wave absorbed by the snow (kJ/m2)
  float TSWRES = 0.0f, TLWRES = 0.0f;  // short- and long-wave absorbed by the residue (kJ/m2)
  float TSWSOI = 0.0f, TLWSOI = 0.0f;  // short- and long-wave absorbed by the soil (kJ/m2)
  float TSWDWN = 0.0f, TLWDWN = 0.0f;  // incoming short- and long-wave above the column (kJ/m2)
  float TSWUP = 0.0f, TLWUP = 0.0f;    // outgoing short- and long-wave above the column (kJ/m2)
  float THFLUX = 0.0f;                 // sensible heat into the column (kJ/m2)
  float TGFLUX = 0.0f;                 // heat into the soil (kJ/m2)
  float EVAP1 = 0.0f;                  // vapour gained at the top surface (m of water)
  float ETSUM = 0.0f;                  // total transpiration (m of water)
  float TSEEP = 0.0f;                  // seepage at the soil surface (m of water)
  float TOPSNO = 0.0f;                 // vapour gained at the snow surface (kg/m2)
  float RUNOFF = 0.0f;                 // runoff of the step (m of water)
  float MELT = 0.0f;                   // snowmelt of the step (m of water)
  Array1<float, MXSNOW + 1> TQVSP{};   // vapour flux between snow nodes (kg/m2)
  Array1<float, MXSOIL> ROOTXT{};      // root extraction per soil node (kg/m2)
  Array1<float, MXSOIL> TOTFLO{};      // liquid plus vapour flow from node I to I+1 (m of water)
  Array1<float, MXSOIL> TOTLAT{};      // lateral flow out of each soil node (m of water)
  Array1<float, MXSALT> soluteLeached{};   // solute J carried below the last soil node (mol/m2)
  Array1<float, MXSALT> soluteUptake{};    // solute J taken up with the root water (mol/m2)
  Array1<float, MXSALT> soluteDegraded{};  // solute J lost to degradation (mol/m2)
  Array1<float, MXSALT> soluteSunk{};      // solute J removed by the solute sink (mol/m2)
};

}  // namespace talm
