// Canopy layer files: the columns of the bottom n layers with markers for absent layers, leaf
// temperature markers that stay out of the model state, and the canopy summary's surface
// fluxes and albedos; the debugging call writes the main-file profile only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/canopycolumns.h"
#include "output/outputrun.h"

namespace talm::testing {
namespace {

struct ColumnCase {
  int n, NC, NCMAX;
  std::vector<float> columns;  // layer I holds the value I; 0 = marker
};

TEST(CanopyColumns, BottomLayersWithMarkersForAbsentOnes) {
  const ColumnCase cases[] = {
      {4, 2, 2, {0, 0, 1, 2}},        // short canopy: markers above
      {4, 2, 4, {1, 2, 0, 0}},        // two layers buried by snow: markers below
      {3, 5, 5, {3, 4, 5}},           // more layers than columns: the bottom ones
      {4, 4, 6, {3, 4, 0, 0}},        // buried layers and too many present ones
      {2, 1, 8, {0, 0}},              // burial fills every column
      {1, 3, 3, {3}},
  };
  Array1<float, MXCAN + 1> layer{};
  for (int I = 1; I <= MXCAN; ++I) layer(I) = static_cast<float>(I);
  for (const ColumnCase& c : cases) {
    Numbers v;
    appendCanopyColumns(v, layer, c.n, c.NC, c.NCMAX, 0.0f);
    ASSERT_EQ(v.size(), c.columns.size());
    for (std::size_t k = 0; k < v.size(); ++k) {
      ASSERT_FALSE(v[k].isInteger);
      EXPECT_EQ(v[k].real, c.columns[k]) << "n " << c.n << " NC " << c.NC << " column " << k;
    }
  }
  EXPECT_EQ(canopyColumnCount(-4), 4);
  EXPECT_EQ(canopyColumnCount(25), MXCAN);
}

// Two species in two layers, species 2 only in the top layer; 4 columns of temperature.
std::unique_ptr<OutputRun> twoSpecies() {
  auto run = std::make_unique<OutputRun>();
  Model& m = *run->m;
  m.soil.NS = 2;
  m.soil.ZS(2) = 0.1f;
  m.canopy.NPLANT = 2;
  m.canopy.NC = 2;
  m.step.NCMAX = 2;
  m.run.LVLOUT(7) = 4;
  m.step.TA = 20.0f;
  for (int I = 1; I <= 2; ++I) {
    m.canopy.TCDT(I) = 18.0f + static_cast<float>(I);
    m.canopyStructure.CANLAI(1, I) = 1.0f;
    m.canopy.TLCDT(1, I) = 21.0f + static_cast<float>(I);
    m.canopy.TLCDT(2, I) = 24.0f + static_cast<float>(I);
  }
  m.canopyStructure.CANLAI(2, 1) = 0.5f;
  return run;
}

TEST(CanopyTemperatures, AbsentSpeciesShowTheMarkerAndTheModelKeepsItsLeafTemperatures) {
  auto run = twoSpecies();
  const auto before = run->m->canopy.TLCDT;
  OUTPUT(*run->m, run->saved, run->in, run->io, 0, 100, 0, 2001, 0);
  EXPECT_EQ(run->m->canopy.TLCDT, before);
  const std::vector<std::string> r = run->records(27);
  const std::vector<std::string> expected = {
      "CANOPY AIR AND LEAF TEMPERATURES FOR THE BOTTOM  4 CANOPY LAYERS (C); ABSENT LAYERS ARE "
      "DESIGNATED BY 99.9",
      "  DY HR  YR  NC  ABOVE   TOP------------BOTTOM  LEAF------------BOTTOM  LEAF------------"
      "BOTTOM",
      " 100  0 2001  2   20.0  99.9  99.9  19.0  20.0  99.9  99.9  22.0  23.0  99.9  99.9  25.0"
      "  99.9",
  };
  expectSameRecords(expected, r, "canopy temperature");
}

TEST(CanopySummary, BareSurfaceFluxesAreMeansOverTheStepAndAlbedosUseTheStepsCanopy) {
  struct Case {
    int NCLST, NC;           // canopy layers during the step, and after burial at its end
    float DTIME, XLENC;      // step length (s), latent heat flux expected (W/m2)
    float ALBSRF;
  };
  const Case cases[] = {
      {0, 0, 7200.0f, -125.0f, 0.2f},   // 0.36 mm over 2 h of evaporation from bare soil
      {2, 0, 3600.0f, -80.0f, 0.5f},    // the canopy's own flux, its surface beneath
  };
  for (const Case& c : cases) {
    OutputRun run;
    Model& m = *run.m;
    m.soil.NS = 2;
    m.soil.ZS(2) = 0.1f;
    m.run.LVLOUT(18) = 1;
    m.clock.DTIME = c.DTIME;
    m.step.NCLST = c.NCLST;
    m.canopy.NC = c.NC;
    m.sums.EVAP1 = -3.6e-4f;
    run.in.HFLUX1 = -40.0f;
    run.in.HNC = -10.0f;
    run.in.XLENC = -80.0f;
    for (int I = 1; I <= 3; ++I) {
      m.radiation.SWDOWN(I) = 400.0f / static_cast<float>(I);
      m.radiation.SWUP(I) = I == 1 ? 80.0f : 0.5f * m.radiation.SWDOWN(I);
    }
    OUTPUT(m, run.saved, run.in, run.io, 0, 100, 0, 2001, 0);
    OUTPUT(m, run.saved, run.in, run.io, 0, 100, 2, 2001, 1);
    const std::vector<std::string> r = run.records(38);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_FLOAT_EQ(fields(r[2], 20, 7, 2)[1], c.ALBSRF) << r[2];
    EXPECT_FLOAT_EQ(fields(r[2], 103, 8, 2)[0], c.NCLST == 0 ? -40.0f : -10.0f);
    EXPECT_FLOAT_EQ(fields(r[2], 103, 8, 2)[1], c.XLENC);
  }
}

TEST(Output, DebuggingCallWritesTheProfileOnlyAndAddsNothing) {
  OutputRun run;
  Model& m = *run.m;
  m.soil.NS = 2;
  m.soil.ZS(2) = 0.1f;
  m.run.LVLOUT(3) = 1;
  OUTPUT(m, run.saved, run.in, run.io, 0, 100, 0, 2001, 0);
  m.soil.TSDT(1) = 10.0f;
  OUTPUT(m, run.saved, run.in, run.io, 1, 100, 0, 2001, 1);
  EXPECT_EQ(run.saved.NAVTMP, 0);
  EXPECT_EQ(run.records(23).size(), 3u);        // headers and the initial record
  EXPECT_EQ(run.records(21).size(), 2u * 6u);   // two profiles of two nodes
}

}  // namespace
}  // namespace talm::testing
