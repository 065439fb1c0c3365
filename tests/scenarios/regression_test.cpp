// Regression of whole-run results: two days of the bare-soil example, every hourly output file
// compared record by record with the results this version of the program gave (numbers to their
// last printed digit), so that a change of a layout or of a result shows at once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/outputrun.h"
#include "support/examplerun.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::TempDir;

std::vector<std::string> recordsOf(const std::string& text) {
  std::vector<std::string> records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    records.push_back(line);
  }
  return records;
}

TEST(Regression, TwoDaysOfBareSoil) {
  TempDir dir;
  talm::testing::copyExample("bare-soil", dir);
  std::string site = dir.read("site.inp");
  site.replace(site.find("121 0 1998 151 1998"), 19, "121 0 1998 122 1998");
  dir.write("site.inp", site);
  std::string list = dir.read("TALMMOD.FOF");
  const std::string switches = "24 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 24";
  list.replace(list.find(switches), switches.size(), "24 1 1 1 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0");
  dir.write("TALMMOD.FOF", list);
  ASSERT_EQ(talm::testing::runTalm(dir).status, 0);
  const std::string expected = std::string(TALM_SOURCE_DIR) + "/tests/scenarios/expected/bare-soil-two-days/";
  for (const char* f : {"soiltemp.out", "totwater.out", "liqwater.out", "matric.out", "energy.out", "water.out",
                        "flux.out"}) {
    std::ifstream in(expected + f, std::ios::binary);
    ASSERT_TRUE(in.good()) << f;
    std::stringstream text;
    text << in.rdbuf();
    talm::testing::expectSameRecords(recordsOf(text.str()), recordsOf(dir.read(f)), f);
  }
}

}  // namespace
}  // namespace talm
