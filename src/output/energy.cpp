// ENERGY: sums the radiation absorbed by every material and the turbulent and soil heat fluxes
// of each step, and writes them as means over the output interval (W/m2).
#include "output/energy.h"

#include "output/outputunits.h"

namespace talm {

void ENERGY(const Model& m, EnergySaved& E, Streams& io, int JULIAN, int HOUR, int YEAR,
            int INITAL) {
  const int LVLOUT = m.run.LVLOUT(10);
  if (LVLOUT <= 0) return;
  // 1. Header at the end of the first step.
  if (INITAL == 0) {
    io.write(NRGOUT,
             "/,63X,'SUMMARY OF SURFACE ENERGY BALANCE',/,/,/,14X,'INCOMING',16X,'NET SOLAR "
             "RADIATION BY MATERIAL',31X,'NET LONG-WAVE RADIATION BY MATERIAL',/,15X,'SOLAR   "
             "REFLECTED ',42('-'),'  INCOMING OUTGOING   ',41('-'),/,' DAY HR  YR   ','ON SLOPE"
             "   SOLAR   CANOPY     SNOW   RESIDUE    SOIL    TOTAL  ','LONGWAVE LONGWAVE   "
             "CANOPY    SNOW   RESIDUE    SOIL    TOTAL  ','SENSIBLE  LATENT    SOIL',/,12X,"
             "17('     W/M2')");
  }
  // 2. The step's totals.
  const StepSums& t = m.sums;
  E.SSWCAN += t.TSWCAN;
  E.SLWCAN += t.TLWCAN;
  E.SSWSNO += t.TSWSNO;
  E.SLWSNO += t.TLWSNO;
  E.SSWRES += t.TSWRES;
  E.SLWRES += t.TLWRES;
  E.SSWSOI += t.TSWSOI;
  E.SLWSOI += t.TLWSOI;
  E.SWDOWN += t.TSWDWN;
  E.LWDOWN += t.TLWDWN;
  E.SWUP += t.TSWUP;
  E.LWUP += t.TLWUP;
  E.SHFLUX += t.THFLUX;
  E.SGFLUX += t.TGFLUX;
  E.STIME += m.clock.DTIME;
  // 3. Latent heat of the vapour gained at the top.
  const float L = m.step.NSPLST >= 1 ? m.constn.LS : m.constn.LV;
  E.SLATNT += L * t.EVAP1 * m.constn.RHOL / 1000.0f;
  // 4. Means over the interval.
  if (!dueAt(HOUR, LVLOUT)) return;
  const float TOTSWR = E.SSWCAN + E.SSWSNO + E.SSWRES + E.SSWSOI;
  const float TOTLWR = E.SLWCAN + E.SLWSNO + E.SLWRES + E.SLWSOI;
  const float CVRT = 1000.0f / E.STIME;
  io.write(NRGOUT, "I4,I3,I5,17(1X,F8.1)",
           {JULIAN, HOUR, YEAR, E.SWDOWN * CVRT, E.SWUP * CVRT, E.SSWCAN * CVRT,
            E.SSWSNO * CVRT, E.SSWRES * CVRT, E.SSWSOI * CVRT, TOTSWR * CVRT, E.LWDOWN * CVRT,
            E.LWUP * CVRT, E.SLWCAN * CVRT, E.SLWSNO * CVRT, E.SLWRES * CVRT, E.SLWSOI * CVRT,
            TOTLWR * CVRT, E.SHFLUX * CVRT, E.SLATNT * CVRT, E.SGFLUX * CVRT});
  E = EnergySaved{};
}

}  // namespace talm
