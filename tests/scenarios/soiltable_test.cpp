// The soil table: whole runs of bare soil for the twelve USDA texture classes, each with its
// catalogue parameters for the Campbell, Brooks-Corey and van Genuchten retention models,
// through a hot rainless month that dries the surface and a month of storms on dry soil. The
// inputs are written by tools/soil-table, which holds the one parameter table; the test only
// knows the run names (and checks them against the tool's list).
//
// Every run must complete with no diverged solution and no sub-step the solver gave up on,
// account for all the rain it was given, close its water balance every day, and keep every
// liquid water content between the residual and saturated contents of its soil.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/outputfile.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// Largest daily water balance error (mm). The solver stops iterating when the corrections of
// the matric potentials are below TOLER (0.01) of the potentials, so a day's balance is closed
// only to what those last corrections leave; clean runs of the table stay below 0.2 mm/day, and
// 0.5 mm is under 1 % of the smallest storm of the month (20 mm).
constexpr double DAILY_BALANCE_ERROR = 0.5;
// Half a unit of the last printed decimal of the water balance (2 decimals) and liquid water
// (3 decimals) files.
constexpr double PRINTED_MM = 0.005;
constexpr double PRINTED_THETA = 0.0005;
constexpr std::size_t SOIL_NODES = 15;

const std::vector<std::string> MODELS = {"cb", "bc", "vg"};
const std::vector<std::string> CLASSES = {"sand",      "loamy-sand",      "sandy-loam", "loam",
                                          "silt",      "silt-loam",       "sandy-clay-loam",
                                          "clay-loam", "silty-clay-loam", "sandy-clay",
                                          "silty-clay", "clay"};
const std::vector<std::string> MONTHS = {"dry", "storms"};

std::vector<std::string> runNames() {
  std::vector<std::string> names;
  for (const auto& model : MODELS)
    for (const auto& cls : CLASSES)
      for (const auto& month : MONTHS) names.push_back(model + "-" + cls + "-" + month);
  return names;
}

// Van Genuchten runs again with negative air-entry potentials, NAME@PSI (m), of the size the
// texture's largest pores allow (a few centimetres in sand, decimetres in loam and clay).
std::vector<std::string> withAirEntry() {
  std::vector<std::string> cases = runNames();
  for (const char* run : {"vg-sand-storms@-0.05", "vg-sandy-loam-dry@-0.1", "vg-loam-storms@-0.2",
                          "vg-loam-storms@-0.5", "vg-silt-loam-storms@-0.5", "vg-clay-dry@-0.5"})
    cases.push_back(run);
  return cases;
}

const std::string TOOL = std::string(TALM_SOURCE_DIR) + "/tools/soil-table";
// The tool needs the standard library only: -S skips the site packages and half the start-up time.
const std::string PYTHON = "python3 -S '";

int shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// "key value" lines of the case file the tool writes with each run.
std::map<std::string, std::string> caseFile(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  for (std::string key, value; in >> key >> value;) out[key] = value;
  return out;
}

// The first line of TEXT that holds WHAT, or "" when none does.
std::string lineWith(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos) return "";
  const std::size_t begin = text.rfind('\n', at);
  const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
  return text.substr(from, text.find_first_of("\r\n", at) - from);
}

TEST(SoilTable, TheToolWritesTheRunsThisTestKnows) {
  TempDir dir;
  ASSERT_EQ(shell(PYTHON + TOOL + "' --list > '" + dir.file("names") + "'"), 0);
  std::istringstream in(dir.read("names"));
  std::vector<std::string> listed;
  for (std::string name; std::getline(in, name);) listed.push_back(name);
  EXPECT_EQ(listed, runNames());
}

class SoilTable : public ::testing::TestWithParam<std::string> {};

TEST_P(SoilTable, RunsCleanlyWithAClosedWaterBalance) {
  TempDir dir;
  const std::string param = GetParam();
  const std::size_t at = param.find('@');
  const std::string options = at == std::string::npos
                                  ? "' --only " + param
                                  : "' --only " + param.substr(0, at) + " --air-entry " + param.substr(at + 1);
  ASSERT_EQ(shell(PYTHON + TOOL + options + " --flat '" + dir.path().string() + "'"), 0);
  const auto soil = caseFile(dir.read("case.txt"));
  ASSERT_TRUE(soil.count("theta_r") && soil.count("theta_s"));
  const double thetaR = std::stod(soil.at("theta_r"));
  const double thetaS = std::stod(soil.at("theta_s"));

  // The rain the weather file gives, and its days (hourly records).
  const auto weather = talm::testing::numericRecords(dir.read("weather.inp"));
  double rain = 0.0;
  for (const auto& r : weather) rain += r.at(6);
  const std::size_t days = weather.size() / 24;
  ASSERT_EQ(days * 24, weather.size());

  const auto run = talm::testing::runTalm(dir);
  const std::string main = dir.read("main.out");
  EXPECT_EQ(run.status, 0) << run.screen.substr(run.screen.size() > 1500 ? run.screen.size() - 1500 : 0);
  EXPECT_EQ(lineWith(main, " CONVERGENCE PROBLEMS"), "") << "a sub-step was given up";
  EXPECT_EQ(lineWith(main + run.screen, "diverged"), "");

  // Water balance, one record a day: ERROR is the last column, PRECIP the first after the stamp.
  const auto balance = talm::testing::numericRecords(dir.read("water.out"));
  EXPECT_EQ(balance.size(), days);
  double precip = 0.0, worst = 0.0;
  int worstDay = 0;
  for (const auto& r : balance) {
    ASSERT_EQ(r.size(), 17u) << "water balance record of day " << r.at(0);
    precip += r.at(3);
    if (!(std::fabs(r.back()) <= worst)) {
      worst = std::fabs(r.back());
      worstDay = static_cast<int>(r.at(0));
    }
  }
  EXPECT_NEAR(precip, rain, PRINTED_MM * static_cast<double>(days)) << "rain lost or gained";
  EXPECT_LE(worst, DAILY_BALANCE_ERROR) << "largest |ERROR| on day " << worstDay;

  // Liquid water content, every hour from the start: within [theta_r, theta_s].
  const auto liquid = talm::testing::numericRecords(dir.read("liqwater.out"));
  EXPECT_EQ(liquid.size(), days * 24 + 1);
  int outside = 0;
  std::string first;
  for (const auto& r : liquid) {
    ASSERT_EQ(r.size(), 3 + SOIL_NODES) << "liquid water record of day " << r.at(0) << " hour " << r.at(1);
    for (std::size_t k = 3; k < r.size(); ++k) {
      if (r[k] >= thetaR - PRINTED_THETA && r[k] <= thetaS + PRINTED_THETA) continue;
      if (outside++ == 0)
        first = "day " + std::to_string(static_cast<int>(r[0])) + " hour " + std::to_string(static_cast<int>(r[1])) +
                " node " + std::to_string(k - 2) + ": " + std::to_string(r[k]);
    }
  }
  EXPECT_EQ(outside, 0) << "liquid water contents outside [" << thetaR << ", " << thetaS << "], first " << first;
}

INSTANTIATE_TEST_SUITE_P(All, SoilTable, ::testing::ValuesIn(withAirEntry()), [](const auto& p) {
  std::string name = p.param;
  for (char& ch : name) {
    if (ch == '-') ch = '_';
    if (ch == '@') ch = 'X';
  }
  for (std::size_t k = name.find("X_"); k != std::string::npos; k = name.find("X_")) name.replace(k, 2, "_air_entry_minus_");
  for (char& ch : name)
    if (ch == '.') ch = 'p';
  return name;
});

}  // namespace
}  // namespace talm
