// A bare soil column with one solute through a day of hourly steps, every output switched on
// at one interval: each file has its headers and one record of the stated width per interval,
// and the records of a day-long interval are the means (or totals) of the hourly records.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "output/outputrun.h"

namespace talm::testing {
namespace {

constexpr int NS = 4;

// The day from hour 0 to hour 24 with every interval set to `interval`; the state of hour h
// is chosen so that its hourly record shows it exactly.
void runDay(OutputRun& run, int interval) {
  Model& m = *run.m;
  m.soil.NS = NS;
  const float ZS[NS] = {0.0f, 0.1f, 0.2f, 0.4f};
  for (int I = 1; I <= NS; ++I) m.soil.ZS(I) = ZS[I - 1];
  m.slparm.NSALT = 1;
  m.clock.DTIME = 3600.0f;
  for (int k = 1; k <= 19; ++k) m.run.LVLOUT(k) = interval;
  m.run.LVLOUT(8) = -interval;
  m.soil.MEASDY = 100;
  m.soil.MEASHR = 12;
  for (int h = 0; h <= 24; ++h) {
    const float x = static_cast<float>(h);
    run.beginStep();
    for (int I = 1; I <= NS; ++I) {
      const float y = static_cast<float>(I);
      m.soil.TSDT(I) = 0.5f * x + y;
      m.soil.VLCDT(I) = 0.2f + 0.001f * x + 0.01f * y;
      m.soil.VICDT(I) = 0.0f;
      m.soil.MATDT(I) = -1.0f - 0.1f * x - y;
      m.soil.SALTDT(1, I) = 1.0e-3f * x;
      m.soil.CONCDT(1, I) = 2.0e-3f * y;
      m.sums.TOTFLO(I) = I < NS ? 1.0e-4f * x : 0.0f;
      m.sums.TOTLAT(I) = 0.0f;
    }
    m.sums.EVAP1 = -1.0e-5f * x;
    m.sums.TSWDWN = 36.0f * x;  // 10 h W/m2 over the hour
    m.sums.TSWUP = 3.6f * x;
    m.sums.TSWSOI = 32.4f * x;
    m.sums.TLWDWN = 1080.0f;
    m.sums.TLWUP = 1260.0f + 3.6f * x;
    m.sums.TLWSOI = -180.0f - 3.6f * x;
    m.sums.THFLUX = -7.2f * x;
    m.sums.TGFLUX = 3.6f * x;
    m.radiation.SWDOWN(1) = 10.0f * x;
    m.radiation.SWUP(1) = x;
    if (h == 0) {
      run.start(100, 0, 2001);
    } else {
      run.endStep(100, h, 2001);
    }
  }
}

struct FileShape {
  int unit;
  int headers;    // header records
  int initial;    // records of the initial state
  int perRecord;  // records per due time
  std::size_t width;  // width of a data record
};

// NS = 4 nodes, one solute, no plants: the canopy layer files, snow temperatures, frost depth
// and root extraction get their headers only.
const FileShape SHAPES[] = {
    {23, 2, 1, 1, 12 + 6 * NS},      {24, 2, 1, 1, 12 + 6 * NS},
    {25, 2, 1, 1, 12 + 6 * NS},      {26, 2, 1, 1, 12 + 10 * NS},
    {27, 2, 0, 0, 0},                {28, 2, 0, 0, 0},
    {29, 2, 0, 0, 0},                {30, 8, 0, 1, 12 + 17 * 9},
    {31, 7, 0, 1, 12 + 12 * 8 + 16}, {32, 2, 0, 1, 12 + 6 * (NS - 1)},
    {33, 2, 0, 0, 0},                {34, 2, 1, 1, 12 + 10 * NS},
    {35, 6, 0, 0, 0},                {36, 2, 1, 1, 15 + 10 * NS},
    {37, 2, 1, 1, 15 + 10 * NS},     {38, 2, 0, 1, 125},
    {39, 2, 0, 0, 0},
};

class BareSoilDay : public ::testing::TestWithParam<int> {};

TEST_P(BareSoilDay, FilesHaveHeadersAndOneRecordPerInterval) {
  const int interval = GetParam();
  const int due = 24 / interval;
  OutputRun run;
  runDay(run, interval);
  for (const FileShape& f : SHAPES) {
    const std::vector<std::string> r = run.records(f.unit);
    const int data = f.perRecord == 0 ? 0 : f.initial + due * f.perRecord;
    ASSERT_EQ(static_cast<int>(r.size()), f.headers + data) << "unit " << f.unit;
    for (int k = f.headers; k < static_cast<int>(r.size()); ++k) {
      EXPECT_EQ(r[static_cast<std::size_t>(k)].size(), f.width) << "unit " << f.unit << " record " << k + 1;
    }
  }
  // Main file: the initial profile and one per interval, each an empty record, the heading,
  // two column heads and one record per node.
  EXPECT_EQ(run.records(21).size(), static_cast<std::size_t>((1 + due) * (4 + NS)));
  // Comparison at the measured hour: one record per node and an empty record.
  EXPECT_EQ(run.records(22).size(), static_cast<std::size_t>(4 + NS + 1));
}

INSTANTIATE_TEST_SUITE_P(Intervals, BareSoilDay, ::testing::Values(1, 24));

// The reals of the data records of a file, from column `first` in fields of `width`.
std::vector<std::vector<float>> dataOf(OutputRun& run, int unit, int headers, std::size_t first,
                                       std::size_t width, int count) {
  std::vector<std::vector<float>> out;
  const std::vector<std::string> r = run.records(unit);
  for (std::size_t k = static_cast<std::size_t>(headers); k < r.size(); ++k) {
    out.push_back(fields(r[k], first, width, count));
  }
  return out;
}

struct MeanCase {
  int unit;
  int headers;
  std::size_t first, width;
  int count;
  bool initialRecord;  // the file's first record holds the initial state
  bool total;          // the daily record is the sum of the hourly ones, not their mean
  float unit10;        // one unit of the last printed digit
};

TEST(BareSoilDay, DailyRecordsAreTheMeansOrTotalsOfTheHourlyOnes) {
  OutputRun hourly, daily;
  runDay(hourly, 1);
  runDay(daily, 24);
  const MeanCase cases[] = {
      {23, 2, 12, 6, NS, true, false, 0.1f},      {24, 2, 12, 6, NS, true, false, 0.001f},
      {25, 2, 12, 6, NS, true, false, 0.001f},    {26, 2, 12, 10, NS, true, false, 0.1f},
      {36, 2, 15, 10, NS, true, false, 1.0e-5f},  {37, 2, 15, 10, NS, true, false, 1.0e-5f},
      {32, 2, 12, 6, NS - 1, false, true, 0.01f}, {30, 8, 12, 9, 17, false, false, 0.1f},
      {31, 7, 12, 8, 11, false, true, 0.01f},
  };
  for (const MeanCase& c : cases) {
    const auto h = dataOf(hourly, c.unit, c.headers, c.first, c.width, c.count);
    const auto d = dataOf(daily, c.unit, c.headers, c.first, c.width, c.count);
    const std::size_t skip = c.initialRecord ? 1 : 0;
    ASSERT_EQ(h.size(), 24 + skip) << "unit " << c.unit;
    ASSERT_EQ(d.size(), 1 + skip) << "unit " << c.unit;
    for (int k = 0; k < c.count; ++k) {
      const auto col = static_cast<std::size_t>(k);
      if (skip == 1) {
        EXPECT_EQ(h[0][col], d[0][col]) << "initial state, unit " << c.unit;
      }
      float sum = 0.0f;
      for (std::size_t r = skip; r < h.size(); ++r) sum += h[r][col];
      const float expected = c.total ? sum : sum / 24.0f;
      // Rounding of the daily record, plus that of each hourly one for totals.
      const float tolerance = (c.total ? 24.5f : 0.51f) * c.unit10;
      EXPECT_NEAR(d[skip][col], expected, tolerance) << "unit " << c.unit << " column " << k + 1;
    }
  }
}

}  // namespace
}  // namespace talm::testing
