// The solute debug record of a sub-step: the state of every soil node after the solutes moved.
#include "output/solutedebug.h"

#include "output/outputunits.h"

namespace talm {

void writeSoluteDebug(int HOUR, const Soil& S, const StepControl& SC, Streams& IO) {
  for (int I = 1; I <= S.NS; ++I) {
    IO.write(MAINOUT, "I5,F5.2,F8.3,F6.3,F6.3,F8.2,E14.5,F8.3,F8.3,E14.5",
             {HOUR, S.ZS(I), S.TSDT(I), S.VLCDT(I), S.VICDT(I), S.MATDT(I), S.CONCDT(1, I), SC.TA,
              SC.TADT, S.SALTDT(1, I)});
  }
}

}  // namespace talm
