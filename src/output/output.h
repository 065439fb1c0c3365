// The profiles of the column for the main output file, and the per-node and per-layer time
// series files of soil, canopy, flux and solute quantities: averages (or totals) over the steps
// since each file's last record, written whenever the hour stamp is a multiple of its interval.
#pragma once

#include "model/array.h"
#include "model/capacities.h"
#include "control/model.h"
#include "output/outputstate.h"
#include "textio/streams.h"

namespace talm {

// Values of the step read by the canopy files that the model state does not hold; the solver
// fills them from the atmospheric transfer, the roughness of the step and the canopy balances.
struct OutputInputs {
  Array1<float, MXCAN + 1> WINDC{};  // wind speed at canopy node I, I = 1 .. NC (m/s)
  float ZERO = 0.0f;    // zero-plane displacement of the system (m)
  float ZM = 0.0f;      // roughness length for momentum of the system (m)
  float HFLUX1 = 0.0f;  // last sensible heat flux above the column, towards the surface (W/m2)
  float HNC = 0.0f;     // sensible heat from the lowest canopy node to the surface beneath (W/m2)
  float XLENC = 0.0f;   // latent heat from the lowest canopy node to the surface beneath (W/m2)
};

// NOTALL = 0: INITAL = 0 (start of the run, dated with the starting hour) zeroes the sums of
// OUTPUT and model.sums.TOTFLO, ROOTXT, TOTLAT, writes the header of every file switched on in
// model.run.LVLOUT and a record of the initial state in every interval file except the water
// flux, canopy summary and canopy wind files; INITAL = 1 (end of every step, after the
// precipitation and the canopy update) adds the step to the sums and writes every file that is
// due. NOTALL = 1 (debugging): only the profile of the main output file, without accumulating.
// Reads the end-of-step state of every material, model.step (TA, HUM, VAPA, WIND, NCMAX, NCLST,
// NSPLST, WINDSUB, TEMPSUB, TSURFACE), model.radiation profiles, model.sums (TOTFLO, ROOTXT,
// TOTLAT, EVAP1, MELT) and model.clock.DTIME. Changes no model state except those three sums on
// the first call.
// The inputs of the step as the atmospheric transfer, the roughness of the step and the canopy
// balances left them.
OutputInputs outputInputs(const Model& model);

void OUTPUT(Model& model, OutputSaved& saved, const OutputInputs& in, Streams& io, int NOTALL,
            int JULIAN, int HOUR, int YEAR, int INITAL);

}  // namespace talm
