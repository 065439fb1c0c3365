// Solute transport in the soil over one sub-step: each species moves with the liquid water,
// spreads by diffusion and dispersion, leaves with the water the roots take up and through the
// bottom of the profile, is shared between solution and soil by linear adsorption, and decays.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/step.h"
#include "properties/weight.h"

namespace talm {

struct Soil;     // model/model.h
struct Solutes;  // model/solutes.h
class Streams;   // textio/streams.h

// Working arrays of SOLUTE, and the amounts of each species that left the profile (soil nodes
// 1 .. NS-1) in the last call. Nothing here carries over from one call to the next: every call
// starts again from the begin-of-sub-step concentrations, so a re-solution of the sub-step
// simply replaces the results of the call before it.
struct SoluteSaved {
  Array1<float, MXSOIL> DIFFT{}, DIFFDT{};  // soil diffusion coefficient, begin / end (m2/s)
  Array1<float, MXSOIL> DIFF{};             // time-weighted soil diffusion coefficient (m2/s)
  Array1<float, MXSOIL> CON{};              // diffusion + dispersion conductance, interface I (m/s)
  Array1<float, MXSOIL> DELTA{};            // 1 = flux of interface I is downward (-)
  Array1<float, MXSOIL> EPSLON{};           // 1 = flux of interface I is upward or zero (-)
  Array1<float, MXSOIL> A3{}, B3{}, C3{}, D3{};  // rows of the last species (kg/m2/s, mol/m2/s)
  Array1<float, MXSOIL> CONCNW{};           // end concentrations of the last species before
                                            // degradation (mol/kg water)
  Array1<float, MXSALT> LEACH{};   // solute carried out through the bottom of node NS-1 (mol/m2)
  Array1<float, MXSALT> UPTAKE{};  // solute taken up with the root extraction (mol/m2)
  Array1<float, MXSALT> SNKOUT{};  // solute removed by the sinks SINK (mol/m2)
  Array1<float, MXSALT> DEGRAD{};  // solute lost to degradation (mol/m2)
};

// Moves every species J = 1 .. SL.NSALT over the sub-step W.DT (s, > 0) with the weights W.WDT,
// W.WT; S.NS >= 2.
// Reads: the begin-of-sub-step CONC(J,I) and the begin and end liquid contents VLC, VLCDT and
// temperatures TS, TSDT of S, with ZS; FX.QSL, the time-weighted liquid flux of each interface
// left by the last water balance (m/s, downward); FX.XTRACT, the root extraction of each node
// (kg/m2/s); SO (SLTDIF, DGRADE, ASALT, DISPER, SINK in mol/m2/s, positive = removal);
// SL (RHOB, SALTKQ, NSALT); CN (RHOL).
// Writes: CONCDT(J,I) and SALTDT(J,I) of every node I = 1 .. NS, with CONCDT(J,NS) =
// CONCDT(J,NS-1); SV.LEACH, UPTAKE, SNKOUT, DEGRAD of every species for this call. The amount of
// a species held by the profile, sum over I = 1 .. NS-1 of SALT(J,I) RHOB(I) dz(I), falls over
// the call by exactly LEACH + UPTAKE + SNKOUT + DEGRAD (up to rounding).
// The concentrations are time-weighted with W.WDT, W.WT, except for a species where the begin
// share W.WT of some node's outflow would take more solute than the node holds: that species is
// solved with the end concentrations alone, which keeps every concentration non-negative.
// Infiltrating water brings no solute into node 1.
void SOLUTE(Soil& S, const SLPARM& SL, const Solutes& SO, const Fluxes& FX, const TimeWeights& W,
            const CONSTN& CN, SoluteSaved& SV);

// The solute debug record of a sub-step, to the main output file (stream 21): one record per
// soil node I = 1 .. S.NS with HOUR, ZS, TSDT, VLCDT, VICDT, MATDT, CONCDT(1,I), the air
// temperatures SC.TA and SC.TADT, and SALTDT(1,I). Written after SOLUTE when the debug level
// LEVEL(1) > 0.
void writeSoluteDebug(int HOUR, const Soil& S, const StepControl& SC, Streams& IO);

}  // namespace talm
