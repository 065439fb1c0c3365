// Maize and grass through July at an Illinois crop site: transpiration stops at night and below
// the species' critical temperature, follows the radiation by day and falls as the soil dries
// out; the roots take up exactly what is transpired; the evapotranspiration of the well-watered
// canopy is of the size of the FAO-56 reference evapotranspiration of the same weather, and the
// water balance closes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/observedrun.h"
#include "support/outputfile.h"

namespace talm {
namespace {

using talm::testing::TempDir;

struct Hour {
  float solar, air, transpiration, uptake, wind, humidity;
  int IEVAP1;
};

std::vector<Hour> runCrop(TempDir& dir) {
  std::vector<Hour> hours;
  talm::testing::runObserved(dir, [&](const Model& m) {
    const int H = m.clock.HOUR;
    float uptake = 0.0f;
    for (int I = 1; I <= m.soil.NS; ++I) uptake += m.fluxes.XTRACT(I);
    hours.push_back({m.driving.SUNHOR(H), m.driving.TMPDAY(H), m.fluxes.TRNSP(m.canopy.NPLANT + 1), uptake,
                     m.driving.WINDAY(H), m.driving.HUMDAY(H), m.roughness.IEVAP(1)});
  });
  return hours;
}

// FAO-56 reference evapotranspiration of one day (mm) from its hourly weather, wind measured at
// 10 m, at 40 N on day-of-year J, 213 m above sea level.
double referenceEvapotranspiration(const std::vector<Hour>& day, int J) {
  double tmax = -100, tmin = 100, rs = 0, u10 = 0, rh = 0;
  for (const Hour& h : day) {
    tmax = std::max(tmax, static_cast<double>(h.air));
    tmin = std::min(tmin, static_cast<double>(h.air));
    rs += static_cast<double>(h.solar) * 3600.0e-6;  // MJ/m2
    u10 += static_cast<double>(h.wind) / 24.0;
    rh += static_cast<double>(h.humidity) / 24.0;
  }
  const double T = (tmax + tmin) / 2.0;
  auto es = [](double t) { return 0.6108 * std::exp(17.27 * t / (t + 237.3)); };
  const double esat = (es(tmax) + es(tmin)) / 2.0, ea = rh * esat;
  const double delta = 4098.0 * es(T) / ((T + 237.3) * (T + 237.3));
  const double P = 101.3 * std::pow((293.0 - 0.0065 * 213.0) / 293.0, 5.26), gamma = 0.000665 * P;
  const double u2 = u10 * 4.87 / std::log(67.8 * 10.0 - 5.42);
  const double phi = 40.0 * M_PI / 180.0, dr = 1.0 + 0.033 * std::cos(2.0 * M_PI * J / 365.0);
  const double dec = 0.409 * std::sin(2.0 * M_PI * J / 365.0 - 1.39), ws = std::acos(-std::tan(phi) * std::tan(dec));
  const double ra = 24.0 * 60.0 / M_PI * 0.082 * dr *
                    (ws * std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::sin(ws));
  const double rso = (0.75 + 2e-5 * 213.0) * ra;
  const double rnl = 4.903e-9 * (std::pow(tmax + 273.16, 4) + std::pow(tmin + 273.16, 4)) / 2.0 *
                     (0.34 - 0.14 * std::sqrt(ea)) * (1.35 * std::min(rs / rso, 1.0) - 0.35);
  const double rn = 0.77 * rs - rnl;
  return (0.408 * delta * rn + gamma * 900.0 / (T + 273.0) * u2 * (esat - ea)) / (delta + gamma * (1.0 + 0.34 * u2));
}

TEST(CropMonth, TranspirationFollowsTheLightAndTheRootsSupplyIt) {
  TempDir dir;
  talm::testing::copyExample("crop", dir);
  const std::vector<Hour> hours = runCrop(dir);
  ASSERT_EQ(hours.size(), 31u * 24u);
  std::vector<double> daylight, flux;
  for (const Hour& h : hours) {
    if (h.IEVAP1 == 0) {
      EXPECT_EQ(h.transpiration, 0.0f) << "a switched-off plant transpires";
    }
    if (h.solar < 10.0f) {
      EXPECT_EQ(h.transpiration, 0.0f) << "transpiration at night";
    }
    EXPECT_NEAR(h.uptake, h.transpiration, 1e-4f * std::fabs(h.transpiration) + 1e-12f);
    if (h.solar > 10.0f) {
      daylight.push_back(static_cast<double>(h.solar));
      flux.push_back(static_cast<double>(h.transpiration));
    }
  }
  // By day transpiration rises with the radiation.
  const double n = static_cast<double>(daylight.size());
  const double ms = std::accumulate(daylight.begin(), daylight.end(), 0.0) / n;
  const double mt = std::accumulate(flux.begin(), flux.end(), 0.0) / n;
  double sst = 0, ss = 0, tt = 0;
  for (std::size_t k = 0; k < daylight.size(); ++k) {
    sst += (daylight[k] - ms) * (flux[k] - mt);
    ss += (daylight[k] - ms) * (daylight[k] - ms);
    tt += (flux[k] - mt) * (flux[k] - mt);
  }
  EXPECT_GT(sst / std::sqrt(ss * tt), 0.6);

  // Evapotranspiration against the reference of the same weather, and the water balance.
  const auto balance = talm::testing::numericRecords(dir.read("water.out"));
  ASSERT_EQ(balance.size(), 31u);
  double et = 0.0, et0 = 0.0;
  for (int d = 0; d < 31; ++d) {
    et += balance[static_cast<std::size_t>(d)][6];
    const std::vector<Hour> day(hours.begin() + 24 * d, hours.begin() + 24 * (d + 1));
    et0 += referenceEvapotranspiration(day, 182 + d);
    EXPECT_LT(std::fabs(balance[static_cast<std::size_t>(d)].back()), 0.1) << "day " << 182 + d;
  }
  EXPECT_GT(et / et0, 0.6);
  EXPECT_LT(et / et0, 1.5);
  RecordProperty("ETtoReference", std::to_string(et / et0));
}

TEST(CropMonth, TranspirationFallsAsTheSoilDriesOut) {
  TempDir dir;
  talm::testing::copyExample("crop", dir);
  // A month without rain over a drying soil.
  std::string weather;
  for (const auto& r : talm::testing::numericRecords(dir.read("weather.inp"))) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %d %.2f %.2f %.1f 0 0 %.1f\n", static_cast<int>(r[0]),
                  static_cast<int>(r[1]), static_cast<int>(r[2]), r[3], r[4], r[5], r[8]);
    weather += line;
  }
  dir.write("weather.inp", weather);
  // A soil that starts the month moderately dry.
  std::string moisture = "181 24 1998";
  for (int I = 1; I <= 20; ++I) moisture += " 0.20";
  dir.write("moisture.inp", moisture + "\n");
  const std::vector<Hour> hours = runCrop(dir);
  ASSERT_EQ(hours.size(), 31u * 24u);
  double first = 0.0, last = 0.0, firstSun = 0.0, lastSun = 0.0;
  for (int d = 0; d < 7; ++d)
    for (int h = 0; h < 24; ++h) {
      first += static_cast<double>(hours[static_cast<std::size_t>(24 * d + h)].transpiration);
      firstSun += static_cast<double>(hours[static_cast<std::size_t>(24 * d + h)].solar);
      last += static_cast<double>(hours[static_cast<std::size_t>(24 * (24 + d) + h)].transpiration);
      lastSun += static_cast<double>(hours[static_cast<std::size_t>(24 * (24 + d) + h)].solar);
    }
  // Per unit of sunshine, the last week transpires less than the first.
  EXPECT_LT(last / lastSun, 0.8 * first / firstSun);
}

}  // namespace
}  // namespace talm
