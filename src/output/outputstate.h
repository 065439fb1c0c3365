// What the output writers keep from one call to the next: running sums and averages of the
// interval files, the water and energy balance sums, and the frost period being followed.
#pragma once

#include "model/array.h"
#include "model/capacities.h"

namespace talm {

// Running sums kept by OUTPUT from one call to the next.
struct OutputSaved {
  Array1<float, MXSOIL> AVGTMP{};  // sum of end-of-step soil temperature TSDT (C)
  Array1<float, MXSOIL> AVGMAT{};  // sum of end-of-step matric potential MATDT (m)
  Array1<float, MXSOIL> AVGVLC{};  // sum of end-of-step liquid water content VLCDT (m3/m3)
  Array1<float, MXSOIL> AVGVWC{};  // sum of liquid plus ice water content, as liquid (m3/m3)
  Array1<float, MXSOIL> SUMFLO{};  // sum of the step flows TOTFLO from node I to I+1 (m)
  Array1<float, MXSOIL> SUMRXT{};  // sum of the step root extraction ROOTXT (kg/m2)
  Array1<float, MXSOIL> SUMLAT{};  // sum of the step lateral outflow TOTLAT (m)
  Array2<float, MXSALT, MXSOIL> AVGSLT{};  // sum of total salt SALTDT(J,I) (mol/kg soil)
  Array2<float, MXSALT, MXSOIL> AVGCON{};  // sum of solution concentration CONCDT(J,I) (mol/kg water)
  int NAVTMP = 0, NAVMAT = 0, NAVVLC = 0, NAVVWC = 0, NAVSLT = 0, NAVCON = 0;  // samples (-)
  int NOUT = 1;  // running number of the next measured-profile comparison (-)
};

// What WBALNC keeps for the whole run (m while summed, mm once a record is written).
struct BalanceSaved {
  float SWE = 0.0f;     // snow water equivalent at the previous call (m)
  float SWEDT = 0.0f;   // snow water equivalent at this call (m)
  float RAIN = 0.0f;    // precipitation over the interval (m, then mm)
  float TMELT = 0.0f;   // snowmelt leaving the pack (m, then mm)
  float TEVAP = 0.0f;   // vapour gained at the top of the column, condensation positive (m, then mm)
  float TETSUM = 0.0f;  // transpiration (m, then mm)
  float TRUNOF = 0.0f;  // runoff (m, then mm)
  float TPERC = 0.0f;   // drainage past the last balance node, downward positive (m, then mm)
  float TLAT = 0.0f;    // lateral outflow from the balance nodes (m, then mm)
  float TSINK = 0.0f;   // water taken by the external sink from the balance nodes (m, then mm)
  float TRXTBC = 0.0f;  // root uptake from the boundary node, which has no storage (m, then mm)
  float TPCAN = 0.0f;   // water on the leaves of living plants at the end of the latest step (m, then mm)
  float DPCAN = 0.0f;   // change of the water on living plants (m, then mm)
  float DCAN = 0.0f;    // change of the water of dead plant material and canopy air (mm)
  float DSNOW = 0.0f;   // change of the snow water equivalent (mm)
  float DRES = 0.0f;    // change of the water held by the residue and its air (mm)
  float DSOIL = 0.0f;   // change of the soil water, liquid and ice as liquid (mm)
  float POND2 = 0.0f;   // ponded depth at the previous record (mm)
  float DPOND = 0.0f;   // change of the ponded depth since the previous record (mm)
  float CUMVAP = 0.0f;  // vapour gained at the top since the start of the run (mm)
  float ERROR = 0.0f;   // residual of the balance over the interval (mm)
};

// What ENERGY keeps for the whole run: sums over the interval of the step totals (kJ/m2).
struct EnergySaved {
  float SSWCAN = 0.0f, SSWSNO = 0.0f, SSWRES = 0.0f, SSWSOI = 0.0f;  // net solar by material (kJ/m2)
  float SLWCAN = 0.0f, SLWSNO = 0.0f, SLWRES = 0.0f, SLWSOI = 0.0f;  // net long-wave by material (kJ/m2)
  float SWDOWN = 0.0f;  // incoming solar above the column (kJ/m2)
  float SWUP = 0.0f;    // reflected solar above the column (kJ/m2)
  float LWDOWN = 0.0f;  // incoming long-wave above the column (kJ/m2)
  float LWUP = 0.0f;    // outgoing long-wave above the column (kJ/m2)
  float SHFLUX = 0.0f;  // sensible heat at the top, towards the surface (kJ/m2)
  float SLATNT = 0.0f;  // latent heat at the top, towards the surface (kJ/m2)
  float SGFLUX = 0.0f;  // heat into the soil at its surface (kJ/m2)
  float STIME = 0.0f;   // length of the interval summed so far (s)
};

// What FROST keeps for the whole run.
struct FrostSaved {
  int LAST = 0;          // 1 while a frost or snow period is open (-)
  int LDAY = 0;          // day of the previous due call, 0 before the first (-)
  int LHOUR = 0;         // hour of the previous due call (h)
  int LYR = 0;           // year of the previous due call (-)
  float FDEPTH = 0.0f;   // frost depth of the latest record (m)
  float TDEPTH = 0.0f;   // thaw depth of the latest record (m)
  float ZERO = 0.0f;     // the value written in the zero records (-)
};

}  // namespace talm
