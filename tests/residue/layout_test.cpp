// Residue layout: node count and depths, the state of new nodes, changes of the residue with
// time, a layer without mass, and the extinction of the direct beam.
#include <gtest/gtest.h>

#include <cmath>

#include "residue/residue.h"
#include "residuecolumn.h"

namespace talm {
namespace {

using residuetest::Column;
using residuetest::equilibriumGmc;
using residuetest::saturation;
using residuetest::soilVapour;

constexpr float TSOIL = 8.0f;    // soil surface temperature (C)
constexpr float MATSOIL = -3.0f; // soil surface matric potential (m)

// A residue description and soil surface before the first step.
Column siteColumn(int NR, int NRCHANG, float ZRTHIK, float RLOAD, float GMC) {
  Column c;
  c.res.NR = NR;
  c.res.NRCHANG = NRCHANG;
  c.res.ZRTHIK = ZRTHIK;
  c.res.RLOAD = RLOAD;
  c.res.COVER = 0.8f;
  c.res.GMCDT(1) = GMC;
  float h = 0.999f, d = 0.0f;
  RESHUM(2, h, d, c.res.GMCMAX, 0.0f, c.rs, c.cn);
  c.soil.NS = 3;
  c.soil.TSDT(1) = TSOIL;
  c.soil.MATDT(1) = MATSOIL;
  return c;
}

void layOut(Column& c, ResidueOptics& opt, int INITAL, float TMPDAY = 20.0f, float HUMDAY = 0.6f) {
  RESIDUE(c.res, opt, INITAL, TMPDAY, HUMDAY, c.soil, 0, c.rs, c.cn);
}

// Even layout over the thickness, one density, node thicknesses positive and summing to the
// thickness, node masses summing to the loading.
void expectEvenLayout(const Residue& r) {
  const float h = r.ZRTHIK / static_cast<float>(r.NR);
  float thick = 0.0f, mass = 0.0f;
  for (int I = 1; I <= r.NR + 1; ++I) {
    EXPECT_NEAR(r.ZR(I), static_cast<float>(I - 1) * h, 1e-6f) << "node " << I;
  }
  for (int I = 1; I <= r.NR; ++I) {
    const float DZ = residueNodeThickness(I, r.NR, r.ZR);
    EXPECT_GT(DZ, 0.0f) << "node " << I;
    EXPECT_FLOAT_EQ(r.RHOR(I), r.RLOAD / r.ZRTHIK) << "node " << I;
    thick += DZ;
    mass += DZ * r.RHOR(I);
  }
  EXPECT_NEAR(thick, r.ZRTHIK, 1e-6f);
  EXPECT_NEAR(mass, r.RLOAD, 1e-5f * r.RLOAD);
}

struct CountCase {
  const char* name;
  int NR;         // count given by the site file
  int NRCHANG;    // 0 = constant description
  float ZRTHIK;   // thickness (m)
  int expected;   // node count after the first step
};

const CountCase COUNTS[] = {
    {"12 cm from the file: 2 nodes (2.4 truncated)", 1, 1, 0.12f, 2},
    {"the file's thickness overrides the site count", 4, 1, 0.12f, 2},
    {"constant description keeps the site count", 3, 0, 0.12f, 3},
    {"a site count of 1 follows the thickness", 1, 0, 0.27f, 5},
    {"a whole multiple of 5 cm", 1, 0, 0.15f, 3},
    {"thinner than 5 cm: one node", 1, 1, 0.03f, 1},
    {"thicker than 45 cm: at most 9 nodes", 1, 1, 0.80f, 9},
};

TEST(ResidueLayout, FirstStepCountDepthsAndSoilEquilibrium) {
  for (const CountCase& k : COUNTS) {
    SCOPED_TRACE(k.name);
    Column c = siteColumn(k.NR, k.NRCHANG, k.ZRTHIK, 0.5f, 0.7f);
    ResidueOptics opt;
    layOut(c, opt, 0);
    ASSERT_EQ(c.res.NR, k.expected);
    expectEvenLayout(c.res);
    // Every node starts at the soil surface's temperature and vapour density, with the water
    // content the site file gave.
    const float VAP = soilVapour(TSOIL, MATSOIL, c.cn);
    for (int I = 1; I <= c.res.NR; ++I) {
      EXPECT_EQ(c.res.TRDT(I), TSOIL);
      EXPECT_NEAR(c.res.VAPRDT(I), VAP, 1e-6f * VAP);
      EXPECT_EQ(c.res.GMCDT(I), 0.7f);
    }
  }
}

// Without a given water content the residue starts in equilibrium with the soil's vapour, and
// never wetter than it can be; a very dry soil gives at least 1 % humidity.
TEST(ResidueLayout, FirstStepWaterContentFromTheSoil) {
  struct Case {
    const char* name;
    float T, MAT;     // soil surface (C, m)
    float humidity;   // expected humidity of the residue's air (-)
  };
  const Case cases[] = {
      {"soil at -300 m", 8.0f, -300.0f, -1.0f},
      {"air-dry soil: 1 % humidity", 25.0f, -1.0e6f, 0.01f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Column c = siteColumn(1, 1, 0.12f, 0.5f, 0.0f);
    c.soil.TSDT(1) = k.T;
    c.soil.MATDT(1) = k.MAT;
    ResidueOptics opt;
    layOut(c, opt, 0);
    const float SATV = saturation(k.T, c.cn);
    if (k.humidity > 0.0f) {
      EXPECT_NEAR(c.res.VAPRDT(1), k.humidity * SATV, 1e-6f * SATV);
    }
    float hum = 0.0f, d = 0.0f;
    RESHUM(1, hum, d, c.res.GMCDT(1), k.T, c.rs, c.cn);
    EXPECT_NEAR(hum, c.res.VAPRDT(1) / SATV, 1e-4f);
    EXPECT_EQ(c.res.GMCDT(2), c.res.GMCDT(1));
  }
  // Over a wet soil below freezing the equilibrium content exceeds the largest one (taken at
  // 0 C): it is held at the largest.
  Column c = siteColumn(1, 1, 0.12f, 0.5f, 0.0f);
  c.soil.TSDT(1) = -15.0f;
  c.soil.MATDT(1) = 0.0f;
  ASSERT_GT(equilibriumGmc(0.999f, -15.0f, c), c.res.GMCMAX);
  ResidueOptics opt;
  layOut(c, opt, 0);
  EXPECT_EQ(c.res.GMCDT(1), c.res.GMCMAX);
}

// Node states by depth before and after a change of the residue read from the file.
struct ChangeCase {
  const char* name;
  float before, after;  // thickness before and after (m)
  float rloadAfter;     // loading after (kg/m2)
  int nrBefore, nrAfter;
  int shift;            // places the old nodes move down (nodes added on top)
};

const ChangeCase CHANGES[] = {
    {"3 nodes become 5: old nodes move to 3 .. 5", 0.15f, 0.25f, 0.5f, 3, 5, 2},
    {"5 nodes become 3: the bottom two are dropped", 0.25f, 0.15f, 0.5f, 5, 3, 0},
    {"9 nodes thinning to half", 0.90f, 0.45f, 0.5f, 9, 9, 0},
    {"9 nodes thickening to twice", 0.45f, 0.90f, 0.5f, 9, 9, 0},
    {"same thickness, loading halved", 0.15f, 0.15f, 0.25f, 3, 3, 0},
    {"4 nodes thinning within the count", 0.24f, 0.21f, 0.5f, 4, 4, 0},
};

TEST(ResidueLayout, ChangingResidueKeepsStatesAndLaysNodesOutAgain) {
  for (const ChangeCase& k : CHANGES) {
    SCOPED_TRACE(k.name);
    Column c = siteColumn(1, 1, k.before, 0.5f, 0.7f);
    ResidueOptics opt;
    layOut(c, opt, 0);
    ASSERT_EQ(c.res.NR, k.nrBefore);
    for (int I = 1; I <= c.res.NR; ++I) {  // tell the nodes apart
      c.res.TRDT(I) = static_cast<float>(I);
      c.res.VAPRDT(I) = 0.001f * static_cast<float>(I);
      c.res.GMCDT(I) = 0.1f * static_cast<float>(I);
    }
    c.res.ZRTHIK = k.after;
    c.res.RLOAD = k.rloadAfter;
    const float TMPDAY = 20.0f, HUMDAY = 0.6f;
    layOut(c, opt, 1, TMPDAY, HUMDAY);
    ASSERT_EQ(c.res.NR, k.nrAfter);
    expectEvenLayout(c.res);
    for (int I = 1 + k.shift; I <= c.res.NR; ++I) {
      const float old = static_cast<float>(I - k.shift);
      EXPECT_EQ(c.res.TRDT(I), old) << "node " << I;
      EXPECT_EQ(c.res.VAPRDT(I), 0.001f * old) << "node " << I;
      EXPECT_EQ(c.res.GMCDT(I), 0.1f * old) << "node " << I;
    }
    // Nodes added on top take the air of the hour and the water content in equilibrium with it.
    for (int I = 1; I <= k.shift; ++I) {
      const float SATV = saturation(TMPDAY, c.cn);
      EXPECT_EQ(c.res.TRDT(I), TMPDAY) << "node " << I;
      EXPECT_NEAR(c.res.VAPRDT(I), HUMDAY * SATV, 1e-6f * SATV) << "node " << I;
      float hum = 0.0f, d = 0.0f;
      RESHUM(1, hum, d, c.res.GMCDT(I), TMPDAY, c.rs, c.cn);
      EXPECT_NEAR(hum, HUMDAY, 1e-4f) << "node " << I;
    }
  }
}

// Residue appearing where there was none on a later step: the node that starts from the soil
// surface ends at the bottom, the nodes above it take the air's state (at least 1 % humidity).
TEST(ResidueLayout, ResidueAppearingOnALaterStep) {
  Column c = siteColumn(0, 1, 0.12f, 0.5f, 0.7f);
  ResidueOptics opt;
  const float TMPDAY = 15.0f;
  layOut(c, opt, 1, TMPDAY, 0.001f);
  ASSERT_EQ(c.res.NR, 2);
  expectEvenLayout(c.res);
  EXPECT_EQ(c.res.TRDT(2), TSOIL);
  EXPECT_NEAR(c.res.VAPRDT(2), soilVapour(TSOIL, MATSOIL, c.cn), 1e-8f);
  EXPECT_EQ(c.res.GMCDT(2), 0.7f);
  EXPECT_EQ(c.res.TRDT(1), TMPDAY);
  EXPECT_NEAR(c.res.VAPRDT(1), 0.01f * saturation(TMPDAY, c.cn), 1e-9f);
}

// A layer with thickness but no mass (possible in the residue file) is no residue; residue that
// comes back later is laid out anew from the soil surface.
TEST(ResidueLayout, LayerWithoutMassOrThicknessIsNoResidue) {
  struct Case {
    const char* name;
    float ZRTHIK, RLOAD;
    int INITAL;
  };
  const Case cases[] = {
      {"no loading, first step", 0.1f, 0.0f, 0},
      {"no loading, later step", 0.1f, 0.0f, 1},
      {"negative loading", 0.1f, -0.2f, 1},
      {"no thickness", 0.0f, 0.5f, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Column c = siteColumn(1, 1, 0.15f, 0.5f, 0.7f);
    ResidueOptics opt;
    layOut(c, opt, 0);
    ASSERT_EQ(c.res.NR, 3);
    c.res.ZRTHIK = k.ZRTHIK;
    c.res.RLOAD = k.RLOAD;
    layOut(c, opt, k.INITAL);
    EXPECT_EQ(c.res.NR, 0);
    EXPECT_EQ(opt.DIRRES, 0.0f);
    c.res.ZRTHIK = 0.1f;
    c.res.RLOAD = 0.3f;
    layOut(c, opt, 1);
    ASSERT_EQ(c.res.NR, 2);
    expectEvenLayout(c.res);
    EXPECT_TRUE(std::isfinite(opt.DIRRES));
  }
}

// Over ten times the loading the layer transmits the uncovered fraction of an overhead beam;
// a cover of 0.999 or more uses the fixed extinction 6.9 / RLOAD / 10.
TEST(ResidueLayout, DirectBeamExtinction) {
  struct Case {
    float COVER, RLOAD, DIRRES;
  };
  const Case cases[] = {
      {0.5f, 0.4f, 0.1732868f}, {0.0f, 0.4f, 0.0f},  {0.9f, 1.0f, 0.2302585f},
      {0.999f, 0.4f, 1.725f},   {1.0f, 0.4f, 1.725f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "COVER " << k.COVER << " RLOAD " << k.RLOAD);
    Column c = siteColumn(1, 1, 0.12f, k.RLOAD, 0.7f);
    c.res.COVER = k.COVER;
    ResidueOptics opt;
    layOut(c, opt, 0);
    EXPECT_NEAR(opt.DIRRES, k.DIRRES, 1e-6f);
    if (k.COVER < 0.999f) {
      EXPECT_NEAR(std::exp(-opt.DIRRES * 10.0f * k.RLOAD), 1.0f - k.COVER, 1e-6f);
    }
  }
}

}  // namespace
}  // namespace talm
