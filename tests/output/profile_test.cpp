// The soil block of the main output file's profile: a matric potential beyond its F8.2 field
// (oven-dry soil reaches -1e5 m; an iterate of the debugging profile may overshoot to a large
// pressure) is written in the exponent form of the same width, so that no record holds asterisks.
#include <gtest/gtest.h>

#include <string>

#include "output/outputrun.h"
#include "output/outputsections.h"

namespace talm::testing {
namespace {

TEST(MainProfile, PotentialsBeyondTheFixedFieldAreWrittenWithAnExponent) {
  OutputRun run;
  Model& m = *run.m;
  constexpr int N = 6;
  m.soil.NS = N;
  const float potentials[N] = {-9999.99f, -12345.6f, -1.0e5f, 99999.99f, 1.5e5f, 1.0e6f};
  for (int I = 1; I <= N; ++I) {
    m.soil.ZS(I) = 0.1f * static_cast<float>(I - 1);
    m.soil.TSDT(I) = 20.0f;
    m.soil.VLCDT(I) = 0.05f;
    m.soil.MATDT(I) = potentials[I - 1];
  }
  writeMainProfile(m, run.io, 200, 12, 1998);
  const auto records = run.records(21);
  ASSERT_GE(records.size(), static_cast<std::size_t>(N));
  const std::string expected[N] = {"-9999.99", "-.12E+05", "-.10E+06", "99999.99", "0.15E+06", "0.10E+07"};
  for (int I = 0; I < N; ++I) {
    const std::string& r = records[records.size() - N + static_cast<std::size_t>(I)];
    ASSERT_EQ(r.size(), 45u) << r;
    EXPECT_EQ(r.substr(37, 8), expected[I]) << r;
    EXPECT_EQ(r.find('*'), std::string::npos) << r;
  }
}

}  // namespace
}  // namespace talm::testing
