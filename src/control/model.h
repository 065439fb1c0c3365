// The whole state of one simulated column: clock and run options, the state of every material
// with its begin-of-sub-step, end-of-step and begin-of-step copies, the day's driving data, the
// two combined Newton systems and the radiation results, and what every operation keeps between
// calls. The driver owns one Model for the run; the physics operations take its parts.
#pragma once

#include "atmosphere/atmospherestate.h"
#include "canopy/canopystate.h"
#include "input/inputstate.h"
#include "model/canopy.h"
#include "model/capacities.h"
#include "model/clock.h"
#include "model/constants.h"
#include "model/driving.h"
#include "model/plants.h"
#include "model/radiation.h"
#include "model/residue.h"
#include "model/site.h"
#include "model/snow.h"
#include "model/soil.h"
#include "model/solutes.h"
#include "model/step.h"
#include "model/systems.h"
#include "output/outputstate.h"
#include "precipitation/precpstate.h"
#include "properties/propertiesstate.h"
#include "radiation/radiationstate.h"
#include "residue/residuestate.h"
#include "snow/snowstate.h"
#include "soil/propertycache.h"
#include "soil/soilstate.h"

namespace talm {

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
