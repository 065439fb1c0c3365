// Two solutes through the wet autumn and the frozen winter of the snow example: one that is not
// adsorbed and does not degrade, and one that is adsorbed and degrades. The solute balance of
// the profile closes over the run and the concentrations stay non-negative and finite.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "soil/nodethickness.h"
#include "support/examplerun.h"
#include "support/observedrun.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// The snow example's site file with two solutes added.
void addSolutes(TempDir& dir) {
  std::istringstream in(dir.read("site.inp"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  lines[3] = "0 0 0 15 2 0.01 1 0 0 0 0 0 0";  // NSALT = 2
  const std::string nodes15 = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const std::vector<std::string> solutes = {
      "1.0e-9 0",                                            // solute 1: no degradation
      nodes15,                                               // not adsorbed
      "0.02 0.02 0.02 0.02 0.02 0.01 0.01 0.01 0 0 0 0 0 0 0",  // in the top half metre
      "1.0e-9 30",                                           // solute 2: half-life 30 days
      " 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5",  // adsorbed
      "0.05 0.05 0.05 0.05 0.05 0.05 0.02 0.02 0.01 0.01 0 0 0 0 0"};
  lines.insert(lines.begin() + 6, solutes.begin(), solutes.end());
  std::string site;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    site += lines[k];
    if (k >= lines.size() - 15) site += " 1.0 0.05";  // ASALT, DISPER of each soil node
    site += "\n";
  }
  dir.write("site.inp", site);
}

TEST(TwoSolutes, BalanceClosesAndConcentrationsStayNonNegative) {
  TempDir dir;
  talm::testing::copyExample("snow-winter", dir);
  addSolutes(dir);
  double start[2] = {0, 0}, moved[2] = {0, 0}, end[2] = {0, 0};
  bool first = true;
  bool frozen = false;
  auto profile = [](const Model& m, int J, bool begin) {
    double total = 0.0;
    const Soil& s = m.soil;
    for (int I = 1; I <= s.NS - 1; ++I)
      total += static_cast<double>((begin ? s.BSALT(J, I) : s.SALTDT(J, I)) * m.slparm.RHOB(I) *
                                   soilNodeThickness(I, s.ZS));
    return total;
  };
  talm::testing::runObserved(dir, [&](const Model& m) {
    for (int J = 1; J <= 2; ++J) {
      if (first) start[J - 1] = profile(m, J, true);
      moved[J - 1] += static_cast<double>(m.sums.soluteLeached(J) + m.sums.soluteUptake(J) +
                                          m.sums.soluteDegraded(J) + m.sums.soluteSunk(J));
      end[J - 1] = profile(m, J, false);
      for (int I = 1; I <= m.soil.NS; ++I) {
        ASSERT_TRUE(std::isfinite(m.soil.CONCDT(J, I))) << m.clock.JULIAN << " " << m.clock.HOUR;
        ASSERT_GE(m.soil.CONCDT(J, I), 0.0f) << m.clock.JULIAN << " " << m.clock.HOUR << " node " << I;
      }
    }
    for (int I = 1; I <= m.soil.NS; ++I) frozen = frozen || m.soil.ICESDT(I) == 1;
    first = false;
  });
  EXPECT_TRUE(frozen);  // the run went through a frozen period
  for (int J = 0; J < 2; ++J) {
    EXPECT_GT(start[J], 0.0);
    EXPECT_NEAR(end[J] + moved[J], start[J], 0.001 * start[J]) << "solute " << J + 1;
  }
  EXPECT_GT(start[1] - end[1], 0.5 * start[1]);  // six months at a 30-day half-life
}

}  // namespace
}  // namespace talm
