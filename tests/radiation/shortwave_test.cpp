// Short-wave balance of the column: snow albedo and absorption, residue transmission, the
// level solver, and the closure of the balance for each kind of column.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "radiation/snoalb.h"
#include "radiation/solvrad.h"
#include "radiation/swrbal.h"
#include "radiation/swrsno.h"
#include "radiation/transr.h"

namespace talm {
namespace {

// A snowpack of n equal nodes of thickness dz and density rho.
Snow makeSnow(int n, float dz, float rho) {
  Snow s;
  s.NSP = n;
  for (int I = 1; I <= n; ++I) {
    s.DZSP(I) = dz;
    s.RHOSP(I) = rho;
    // The first node sits on the surface and the others at the middle of their layers: three nodes
    // of 0.1 m lie at 0, 0.15 and 0.25 m. The entry n + 1 set after the loop is the base of the
    // pack, here 0.3 m.
    s.ZSP(I) = (I == 1) ? 0.0f : dz * (static_cast<float>(I) - 0.5f);
  }
  s.ZSP(n + 1) = dz * static_cast<float>(n);
  return s;
}

// A residue of n equally spaced nodes over a thickness, of uniform density.
Residue makeResidue(int n, float thick, float rho, float albres) {
  Residue r;
  r.NR = n;
  r.ALBRES = albres;
  for (int I = 1; I <= n; ++I) {
    // Nodes start at the surface and stop one spacing short of the base, which is the entry n + 1.
    // Four nodes over 0.04 m lie at 0, 0.01, 0.02 and 0.03 m, with the base at 0.04 m.
    r.ZR(I) = n == 1 ? 0.0f : thick * static_cast<float>(I - 1) / static_cast<float>(n);
    r.RHOR(I) = rho;
  }
  r.ZR(n + 1) = thick;
  return r;
}

// Returns the diffuse albedo ALBSNO, not the direct one. Five nodes of 0.1 m are thick enough that
// the ground's 0.2 does not show in the result. The default sun angle is a right angle to the
// surface.
float deepSnowAlbedo(float rho, float sunslp = 1.5707964f) {
  SwrbalSaved S;
  S.SUNSLP = sunslp;
  S.ALBNXT = 0.2f;
  SNOALB(S, makeSnow(5, 0.1f, rho), SPPROP{}, SWRCOE{}, CONSTN{});
  return S.ALBSNO;
}

TEST(SnowAlbedo, FreshSnowOfDensity100) {
  // GRAIN = 0.16 + 110 x 0.1^4 = 0.171; 1 - 0.206 x 1.77 x sqrt(0.171) = 0.84922.
  EXPECT_NEAR(deepSnowAlbedo(100.0f), 0.84922f, 1e-5f);
}

TEST(SnowAlbedo, FallsWithDensityToTheFloor) {
  float last = 1.0f;
  for (float rho = 50.0f; rho <= 600.0f; rho += 50.0f) {
    const float a = deepSnowAlbedo(rho);
    // Equality is allowed because neighbouring densities both give 0.35 once the floor is reached.
    EXPECT_LE(a, last) << rho;
    EXPECT_GE(a, 0.35f) << rho;
    last = a;
  }
  EXPECT_FLOAT_EQ(deepSnowAlbedo(500.0f), 0.35f);  // 1 - 0.206 x 1.77 x sqrt(7.035) < 0.35
  EXPECT_FLOAT_EQ(deepSnowAlbedo(600.0f), 0.35f);
}

TEST(SnowAlbedo, DirectBeamAlbedoRisesAsTheSunSinks) {
  const float diffuse = deepSnowAlbedo(150.0f);
  SwrbalSaved S;
  float last = -1.0f;
  // The angles must run downwards, as each direct albedo is compared with the one before. The same
  // S is reused with only SUNSLP changed, so the diffuse albedo must not move.
  for (float sunslp : {1.5707964f, 1.0f, 0.5f, 0.2f, 0.05f}) {
    S.SUNSLP = sunslp;
    SNOALB(S, makeSnow(5, 0.1f, 150.0f), SPPROP{}, SWRCOE{}, CONSTN{});
    EXPECT_FLOAT_EQ(S.ALBSNO, diffuse);
    EXPECT_GT(S.ALBSNODIR, last);
    last = S.ALBSNODIR;
  }
  EXPECT_NEAR(deepSnowAlbedo(150.0f, 1.5707964f), diffuse, 1e-6f);
  S.SUNSLP = 0.0f;  // sun not on the surface: no low-sun increase
  SNOALB(S, makeSnow(5, 0.1f, 150.0f), SPPROP{}, SWRCOE{}, CONSTN{});
  EXPECT_FLOAT_EQ(S.ALBSNODIR, S.ALBSNO);
}

TEST(SnowAlbedo, ThinSnowShowsTheGroundBeneath) {
  const float deep = deepSnowAlbedo(100.0f);
  for (float ground : {0.1f, 0.3f}) {
    SwrbalSaved S;
    S.SUNSLP = 1.0f;
    S.ALBNXT = ground;
    float last = 0.0f;
    // Depths must increase for the comparison with last to hold. Even the deepest, 0.04 m, still
    // lets some of the darker ground through and stays below the albedo of a deep pack.
    for (float depth : {1.0e-6f, 0.005f, 0.01f, 0.02f, 0.04f}) {
      SNOALB(S, makeSnow(1, depth, 100.0f), SPPROP{}, SWRCOE{}, CONSTN{});
      if (depth < 0.001f) {
        EXPECT_NEAR(S.ALBSNO, ground, 1e-3f);  // a vanishing layer shows the ground's albedo
      }
      EXPECT_GT(S.ALBSNO, last) << depth;
      EXPECT_LT(S.ALBSNO, deep) << depth;
      last = S.ALBSNO;
    }
  }
}

TEST(SnowAlbedo, ShallowSnowBlendsTowardsTheGroundWhenAsked) {
  SWRCOE sw;
  sw.SNOCOF = 0.1f;
  sw.SNOEXP = 1.0f;
  SwrbalSaved S;
  S.SUNSLP = 1.0f;
  S.ALBNXT = 0.2f;
  SNOALB(S, makeSnow(1, 0.05f, 100.0f), SPPROP{}, sw, CONSTN{});
  // A depth of 0.05 against SNOCOF 0.1 with exponent 1 gives a weight of 0.5, halfway between the
  // ground's 0.2 and the snow's 0.84922, which is 0.5246.
  EXPECT_NEAR(S.ALBSNO, 0.2f + (0.84922f - 0.2f) * 0.5f, 1e-5f);
}

TEST(SnowShortWave, PackConservesWhatArrives) {
  struct Case {
    int n;
    float dz, rho, direct, diffus;
  };
  const Case cases[] = {{1, 0.02f, 100.0f, 500.0f, 100.0f},
                        {4, 0.05f, 250.0f, 0.0f, 300.0f},
                        {10, 0.01f, 400.0f, 700.0f, 50.0f}};
  for (const Case& c : cases) {
    const Snow snow = makeSnow(c.n, c.dz, c.rho);
    SwrbalSaved S;
    S.SUNSLP = 0.6f;
    S.ALBNXT = 0.2f;
    // SNOALB has to come first: it puts the albedos into S, and SWRSNO then takes the same S.
    SNOALB(S, snow, SPPROP{}, SWRCOE{}, CONSTN{});
    S.DIRECT = c.direct;
    S.DIFFUS = c.diffus;
    Array1<float, MXSNOW + 1> SWSNOW{};
    SWRSNO(SWSNOW, S, snow, SPPROP{}, CONSTN{});
    float absorbed = 0.0f;
    for (int I = 1; I <= c.n; ++I) {
      EXPECT_GT(SWSNOW(I), 0.0f);
      if (I > 1) {
        EXPECT_LT(SWSNOW(I), SWSNOW(I - 1));  // equal nodes: less reaches each deeper one
      }
      absorbed += SWSNOW(I);
    }
    // SWRSNO uses DIRECT and DIFFUS as input and output. Afterwards no direct beam is left, and
    // DIFFUS holds what leaves through the base of the pack, which is why the balance below adds
    // S.DIFFUS and compares with the values from the case table.
    EXPECT_FLOAT_EQ(S.DIRECT, 0.0f);
    EXPECT_NEAR(absorbed + S.REFLECT + S.DIFFUS, c.direct + c.diffus, 1e-3f) << c.n;
  }
}

// Over the whole residue, an overhead beam passes the uncovered fraction of the ground when the
// extinction is derived from the cover; diffuse radiation passes DIFRES of that per node.
TEST(ResidueTransmission, OverheadBeamPassesTheUncoveredFraction) {
  const float COVER = 0.6f, RLOAD = 0.5f;  // kg/m2
  // Solves exp(-DIRRES x load x 10) = 1 - COVER for DIRRES: -ln(0.4) / 0.5 / 10 = 0.1833. The
  // density passed below is load over thickness, so the total load is the same for any number of
  // nodes.
  const float DIRRES = -std::log(1.0f - COVER) / RLOAD / 10.0f;
  for (int n : {1, 2, 3, 5}) {
    const float thick = 0.05f;
    const Residue res = makeResidue(n, thick, RLOAD / thick, 0.3f);
    Array1<float, MXRES + 1> TDIREC{}, TDIFFU{};
    TRANSR(n, TDIREC, TDIFFU, res, 1.5707964f, DIRRES, SWRCOE{});
    float direct = 1.0f, diffuse = 1.0f;
    for (int I = 1; I <= n; ++I) {
      direct *= TDIREC(I);
      // Dividing out the 0.667 of each node leaves the uncovered fraction alone, so the product is
      // 0.4 whatever n is.
      diffuse *= TDIFFU(I) / 0.667f;
    }
    EXPECT_NEAR(direct, 1.0f - COVER, 1e-5f) << n;
    EXPECT_NEAR(diffuse, 1.0f - COVER, 1e-5f) << n;
    TRANSR(n, TDIREC, TDIFFU, res, 0.0f, DIRRES, SWRCOE{});
    EXPECT_FLOAT_EQ(TDIREC(1), 0.0f) << n;  // sun not above the surface
  }
}

// The level solver satisfies every equation of a well-posed random stack.
TEST(LevelSolver, SatisfiesItsEquations) {
  // The fixed seed makes the stack the same on every run. With values below 0.45, A and C together
  // stay under 0.9 against a B of 1, so the system is diagonally dominant and can be eliminated
  // without pivoting.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(0.0f, 0.45f);
  for (int NLAYR : {1, 2, 7, MXLAYR}) {
    RadEquations A{}, B{}, C{}, D{};
    // Row 1 has no neighbours and only fixes the downward flux at the top, here to 300.
    A(1) = 0.0f;
    B(1) = 1.0f;
    C(1) = 0.0f;
    D(1) = 300.0f;
    for (int r = 2; r <= 2 * NLAYR + 2; ++r) {
      A(r) = -u(gen);
      B(r) = 1.0f;
      C(r) = r == 2 * NLAYR + 2 ? 0.0f : -u(gen);
      D(r) = 100.0f * u(gen);
    }
    // The residuals are checked against copies taken before the solve, so it does not matter
    // whether SOLVRAD alters its arguments.
    const RadEquations A0 = A, B0 = B, C0 = C, D0 = D;
    RadLevels RD{}, RU{};
    SOLVRAD(NLAYR, A, B, C, D, RD, RU);
    EXPECT_NEAR(B0(1) * RD(1), D0(1), 1e-3f);
    for (int k = 1; k <= NLAYR + 1; ++k) {
      if (k > 1) {
        // Row 2k - 1 belongs to RD(k) and row 2k to RU(k), but the system is not plainly
        // tridiagonal in that order: A of an odd row acts on RD(k - 1), and C of an even row on
        // RU(k + 1). Row 3 thus links RD(1), RD(2) and RU(2), and row 4 links RD(2), RU(2) and
        // RU(3).
        const int r = 2 * k - 1;
        EXPECT_NEAR(A0(r) * RD(k - 1) + B0(r) * RD(k) + C0(r) * RU(k), D0(r), 1e-3f) << NLAYR;
      }
      const int r = 2 * k;
      // The lowest level has nothing beneath it, so no upward flux past NLAYR + 1 is read.
      const float below = k <= NLAYR ? C0(r) * RU(k + 1) : 0.0f;
      EXPECT_NEAR(A0(r) * RD(k) + B0(r) * RU(k) + below, D0(r), 1e-3f) << NLAYR;
    }
  }
}

// Eliminated once and solved for several right-hand sides, a stack gives the fluxes of the
// full solver to the last bit.
TEST(LevelSolver, FactorsOnceForManyRightHandSides) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0.0f, 0.45f);
  for (int NLAYR : {1, 3, MXLAYR}) {
    RadEquations A{}, B{}, C{};
    // The zero initialisation already gives A(1) = C(1) = 0, so only the diagonal of the first row
    // needs setting.
    B(1) = 1.0f;
    for (int r = 2; r <= 2 * NLAYR + 2; ++r) {
      A(r) = -u(gen);
      B(r) = 1.0f;
      C(r) = r == 2 * NLAYR + 2 ? 0.0f : -u(gen);
    }
    RadFactors F;
    // The factorisation gets its own copy of A, because A must stay intact for the full solves in
    // the loop.
    RadEquations AF = A;
    factorRadLevels(NLAYR, AF, B, C, F);
    for (int rhs = 0; rhs < 3; ++rhs) {
      RadEquations D{};
      for (int r = 1; r <= 2 * NLAYR + 2; ++r) D(r) = 100.0f * u(gen);
      RadEquations A1 = A, B1 = B, C1 = C, D1 = D;
      RadLevels RD{}, RU{}, RDF{}, RUF{};
      SOLVRAD(NLAYR, A1, B1, C1, D1, RD, RU);
      solveRadLevels(F, D, RDF, RUF);
      // A comparison of bits, not values: a change to either solver that is equal only
      // algebraically, such as a reordered sum, can fail here. Only the NLAYR + 1 levels in use
      // are compared.
      EXPECT_TRUE(sameBits(NLAYR + 1, RD, RDF)) << NLAYR;
      EXPECT_TRUE(sameBits(NLAYR + 1, RU, RUF)) << NLAYR;
    }
  }
}

// One step of the short-wave balance for a column without canopy.
struct Column {
  Canopy can;
  Snow snow;
  Residue res;
  Soil soil;
  Site site;
  Driving day;
  Clock clock;
  Radiation R;
  TransmissionState T;
  SwrbalSaved S;
  float DIRRES = 0.0f;

  Column() {
    soil.NS = 10;
    soil.ALBDRY = 0.3f;
    soil.ALBEXP = 1.5f;
    site.HRNOON = 12.5f;
    clock.HOUR = 13;
    clock.NHRPDT = 1;
  }
  // All angles are in radians. HAFDAY is the half-day length as an hour angle and exists only
  // while tan(lat) x tan(decl) stays within -1 and 1. For 0.75 and -0.1 it is about 1.477, a
  // little under a quarter turn, so a short winter day.
  void sun(float lat, float decl, float slope, float aspect) {
    site.ALATUD = lat;
    site.SLOPE = slope;
    site.ASPECT = aspect;
    day.DECLIN = decl;
    day.HAFDAY = std::acos(-std::tan(lat) * std::tan(decl));
  }
  void withResidue(int n) {
    res = makeResidue(n, 0.04f, 40.0f, 0.35f);
    // The extinction that lets an overhead beam through 0.3 of the ground for a load of 0.04 x 40
    // = 1.6 kg/m2, about 0.0753. It must follow the thickness and density on the line above, and
    // does not depend on n.
    DIRRES = -std::log(1.0f - 0.7f) / (0.04f * 40.0f) / 10.0f;
  }
  void run(float sunhor) {
    // Default plants and canopy structure are passed since the column has no canopy. R, T and S
    // stay in the struct, so a second run starts from what the first one left.
    SWRBAL(R, T, S, can, Plants{}, CanopyStructure{}, snow, res, DIRRES, soil, site, day, sunhor, clock, SWRCOE{}, SPPROP{},
           CONSTN{});
  }
  float absorbed() const {
    float sum = R.SWSOIL;
    for (int I = 1; I <= snow.NSP; ++I) sum += R.SWSNOW(I);
    for (int I = 1; I <= res.NR; ++I) sum += R.SWRES(I);
    return sum;
  }
};

TEST(ShortWaveBalance, BareSoilOnFlatGround) {
  for (float vlc : {0.0f, 0.25f}) {
    Column c;
    c.soil.VLCDT(1) = vlc;
    c.sun(0.7f, 0.2f, 0.0f, 0.0f);
    c.run(600.0f);
    // The soil albedo falls exponentially with the water content: at 0.25 it is 0.3 x exp(-0.375)
    // = 0.206, so about 476 of the 600 W/m2 is absorbed.
    const float alb = 0.3f * std::exp(-1.5f * vlc);
    EXPECT_NEAR(c.R.SWDOWN(1), 600.0f, 1e-3f);
    EXPECT_NEAR(c.R.SWSOIL, (1.0f - alb) * 600.0f, 1e-3f) << vlc;
    EXPECT_NEAR(c.R.SWUP(1), alb * 600.0f, 1e-3f) << vlc;
  }
}

// Absorbed by all materials plus reflected equals what arrives, for each kind of column,
// on flat and sloping ground, in clear and cloudy light.
struct ColumnCase {
  const char* name;
  int nsp, nr;
};

class ShortWaveClosure : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ShortWaveClosure, AbsorbedPlusReflectedEqualsIncoming) {
  const ColumnCase& cc = GetParam();
  struct Light {
    float slope, aspect, sunhor;
  };
  const Light lights[] = {{0.0f, 0.0f, 800.0f}, {0.0f, 0.0f, 150.0f}, {0.35f, 3.14159f, 600.0f},
                          {0.35f, 0.0f, 400.0f}, {0.2f, 1.5708f, 50.0f}};
  for (const Light& l : lights) {
    Column c;
    c.soil.VLCDT(1) = 0.2f;
    c.sun(0.75f, -0.1f, l.slope, l.aspect);
    if (cc.nsp > 0) c.snow = makeSnow(cc.nsp, 0.03f, 180.0f);
    if (cc.nr > 0) c.withResidue(cc.nr);
    c.run(l.sunhor);
    // The reference is what arrives on the surface itself, because on a slope that can differ from
    // the horizontal value sunhor.
    const float incoming = c.R.SWDOWN(1);
    // Stops the case at once, since without light the balance would close trivially.
    ASSERT_GT(incoming, 0.0f) << cc.name;
    EXPECT_NEAR(c.absorbed() + c.R.SWUP(1), incoming, 2e-5f * incoming + 1e-3f)
        << cc.name << " slope " << l.slope << " sun " << l.sunhor;
    EXPECT_GT(c.R.SWSOIL, 0.0f) << cc.name;
    for (int I = 1; I <= cc.nr; ++I) EXPECT_GT(c.R.SWRES(I), 0.0f) << cc.name;
    if (cc.nr == 1) {
      // A single node is still worked with a second transmissivity entry, but its absorption must
      // all be reported in entry 1.
      EXPECT_FLOAT_EQ(c.R.SWRES(2), 0.0f) << cc.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, ShortWaveClosure,
                         ::testing::Values(ColumnCase{"bare soil", 0, 0},
                                           ColumnCase{"snow over soil", 3, 0},
                                           ColumnCase{"thin snow over soil", 1, 0},
                                           ColumnCase{"one residue node over soil", 0, 1},
                                           ColumnCase{"residue over soil", 0, 4},
                                           ColumnCase{"snow over one residue node", 2, 1},
                                           ColumnCase{"snow over residue", 3, 3}));

TEST(ShortWaveBalance, SingleResidueNodeHoldsTheRootTransmissivityInDaylight) {
  Column c;
  c.sun(0.75f, -0.1f, 0.0f, 0.0f);
  c.withResidue(1);
  c.run(500.0f);
  const float whole = 0.667f * std::exp(-c.DIRRES * 0.04f * 40.0f * 10.0f);
  // The lone node is represented by two equal transmissivities whose product is that of the whole:
  // 0.667 x 0.3 = 0.2001, so each is 0.4473.
  EXPECT_NEAR(c.T.TDIFFU(1), std::sqrt(whole), 1e-6f);
  EXPECT_FLOAT_EQ(c.T.TDIFFU(2), c.T.TDIFFU(1));
}

TEST(ShortWaveBalance, ResidueUnderSnowGetsWhatLeavesThePack) {
  Column c;
  c.soil.VLCDT(1) = 0.2f;
  c.sun(0.75f, -0.1f, 0.0f, 0.0f);
  c.snow = makeSnow(2, 0.02f, 150.0f);
  c.withResidue(2);
  c.run(700.0f);
  float snow = 0.0f;
  for (int I = 1; I <= 2; ++I) snow += c.R.SWSNOW(I);
  // What arrives, less what the pack absorbs and reflects. The checks below require residue and
  // soil to take up all of it, so nothing returns through the snow and the column's upward flux is
  // just REFLECT.
  const float leaving = c.R.SWDOWN(1) - snow - c.S.REFLECT;
  EXPECT_GT(leaving, 0.0f);
  EXPECT_NEAR(c.R.SWRES(1) + c.R.SWRES(2) + c.R.SWSOIL, leaving, 1e-3f);
  EXPECT_FLOAT_EQ(c.R.SWUP(1), c.S.REFLECT);
}

TEST(ShortWaveBalance, NightAbsorbsNothingYetSetsTheResidueState) {
  Column c;
  c.sun(0.75f, -0.1f, 0.0f, 0.0f);
  c.snow = makeSnow(2, 0.05f, 200.0f);
  c.withResidue(3);
  // Leftovers of an earlier daylight step, which the night run has to overwrite with zeros.
  c.R.SWSOIL = c.R.SWSNOW(1) = c.R.SWRES(1) = c.R.SWUP(1) = 99.0f;
  c.run(0.0f);
  EXPECT_FLOAT_EQ(c.R.SWDOWN(1), 0.0f);
  EXPECT_FLOAT_EQ(c.R.SWUP(1), 0.0f);
  EXPECT_FLOAT_EQ(c.R.SWSOIL, 0.0f);
  EXPECT_FLOAT_EQ(c.R.SWSNOW(1), 0.0f);
  EXPECT_FLOAT_EQ(c.R.SWRES(1), 0.0f);
  for (int I = 1; I <= 3; ++I) {
    // The diffuse transmissivities must be set at night too, as the long-wave balance takes the
    // same transmission state. Each stays below 0.667 because the node's cover reduces it further.
    EXPECT_GT(c.T.TDIFFU(I), 0.0f);
    EXPECT_LT(c.T.TDIFFU(I), 0.667f);
  }
}

}  // namespace
}  // namespace talm
