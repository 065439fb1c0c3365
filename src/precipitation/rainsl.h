// Infiltration of the water reaching the soil surface at the end of a step: a wetting front
// that fills the nodes it passes, ponding up to a limit, runoff of the rest, and the heat,
// solutes and phase changes carried down by the infiltrating water.
#pragma once

#include "model/array.h"
#include "model/constants.h"
#include "model/soil.h"
#include "model/timeweights.h"
#include "precipitation/precpstate.h"
#include "properties/weight.h"

namespace talm {

// On entry RAIN (m) is the water available at the surface over the step of TW.DT seconds
// (rain, melt and ponded water), at TRAIN (C). The soil soil (NS nodes, end-of-step state
// TSDT, VLCDT, VICDT, ICESDT, MATDT, SALTDT, CONCDT) takes what the wetting front admits in
// the step; the rest ponds up to PONDMX (m) in POND and the remainder is returned in RAIN as
// runoff, so that RAIN(entry) = infiltration + POND + RAIN(return) exactly. The infiltrated
// water is distributed from the top node down, each node filled to its fill fraction, with
// its heat, its solutes (leached down with the passing water) and the thawing or freezing it
// causes in frozen nodes; TOTFLO(I) (m) gains the water passing from node I to I+1, and what
// passes node NS-1 leaves the profile. TRAIN is overwritten.
void RAINSL(Soil& soil, RainslSaved& saved, float& TRAIN, float& RAIN,
            Array1<float, MXSOIL>& TOTFLO, float& POND, float PONDMX, const TimeWeights& TW,
            const SLPARM& SL, const CONSTN& CN);

}  // namespace talm
