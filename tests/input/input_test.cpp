// The site file reader on small site files of both input versions: the state it fills (checked
// on the values that conversions change), the echo compared line by line with hand-written
// expected files, and every fatal input error with its message.
#include "input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "textio/runstop.h"

namespace talm {
namespace {

using talm::testing::TempDir;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TALM_SOURCE_DIR) + "/tests/input/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text with its line N (from 1) replaced.
std::string withLine(const std::string& text, int N, const std::string& line) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  lines.at(static_cast<std::size_t>(N - 1)) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The text with LINES inserted after its line N.
std::string withLinesAfter(const std::string& text, int N, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (int i = 0; i < N; ++i) at = text.find('\n', at) + 1;
  std::string inserted;
  for (const std::string& l : lines) inserted += l + "\n";
  return text.substr(0, at) + inserted + text.substr(at);
}

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    out.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return out;
}

// One call of INPUT on a site file and its two profile files, in a fresh directory that is the
// current one (plant growth and residue file names are relative to it).
struct Files {
  std::string site, temperature, moisture;
};

struct InputRun {
  std::unique_ptr<Model> model = std::make_unique<Model>();
  bool aborted = false;
  std::string screen;
  std::string echo;
};

InputRun runInput(const Files& f, int IVERSION, int INPH2O = 0, const std::string& keyboard = "",
             const std::vector<std::string>& extraFiles = {}) {
  TempDir dir;
  dir.enter();
  dir.write("site.inp", f.site);
  dir.write("temp.dat", f.temperature);
  dir.write("moist.dat", f.moisture);
  for (const std::string& name : extraFiles) dir.write(name, fixture(name));
  InputRun r;
  r.model->run.IVERSION = IVERSION;
  r.model->run.INPH2O = INPH2O;
  std::istringstream kbd(keyboard);
  std::ostringstream scr;
  {
    Streams io(kbd, scr);
    EXPECT_TRUE(io.openExisting(11, "site.inp"));
    EXPECT_TRUE(io.openExisting(13, "moist.dat"));
    EXPECT_TRUE(io.openExisting(14, "temp.dat"));
    EXPECT_EQ(io.openNew(21, "out.txt"), OpenNewResult::Created);
    try {
      INPUT(*r.model, io);
    } catch (const Abort&) {
      r.aborted = true;
    }
    io.closeAll();
  }
  r.screen = scr.str();
  r.echo = dir.read("out.txt");
  return r;
}

Files fixtureFiles(const std::string& stem) {
  return {fixture(stem + ".inp"), fixture(stem + ".tmp"), fixture(stem + ".moi")};
}

void expectEcho(const std::string& actual, const std::string& expectedFile) {
  const std::vector<std::string> got = records(actual);
  const std::vector<std::string> want = records(fixture(expectedFile));
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<none>")
        << expectedFile << " record " << i + 1;
  }
}

constexpr float PI = 3.14159f;

TEST(Input, BareSoilVersion3) {
  const InputRun r = runInput(fixtureFiles("v3bare"), 3);
  ASSERT_FALSE(r.aborted) << r.screen;
  const Model& m = *r.model;
  // A start at hour 0 of day 100 is hour 24 of day 99; the profile of day 100, hour 0 matches.
  EXPECT_EQ(m.clock.JSTART, 99);
  EXPECT_EQ(m.clock.HRSTAR, 24);
  EXPECT_EQ(m.soil.MEASDY, 99);
  EXPECT_EQ(m.soil.MEASHR, 24);
  EXPECT_FLOAT_EQ(m.soil.TSDT(1), 5.5f);
  // Minutes take the sign of the degrees.
  EXPECT_FLOAT_EQ(m.site.ALATUD, -41.5f * PI / 180.0f);
  EXPECT_FLOAT_EQ(m.site.SLOPE, std::atan(0.05f));
  EXPECT_FLOAT_EQ(m.site.ASPECT, PI);
  EXPECT_FLOAT_EQ(m.constn.PRESUR, 101300.0f * std::exp(-300.0f / 8278.0f));
  EXPECT_FLOAT_EQ(m.site.WDT, 0.6f);
  EXPECT_FLOAT_EQ(m.site.ZMSRF, 0.01f);
  EXPECT_FLOAT_EQ(m.site.ZHSRF, 0.002f);
  EXPECT_FLOAT_EQ(m.site.PONDMX, 0.01f);
  EXPECT_EQ(m.residue.NRCHANG, 0);
  EXPECT_EQ(m.residue.ZRTHIK, 0.0f);
  // Texture 30/30/20 becomes 0.375/0.375/0.25; rock from percent.
  EXPECT_FLOAT_EQ(m.slparm.SAND(1), 0.375f);
  EXPECT_FLOAT_EQ(m.slparm.SILT(1), 0.375f);
  EXPECT_FLOAT_EQ(m.slparm.CLAY(1), 0.25f);
  EXPECT_FLOAT_EQ(m.slparm.ROCK(1), 0.05f);
  EXPECT_FLOAT_EQ(m.slparm.OM(2), 0.02f);
  for (int I = 1; I <= 3; ++I) {
    EXPECT_NEAR(m.slparm.SAND(I) + m.slparm.SILT(I) + m.slparm.CLAY(I), 1.0f, 1e-6f) << I;
    EXPECT_FLOAT_EQ(m.slparm.SOILWRC(I, 7), 0.5f) << I;  // m = 1 - 1/n
  }
  // Porosity 1 - 1325/2650 = 0.5 limits the given 0.55; 0.45 stays below its porosity.
  EXPECT_FLOAT_EQ(m.slparm.SOILWRC(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(m.slparm.SOILWRC(2, 2), 0.45f);
  EXPECT_NEAR(m.slparm.SATK(1), 1.0e-5f, 1e-11f);
  EXPECT_NEAR(m.slparm.SATKLAT(1), 0.5e-5f, 1e-11f);
  // Water above saturation is lowered to it (potential 0); 0.22889 is about -1 m.
  EXPECT_FLOAT_EQ(m.soil.VLCDT(1), 0.5f);
  EXPECT_FLOAT_EQ(m.soil.MATDT(1), 0.0f);
  EXPECT_NEAR(m.soil.MATDT(2), -1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(m.soil.VLCMES(2), 0.22889f);
  EXPECT_FLOAT_EQ(m.soil.TSMEAS(3), 7.5f);
  EXPECT_EQ(m.soil.VICDT(1), 0.0f);
  EXPECT_EQ(m.soil.ICESDT(1), 0);
  EXPECT_NE(r.screen.find("Input format follows version 3.x"), std::string::npos);
}

TEST(Input, PlantsSnowResidueSolutesVersion3) {
  const InputRun r = runInput(fixtureFiles("v3full"), 3);
  ASSERT_FALSE(r.aborted) << r.screen;
  const Model& m = *r.model;
  const Plants& p = m.plants;
  const CanopyStructure& cs = m.canopyStructure;
  EXPECT_EQ(p.MPLTGRO, 0);
  EXPECT_EQ(p.MZCINP, 2);
  EXPECT_EQ(m.canopy.NC, 2);
  EXPECT_FLOAT_EQ(p.PINTRCP(1), 0.002f);
  // The transpiring plant keeps conductances, the dead one its resistances.
  EXPECT_FLOAT_EQ(p.RLEAF0(1), 1.0e-6f);
  EXPECT_FLOAT_EQ(p.RROOT0(1), 5.0e-6f);
  EXPECT_FLOAT_EQ(p.RLEAF0(2), 3.0e5f);
  EXPECT_FLOAT_EQ(p.RROOT0(2), 4.0e5f);
  EXPECT_FLOAT_EQ(p.STOMATE(1, 10), (45.0f - 25.0f) / (25.0f - 0.0f));
  EXPECT_FLOAT_EQ(p.STOMATE(2, 7), 2.0f);
  // The last layer's leaf dimension and clumping remain; sizes follow from the layers.
  EXPECT_FLOAT_EQ(p.DCHAR(1), 0.025f);
  EXPECT_FLOAT_EQ(p.CLUMPNG(2), 0.8f);
  EXPECT_FLOAT_EQ(p.PLTHGT(1), 0.6f);
  EXPECT_FLOAT_EQ(p.PLTHGT(2), 0.3f);
  EXPECT_FLOAT_EQ(p.PLTWGT(1), 0.3f);
  EXPECT_FLOAT_EQ(cs.TOTLAI(1), 3.0f);
  EXPECT_FLOAT_EQ(cs.TOTROT(1), 1.0f);
  EXPECT_FLOAT_EQ(cs.RLEAF(1, 1) + cs.RLEAF(1, 2), p.RLEAF0(1));
  EXPECT_FLOAT_EQ(cs.RLEAF(1, 2), 2.0f * cs.RLEAF(1, 1));
  EXPECT_FLOAT_EQ(cs.RROOT(1, 1), 0.5f * p.RROOT0(1));
  EXPECT_FLOAT_EQ(m.canopy.ZC(3), 0.6f);
  EXPECT_LT(m.canopy.WCANDT(10), p.WCMAX);
  // Snow node depths of three 0.1 m layers; a layer with liquid water is flagged.
  EXPECT_FLOAT_EQ(m.snow.ZSP(1), 0.0f);
  EXPECT_FLOAT_EQ(m.snow.ZSP(2), 0.15f);
  EXPECT_FLOAT_EQ(m.snow.ZSP(3), 0.25f);
  EXPECT_FLOAT_EQ(m.snow.ZSP(4), 0.3f);
  EXPECT_EQ(m.snow.ICESPT(2), 0);
  EXPECT_EQ(m.snow.ICESPT(3), 1);
  EXPECT_FLOAT_EQ(m.snow.ZMSP, 0.01f);
  EXPECT_FLOAT_EQ(m.snow.ZHSP, 0.002f);
  // Residue in m and kg/m2; the largest water content at 0.999 humidity is about 2.95.
  EXPECT_FLOAT_EQ(m.residue.ZRTHIK, 0.025f);
  EXPECT_FLOAT_EQ(m.residue.RLOAD, 0.5f);
  EXPECT_NEAR(m.residue.GMCMAX, 2.95f, 0.01f);
  EXPECT_FLOAT_EQ(m.residue.GMCDT(1), 0.2f);
  // Solutes: degradation from the half-life; concentration from the total amount.
  EXPECT_FLOAT_EQ(m.solutes.DGRADE(1), 0.0693147f);
  EXPECT_EQ(m.solutes.DGRADE(2), 0.0f);
  EXPECT_FLOAT_EQ(m.solutes.DISPER(3), 0.01f);
  EXPECT_FLOAT_EQ(m.soil.CONCDT(1, 2), 0.02f / (0.3f * 1000.0f / 1400.0f + 0.2f));
  EXPECT_FLOAT_EQ(m.soil.CONCDT(2, 1), 0.005f / (0.3f * 1000.0f / 1325.0f));
  EXPECT_EQ(m.soil.IVLCBC, 1);
  EXPECT_EQ(m.soil.ITMPBC, 2);
  EXPECT_EQ(m.slparm.IWRC, 2);
  expectEcho(r.echo, "v3full.echo");
}

TEST(Input, OnePlantInLayersVersion2) {
  const InputRun r = runInput(fixtureFiles("v2layers"), 2, 0, "8.5\n");
  ASSERT_FALSE(r.aborted) << r.screen;
  const Model& m = *r.model;
  EXPECT_FLOAT_EQ(m.plants.PINTRCP(1), 0.001f);
  EXPECT_EQ(m.plants.ISTOMATE, 1);
  EXPECT_FLOAT_EQ(m.plants.CLUMPNG(1), 1.0f);
  EXPECT_FLOAT_EQ(m.canopyStructure.ROOTDN(1, 1), 0.6f);
  EXPECT_FLOAT_EQ(m.plants.PLTLAI(1), 2.5f);
  EXPECT_FLOAT_EQ(m.residue.RESTKB, 4.0f);
  EXPECT_FLOAT_EQ(m.residue.ZRTHIK, 0.02f);
  EXPECT_FLOAT_EQ(m.residue.RLOAD, 0.3f);
  EXPECT_EQ(m.snow.ISNOTMP, 1);
  EXPECT_EQ(m.slparm.IWRC, 1);
  EXPECT_EQ(m.slparm.SOILWRC(1, 4), 0.0f);
  EXPECT_FLOAT_EQ(m.soil.TSAVG, 8.5f);
  // Campbell: 0.25 of a saturation of 0.5 with b = 5 and air entry -0.5 m is -16 m.
  EXPECT_NEAR(m.soil.MATDT(1), -16.0f, 1e-3f);
  EXPECT_NE(r.screen.find(" Enter the average soil temperature at depth: "), std::string::npos);
  EXPECT_NE(r.screen.find("Input format follows version 2.x"), std::string::npos);
  expectEcho(r.echo, "v2layers.echo");
}

TEST(Input, GrowthFilesWithLayerHeightsAndResidueFile) {
  const InputRun r = runInput(fixtureFiles("v3growth"), 3, 1, "", {"plant1.grw", "plant2.grw", "residue.res"});
  ASSERT_FALSE(r.aborted) << r.screen;
  const Model& m = *r.model;
  EXPECT_EQ(m.plants.MPLTGRO, 1);
  EXPECT_EQ(m.plants.MZCINP, -3);
  EXPECT_EQ(m.canopy.NC, 3);
  const float ZC[] = {0.0f, 0.3f, 0.5f, 0.6f};
  for (int I = 1; I <= 4; ++I) EXPECT_FLOAT_EQ(m.canopy.ZC(I), ZC[I - 1]) << I;
  EXPECT_FLOAT_EQ(m.plants.PINTRCP(2), 0.003f);
  EXPECT_FLOAT_EQ(m.soil.TSAVG, 6.5f);
  EXPECT_EQ(m.residue.NRCHANG, 1);
  EXPECT_FLOAT_EQ(m.residue.GMCDT(1), 0.1f);
  EXPECT_FLOAT_EQ(m.site.ALATUD, 0.0f);
  EXPECT_FLOAT_EQ(m.constn.PRESUR, 101300.0f);
  // Initial potentials given: the content follows the retention curve.
  EXPECT_FLOAT_EQ(m.soil.MATDT(1), -1.0f);
  EXPECT_NEAR(m.soil.VLCDT(1), 0.45f * std::pow(2.0f, -0.2f), 1e-6f);
  EXPECT_FLOAT_EQ(m.soil.VLCMES(2), -2.0f);
  EXPECT_NE(r.echo.find("\r\n     INPUT FILES FOR PLANT GROWTH:\r\n          PLANT #1: plant1.grw"), std::string::npos);
  EXPECT_NE(r.echo.find("     INPUT FILE FOR RESIDUE STATUS : residue.res"), std::string::npos);
}

// Plant sizes given in the site file (canopy flag 0), and growth files without layers (flag 1).
TEST(Input, PlantSizesAndGrowthFilesWithoutLayers) {
  Files f = fixtureFiles("v3bare");
  f.site = withLine(f.site, 4, "1 0 0 3 0 0.01 1 0 0 0 0 0 0");
  const InputRun sizes = runInput({withLinesAfter(f.site, 5, {"0 1 -53.72 1.32 9.0", "1 1.0 1 0.2 2 100 5 -150 1.0E+06 2.0E+05",
                                                                "0.5 2.0 0.8 0.4 2.5 0.6"}),
                                   f.temperature, f.moisture},
                                  3);
  ASSERT_FALSE(sizes.aborted) << sizes.screen;
  const Plants& p = sizes.model->plants;
  EXPECT_EQ(p.MPLTGRO, 0);
  EXPECT_EQ(p.MZCINP, 0);
  EXPECT_EQ(sizes.model->canopy.NC, 0);
  EXPECT_FLOAT_EQ(p.PLTHGT(1), 0.5f);
  EXPECT_FLOAT_EQ(p.DCHAR(1), 0.02f);
  EXPECT_FLOAT_EQ(p.CLUMPNG(1), 0.8f);
  EXPECT_FLOAT_EQ(p.ROOTDP(1), 0.6f);
  // Dead material wetter than it can be is limited to the largest water content.
  EXPECT_FLOAT_EQ(sizes.model->canopy.WCANDT(1), p.WCMAX);

  const InputRun growth = runInput({withLinesAfter(f.site, 5, {"1 1 -53.72 1.32 0.1", "1 1.0 1 0.2 2 100 5 -150 1.0E+06 2.0E+05",
                                                                 "plant1.grw"}),
                                    f.temperature, f.moisture},
                                   3, 0, "", {"plant1.grw"});
  ASSERT_FALSE(growth.aborted) << growth.screen;
  EXPECT_EQ(growth.model->plants.MPLTGRO, 1);
  EXPECT_EQ(growth.model->plants.MZCINP, 0);
  EXPECT_EQ(growth.model->canopy.NC, 0);
}

// A transpiring species without leaf area in its layers and without roots gets no conductance
// instead of 0/0.
TEST(Input, TranspiringPlantWithoutLeavesOrRootsHasNoConductance) {
  Files f = fixtureFiles("v3full");
  f.site = withLine(f.site, 8, "1 0.0 1 0.3 0 0 0 -100 3.0E+05 4.0E+05");
  f.site = withLine(f.site, 12, "0.0  2.0 1.0 0.10 1.0   3.0 0.9 0.05 0.0");
  f.site = withLine(f.site, 14, "     3.5 0.8 0.10 0.0");
  const InputRun r = runInput(f, 3);
  ASSERT_FALSE(r.aborted) << r.screen;
  const CanopyStructure& cs = r.model->canopyStructure;
  EXPECT_EQ(cs.TOTLAI(2), 0.0f);
  EXPECT_EQ(cs.TOTROT(2), 0.0f);
  for (int I = 1; I <= 2; ++I) EXPECT_EQ(cs.RLEAF(2, I), 0.0f) << I;
  for (int K = 1; K <= 3; ++K) EXPECT_EQ(cs.RROOT(2, K), 0.0f) << K;
}

// Fatal input errors: each variant of a fixture stops with its message on the screen (and on the
// main output file where stated), by throwing Abort.
struct FaultCase {
  const char* name;
  const char* stem;
  int IVERSION;
  int line;             // line of the site file replaced, 0 = none
  const char* text;     // the replacement
  const char* temperature;  // replaces the temperature file when not null
  const char* moisture;     // replaces the moisture file when not null
  const char* screen;   // text expected on the screen
  bool onMainFile;      // the message is also in the main output file
};

class InputFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InputFault, StopsWithItsMessage) {
  const FaultCase& c = GetParam();
  Files f = fixtureFiles(c.stem);
  if (c.line > 0) f.site = withLine(f.site, c.line, c.text);
  if (c.temperature != nullptr) f.temperature = c.temperature;
  if (c.moisture != nullptr) f.moisture = c.moisture;
  std::vector<std::string> extra;
  if (std::string(c.stem) == "v3growth") extra = {"plant1.grw", "plant2.grw", "residue.res"};
  const InputRun r = runInput(f, c.IVERSION, std::string(c.stem) == "v3growth" ? 1 : 0, "", extra);
  EXPECT_TRUE(r.aborted);
  EXPECT_NE(r.screen.find(c.screen), std::string::npos) << r.screen;
  if (c.onMainFile) {
    EXPECT_NE(r.echo.find(c.screen), std::string::npos) << r.echo;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputFault,
    ::testing::Values(
        FaultCase{"NhrpdtNotDivisor", "v3bare", 3, 4, "0 0 0 3 0 0.01 5 0 0 0 0 0 0", nullptr, nullptr,
                  " NHRPDT MUST BE EVENLY DIVISIBLE INTO 24 HOURS.", true},
        FaultCase{"NhrpdtZero", "v3bare", 3, 4, "0 0 0 3 0 0.01 0 0 0 0 0 0 0", nullptr, nullptr,
                  " (NHRPDT; LINE D OF INPUT FILE) IS NOT VALID. ", true},
        FaultCase{"HrstarNotMultiple", "v3full", 3, 2, "120 9 2002 122 2002", nullptr, nullptr,
                  " HRSTAR MUST BE ZERO OR EVENLY DIVISIBLE BY NHRPDT.", true},
        FaultCase{"NoTemperatureProfile", "v3bare", 3, 0, "", "99 23 2001 5 6 7\n", nullptr,
                  "CANNOT FIND SOIL TEMPERATURE DATA FOR INITIAL HOUR", true},
        FaultCase{"NoMoistureProfile", "v3bare", 3, 0, "", nullptr, "100 1 2001 0.3 0.3 0.3\n",
                  "CANNOT FIND SOIL MOISTURE DATA FOR INITIAL HOUR", true},
        FaultCase{"WaterAtResidual", "v3bare", 3, 0, "", nullptr, "100 0 2001 0.3 0.05 0.3\n",
                  " *** than or equal to residual water content. ***", true},
        FaultCase{"GrowthFileMissing", "v3growth", 3, 10, "nosuch.grw", nullptr, nullptr,
                  "THE FOLLOWING INPUT FILE CANNOT BE OPENED: nosuch.grw", false},
        FaultCase{"ResidueFileMissing", "v3growth", 3, 15, "nosuch.res", nullptr, nullptr,
                  "\nfile listed in the site characteristics file is correct.", false},
        FaultCase{"TooManyPlants", "v3bare", 3, 4, "9 0 0 3 0 0.01 1 0 0 0 0 0 0", nullptr, nullptr,
                  " NPLANT MUST BE FROM 0 TO 8.", true},
        FaultCase{"NegativePlants", "v3bare", 3, 4, "-1 0 0 3 0 0.01 1 0 0 0 0 0 0", nullptr, nullptr,
                  " THE NUMBER OF PLANT SPECIES (NPLANT = -1;", true},
        FaultCase{"TooManySnowNodes", "v3bare", 3, 4, "0 100 0 3 0 0.01 1 0 0 0 0 0 0", nullptr, nullptr,
                  " NSP MUST BE FROM 0 TO 99.", true},
        FaultCase{"TooManyResidueNodes", "v3bare", 3, 4, "0 0 10 3 0 0.01 1 0 0 0 0 0 0", nullptr, nullptr,
                  " NR MUST BE FROM 0 TO 9.", true},
        FaultCase{"TooManySoilNodes", "v3bare", 3, 4, "0 0 0 51 0 0.01 1 0 0 0 0 0 0", nullptr, nullptr,
                  " NS MUST BE FROM 2 TO 50.", true},
        FaultCase{"TooFewSoilNodes", "v3bare", 3, 4, "0 0 0 1 0 0.01 1 0 0 0 0 0 0", nullptr, nullptr,
                  " THE NUMBER OF SOIL NODES (NS = 1;", true},
        FaultCase{"TooManySolutes", "v3bare", 3, 4, "0 0 0 3 11 0.01 1 0 0 0 0 0 0", nullptr, nullptr,
                  " NSALT MUST BE FROM 0 TO 10.", true},
        FaultCase{"TooManyCanopyLayers", "v3full", 3, 11, "11", nullptr, nullptr,
                  " NC MUST BE FROM 1 TO 10.", true},
        FaultCase{"NoCanopyLayers", "v3growth", 3, 11, "0", nullptr, nullptr,
                  " CANOPY LAYER RECORD OF INPUT FILE, RECORD 11 OF ", true},
        FaultCase{"NegativeRootFraction", "v3full", 3, 16, "0.5 -0.3 0.2", nullptr, nullptr,
                  " THE ROOT FRACTION OF PLANT 1 IN SOIL NODE 2 (ROOTDN = -0.3;", true},
        FaultCase{"RetentionModelFour", "v3bare", 3, 7, "1 0 0.25 1.5 4", nullptr, nullptr,
                  " IWRC MUST BE FROM 1 TO 3.", true},
        FaultCase{"NegativeWaterBoundary", "v3bare", 3, 7, "-1 0 0.25 1.5 3", nullptr, nullptr,
                  " THE LOWER BOUNDARY CONDITION FOR WATER (IVLCBC = -1;", true},
        FaultCase{"NegativeHeatBoundary", "v3bare", 3, 7, "1 -2 0.25 1.5 3", nullptr, nullptr,
                  " ITMPBC MUST BE 0 OR MORE.", true},
        FaultCase{"NegativeHeatBoundaryVersion2", "v2layers", 2, 15, "0 -1 0.2 1.0", nullptr, nullptr,
                  " SOIL BOUNDARY RECORD OF INPUT FILE, RECORD 15 OF site.inp) IS NOT VALID.", true},
        FaultCase{"AverageSoilTemperatureNotAnswered", "v2layers", 2, 0, "", nullptr, nullptr,
                  " NO AVERAGE SOIL TEMPERATURE (TSAVG) WAS GIVEN FOR ITMPBC = 1", true},
        FaultCase{"NoTexture", "v3bare", 3, 9, "0.1 0 0 0 0 2 1300 1.2 0.6 -0.01 0.45 2.0 0.05 0.5 2.0", nullptr,
                  nullptr, " SAND, SILT AND CLAY OF SOIL NODE 2 ADD UP TO ZERO", true},
        FaultCase{"ResidueWithoutLoad", "v3full", 3, 23, "2.5 0 0.8 0.3 1000 4.0", nullptr, nullptr,
                  " RLOAD MUST BE GREATER THAN ZERO WHEN ZRTHIK IS.", true}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

// A refused count names its record: the line of the site file and its record number.
TEST(Input, CountMessageNamesTheRecord) {
  Files f = fixtureFiles("v3bare");
  f.site = withLine(f.site, 4, "0 0 0 60 0 0.01 1 0 0 0 0 0 0");
  const InputRun r = runInput(f, 3);
  EXPECT_TRUE(r.aborted);
  EXPECT_NE(r.screen.find(" LINE D OF INPUT FILE, RECORD 4 OF site.inp) IS NOT VALID."), std::string::npos) << r.screen;
  // Nothing was echoed before the counts were accepted.
  EXPECT_EQ(r.echo.find("GENERAL SITE DESCRIPTION"), std::string::npos);
}

}  // namespace
}  // namespace talm
