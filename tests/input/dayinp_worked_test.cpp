// The worked numbers of the daily input manager, the weather disaggregation and the cloud
// cover, as one table: each case sets up its files, runs the days it needs and reads one value.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "input/cloudy.h"
#include "daily_fixtures/dailyharness.h"

namespace talm {
namespace {

using testing::DailyHarness;
using testing::hourly;
using testing::hourlyDay;

// Latitudes are written in degrees here and passed in radians, both to CLOUDY and in ALATUD.
constexpr float DEG = 3.14159f / 180.0f;

// One row of the table: a function that prepares and runs a harness and returns one number, with
// the number worked out by hand.
struct Worked {
  // Also the source of the test name through caseName, so two rows must still differ once their
  // punctuation has become underscores.
  const char* name;
  std::function<float(DailyHarness&)> value;
  float expected;
  // Largest absolute difference accepted; 0 demands the exact value, used where a limit or an
  // unchanged input is expected.
  float tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of Worked;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Worked& w, std::ostream* os) { *os << w.name; }

// A day of hourly SI records on day 100 of 2001 with precipitation (mm) and snow density in
// hours 1, 2 and 4 and the given wind in hours 1 to 3.
float threeHourStep(DailyHarness& h, const std::function<float(const Driving&)>& pick, float wind = 2.0f) {
  h.start(100, 2001, 3);
  std::string w;
  for (int k = 1; k <= 24; ++k) {
    // Hours 1 to 3 sum to 3 mm, so the step ending at hour 3 expects 0.003 m; hour 4 puts rain
    // alone into the step ending at hour 6.
    const float prec = k == 1 ? 2.0f : k == 2 ? 1.0f : k == 4 ? 1.0f : 0.0f;
    // Only hour 2 is snow. Weighted by precipitation with rain counted as density 1, the first
    // step gives (2 x 1 + 1 x 0.1) / 3 = 0.7, while the step with rain alone expects 0.
    const float den = k == 2 ? 0.1f : 0.0f;
    // Hour 3 keeps 2.0 whatever wind is passed. With 0.2 in the other hours, raising each to 0.5
    // first gives (0.5 + 0.5 + 2) / 3 = 1.0; averaging first would give 0.8.
    w += hourly(100, k, 2001, 5.0f, k == 3 ? 2.0f : wind, 80.0f, prec, den, 0.0f);
  }
  h.file(12, "w.dat", w);
  h.run(0);
  return pick(h.model->driving);
}

// Daily weather records for days 354 .. 356 of 2001 at latitude LAT (deg), in mixed units.
float dailyWeather(DailyHarness& h, int JULIAN, float LAT, float WIND, float PREC,
                   const std::function<float(const Driving&)>& pick) {
  h.model->run.MTSTEP = 1;
  // Mixed units: wind in miles per day, so 48 miles is 2 miles per hour or 0.894 m/s, and
  // precipitation in inches, so 0.5 becomes 0.5 x 0.0254 m.
  h.model->run.IFLAGSI = 0;
  h.model->site.ALATUD = LAT * DEG;
  h.model->site.HRNOON = 12.0f;
  h.start(JULIAN, 2001, 1);
  std::string w;
  // The day that is run gets a record on either side of it.
  for (int d = JULIAN - 1; d <= JULIAN + 1; ++d) {
    w += std::to_string(d) + " 2001 5.0 -3.0 -4.0 " + std::to_string(WIND) + " " + std::to_string(PREC) + " 40.0\n";
  }
  h.file(12, "w.dat", w);
  h.run(0);
  return pick(h.model->driving);
}

// Soil water 0.30 at the start (hour 0 of day 10) and the given record next.
float moisture(DailyHarness& h, const std::string& record, int slot) {
  h.start(10, 2001, 1);
  h.model->soil.IVLCBC = 0;
  // Slot 24 holds the value at the start, from which the interpolation sets out. With 0.20 in the
  // record 24 hours later, hour 6 gives 0.30 - 0.10 x 6 / 24 = 0.275.
  h.model->driving.VLCDAY(24) = 0.30f;
  h.file(12, "w.dat", hourlyDay(10, 2001));
  h.file(13, "m.dat", record);
  h.run(0);
  return h.model->driving.VLCDAY(slot);
}

// A plant with records on day 100 (leaf area 1.0) and day 110 (2.0), started on day 105 and
// run for `days` more days.
float plantLAI(DailyHarness& h, int days) {
  h.start(105, 2001, 24);
  h.model->run.MTSTEP = 2;
  h.model->canopy.NPLANT = 1;
  h.model->plants.MPLTGRO = 1;
  std::string w;
  for (int d = 105; d <= 105 + days; ++d) w += hourly(d, 24, 2001, 10.0f, 2.0f, 50.0f, 0.0f, 0.0f, 100.0f);
  h.file(12, "w.dat", w);
  // Leaf area is the seventh number of a record. It grows by 0.1 a day between the first two: 1.5
  // on day 105, 1.6 on day 106 and 2.0 on day 110, where the third record carries on with the same
  // value.
  h.file(41, "p.grw", "100 2001 0.5 5 1.0 0.2 1.0 0.3\n110 2001 0.7 5 1.0 0.4 2.0 0.5\n120 2001 0.7 5 1.0 0.4 2.0 0.5\n");
  h.run(0, days);
  return h.model->plants.PLTLAI(1);
}

// 0.0036 m removed from each node in the hour after the start.
float sinkRate(DailyHarness& h, const std::string& records) {
  h.start(100, 2001, 1);
  h.model->run.MWATRXT = 1;
  h.file(12, "w.dat", hourlyDay(100, 2001));
  // The amount is spread over the hour since the start: 0.0036 m / 3600 s = 1.0e-6 m/s. The
  // caller's records come first in the file; a record at the start must not add its 9s, and an
  // empty string must give the same rate.
  h.file(15, "s.dat", records + "100 1 2001 0.0036 0.0036 0.0036\n101 0 2001 0 0 0\n");
  h.run(0);
  return h.model->driving.SOILXT(2, 1);
}

// CLOUDY at the equator on day 80, every hour holding TTOTAL of the potential radiation.
float cloudsAt(float TTOTAL) {
  Driving d;
  // At the equator near the equinox the daily mean on a horizontal surface is the solar constant
  // divided by pi, so a constant value in all hours has the daily mean that TTOTAL asks for.
  d.SUNHOR.fill(TTOTAL * 1360.0f / 3.14159f);
  CLOUDY(d, 0.0f, 80, 1, 1360.0f);
  return d.CLOUDS;
}

// Rows are independent of each other, since each test builds its own harness.
const Worked kWorked[] = {
    {"snow step density", [](DailyHarness& h) { return threeHourStep(h, [](const Driving& d) { return d.SNODEN(3); }); }, 0.7f, 1e-5f},
    {"snow step precipitation", [](DailyHarness& h) { return threeHourStep(h, [](const Driving& d) { return d.PRECIP(3); }); }, 0.003f, 1e-7f},
    {"rain step density", [](DailyHarness& h) { return threeHourStep(h, [](const Driving& d) { return d.SNODEN(6); }); }, 0.0f, 0.0f},
    {"step mean temperature", [](DailyHarness& h) { return threeHourStep(h, [](const Driving& d) { return d.TMPDAY(3); }); }, 5.0f, 1e-5f},
    {"step mean humidity", [](DailyHarness& h) { return threeHourStep(h, [](const Driving& d) { return d.HUMDAY(6); }); }, 0.8f, 1e-6f},
    {"wind floor before averaging",
     [](DailyHarness& h) { return threeHourStep(h, [](const Driving& d) { return d.WINDAY(3); }, 0.2f); }, 1.0f, 1e-6f},
    {"wind floor, hourly step",
     [](DailyHarness& h) {
       h.start(100, 2001, 1);
       std::string w;
       // With one-hour steps nothing is averaged, so the low wind of hour 1 must come out as
       // exactly the floor of 0.5.
       for (int k = 1; k <= 24; ++k) w += hourly(100, k, 2001, 5.0f, k == 1 ? 0.2f : 2.0f, 50.0f, 0.0f, 0.0f, 0.0f);
       h.file(12, "w.dat", w);
       h.run(0);
       return h.model->driving.WINDAY(1);
     },
     0.5f, 0.0f},
    {"mixed-unit daily wind of 48 miles",
     [](DailyHarness& h) { return dailyWeather(h, 355, 80.0f, 48.0f, 0.0f, [](const Driving& d) { return d.WINDAY(7); }); },
     0.894f, 1e-5f},
    {"mixed-unit daily snow density stays 0",
     [](DailyHarness& h) { return dailyWeather(h, 355, 80.0f, 48.0f, 1.0f, [](const Driving& d) { return d.SNODEN(12); }); },
     0.0f, 0.0f},
    {"daily precipitation in slot 9",
     [](DailyHarness& h) { return dailyWeather(h, 172, 30.76f, 5.0f, 0.5f, [](const Driving& d) { return d.PRECIP(9); }); },
     0.5f * 0.0254f, 1e-7f},
    {"moisture at hour 6 between hour 0 records",
     [](DailyHarness& h) { return moisture(h, "11 0 2001 0.3 0.3 0.20\n", 6); }, 0.275f, 1e-6f},
    {"moisture at hour 6, record at hour 24",
     [](DailyHarness& h) { return moisture(h, "10 24 2001 0.3 0.3 0.20\n", 6); }, 0.275f, 1e-6f},
    {"moisture at hour 24 reaches the record",
     [](DailyHarness& h) { return moisture(h, "10 24 2001 0.3 0.3 0.20\n", 24); }, 0.20f, 1e-6f},
    {"plant leaf area on day 105", [](DailyHarness& h) { return plantLAI(h, 0); }, 1.5f, 1e-6f},
    {"plant leaf area on day 106", [](DailyHarness& h) { return plantLAI(h, 1); }, 1.6f, 1e-6f},
    {"plant leaf area on day 110", [](DailyHarness& h) { return plantLAI(h, 5); }, 2.0f, 1e-6f},
    {"sink rate after a record at the start", [](DailyHarness& h) { return sinkRate(h, "100 0 2001 9 9 9\n"); }, 1.0e-6f, 1e-11f},
    {"sink rate without an earlier record", [](DailyHarness& h) { return sinkRate(h, ""); }, 1.0e-6f, 1e-11f},
    {"weather at the year end, last record hour 0 of day 1",
     [](DailyHarness& h) {
       h.start(365, 2001, 1);
       std::string w = hourlyDay(365, 2001);
       // Cuts off the hour 24 record and puts hour 0 of day 1 of 2002 in its place. Both name the
       // same moment, so its 33 degrees must land in slot 24 of day 365. The search relies on the
       // day and hour being written with a single space between them.
       w = w.substr(0, w.rfind("365 24")) + hourly(1, 0, 2002, 33.0f, 2, 50, 0, 0, 0);
       h.file(12, "w.dat", w);
       h.run(0);
       return h.model->driving.TMPDAY(24);
     },
     33.0f, 0.0f},
    {"weather per day step, start labelled hour 0 of the next day",
     [](DailyHarness& h) {
       h.start(100, 2001, 24);
       h.model->run.MTSTEP = 2;
       // Hour 0 of day 101 is hour 24 of day 100, the start; the second record then belongs to day
       // 101, the last day run, hence 8.
       h.file(12, "w.dat", hourly(101, 0, 2001, 7.0f, 2, 50, 0, 0, 0) + hourly(102, 0, 2001, 8.0f, 2, 50, 0, 0, 0));
       h.run(0, 1);
       return h.model->driving.TMPDAY(24);
     },
     8.0f, 0.0f},
    {"clouds at transmissivity 0.9", [](DailyHarness&) { return cloudsAt(0.9f); }, 0.0f, 0.0f},
    {"clouds at transmissivity 0.1", [](DailyHarness&) { return cloudsAt(0.1f); }, 1.0f, 0.0f},
    {"clouds at transmissivity 0.5", [](DailyHarness&) { return cloudsAt(0.5f); }, 0.5f, 1e-4f},
    {"clouds at transmissivity 0.8", [](DailyHarness&) { return cloudsAt(0.8f); }, 0.0002f, 1e-4f},
    {"clouds in the polar night",
     [](DailyHarness&) {
       Driving d;
       // The sun does not rise at this latitude in December, so there is no potential radiation to
       // compare with and the expected cover is the fixed value 0.5.
       CLOUDY(d, 80.0f * DEG, 355, 1, 1360.0f);
       return d.CLOUDS;
     },
     0.5f, 0.0f},
    {"half-day at the equator",
     [](DailyHarness&) {
       Driving d;
       // At latitude 0 the half-day is a quarter turn on every date, pi / 2 = 1.5708.
       CLOUDY(d, 0.0f, 200, 1, 1360.0f);
       return d.HAFDAY;
     },
     1.5708f, 1e-4f},
    {"half-day in the midnight sun",
     [](DailyHarness&) {
       Driving d;
       CLOUDY(d, 80.0f * DEG, 172, 1, 1360.0f);
       return d.HAFDAY;
     },
     3.14159f, 0.0f},
    {"half-day in the polar night",
     [](DailyHarness&) {
       Driving d;
       // The same day as the midnight sun case but in the other hemisphere, so the sun stays down
       // and the half-day is 0.
       CLOUDY(d, -80.0f * DEG, 172, 1, 1360.0f);
       return d.HAFDAY;
     },
     0.0f, 0.0f},
};

class WorkedCase : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedCase, GivesTheWorkedValue) {
  // A fresh harness for each row keeps files and model state from carrying over.
  DailyHarness h;
  const Worked& w = GetParam();
  EXPECT_NEAR(w.value(h), w.expected, w.tolerance) << h.screen.str();
}

std::string caseName(const ::testing::TestParamInfo<Worked>& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores in a parameter name. The cast is
  // needed because isalnum is undefined for negative char values.
  for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(DailyInput, WorkedCase, ::testing::ValuesIn(kWorked), caseName);

}  // namespace
}  // namespace talm
