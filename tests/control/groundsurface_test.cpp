// The top of the ground: a snowpack covers the residue and the soil, a residue covers the soil;
// the surface state passed on is that of the material on top.
#include "control/groundsurface.h"

#include <gtest/gtest.h>

#include <memory>

#include "properties/vslope.h"

namespace talm {
namespace {

TEST(GroundSurface, SnowCoversResidueCoversSoil) {
  struct Case {
    int NSP, NR;
    TopMaterial top;
  };
  // The two node counts alone decide the top, and the fourth case holds both layers at once: with
  // 3 snow nodes and 2 residue nodes the snow must win.
  for (const Case& c : {Case{0, 0, TopMaterial::Soil}, Case{0, 2, TopMaterial::Residue},
                        Case{3, 0, TopMaterial::Snow}, Case{3, 2, TopMaterial::Snow}}) {
    SCOPED_TRACE(::testing::Message() << "NSP " << c.NSP << " NR " << c.NR);
    EXPECT_EQ(topMaterial(c.NSP, c.NR), c.top);
  }
}

TEST(GroundSurface, TheSurfaceIsThatOfTheTopMaterial) {
  const CONSTN cn;
  auto snow = std::make_unique<Snow>();
  auto res = std::make_unique<Residue>();
  auto soil = std::make_unique<Soil>();
  // Every temperature and vapour density differs between materials and between begin and end of
  // step, so a value taken from the wrong place cannot pass. The ice flags are 1 in snow and soil,
  // which makes the 0 expected on the residue meaningful.
  snow->TSP(1) = -3.0f;
  snow->TSPDT(1) = -2.0f;
  snow->ICESPT(1) = 1;
  res->TR(1) = 4.0f;
  res->TRDT(1) = 5.0f;
  res->VAPR(1) = 0.006f;
  res->VAPRDT(1) = 0.007f;
  soil->TS(1) = 8.0f;
  soil->TSDT(1) = 9.0f;
  soil->ICESDT(1) = 1;

  // The arguments 0.01 and 0.02 are the soil's begin and end vapour densities and must come back
  // only for soil; over snow the density follows from the temperature through iceVapour.
  const TopSurface onSnow = surfaceOf(TopMaterial::Snow, *snow, *res, *soil, 0.01f, 0.02f, cn);
  EXPECT_EQ(onSnow.TDT, -2.0f);
  EXPECT_EQ(onSnow.VAP, iceVapour(-3.0f, cn));
  EXPECT_EQ(onSnow.VAPDT, iceVapour(-2.0f, cn));
  EXPECT_EQ(onSnow.ICE, 1);
  const TopSurface onResidue =
      surfaceOf(TopMaterial::Residue, *snow, *res, *soil, 0.01f, 0.02f, cn);
  EXPECT_EQ(onResidue.T, 4.0f);
  EXPECT_EQ(onResidue.VAPDT, 0.007f);
  EXPECT_EQ(onResidue.ICE, 0);
  const TopSurface onSoil = surfaceOf(TopMaterial::Soil, *snow, *res, *soil, 0.01f, 0.02f, cn);
  EXPECT_EQ(onSoil.T, 8.0f);
  EXPECT_EQ(onSoil.VAP, 0.01f);
  EXPECT_EQ(onSoil.VAPDT, 0.02f);
  EXPECT_EQ(onSoil.ICE, 1);
  // The short cut for the end temperature must agree with the full surface state for each
  // material: -2, 5 and 9. The vapour arguments can be zero because only TDT is compared.
  for (const TopMaterial top : {TopMaterial::Snow, TopMaterial::Residue, TopMaterial::Soil})
    EXPECT_EQ(surfaceTemperatureDT(top, *snow, *res, *soil),
              surfaceOf(top, *snow, *res, *soil, 0.0f, 0.0f, cn).TDT);
}

}  // namespace
}  // namespace talm
