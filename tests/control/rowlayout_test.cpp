// Row numbering of the combined systems: canopy, snow, residue and soil top to bottom, the snow
// without water rows and the lowest soil node without any row.
#include "control/newtoniteration.h"

#include <gtest/gtest.h>

namespace talm {
namespace {

TEST(RowLayout, TwoCanopyThreeSnowTwoResidueTenSoil) {
  const RowLayout r = rowLayout(2, 3, 2, 10);
  EXPECT_EQ(r.canopyEnergy, 1);
  EXPECT_EQ(r.snowEnergy, 3);
  EXPECT_EQ(r.residueEnergy, 6);
  EXPECT_EQ(r.soilEnergy, 8);
  EXPECT_EQ(r.lastEnergy, 16);
  EXPECT_EQ(r.canopyWater, 1);
  EXPECT_EQ(r.residueWater, 3);
  EXPECT_EQ(r.soilWater, 5);
  EXPECT_EQ(r.lastWater, 13);
}

TEST(RowLayout, BareSoilAndTheLargestColumnFitTheSystems) {
  const RowLayout bare = rowLayout(0, 0, 0, 10);
  EXPECT_EQ(bare.soilEnergy, 1);
  EXPECT_EQ(bare.lastEnergy, 9);
  const RowLayout full = rowLayout(MXCAN, MXSNOW, MXRES, MXSOIL);
  EXPECT_EQ(full.lastEnergy, MXROWS);
  EXPECT_LT(full.lastEnergy, MXSYS);  // room for the coupling entry below the last row
}

}  // namespace
}  // namespace talm
