// What the radiation operations keep between calls: the transmission state of canopy and
// residue (set once per step by the short-wave balance, read by the long-wave exchange and the
// leaf energy balance), the working values of the short-wave balance, and the leaf temperatures
// at which the long-wave balance of the current iteration evaluated the leaf emission.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "radiation/solvrad.h"

namespace talm {

// Optical state of the canopy layers and residue nodes for the current step.
struct TransmissionState {
  Array1<float, MXCAN> TDIRCC{};             // direct-beam transmissivity of canopy layer I (-)
  Array1<float, MXCAN> TDIFFC{};             // diffuse transmissivity of canopy layer I (-)
  Array2<float, MXPLNT + 1, MXCAN> DIRKL{};  // direct extinction x clumping x LAI of species J in
                                             // layer I; J = NPLANT+1 the sum over species (-)
  Array2<float, MXPLNT + 1, MXCAN> DIFKL{};  // the same for diffuse radiation (-)
  Array1<float, MXPLNT> FBDU{};              // share of scattered direct beam going upward (-)
  Array1<float, MXPLNT> FDDU{};              // share of scattered diffuse radiation going back (-)
  Array1<float, MXRES + 1> TDIREC{};         // direct-beam transmissivity of residue node I (-)
  Array1<float, MXRES + 1> TDIFFU{};         // diffuse transmissivity of residue node I (-); in
                                             // daylight a single node holds the square root in
                                             // entries 1 and 2 (its two equal halves)
};

// Working values of the short-wave balance, kept from one step to the next.
struct SwrbalSaved {
  float DIRECT = 0.0f;     // direct flux per unit sloping surface, as it passes down (W/m2)
  float DIFFUS = 0.0f;     // diffuse flux, as it passes down the column (W/m2)
  float ALTITU = 0.0f;     // radiation-weighted mean solar altitude of the step (rad)
  float SUNSLP = 0.0f;     // mean angle of the sun above the sloping surface (rad)
  float ALBSOI = 0.0f;     // albedo of the soil surface (-)
  float ALBSNO = 0.0f;     // albedo of the snow surface for diffuse radiation (-)
  float ALBSNODIR = 0.0f;  // albedo of the snow surface for the direct beam (-)
  float ALBNXT = 0.0f;     // diffuse albedo of the surface beneath the layer being treated (-)
  float ALBNXTDIR = 0.0f;  // direct albedo of the surface beneath the layer being treated (-)
  float REFLECT = 0.0f;    // short-wave reflected by the snowpack (W/m2)
};

// The part of the long-wave level system of canopy and residue that does not depend on the
// temperatures: the share of each species in its layer's interception and the eliminated
// coefficients. It depends on the layout (NC, NR, NPLANT, snow or not beneath), the diffuse
// transmission state (DIFKL, TDIFFC, FDDU, TDIFFU) and the emissivities; copies of all of them
// are kept with it, and it is made again whenever one of them differs in a single bit, so that it
// follows a new step, sub-step, canopy or residue whoever sets them.
struct LwrcanSaved {
  bool SET = false;
  int NC = 0, NR = 0, NPLANT = 0;
  bool SNOW = false;
  float EMITC = 0.0f, EMITR = 0.0f, EMITS = 0.0f, EMITSP = 0.0f;
  Array2<float, MXPLNT + 1, MXCAN> DIFKL{};
  Array1<float, MXCAN> TDIFFC{};
  Array1<float, MXPLNT> FDDU{};
  Array1<float, MXRES + 1> TDIFFU{};
  // Species J's share of the long-wave emitted by the leaves of layer I (-).
  Array2<float, MXPLNT, MXCAN> FRACTN{};
  RadFactors F;  // the level system's coefficients, eliminated
};

// Leaf temperatures of the long-wave balance of the current iteration.
struct LwrbalSaved {
  Array2<float, MXPLNT, MXCAN> TLCLWR{};  // end-of-step leaf temperature used for the leaf
                                          // emission of species J in layer I (C)
  LwrcanSaved CAN;                        // the fixed part of the long-wave system of LWRCAN
};

}  // namespace talm
