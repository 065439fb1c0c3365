// A month of the crop example, and of canopies made from it by editing its site file, closes its
// water balance over the month and not only day by day: an error of a few hundredths of a
// millimetre a day that always has the same sign passes a daily test and still adds up to
// millimetres over the month, the more the larger the leaf area.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/outputfile.h"
#include "support/runprogram.h"

namespace talm {
namespace {

using talm::testing::TempDir;
using Lines = std::vector<std::string>;

// Lines of the crop site file (0-based): record D (the counts), the two plant records, the two
// plant size records; the plant records' first field is the plant type, the size records' fifth
// the leaf area index.
constexpr int RECORD_D = 3, FIRST_PLANT = 6, FIRST_SIZE = 8;

Lines split(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Lines fields(const std::string& line) {
  Lines f;
  std::istringstream in(line);
  for (std::string v; in >> v;) f.push_back(v);
  return f;
}

std::string record(const Lines& f) {
  std::string line;
  for (const std::string& v : f) line += (line.empty() ? "" : " ") + v;
  return line;
}

void setField(Lines& site, int line, std::size_t field, const std::string& value) {
  Lines f = fields(site[static_cast<std::size_t>(line)]);
  f[field] = value;
  site[static_cast<std::size_t>(line)] = record(f);
}

// Both species' leaf areas scaled to a total of LAI (the example's total is 3.5 + 1.0).
std::function<void(Lines&)> leafArea(double LAI) {
  return [LAI](Lines& site) {
    for (int k = FIRST_SIZE; k < FIRST_SIZE + 2; ++k) {
      const double lai = std::stod(fields(site[static_cast<std::size_t>(k)])[4]) * LAI / 4.5;
      setField(site, k, 4, std::to_string(lai));
    }
  };
}

// Both species dead plant material.
void deadOnly(Lines& site) {
  for (int k = FIRST_PLANT; k < FIRST_PLANT + 2; ++k) setField(site, k, 0, "0");
}

// N species of heights 0.3 to 0.3 N m with leaf area LAI each, the species of DEAD dead, made
// from the example's two plant records in turn.
std::function<void(Lines&)> species(int N, double LAI, std::vector<int> DEAD) {
  return [N, LAI, DEAD](Lines& site) {
    setField(site, RECORD_D, 0, std::to_string(N));
    Lines plants, sizes;
    for (int j = 0; j < N; ++j) {
      Lines p = fields(site[static_cast<std::size_t>(FIRST_PLANT + j % 2)]);
      for (int d : DEAD)
        if (j == d) p[0] = "0";
      plants.push_back(record(p));
      std::ostringstream s;
      s << 0.3 * (j + 1) << " " << 3.0 + 0.5 * j << " 1.0 " << 0.4 + 0.1 * j << " " << LAI << " " << 0.5 + 0.1 * j;
      sizes.push_back(s.str());
    }
    Lines edited(site.begin(), site.begin() + FIRST_PLANT);
    edited.insert(edited.end(), plants.begin(), plants.end());
    edited.insert(edited.end(), sizes.begin(), sizes.end());
    edited.insert(edited.end(), site.begin() + FIRST_SIZE + 2, site.end());
    site = edited;
  };
}

struct Canopy {
  const char* name;
  std::function<void(Lines&)> edit;
};

class CanopyMonth : public ::testing::TestWithParam<Canopy> {};

TEST_P(CanopyMonth, WaterBalanceClosesOverTheMonthAndEachDay) {
  TempDir dir;
  talm::testing::copyExample("crop", dir);
  Lines site = split(dir.read("site.inp"));
  ASSERT_GT(site.size(), static_cast<std::size_t>(FIRST_SIZE + 2));
  GetParam().edit(site);
  dir.write("site.inp", join(site));
  const auto run = talm::testing::runTalm(dir);
  ASSERT_EQ(run.status, 0) << run.screen.substr(0, 2000);
  EXPECT_EQ(dir.read("main.out").find("CONVERGENCE PROBLEMS AT"), std::string::npos);

  const auto balance = talm::testing::numericRecords(dir.read("water.out"));
  ASSERT_EQ(balance.size(), 31u);
  double month = 0.0;
  for (const auto& day : balance) {
    month += day.back();
    EXPECT_LE(std::fabs(day.back()), 0.05) << "day " << day[0];
  }
  EXPECT_LE(std::fabs(month), 0.2) << "water balance error of the month (mm)";
}

INSTANTIATE_TEST_SUITE_P(Crop, CanopyMonth,
                         ::testing::Values(Canopy{"example", [](Lines&) {}}, Canopy{"sparse", leafArea(0.01)},
                                           Canopy{"dense", leafArea(6.0)}, Canopy{"dead", deadOnly},
                                           // Eight species, two of them dead, 18 in all in ten layers; four
                                           // living species as dense, whose saturated layers take dew.
                                           Canopy{"eightSpecies", species(8, 2.25, {2, 5})},
                                           Canopy{"fourDenseSpecies", species(4, 2.25, {})}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace talm
