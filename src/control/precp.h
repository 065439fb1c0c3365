// Precipitation at the end of a time step: canopy interception, rain or snow, new snow and the
// snowpack's mass balance, residue interception, infiltration, ponding and runoff, and the
// removal of a snowpack too thin to keep.
#pragma once

#include "control/model.h"
#include "precipitation/rainsl.h"
#include "snow/snomlt.h"
#include "textio/streams.h"
#include "precipitation/precpstate.h"

namespace talm {

// Per-step values PRECP needs that the model does not hold.
struct PrecpInputs {
  Array1<float, MXCAN> TDIRCC{};  // direct-beam transmissivity of canopy layer I for a vertical
                                  // beam: the canopy optics at a sun altitude of 1.57 rad and an
                                  // angle above the surface of 1.5708 - SLOPE (-); read when
                                  // NC > 0
  float DIRRES = 0.0f;            // extinction of the direct beam per unit residue mass (per t/ha)
};

// Called once at the end of each step, after the balances have converged, with m.step.W.DT the
// whole step. RAIN (m) is the step's precipitation, SNODEN the relative density of new snow
// given by the driving data (0 when none; > 0 forces snow), DLW the snow liquid water at the
// beginning of the step (m; the begin-of-step copy m.snow.BDLW), which is moved and adjusted
// with the nodes.
// Reads the step's air values m.step.TA, TADT, HUM, HUMDT, the weights m.step.W, the vapour
// sums m.sums.TOPSNO, TQVSP. Changes the canopy water (PCANDT, WCANDT; what living leaves
// cannot hold falls with the rain after the interception), the snowpack (m.snow:
// nodes, NSP, WLAG, STORE, SNOWEX), the residue (GMCDT, TRDT), the soil (TSDT, VLCDT, VICDT,
// ICESDT, MATDT, SALTDT, CONCDT), m.site.POND, and sets m.sums.RUNOFF (runoff of the step; also
// returned in RAIN), m.sums.MELT (melt of new snow on warm ground, outflow of the pack and the
// water of a removed thin pack) and m.sums.TOTFLO (infiltration passing each soil node); cuts
// m.sums.EVAP1 and TOPSNO when the vapour loss exceeds the snow of a vanishing pack. A pack
// whose water equivalent falls below 0.0005 m is removed, with a message on the main output
// file (stream 21) when it is open; its water ponds and is kept in SNOWEX.
void PRECP(Model& m, PrecpSaved& saved, float& RAIN, float SNODEN,
           Array1<float, MXSNOW + 1>& DLW, const PrecpInputs& in, Streams& IO);

}  // namespace talm
