// SNOWTEMP: the snowpack temperature at the base, at every 10 cm above it up to the snow depth,
// and at the surface node, interpolated between the nodes that bracket each level.
#include "output/snowtemp.h"

#include <algorithm>
#include <string>

#include "output/outputunits.h"

namespace talm {

namespace {
constexpr int MXTEMP = 100;  // temperatures one record can hold
}  // namespace

void SNOWTEMP(const Model& m, Streams& io, int JULIAN, int HOUR, int YEAR, int INITAL) {
  const int LVLOUT = m.run.LVLOUT(9);
  if (LVLOUT <= 0) return;
  // 1. Header.
  if (INITAL == 0) {
    io.writeFree(SNTOUT, {std::string("INTERPOLATED SNOW TEMPERATURES (C) AT 10-CM INCREMENTS "
                                      "FROM THE SOIL TO THE SNOW SURFACE")});
    io.writeFree(SNTOUT, {std::string("  DY HR   YR  n DEPTH     0cm  10cm  20cm  30cm . . . "
                                      "etc to snow surface")});
  }
  // 2. Only with snow, at the interval.
  const Snow& s = m.snow;
  const int NSP = s.NSP;
  if (NSP <= 0 || !dueAt(HOUR, LVLOUT)) return;
  // 3. Height of every node above the base of the pack.
  Array1<float, MXSNOW + 1> HEIGHT{};
  for (int I = 1; I <= NSP + 1; ++I) HEIGHT(I) = s.ZSP(NSP + 1) - s.ZSP(I);
  // 4. Base temperature, at most 0 C.
  Array1<float, MXTEMP> TEMP10{};
  TEMP10(1) = std::min(s.TSPDT(NSP + 1), 0.0f);
  // 5. Levels 10 cm apart up to the snow depth, then the surface node.
  int J = 1;
  int I = NSP + 1;
  while (true) {
    const float HIGH = static_cast<float>(J) * 0.1f;
    while (I >= 2 && HIGH > HEIGHT(I - 1)) --I;
    if (I < 2 || J == MXTEMP - 1) {
      ++J;
      TEMP10(J) = s.TSPDT(1);
      break;
    }
    ++J;
    TEMP10(J) = s.TSPDT(I) + (s.TSPDT(I - 1) - s.TSPDT(I)) * (HIGH - HEIGHT(I)) /
                                 (HEIGHT(I - 1) - HEIGHT(I));
  }
  // 6. Record: count, snow depth (cm), temperatures from the base up.
  Values v{JULIAN, HOUR, YEAR, J, s.ZSP(NSP + 1) * 100.0f};
  appendValues(v, TEMP10, 1, J);
  io.write(SNTOUT, "I4,I3,I5,I3,F6.1,2X,100F6.1", v);
}

}  // namespace talm
