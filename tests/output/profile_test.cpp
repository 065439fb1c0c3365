// The soil block of the main output file's profile: a matric potential too dry for its F8.2
// field (oven-dry soil reaches -1e5 m) is written in the exponent form of the same width, so
// that no record of a completed run holds asterisks.
#include <gtest/gtest.h>

#include <string>

#include "output/outputrun.h"
#include "output/outputsections.h"

namespace talm::testing {
namespace {

TEST(MainProfile, PotentialsBeyondTheFixedFieldAreWrittenWithAnExponent) {
  OutputRun run;
  Model& m = *run.m;
  m.soil.NS = 3;
  const float potentials[3] = {-9999.99f, -12345.6f, -1.0e5f};
  for (int I = 1; I <= 3; ++I) {
    m.soil.ZS(I) = 0.1f * static_cast<float>(I - 1);
    m.soil.TSDT(I) = 20.0f;
    m.soil.VLCDT(I) = 0.05f;
    m.soil.MATDT(I) = potentials[I - 1];
  }
  writeMainProfile(m, run.io, 200, 12, 1998);
  const auto records = run.records(21);
  ASSERT_GE(records.size(), 3u);
  const std::string expected[3] = {"-9999.99", "-.12E+05", "-.10E+06"};
  for (int I = 0; I < 3; ++I) {
    const std::string& r = records[records.size() - 3 + static_cast<std::size_t>(I)];
    ASSERT_EQ(r.size(), 45u) << r;
    EXPECT_EQ(r.substr(37, 8), expected[I]) << r;
    EXPECT_EQ(r.find('*'), std::string::npos) << r;
  }
}

}  // namespace
}  // namespace talm::testing
