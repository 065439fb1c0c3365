// Daily weather made hourly over a whole year of synthetic records at several latitudes: the
// hourly solar values average the day's value, humidity stays within 0 .. 100 %, temperatures
// stay within the extremes of the day and its neighbours, the day's precipitation is kept.
#include "input/day2hr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace talm {
namespace {

struct DailyRecord {
  int JDAY, JYR;
  float TMAX, TMIN, TDEW, WIND, PREC, SOLAR;
};

// A year of records with a seasonal wave and day-to-day jumps; the dew point is sometimes above
// the minimum temperature, and the radiation is 0 on some days.
std::vector<DailyRecord> syntheticYear() {
  std::vector<DailyRecord> year;
  for (int d = 1; d <= 366; ++d) {
    const float x = static_cast<float>(d);
    const float season = 12.0f * std::sin(2.0f * 3.14159f * (x - 110.0f) / 365.0f);
    const float jump = static_cast<float>((d * 37) % 11) - 5.0f;
    const float TMAX = 14.0f + season + jump;
    const float TMIN = TMAX - 6.0f - static_cast<float>((d * 13) % 7);
    const float TDEW = TMIN + static_cast<float>((d * 7) % 5) - 2.0f;
    const float SOLAR = d % 17 == 0 ? 0.0f : 80.0f + 60.0f * std::sin(2.0f * 3.14159f * (x - 80.0f) / 365.0f) + 20.0f;
    year.push_back({d <= 365 ? d : 1, d <= 365 ? 2001 : 2002, TMAX, TMIN, TDEW, 2.0f + 0.1f * jump,
                    static_cast<float>(d % 3), SOLAR});
  }
  return year;
}

class Day2hrYear : public ::testing::TestWithParam<float> {};

TEST_P(Day2hrYear, HourlyValuesKeepTheDailyRecord) {
  const float LAT = GetParam() * 3.14159f / 180.0f;
  const std::vector<DailyRecord> year = syntheticYear();
  talm::testing::TempDir dir;
  std::ostringstream text;
  for (const DailyRecord& r : year) {
    text << r.JDAY << ' ' << r.JYR << ' ' << r.TMAX << ' ' << r.TMIN << ' ' << r.TDEW << ' ' << r.WIND << ' ' << r.PREC
         << ' ' << r.SOLAR << '\n';
  }
  dir.write("daily.dat", text.str());
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  ASSERT_TRUE(io.openExisting(12, dir.file("daily.dat")));
  Day2hrSaved saved;
  Driving d;
  const CONSTN CN;
  for (int JULIAN = 1; JULIAN <= 365; ++JULIAN) {
    DAY2HR(saved, io, d, JULIAN, 2001, JULIAN == 1 ? 0 : 1, LAT, 12.0f, 1360.0f, CN);
    const DailyRecord& today = year[static_cast<std::size_t>(JULIAN - 1)];
    const DailyRecord& before = year[static_cast<std::size_t>(std::max(JULIAN - 2, 0))];
    const DailyRecord& after = year[static_cast<std::size_t>(JULIAN)];
    const float low = std::min({before.TMIN, today.TMIN, after.TMIN});
    const float high = std::max({before.TMAX, today.TMAX, after.TMAX});
    float sun = 0.0f, prec = 0.0f;
    for (int h = 1; h <= 24; ++h) {
      SCOPED_TRACE("day " + std::to_string(JULIAN) + " hour " + std::to_string(h));
      EXPECT_GE(d.SUNHOR(h), 0.0f);
      EXPECT_LE(d.HUMDAY(h), 100.0f);
      EXPECT_GT(d.HUMDAY(h), 0.0f);
      EXPECT_GE(d.TMPDAY(h), low - 1e-3f);
      EXPECT_LE(d.TMPDAY(h), high + 1e-3f);
      EXPECT_GT(d.WINDAY(h), 0.0f);
      sun += d.SUNHOR(h) / 24.0f;
      prec += d.PRECIP(h);
    }
    EXPECT_NEAR(sun, today.SOLAR, 1e-3f * today.SOLAR) << "day " << JULIAN;
    EXPECT_EQ(prec, today.PREC) << "day " << JULIAN;
  }
}

INSTANTIATE_TEST_SUITE_P(Latitudes, Day2hrYear, ::testing::Values(-75.0f, -45.0f, 0.0f, 30.0f, 60.0f, 70.0f, 85.0f));

// Between the tropics the sun passes through the zenith once or twice a year; with solar noon at
// 12.5 the middle of hour 13 is noon itself, and the sine of the noon altitude, a sum of
// products of sines and cosines, can round to just above 1 (it does in the cases marked). The
// day's radiation must still be spread over the sunlit hours, no hour above what the sun
// overhead would give outside the atmosphere.
struct ZenithDay {
  float ALTDEG, ALTMIN;  // latitude as the site file gives it (degrees, minutes)
  int JULIAN;            // day of the year
  float SOLAR;           // measured daily mean (W/m2)
};

class Day2hrZenith : public ::testing::TestWithParam<ZenithDay> {};

TEST_P(Day2hrZenith, SunThroughTheZenithGivesAFiniteDay) {
  const ZenithDay c = GetParam();
  talm::testing::TempDir dir;
  std::ostringstream text;
  for (int J = c.JULIAN - 1; J <= c.JULIAN + 1; ++J) text << J << " 2001 31 19 17 2 0 " << c.SOLAR << '\n';
  dir.write("daily.dat", text.str());
  std::istringstream keyboard;
  std::ostringstream screen;
  Streams io(keyboard, screen);
  ASSERT_TRUE(io.openExisting(12, dir.file("daily.dat")));
  // The site reader's latitude: minutes take the sign of the degrees.
  const float ALTMIN = c.ALTDEG < 0.0f ? -c.ALTMIN : c.ALTMIN;
  const float ALATUD = (ALTMIN / 60.0f + c.ALTDEG) * 3.14159f / 180.0f;
  const float SOLCON = 1360.0f;
  Day2hrSaved saved;
  Driving d;
  const CONSTN CN;
  DAY2HR(saved, io, d, c.JULIAN - 1, 2001, 0, ALATUD, 12.5f, SOLCON, CN);
  DAY2HR(saved, io, d, c.JULIAN, 2001, 1, ALATUD, 12.5f, SOLCON, CN);
  float sum = 0.0f;
  int sunlit = 0;
  for (int h = 1; h <= 24; ++h) {
    SCOPED_TRACE("hour " + std::to_string(h));
    ASSERT_TRUE(std::isfinite(d.SUNHOR(h)));
    EXPECT_GE(d.SUNHOR(h), 0.0f);
    EXPECT_LE(d.SUNHOR(h), SOLCON);
    sum += d.SUNHOR(h);
    if (d.SUNHOR(h) > 0.0f) ++sunlit;
  }
  EXPECT_NEAR(sum / 24.0f, c.SOLAR, 1e-3f * c.SOLAR);
  EXPECT_GE(sunlit, 12);  // 12 to 13.5 hours of daylight
  // The hour around noon is the brightest.
  for (int h = 1; h <= 24; ++h) EXPECT_LE(d.SUNHOR(h), d.SUNHOR(13)) << h;
}

INSTANTIATE_TEST_SUITE_P(Tropics, Day2hrZenith,
                         ::testing::Values(ZenithDay{-22.0f, 53.0f, 2, 250.0f},   // 2 January
                                           ZenithDay{-22.0f, 47.8f, 3, 250.0f},   // rounds past 1
                                           ZenithDay{-14.0f, 56.0f, 40, 300.0f},  // rounds past 1
                                           ZenithDay{23.0f, 26.4f, 167, 280.0f}),  // rounds past 1
                         [](const auto& p) { return "Day" + std::to_string(p.param.JULIAN); });

}  // namespace
}  // namespace talm
