// Canopy structure of the step: whether a canopy stands above the snow, how many layers it has,
// where they lie and how much leaf area, biomass and leaf conductance of each species falls
// into each layer, with the lower canopy buried by snow; new layers get their first state.
#pragma once

#include "canopy/canopystate.h"
#include "model/array.h"
#include "model/canopy.h"
#include "model/capacities.h"
#include "model/constants.h"
#include "model/plants.h"
#include "model/snow.h"
#include "textio/streams.h"

namespace talm {

// Once at the start of every step (NSPLST = 0; INITAL = 0 on the first step of the run only)
// and again at the end of a step in which there is snow or was snow before the precipitation
// (NSPLST = snow nodes before it, the begin-of-step copies can.BVAPC, can.BWCAN passed as VAPC,
// WCAN). Not called when there are no plants (then NC = NCMAX = 0).
// Layering by P.MZCINP: 0 automatic layers of about equal leaf area from the plants' heights
// and leaf areas; > 0 the layers of the site file (can.ZC, CS.CANLAI, CS.DRYCAN on the first
// call), fixed but for burial; < 0 the layer depths of the site file fitted to the plants of
// the plant growth data. Reads can.NPLANT, the plants P (ITYPE, PLTHGT, PLTWGT, PLTLAI,
// RLEAF0, WCMAX, CANMA, CANMB), snow.NSP, snow.ZSP(NSP+1) (the pack depth) and snow.ZMSP, TA
// (C) and HUMID (fraction) of the hour.
// A canopy stands only while the tallest plant with leaves stands out of the snow by at least
// the roughness length of the snow surface snow.ZMSP; in modes <= 0 a shorter plant that stands
// out less is buried too (given layers keep their leaves down to the snow surface).
// Sets can.NC (0 when no plant with leaves stands above the snow), NCMAX (layers of the
// unburied plants), can.ZC(1 .. NC+1), CS.HTORDR, PLANTZ, TOTLAI, CANLAI, DRYCAN and (modes
// <= 0) RLEAF; new layers (and the first layer of a canopy that appears) get TC/TCDT, VAPC/
// VAPCDT, WCAN/WCANDT and TLC/TLCDT. Intercepted water can.PCANDT(J) is left as it is (0 on
// the first call): the water of a species whose leaves are gone or buried falls at the end of
// the step, in the precipitation (shedLeafWater). The plants stand below the measurement
// height (the caller refuses a plant as tall as it).
void CANOPY(Canopy& can, CanopyStructure& CS, CanopySaved& S, int& NCMAX,
            Array1<float, MXCAN + 1>& VAPC, Array1<float, MXCAN>& WCAN, Snow& snow, int NSPLST,
            int INITAL, float TA, float HUMID, const Plants& P, const CONSTN& CN, Streams& io);

}  // namespace talm
