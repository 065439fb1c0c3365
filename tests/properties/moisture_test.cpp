// Moisture relations of dead plant material and residue.
#include <gtest/gtest.h>

#include <cmath>

#include "properties/canhum.h"
#include "properties/reshum.h"

namespace talm {
namespace {

// Both relations share one form; each case runs through CANHUM with the residue parameters
// passed explicitly and through RESHUM with its built-in ones.
struct Relation {
  const char* name;
  void (*call)(int, float&, float&, float&, float);
};

const CONSTN CN{};
const RSPARM RS{};

const Relation RELATIONS[] = {
    {"CANHUM", [](int n, float& h, float& d, float& w,
                  float t) { CANHUM(n, h, d, w, t, RS.RESMA, RS.RESMB, CN); }},
    {"RESHUM", [](int n, float& h, float& d, float& w, float t) { RESHUM(n, h, d, w, t, RS, CN); }},
};

float contentAt(const Relation& r, float hum, float t) {
  float d = -1.0f, w = -1.0f;
  r.call(2, hum, d, w, t);
  EXPECT_EQ(d, -1.0f) << "the derivative is not set when solving for the content";
  return w;
}

TEST(MoistureRelation, LargestContentAtSaturation) {
  for (const Relation& r : RELATIONS) {
    SCOPED_TRACE(r.name);
    EXPECT_NEAR(contentAt(r, 0.999f, 0.0f), 2.952f, 0.001f);
    EXPECT_EQ(contentAt(r, 1.0f, 0.0f), contentAt(r, 0.999f, 0.0f));
    EXPECT_EQ(contentAt(r, 0.0f, 10.0f), 0.0f);
  }
}

TEST(MoistureRelation, DryMaterialHasNoHumidity) {
  for (const Relation& r : RELATIONS) {
    float h = -1.0f, d = -1.0f, w = 0.0f;
    r.call(1, h, d, w, 15.0f);
    EXPECT_EQ(h, 0.0f) << r.name;
    EXPECT_EQ(d, 0.0f) << r.name;
  }
}

// Round trips through the two modes, and the derivative against a finite difference.
TEST(MoistureRelation, ModesAreInversesAndDerivativeMatches) {
  for (const Relation& r : RELATIONS) {
    for (const float t : {-10.0f, 0.0f, 25.0f}) {
      for (const float hum : {0.05f, 0.3f, 0.7f, 0.95f, 0.99f}) {
        SCOPED_TRACE(::testing::Message() << r.name << " T " << t << " hum " << hum);
        float w = contentAt(r, hum, t);
        float h = -1.0f, d = -1.0f;
        r.call(1, h, d, w, t);
        EXPECT_NEAR(h, hum, 1e-5f);
        float hLo = 0.0f, hHi = 0.0f, dummy = 0.0f;
        float wLo = 0.99f * w, wHi = 1.01f * w;
        r.call(1, hLo, dummy, wLo, t);
        r.call(1, hHi, dummy, wHi, t);
        const float fd = (hHi - hLo) / (wHi - wLo);
        EXPECT_NEAR(d, fd, 2e-3f * std::fabs(fd) + 1e-6f);
        EXPECT_GT(d, 0.0f);
      }
    }
  }
}

}  // namespace
}  // namespace talm
