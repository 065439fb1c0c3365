// Columns of the canopy layer files: markers for absent layers around the present ones, so that
// each column keeps its place counted from the bottom of the canopy.
#include "output/canopycolumns.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace talm {

int canopyColumnCount(int LVLOUT) { return std::min(std::abs(LVLOUT), MXCAN); }

void appendCanopyColumns(Numbers& values, const Array1<float, MXCAN + 1>& layer, int n, int NC,
                         int NCMAX, float marker) {
  // 1. Bottom positions of the layers buried by snow, at most n.
  const int NZBTM = std::clamp(NCMAX - NC, 0, n);
  // 2. Present layers that fit beside them.
  const int NPRT = NZBTM + NC > n ? n - NZBTM : NC;
  // 3. Top positions left empty.
  const int NZTOP = n - NPRT - NZBTM;
  // 4. Markers, the lowest NPRT present layers from the top down, markers.
  for (int k = 1; k <= NZTOP; ++k) values.add(marker);
  for (int I = NC - NPRT + 1; I <= NC; ++I) values.add(layer(I));
  for (int k = 1; k <= NZBTM; ++k) values.add(marker);
}

void appendLayerLabels(Values& values, int n, const char* top) {
  values.emplace_back(std::string(top));
  for (int k = 1; k <= n - 2; ++k) values.emplace_back(std::string("------"));
  if (n > 1) values.emplace_back(std::string("BOTTOM"));
}

}  // namespace talm
