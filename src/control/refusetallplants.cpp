// A plant must stand below the weather measurements, or the wind profile above it is undefined.
#include "control/refusetallplants.h"

#include "output/outputunits.h"
#include "textio/runstop.h"

namespace talm {

void refuseTallPlants(const Canopy& can, const Plants& P, const Site& site, Streams& io) {
  for (int J = 1; J <= can.NPLANT; ++J) {
    if (P.PLTHGT(J) < site.HEIGHT) continue;
    const char* layout =
        "/,' *** PLANT #',I1,' IS',F8.3,' M TALL: AT OR ABOVE THE HEIGHT OF THE',/,"
        "' *** WEATHER MEASUREMENTS (',F8.3,' M). PLANTS MUST STAY BELOW IT.'";
    const Values values{J, P.PLTHGT(J), site.HEIGHT};
    io.write(SCREEN, layout, values);
    if (io.isOpen(MAINOUT)) io.write(MAINOUT, layout, values);
    throw Abort{};
  }
}

}  // namespace talm
