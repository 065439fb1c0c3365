// Every example input set, and every benchmark input set, runs to completion as its README says,
// without a sub-step given up (exit status 0), and where it writes the water balance output the
// balance closes day by day.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/examplerun.h"
#include "support/outputfile.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::TempDir;

class Example : public ::testing::TestWithParam<const char*> {};

TEST_P(Example, CompletesWithAClosedWaterBalance) {
  TempDir dir;
  talm::testing::copyExample(GetParam(), dir);
  const auto run = talm::testing::runTalm(dir);
  // Completed with every sub-step converged: status 0 and no convergence problem reported in the
  // main output file.
  EXPECT_EQ(dir.read("main.out").find("CONVERGENCE PROBLEMS AT"), std::string::npos);
  ASSERT_EQ(run.status, 0) << run.screen.substr(0, 2000);
  EXPECT_NE(run.screen.find("Normal completion"), std::string::npos);
  if (!dir.exists("water.out")) return;
  const auto balance = talm::testing::numericRecords(dir.read("water.out"));
  EXPECT_FALSE(balance.empty());
  for (const auto& r : balance) EXPECT_LT(std::fabs(r.back()), 0.1) << GetParam() << " day " << r[0];
}

INSTANTIATE_TEST_SUITE_P(All, Example,
                         ::testing::Values("bare-soil", "bare-soil-year", "bare-soil-daily", "version2", "residue",
                                           "snow-winter", "crop", "crop-residue-solutes",
                                           "jokioinen-snow", "../bench/inputs/crop-five-layers",
                                           "../bench/inputs/crop-residue-solutes-year"),
                         [](const auto& p) {
                           std::string name = std::filesystem::path(p.param).filename().string();
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace talm
