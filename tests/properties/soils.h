// Soil parameter sets shared by the property tests: one node row per retention model, with the
// parameters of the worked examples.
#pragma once

#include "model/constants.h"

namespace talm::testsoils {

// Bulk density giving a porosity of 0.5 for mineral soil without organic matter (kg/m3).
inline constexpr float RHOB_HALF = 1325.0f;

// Campbell: air entry -0.5 m, saturation 0.5, b = 5, Ks = 1e-6 m/s.
inline SLPARM campbell(int nodes = 1) {
  SLPARM SL;
  SL.IWRC = 1;
  for (int I = 1; I <= nodes; ++I) {
    SL.SOILWRC(I, 1) = -0.5f;
    SL.SOILWRC(I, 2) = 0.5f;
    SL.SOILWRC(I, 3) = 5.0f;
    SL.SATK(I) = 1.0e-6f;
    SL.RHOB(I) = RHOB_HALF;
  }
  return SL;
}

// Brooks-Corey: air entry -0.3 m, saturation 0.45, lambda 0.4, residual 0.05, L = 0.5.
inline SLPARM brooksCorey(int nodes = 1) {
  SLPARM SL;
  SL.IWRC = 2;
  for (int I = 1; I <= nodes; ++I) {
    SL.SOILWRC(I, 1) = -0.3f;
    SL.SOILWRC(I, 2) = 0.45f;
    SL.SOILWRC(I, 3) = 0.4f;
    SL.SOILWRC(I, 4) = 0.05f;
    SL.SOILWRC(I, 5) = 0.5f;
    SL.SATK(I) = 2.0e-6f;
    SL.RHOB(I) = RHOB_HALF;
  }
  return SL;
}

// van Genuchten: residual 0.05, saturation 0.45, n = 2 (m = 0.5), alpha 2 1/m, L = 0.5,
// air entry -0.01 m.
inline SLPARM vanGenuchten(int nodes = 1) {
  SLPARM SL;
  SL.IWRC = 3;
  for (int I = 1; I <= nodes; ++I) {
    SL.SOILWRC(I, 1) = -0.01f;
    SL.SOILWRC(I, 2) = 0.45f;
    SL.SOILWRC(I, 3) = 2.0f;
    SL.SOILWRC(I, 4) = 0.05f;
    SL.SOILWRC(I, 5) = 0.5f;
    SL.SOILWRC(I, 6) = 2.0f;
    SL.SOILWRC(I, 7) = 0.5f;
    SL.SATK(I) = 5.0e-6f;
    SL.RHOB(I) = RHOB_HALF;
  }
  return SL;
}

// The same van Genuchten soil with another air-entry potential (m).
inline SLPARM vanGenuchtenWithAirEntry(float airEntry) {
  SLPARM SL = vanGenuchten(1);
  SL.SOILWRC(1, 1) = airEntry;
  return SL;
}

struct NamedSoil {
  const char* name;
  SLPARM (*make)(int);
};

inline constexpr NamedSoil ALL_MODELS[] = {
    {"Campbell", campbell}, {"BrooksCorey", brooksCorey}, {"vanGenuchten", vanGenuchten}};

}  // namespace talm::testsoils
