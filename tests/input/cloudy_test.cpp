// Cloud cover from the step-end slots: every step length that divides the day gives the cloud
// cover of the same radiation given hour by hour, whatever the other slots hold; negative
// radiation counts as none.
#include "input/cloudy.h"

#include <gtest/gtest.h>

namespace talm {
namespace {

class CloudyStep : public ::testing::TestWithParam<int> {};

TEST_P(CloudyStep, StepMeansGiveTheHourlyCloudCover) {
  const int NHRPDT = GetParam();
  constexpr float LAT = 0.8f;
  for (const float transmissivity : {0.45f, 0.6f, 0.75f}) {
    Driving hourly, steps;
    // Hourly values with a daytime peak, and their step means in the step-end slots.
    for (int h = 1; h <= 24; ++h) {
      const float x = static_cast<float>(h) - 12.5f;
      hourly.SUNHOR(h) = x * x < 36.0f ? transmissivity * 900.0f * (1.0f - x * x / 36.0f) : 0.0f;
    }
    steps.SUNHOR.fill(-999.0f);  // slots no step ends in hold no value for the day
    for (int h = NHRPDT; h <= 24; h += NHRPDT) {
      float mean = 0.0f;
      for (int k = h - NHRPDT + 1; k <= h; ++k) mean += hourly.SUNHOR(k) / static_cast<float>(NHRPDT);
      steps.SUNHOR(h) = mean;
    }
    CLOUDY(hourly, LAT, 172, 1, 1360.0f);
    CLOUDY(steps, LAT, 172, NHRPDT, 1360.0f);
    EXPECT_NEAR(steps.CLOUDS, hourly.CLOUDS, 1e-5f) << "transmissivity " << transmissivity;
    EXPECT_GT(hourly.CLOUDS, 0.0f);
    EXPECT_LT(hourly.CLOUDS, 1.0f);
    EXPECT_EQ(steps.DECLIN, hourly.DECLIN);
    EXPECT_EQ(steps.HAFDAY, hourly.HAFDAY);
  }
}

INSTANTIATE_TEST_SUITE_P(StepLengths, CloudyStep, ::testing::Values(1, 2, 3, 4, 6, 8, 12, 24));

TEST(Cloudy, NegativeRadiationIsClippedAndCountsAsNone) {
  Driving negative, zero;
  negative.SUNHOR.fill(-5.0f);
  CLOUDY(negative, 0.5f, 100, 1, 1360.0f);
  CLOUDY(zero, 0.5f, 100, 1, 1360.0f);
  for (int h = 1; h <= 24; ++h) EXPECT_EQ(negative.SUNHOR(h), 0.0f);
  EXPECT_EQ(negative.CLOUDS, 1.0f);
  EXPECT_EQ(zero.CLOUDS, 1.0f);
}

// The cloud cover falls as the day's radiation rises, between overcast and clear.
TEST(Cloudy, CoverFallsWithTransmissivity) {
  float previous = 2.0f;
  for (float sun = 0.0f; sun <= 600.0f; sun += 50.0f) {
    Driving d;
    d.SUNHOR.fill(sun);
    CLOUDY(d, 0.3f, 150, 1, 1360.0f);
    EXPECT_LE(d.CLOUDS, previous);
    EXPECT_GE(d.CLOUDS, 0.0f);
    EXPECT_LE(d.CLOUDS, 1.0f);
    previous = d.CLOUDS;
  }
  EXPECT_EQ(previous, 0.0f);
}

}  // namespace
}  // namespace talm
