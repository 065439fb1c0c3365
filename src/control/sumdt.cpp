// Sums of the sub-step fluxes over the time step (energies in kJ/m2, water in m or kg/m2).
#include "control/sumdt.h"

#include "canopy/settleleafwater.h"

namespace talm {

void SUMDT(Model& m) {
  StepSums& t = m.sums;
  const Fluxes& f = m.fluxes;
  const Radiation& r = m.radiation;
  const float DT = m.step.W.DT;
  const float RHOL = m.constn.RHOL;
  const int NC = m.canopy.NC;
  const int NPLANT = m.canopy.NPLANT;
  const int NSP = m.snow.NSP;
  const int NR = m.residue.NR;
  const int NS = m.soil.NS;

  // The canopy air's fluxes were evaluated before the last correction of its vapour, which the
  // accepted state holds: the water rows credited the air with the response of the fluxes to
  // it. At the accepted state the vapour from the air above is the flux of the last iteration
  // plus its response, and the plants have given the response of their leaves from the water
  // they hold; left out, the response's water would be stored in the column without having
  // entered it.
  // Likewise the energy rows credited the top layer's air with the response of the sensible
  // heat from the air above to its last correction.
  float VFLUX = f.VFLUX;  // vapour flux from the air above at the accepted state (kg/m2/s)
  float HFLUX = f.HFLUX;  // sensible heat from the air above at the accepted state (W/m2)
  float QVCNC = 0.0f;     // vapour flux out of the lowest canopy layer at the accepted state
  if (NC > 0) {
    WbcanSaved& wb = m.wbcanSaved;
    VFLUX += wb.CONVTOP * wb.VAPCHG(1);
    HFLUX += m.ebcanSaved.CONHTOP * m.ebcanSaved.TCHG;
    m.ebcanSaved.TCHG = 0.0f;
    QVCNC = f.QVC(NC) - wb.CON(NC) * wb.VAPCHG(NC);
    settleLeafWater(wb.VAPCHG, wb.LY, m.plants, m.canopyStructure, DT, m.constn, m.canopy);
    for (int i = 1; i <= NC; ++i) wb.VAPCHG(i) = 0.0f;
  }

  // 1. The first accepted sub-step of a step is always sub-step 1 of its division.
  if (m.step.NTIMES == 1) {
    t.TSWCAN = t.TLWCAN = t.TSWSNO = t.TLWSNO = t.TSWRES = t.TLWRES = 0.0f;
    t.TSWSOI = t.TLWSOI = t.TSWDWN = t.TLWDWN = t.TSWUP = t.TLWUP = 0.0f;
    t.THFLUX = t.TGFLUX = t.EVAP1 = t.ETSUM = t.TSEEP = t.TOPSNO = 0.0f;
    for (int i = 1; i <= NSP; ++i) t.TQVSP(i) = 0.0f;
    for (int i = 1; i <= NS; ++i) t.TOTFLO(i) = t.TOTLAT(i) = t.ROOTXT(i) = 0.0f;
  }

  // 2. Radiation above the column and absorbed by each material.
  const float kJ = DT / 1000.0f;
  t.TSWDWN += r.SWDOWN(1) * kJ;
  t.TLWDWN += r.LWDOWN(1) * kJ;
  t.TSWUP += r.SWUP(1) * kJ;
  t.TLWUP += r.LWUP(1) * kJ;
  for (int i = 1; i <= NC; ++i) {
    t.TSWCAN += r.SWCAN(NPLANT + 1, i) * kJ;
    t.TLWCAN += r.LWCAN(NPLANT + 1, i) * kJ;
  }
  for (int i = 1; i <= NSP; ++i) t.TSWSNO += r.SWSNOW(i) * kJ;
  if (NSP > 0) t.TLWSNO += r.LWSNOW * kJ;
  for (int i = 1; i <= NR; ++i) {
    t.TSWRES += r.SWRES(i) * kJ;
    t.TLWRES += r.LWRES(i) * kJ;
  }
  t.TSWSOI += r.SWSOIL * kJ;
  t.TLWSOI += r.LWSOIL * kJ;

  // 3. Turbulent and soil heat, evaporation and transpiration.
  t.THFLUX += HFLUX * kJ;
  t.TGFLUX += f.GFLUX * kJ;
  t.EVAP1 += VFLUX / RHOL * DT;
  t.ETSUM += f.TRNSP(NPLANT + 1) / RHOL * DT;

  // 4. Vapour onto the snow: from the air, or out of the lowest canopy layer.
  if (NSP > 0) {
    t.TOPSNO += (NC > 0 ? QVCNC : f.VFLUX) * DT;
    for (int i = 1; i <= NSP; ++i) t.TQVSP(i) += f.QVSP(i) * DT;
  }

  // 5. Water in the soil.
  if (NPLANT > 0)
    for (int i = 1; i <= NS; ++i) t.ROOTXT(i) += f.XTRACT(i) * DT;
  for (int i = 1; i <= NS - 1; ++i) {
    t.TOTFLO(i) += (f.QSV(i) / RHOL + f.QSL(i)) * DT;
    t.TOTLAT(i) += f.FLOLAT(i) * DT;
  }
  t.TSEEP += f.SEEP * DT;
}

}  // namespace talm
