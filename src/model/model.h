// The whole state of one simulated column: clock and run options, the state of every material
// with its begin-of-sub-step, end-of-step and begin-of-step copies, the day's driving data, the
// two combined Newton systems and the radiation results. The driver owns one Model for the run.
#pragma once

#include "atmosphere/atstab.h"
#include "canopy/canopystate.h"
#include "canopy/ebcan.h"
#include "canopy/wbcan.h"
#include "control/systm.h"
#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/dailyinput.h"
#include "model/plants.h"
#include "model/site.h"
#include "model/solutes.h"
#include "model/step.h"
#include "properties/soiltk.h"
#include "output/outputstate.h"
#include "precipitation/precpstate.h"
#include "radiation/radiationstate.h"
#include "residue/residuestate.h"
#include "snow/snowstate.h"
#include "soil/ebsoil.h"
#include "soil/solute.h"
#include "soil/wbsoil.h"

namespace talm {

// Simulation clock and its limits.
struct Clock {
  int JULIAN = 0;  // day of the year of the current step (-)
  int HOUR = 0;    // hour at the end of the current step, 1 .. 24 (h)
  int YEAR = 0;    // calendar year (-)
  int MAXJUL = 365;  // days in YEAR: 366 when divisible by 4 (-)
  int JSTART = 0;  // start day (-)
  int HRSTAR = 0;  // start hour; a start at hour 0 is held as hour 24 of the day before (h)
  int YRSTAR = 0;  // start year (-)
  int JEND = 0;    // last day (-)
  int YREND = 0;   // year of the last day (-)
  int NHRPDT = 1;  // hours per time step, a divisor of 24 (h)
  float DTIME = 3600.0f;  // length of the time step, NHRPDT * 3600 (s)
  int IHOUR = 0;   // hour slot holding the initial lower-boundary values (h)
  int INITAL = 0;  // 0 until the first call of the time-step solver has returned (-)
  Array1<int, 6> LEVEL{};  // debug level in force, then the times it switches on and back (-)
};

// Options of the run file list.
struct RunOptions {
  int IVERSION = 0;  // input format version: 2 or 3 (-)
  int MTSTEP = 0;    // weather time base: 0 hourly, 1 daily, 2 per time step (-)
  int IFLAGSI = 0;   // weather units: 0 mixed English/metric, 1 SI (-)
  int INPH2O = 0;    // water input: 0 volumetric content, 1 matric potential (-)
  int MWATRXT = 0;   // > 0: a water sink file is part of the run (-)
  Array1<int, 20> LVLOUT{};  // output switches and intervals, the last for the screen (-)
};

// Soil column.
struct Soil {
  int NS = 0;                        // number of soil nodes; node NS is the lower boundary (-)
  Array1<float, MXSOIL> ZS{};        // node depth below the soil surface (m)
  Array1<float, MXSOIL> TS{};        // temperature, begin of sub-step (C)
  Array1<float, MXSOIL> TSDT{};      // temperature, end of step (C)
  Array1<float, MXSOIL> BTS{};       // temperature, begin of step (C)
  Array1<float, MXSOIL> MAT{};       // matric potential, begin of sub-step (m)
  Array1<float, MXSOIL> MATDT{};     // matric potential, end of step (m)
  Array1<float, MXSOIL> BMAT{};      // matric potential, begin of step (m)
  Array1<float, MXSOIL> VLC{};       // liquid water content, begin of sub-step (m3/m3)
  Array1<float, MXSOIL> VLCDT{};     // liquid water content, end of step (m3/m3)
  Array1<float, MXSOIL> BVLC{};      // liquid water content, begin of step (m3/m3)
  Array1<float, MXSOIL> VIC{};       // ice content, begin of sub-step (m3/m3)
  Array1<float, MXSOIL> VICDT{};     // ice content, end of step (m3/m3)
  Array1<float, MXSOIL> BVIC{};      // ice content, begin of step (m3/m3)
  Array1<int, MXSOIL> ICES{};        // 1 = node holds ice, begin of sub-step (-)
  Array1<int, MXSOIL> ICESDT{};      // 1 = node holds ice, end of step (-)
  Array1<int, MXSOIL> IBICES{};      // 1 = node holds ice, begin of step (-)
  Array2<float, MXSALT, MXSOIL> CONC{};    // solute in solution CONC(J,I), begin of sub-step (mol/kg water)
  Array2<float, MXSALT, MXSOIL> CONCDT{};  // solute in solution, end of step (mol/kg water)
  Array2<float, MXSALT, MXSOIL> BCONC{};   // solute in solution, begin of step (mol/kg water)
  Array2<float, MXSALT, MXSOIL> SALT{};    // total solute SALT(J,I), begin of sub-step (mol/kg soil)
  Array2<float, MXSALT, MXSOIL> SALTDT{};  // total solute, end of step (mol/kg soil)
  Array2<float, MXSALT, MXSOIL> BSALT{};   // total solute, begin of step (mol/kg soil)
  int IVLCBC = 0;                    // lower boundary for water: 0 given values, 1+ unit gradient (-)
  int ITMPBC = 0;                    // lower boundary for heat: 0 given, 1 from TSAVG, 2+ zero flux (-)
  float TSAVG = 0.0f;                // average annual soil temperature, used with ITMPBC = 1 (C)
  float ALBDRY = 0.0f;               // albedo of dry soil (-)
  float ALBEXP = 0.0f;               // exponent of the dependence of the albedo on water content (-)
  Array1<float, MXSOIL> TSMEAS{};    // last measured temperature profile (C)
  Array1<float, MXSOIL> VLCMES{};    // last measured water content (m3/m3) or potential (m) profile
  int MEASDY = 0;                    // day of the last measured profile (-)
  int MEASHR = 0;                    // hour of the last measured profile (h)
};

// Snowpack; entry NSP+1 holds the interface with the material below.
struct Snow {
  int NSP = 0;                          // number of snow nodes (-)
  Array1<float, MXSNOW + 1> ZSP{};      // node depth below the snow surface (m)
  Array1<float, MXSNOW + 1> DZSP{};     // layer thickness (m)
  Array1<float, MXSNOW + 1> RHOSP{};    // ice density of the layer (kg/m3)
  Array1<float, MXSNOW + 1> TSP{};      // temperature, begin of sub-step (C)
  Array1<float, MXSNOW + 1> TSPDT{};    // temperature, end of step (C)
  Array1<float, MXSNOW + 1> BTSP{};     // temperature, begin of step (C)
  Array1<float, MXSNOW + 1> DLW{};      // liquid water, begin of sub-step (m of water)
  Array1<float, MXSNOW + 1> DLWDT{};    // liquid water, end of step (m of water)
  Array1<float, MXSNOW + 1> BDLW{};     // liquid water, begin of step (m of water)
  Array1<int, MXSNOW + 1> ICESP{};      // 1 = layer at 0 C holding liquid water, begin of sub-step (-)
  Array1<int, MXSNOW + 1> ICESPT{};     // 1 = layer at 0 C holding liquid water, end of step (-)
  Array1<float, 11> WLAG{};             // outflow lag store per lag hour (m of water)
  float STORE = 0.0f;                   // liquid water held back in the pack (m of water)
  float SNOWEX = 0.0f;                  // ponded water that came from a removed thin pack (m of water)
  int ISNOTMP = 1;                      // rain or snow decided by: 1 air, otherwise wet-bulb temperature (-)
  float SNOTMP = 0.0f;                  // largest deciding temperature for snowfall (C)
  float ZMSP = 0.0f;                    // roughness length for momentum of the snow surface (m)
  float ZHSP = 0.0f;                    // roughness length for heat of the snow surface (m)
};

// Surface residue; entry NR+1 is the interface with the soil.
struct Residue {
  int NR = 0;                          // number of residue nodes (-)
  Array1<float, MXRES + 1> ZR{};       // node depth below the residue surface (m)
  Array1<float, MXRES + 1> RHOR{};     // residue density of the node (kg/m3)
  Array1<float, MXRES + 1> TR{};       // temperature, begin of sub-step (C)
  Array1<float, MXRES + 1> TRDT{};     // temperature, end of step (C)
  Array1<float, MXRES + 1> BTR{};      // temperature, begin of step (C)
  Array1<float, MXRES + 1> VAPR{};     // vapour density, begin of sub-step (kg/m3)
  Array1<float, MXRES + 1> VAPRDT{};   // vapour density, end of step (kg/m3)
  Array1<float, MXRES + 1> BVAPR{};    // vapour density, begin of step (kg/m3)
  Array1<float, MXRES + 1> GMC{};      // water content, begin of sub-step (kg/kg)
  Array1<float, MXRES + 1> GMCDT{};    // water content, end of step (kg/kg)
  Array1<float, MXRES + 1> BGMC{};     // water content, begin of step (kg/kg)
  int NRCHANG = 0;                     // 0 = description constant; > 0 = from the residue file (-)
  float ZRTHIK = 0.0f;                 // thickness of the residue layer (m)
  float RLOAD = 0.0f;                  // residue loading (kg/m2)
  float COVER = 0.0f;                  // fraction of the ground covered by residue (-)
  float ALBRES = 0.0f;                 // albedo of the residue (-)
  float RESCOF = 0.0f;                 // vapour transfer resistance between residue and its air (s/m)
  float RESTKB = 0.0f;                 // wind coefficient of the thermal convection in the residue (-)
  float GMCMAX = 0.0f;                 // largest water content of residue, in equilibrium at 0.999 (kg/kg)
};

// Plant canopy; level NC+1 of the per-level arrays is the surface beneath the canopy.
struct Canopy {
  int NC = 0;                                 // number of canopy layers (-)
  int NPLANT = 0;                             // number of plant species (-)
  Array1<float, MXCAN + 1> ZC{};              // node depth below the canopy top (m)
  Array1<float, MXCAN + 1> TC{};              // canopy air temperature, begin of sub-step (C)
  Array1<float, MXCAN + 1> TCDT{};            // canopy air temperature, end of step (C)
  Array1<float, MXCAN + 1> BTC{};             // canopy air temperature, begin of step (C)
  Array1<float, MXCAN + 1> VAPC{};            // canopy air vapour density, begin of sub-step (kg/m3)
  Array1<float, MXCAN + 1> VAPCDT{};          // canopy air vapour density, end of step (kg/m3)
  Array1<float, MXCAN + 1> BVAPC{};           // canopy air vapour density, begin of step (kg/m3)
  Array2<float, MXPLNT, MXCAN> TLC{};         // leaf temperature TLC(J,I), begin of sub-step (C)
  Array2<float, MXPLNT, MXCAN> TLCDT{};       // leaf temperature, end of step (C)
  Array2<float, MXPLNT, MXCAN> BTLC{};        // leaf temperature, begin of step (C)
  Array1<float, MXCAN> WCAN{};                // water content of dead material, begin of sub-step (kg/kg)
  Array1<float, MXCAN> WCANDT{};              // water content of dead material, end of step (kg/kg)
  Array1<float, MXCAN> BWCAN{};               // water content of dead material, begin of step (kg/kg)
  Array1<float, MXPLNT> PCAN{};               // intercepted water per species, begin of sub-step (m)
  Array1<float, MXPLNT> PCANDT{};             // intercepted water per species, end of step (m)
  Array1<float, MXPLNT> BPCAN{};              // intercepted water per species, begin of step (m)
};

// The day's driving data, slot h = the hour (or step) ending at hour h.
struct Driving {
  Array1<float, MXHOUR> SUNHOR{};   // solar radiation on a horizontal surface (W/m2)
  Array1<float, MXHOUR> TMPDAY{};   // air temperature (C)
  Array1<float, MXHOUR> WINDAY{};   // wind speed, at least 0.5 (m/s)
  Array1<float, MXHOUR> HUMDAY{};   // relative humidity (fraction)
  Array1<float, MXHOUR> PRECIP{};   // precipitation (m of water)
  Array1<float, MXHOUR> SNODEN{};   // density of new snow relative to water, 0 when not given (-)
  Array1<float, MXHOUR> SOITMP{};   // lower boundary temperature (C)
  Array1<float, MXHOUR> VLCDAY{};   // lower boundary water content (m3/m3) or potential (m)
  Array2<float, MXSOIL, MXHOUR> SOILXT{};  // external water sink per soil node (m/s)
  float CLOUDS = 0.0f;              // cloud cover of the day (fraction)
  float DECLIN = 0.0f;              // solar declination (rad)
  float HAFDAY = 0.0f;              // half-day length, sunrise to noon (rad)
};

// The two combined tridiagonal systems over all nodes of the column, row K:
// A(K) x(K-1) + B(K) x(K) + C(K) x(K+1) = D(K); the solution is subtracted from the unknowns.
struct Systems {
  Array1<float, MXSYS> A1{}, B1{}, C1{}, D1{};  // energy rows (W/m2/C, W/m2)
  Array1<float, MXSYS> A2{}, B2{}, C2{}, D2{};  // water rows (m/s of water in the soil, kg/m2/s of vapour above, per unit of the unknown)
  Array1<float, MXSYS> DELTA{};   // solution of the last solved system (unit of the unknown)
  Array1<float, MXSYS> DELNRG{};  // correction of each energy row at the previous iteration
  Array1<float, MXSYS> DELWTR{};  // correction of each water row at the previous iteration
};

// Radiation results, W/m2 of ground, positive when gained; heat sources (W/m2) and
// water sources (kg/m2/s) of the nodes.
struct Radiation {
  Array2<float, MXPLNT + 1, MXCAN> SWCAN{};  // short-wave absorbed per species and layer (W/m2)
  Array1<float, MXSNOW + 1> SWSNOW{};        // short-wave absorbed per snow node (W/m2)
  Array1<float, MXRES + 1> SWRES{};          // short-wave absorbed per residue node (W/m2)
  float SWSOIL = 0.0f;                       // short-wave absorbed by the soil surface (W/m2)
  Array1<float, MXCAN + 1> SWDOWN{};         // downward short-wave above each level (W/m2)
  Array1<float, MXCAN + 1> SWUP{};           // upward short-wave above each level (W/m2)
  Array2<float, MXPLNT + 1, MXCAN> LWCAN{};  // long-wave absorbed per species and layer (W/m2)
  float LWSNOW = 0.0f;                       // long-wave absorbed by the whole pack (W/m2)
  Array1<float, MXRES + 1> LWRES{};          // long-wave absorbed per residue node (W/m2)
  float LWSOIL = 0.0f;                       // long-wave absorbed by the soil surface (W/m2)
  Array1<float, MXCAN + 1> LWDOWN{};         // downward long-wave above each level (W/m2)
  Array1<float, MXCAN + 1> LWUP{};           // upward long-wave above each level (W/m2)
  Array1<float, MXSNOW + 1> SSP{};           // heat source per snow node (W/m2)
  Array1<float, MXRES + 1> SR{};             // heat source per residue node (W/m2)
  Array1<float, MXSOIL> SS{};                // heat source per soil node (W/m2)
  Array1<float, MXRES + 1> UR{};             // water source per residue node (kg/m2/s)
  Array1<float, MXSOIL> US{};                // water source per soil node (m/s)
};

struct Model {
  Clock clock;
  RunOptions run;
  CONSTN constn;
  SWRCOE swrcoe;
  LWRCOF lwrcof;
  SLPARM slparm;
  RSPARM rsparm;
  SPPROP spprop;
  SPWATR spwatr;
  METASP metasp;
  Soil soil;
  Snow snow;
  Residue residue;
  Canopy canopy;
  Driving driving;
  Systems systems;
  Radiation radiation;
  Site site;
  Plants plants;
  CanopyStructure canopyStructure;
  Solutes solutes;
  DailyInputSaved dailyInput;
  StepControl step;
  RunStats runStats;
  Fluxes fluxes;
  StepSums sums;
  SoilTkSaved soiltkSaved;
  Roughness roughness;
  Turbulence turbulence;
  AtstabSaved atstabSaved;
  TransmissionState transmission;
  SwrbalSaved swrbalSaved;
  LwrbalSaved lwrbalSaved;
  EbsoilSaved ebsoilSaved;
  SoilPropertyCache soilProperties;  // soil node properties of the states last evaluated
  WbsoilSaved wbsoilSaved;
  ResidueOptics residueOptics;
  ResidueBalanceSaved residueSaved;
  OutputSaved outputSaved;
  BalanceSaved balanceSaved;
  BalanceSaved dailyBalance;  // the water balance of the current day, for the run summary
  EnergySaved energySaved;
  FrostSaved frostSaved;
  PrecpSaved precpSaved;
  EbsnowSaved ebsnowSaved;
  SoluteSaved soluteSaved;
  CanopySaved canopySaved;
  LeaftSaved leaftSaved;
  CantkSaved cantkSaved;
  EbcanSaved ebcanSaved;
  WbcanSaved wbcanSaved;
};

}  // namespace talm
