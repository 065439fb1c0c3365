// Solar geometry of a step: mean sun position, angle to the slope, direct/diffuse split.
#include <gtest/gtest.h>

#include <cmath>

#include "radiation/solar.h"

namespace talm {
namespace {

constexpr double DEG = 3.14159265358979 / 180.0;

struct SunInput {
  float lat, decl, slope, aspect, hrnoon;
  int hour, nhrpdt;
};

// Half-day length as an hour angle, as the daily cloud/sun operation derives it.
float halfDay(float lat, float decl) {
  const float c = -std::tan(lat) * std::tan(decl);
  return c <= -1.0f ? 3.14159f : (c >= 1.0f ? 0.0f : std::acos(c));
}

struct SolarResult {
  float DIRECT = -1.0f, DIFFUS = -1.0f, SUNSLP = -9.0f, ALTITU = -9.0f;
};

SolarResult runSolar(const SunInput& in, float sunhor) {
  Site site;
  site.ALATUD = in.lat;
  site.SLOPE = in.slope;
  site.ASPECT = in.aspect;
  site.HRNOON = in.hrnoon;
  Driving day;
  day.DECLIN = in.decl;
  day.HAFDAY = halfDay(in.lat, in.decl);
  SolarResult r;
  SOLAR(r.DIRECT, r.DIFFUS, r.SUNSLP, r.ALTITU, sunhor, site, day, in.hour, in.nhrpdt, SWRCOE{});
  return r;
}

// Hour points half an hour either side of solar noon (noon at 12.5, step 12 -> 13): both points
// have the same altitude, so the mean altitude is the textbook one at a 7.5 degree hour angle,
// and the mean azimuth is the noon azimuth (due south or north, or undefined on the equator at
// the equinox where the two points stand due east and due west).
struct SlopeCase {
  const char* name;
  double latDeg, decl, slopeDeg, aspectDeg;
  double expectSunslpMinusAlt;  // expected SUNSLP - ALTITU (deg); NAN: use the no-azimuth rule
};

class SunAroundNoon : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SunAroundNoon, PositionAndSlopeFactor) {
  const SlopeCase& c = GetParam();
  const SunInput in{static_cast<float>(c.latDeg * DEG), static_cast<float>(c.decl),
                    static_cast<float>(c.slopeDeg * DEG), static_cast<float>(c.aspectDeg * DEG),
                    12.5f, 13, 1};
  const double lat = c.latDeg * DEG, decl = c.decl, h = 7.5 * DEG;
  const double alt =
      std::asin(std::sin(lat) * std::sin(decl) + std::cos(lat) * std::cos(decl) * std::cos(h));
  double sunslp;
  if (std::isnan(c.expectSunslpMinusAlt)) {
    sunslp = std::asin(std::sin(alt) * std::cos(c.slopeDeg * DEG));
  } else {
    sunslp = alt + c.expectSunslpMinusAlt * DEG;
  }
  // A measured value above the clear-sky limit makes the whole radiation direct.
  const double sunhor = 1500.0;
  const SolarResult r = runSolar(in, static_cast<float>(sunhor));
  EXPECT_NEAR(r.ALTITU, alt, 2e-4) << c.name;
  EXPECT_NEAR(r.SUNSLP, sunslp, 2e-4) << c.name;
  EXPECT_FLOAT_EQ(r.DIFFUS, 0.0f) << c.name;
  const double direct = sunslp > 0.0 ? sunhor * std::sin(sunslp) / std::sin(alt) : 0.0;
  EXPECT_NEAR(r.DIRECT, direct, 1e-3 * sunhor) << c.name;
}

constexpr float WINTER = -0.4102f;
constexpr double DWINTER = -0.4102, DSUMMER = 0.4102;
INSTANTIATE_TEST_SUITE_P(
    Table, SunAroundNoon,
    ::testing::Values(
        SlopeCase{"equator equinox, flat", 0, 0.0, 0, 0, 0.0},
        SlopeCase{"equator equinox, 20 deg east-facing", 0, 0.0, 20, 90, std::nan("")},
        SlopeCase{"45N winter, flat", 45, DWINTER, 0, 0, 0.0},
        SlopeCase{"45N winter, 20 deg south-facing", 45, DWINTER, 20, 180, 20.0},
        SlopeCase{"45N winter, 20 deg north-facing", 45, DWINTER, 20, 0, -20.0},
        SlopeCase{"45N winter, 30 deg north-facing (in shade)", 45, DWINTER, 30, 0, -30.0},
        SlopeCase{"45N summer, flat", 45, DSUMMER, 0, 0, 0.0},
        SlopeCase{"45N summer, 20 deg south-facing", 45, DSUMMER, 20, 180, 20.0},
        SlopeCase{"30S southern summer, 15 deg north-facing", -30, DSUMMER, 15, 0, 15.0},
        SlopeCase{"30S southern summer, 15 deg south-facing", -30, DSUMMER, 15, 180, -15.0}));

TEST(Solar, NorthSlopeInWinterGetsLessBeamThanFlatAndSouth) {
  const float lat = static_cast<float>(45 * DEG), s = static_cast<float>(20 * DEG);
  const float north = runSolar({lat, WINTER, s, 0.0f, 12.5f, 13, 1}, 1500.0f).DIRECT;
  const float flat = runSolar({lat, WINTER, 0.0f, 0.0f, 12.5f, 13, 1}, 1500.0f).DIRECT;
  const float south = runSolar({lat, WINTER, s, 3.14159f, 12.5f, 13, 1}, 1500.0f).DIRECT;
  EXPECT_GT(north, 0.0f);
  EXPECT_LT(north, flat);
  EXPECT_LT(flat, south);
  EXPECT_FLOAT_EQ(flat, 1500.0f);  // horizontal site: DIRECT = DIRHOR
}

TEST(Solar, SunBelowHorizonAllStepGivesOnlyDiffuse) {
  // 45N in winter between 1 and 2 o'clock at night.
  const SolarResult r = runSolar({static_cast<float>(45 * DEG), WINTER, 0.2f, 0.0f, 12.0f, 2, 1}, 30.0f);
  EXPECT_FLOAT_EQ(r.DIRECT, 0.0f);
  EXPECT_FLOAT_EQ(r.DIFFUS, 30.0f);
  EXPECT_FLOAT_EQ(r.ALTITU, 0.0f);
  EXPECT_FLOAT_EQ(r.SUNSLP, 0.0f);
}

TEST(Solar, NoMeasuredRadiationKeepsTheSunAngles) {
  const SolarResult r = runSolar({0.7f, 0.1f, 0.0f, 0.0f, 12.0f, 13, 1}, 0.0f);
  EXPECT_FLOAT_EQ(r.DIRECT, 0.0f);
  EXPECT_FLOAT_EQ(r.DIFFUS, 0.0f);
  EXPECT_FLOAT_EQ(r.SUNSLP, -9.0f);
  EXPECT_FLOAT_EQ(r.ALTITU, -9.0f);
}

// Split of the measured radiation at the equator, equinox, half an hour either side of noon:
// the potential radiation is SOLCON sin(82.5 deg) at both hour points.
TEST(Solar, DiffuseShareFallsAsTheSkyClears) {
  const float sunmax = 1360.0f * static_cast<float>(std::sin(82.5 * DEG));
  struct Case {
    float ttotal, diffuseShare;  // SUNHOR / SUNMAX and the expected DIFFUS / SUNHOR
  };
  // TTOTAL = 0.5: 1 - exp(0.6 (1 - 0.76/0.5) / 0.36) = 0.57965; at or above 0.76: none.
  const Case cases[] = {{0.5f, 0.57965f}, {0.76f, 0.0f}, {0.9f, 0.0f}};
  for (const Case& c : cases) {
    const SolarResult r = runSolar({0.0f, 0.0f, 0.0f, 0.0f, 12.5f, 13, 1}, c.ttotal * sunmax);
    EXPECT_NEAR(r.DIFFUS / (c.ttotal * sunmax), c.diffuseShare, 1e-4) << c.ttotal;
    EXPECT_NEAR(r.DIRECT + r.DIFFUS, c.ttotal * sunmax, 1e-3) << c.ttotal;
  }
  float lastShare = 1.0f;
  for (float t = 0.1f; t < 0.76f; t += 0.05f) {
    const SolarResult r = runSolar({0.0f, 0.0f, 0.0f, 0.0f, 12.5f, 13, 1}, t * sunmax);
    const float share = r.DIFFUS / (t * sunmax);
    EXPECT_LT(share, lastShare) << t;
    EXPECT_GT(share, 0.0f) << t;
    lastShare = share;
  }
}

TEST(Solar, DirectOnASteepSunnySlopeIsCappedAtFiveTimesHorizontal) {
  // Low winter sun at 60N on a 70 degree slope facing it.
  const SolarResult r = runSolar({static_cast<float>(60 * DEG), WINTER, static_cast<float>(70 * DEG),
                                  3.14159f, 12.5f, 13, 1}, 1500.0f);
  ASSERT_GT(r.ALTITU, 0.0f);
  EXPECT_LT(std::sin(r.ALTITU), 0.2f);
  EXPECT_FLOAT_EQ(r.DIRECT, 5.0f * 1500.0f);
}

// At the equator at the equinox the sun stands due east or west when the hour angle equals
// 90 degrees less the altitude: the arcsine argument of the azimuth is 1 in exact arithmetic
// and rounds past it in single precision for this hour of noon.
TEST(Solar, AzimuthArgumentRoundingPastOneIsClamped) {
  const float hrnoon = 12.0044403f;
  const float H = (13.0f - hrnoon) * 0.261799f;
  const float arg = -std::sin(H) / std::cos(std::asin(std::cos(H)));
  ASSERT_GT(std::fabs(arg), 1.0f) << "the case no longer rounds past 1";
  for (float slope : {0.0f, 0.3f}) {
    const SolarResult r = runSolar({0.0f, 0.0f, slope, 1.0f, hrnoon, 13, 1}, 500.0f);
    EXPECT_TRUE(std::isfinite(r.ALTITU));
    EXPECT_TRUE(std::isfinite(r.SUNSLP));
    EXPECT_TRUE(std::isfinite(r.DIRECT));
    EXPECT_TRUE(std::isfinite(r.DIFFUS));
    EXPECT_NEAR(r.DIRECT + r.DIFFUS, 500.0f, slope == 0.0f ? 1e-3f : 500.0f);
    if (slope == 0.0f) {
      EXPECT_FLOAT_EQ(r.SUNSLP, r.ALTITU);
    }
  }
}

// A slope facing the sun and tilted so that the sun stands square on it: the arcsine argument
// of the sun's angle to the slope is 1 in exact arithmetic; some tilts round past it.
TEST(Solar, SunSquareOnTheSlopeIsClamped) {
  const SunInput base{static_cast<float>(45 * DEG), WINTER, 0.0f, 3.14159f, 12.5f, 13, 1};
  const float alt = runSolar(base, 1500.0f).ALTITU;
  int pastOne = 0;
  for (int j = -60; j <= 60; ++j) {
    SunInput in = base;
    in.slope = 1.5707964f - alt + static_cast<float>(j) * 1.0e-7f;
    const float raw = std::sin(alt) * std::cos(in.slope) + std::cos(alt) * std::sin(in.slope);
    if (raw > 1.0f) ++pastOne;
    const SolarResult r = runSolar(in, 1500.0f);
    ASSERT_TRUE(std::isfinite(r.SUNSLP)) << j;
    EXPECT_NEAR(r.SUNSLP, 1.5708f, 2e-3f) << j;
    EXPECT_NEAR(r.DIRECT, 1500.0f / std::sin(alt), 1.0f) << j;
  }
  EXPECT_GT(pastOne, 0) << "no tilt of the scan rounds past 1";
}

}  // namespace
}  // namespace talm
