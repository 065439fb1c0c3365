// Transpiration of a living species: soil, roots, xylem and leaves as one hydraulic system
// with stomatal control, solved with the leaf energy balance of every layer.
#pragma once

#include "canopy/canopystate.h"
#include "canopy/leaftwork.h"

namespace talm {

// Transpiration of species J during the fraction WORK.FRACTN of the step; adds to XTRACT and
// TRNSP(NPLANT+1).
void TRANSP(const CanopyEnvironment& E, Canopy& CAN, LeaftSaved& SV, LeafWork& WORK, int J,
            Array1<float, MXPLNT + 1>& TRNSP, Array1<float, MXSOIL>& XTRACT);

}  // namespace talm
