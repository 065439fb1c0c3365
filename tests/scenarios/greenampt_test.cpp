// Whole runs of a storm on bare silt against Green-Ampt: 50 mm/h of rain for 6 h on a deep silt
// (Ks 10 mm/h), dry (-121 m) and at field capacity (-3 m), for the three retention models. The
// cumulative infiltration of every hour of the storm (rain less runoff and pond, from the hourly
// water balance output) must follow the Green-Ampt solution with the Mein-Larson ponding time,
// computed here from the soil's parameters with the effective suction of the independent
// reference quadrature, to within 15 %.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/greenampt.h"
#include "support/outputfile.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using talm::testing::ReferenceSoil;
using talm::testing::TempDir;

constexpr double KSAT = 10.0;       // saturated conductivity (mm/h)
constexpr double RAIN = 50.0;       // rain rate (mm/h)
constexpr int STORM_HOURS = 6;
constexpr double FILL = 0.9;        // the wetted zone holds this fraction of saturation
constexpr double TOLERANCE = 0.15;  // of the Green-Ampt infiltration

// The silt of the Carsel-Parrish van Genuchten curve (theta_r 0.034, theta_s 0.46, alpha
// 1.6 1/m, n 1.37) and its Brooks-Corey equivalent (Lenhard-Parker-Mishra: air entry -0.454 m,
// lambda 0.3416), Campbell with b = 1/lambda; Mualem's L = 0.5.
const ReferenceSoil CAMPBELL{1, -0.454, 0.46, 2.93, 0.0, 0.0, 0.0};
const ReferenceSoil BROOKS_COREY{2, -0.454, 0.46, 0.3416, 0.034, 0.5, 0.0};
const ReferenceSoil VAN_GENUCHTEN{3, 0.0, 0.46, 1.37, 0.034, 0.5, 1.6};

struct StormCase {
  const char* name;
  const ReferenceSoil* soil;
  double initialPotential;  // m
};

std::ostream& operator<<(std::ostream& os, const StormCase& c) { return os << c.name; }

// The retention parameters of the soil record of the site file.
std::string retentionParameters(const ReferenceSoil& s) {
  std::ostringstream out;
  out << s.airEntry << ' ' << s.thetaS << ' ' << s.shape;
  if (s.model >= 2) out << ' ' << s.thetaR << ' ' << s.L;
  if (s.model == 3) out << ' ' << s.alpha;
  return out.str();
}

// A bare-soil day with the storm in its first hours, on a uniform profile 4 m deep.
void writeRun(const TempDir& dir, const StormCase& c) {
  std::vector<double> depths;
  for (int i = 0; i <= 20; ++i) depths.push_back(0.025 * i);
  for (int i = 1; i <= 15; ++i) depths.push_back(0.5 + 0.1 * i);
  for (double z : {2.25, 2.5, 3.0, 4.0}) depths.push_back(z);
  std::ostringstream site;
  site << "Green-Ampt storm on silt\n182 0 2001 182 2001\n40 0 0 0 12 200\n"
       << "0 0 0 " << depths.size() << " 0 0.01 1 0 0 0 0 0 0\n"
       << "1.0 10.0 1.0\n1 0.0 0.5\n1 0 0.25 1.5 " << c.soil->model << '\n';
  for (double z : depths)
    site << z << " 5 88 7 0 1 1400 " << KSAT / 10.0 << " 0 " << retentionParameters(*c.soil)
         << '\n';
  dir.write("site.inp", site.str());
  std::ostringstream weather;
  for (int hour = 1; hour <= 24; ++hour)
    weather << "182 " << hour << " 2001 20.0 2.0 95.0 " << (hour <= STORM_HOURS ? RAIN : 0.0)
            << " 0 0.0\n";
  dir.write("weather.inp", weather.str());
  std::ostringstream moisture, temperature;
  moisture << "181 24 2001";
  temperature << "181 24 2001";
  for (std::size_t i = 0; i < depths.size(); ++i) {
    moisture << ' ' << c.initialPotential;
    temperature << " 20.0";
  }
  dir.write("moisture.inp", moisture.str() + "\n");
  dir.write("temperature.inp", temperature.str() + "\n" + temperature.str().replace(0, 3, "183") + "\n");
  std::string fof = "Run file list, version 3.0 SI\n0 1 1 0\nsite.inp\nweather.inp\nmoisture.inp\n"
                    "temperature.inp\n24 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0\n";
  for (const char* name : {"main", "soiltemp", "totwater", "liqwater", "matric", "cantemp", "canhum",
                           "snowtemp", "energy", "water", "flux", "roots", "lateral", "frost", "salt",
                           "solute", "profile", "canopy", "wind"})
    fof += std::string(name) + ".out\n";
  dir.write("TALMMOD.FOF", fof);
}

class GreenAmptStorm : public ::testing::TestWithParam<StormCase> {};

TEST_P(GreenAmptStorm, CumulativeInfiltrationFollowsGreenAmpt) {
  const StormCase& c = GetParam();
  TempDir dir;
  writeRun(dir, c);
  const auto run = talm::testing::runTalm(dir);
  ASSERT_EQ(run.status, 0) << run.screen;

  const ReferenceSoil& soil = *c.soil;
  const double suction = talm::testing::referenceSuction(soil, c.initialPotential);  // m
  const double deficit = FILL * soil.thetaS - soil.theta(c.initialPotential);
  const double S = 1000.0 * suction * deficit;  // mm

  // Hourly water balance: day, hour, year, precipitation, ..., runoff, pond, ... (mm).
  const auto balance = talm::testing::numericRecords(dir.read("water.out"));
  ASSERT_GE(balance.size(), static_cast<std::size_t>(STORM_HOURS));
  double rain = 0.0, runoff = 0.0;
  for (int hour = 1; hour <= STORM_HOURS; ++hour) {
    const auto& r = balance[static_cast<std::size_t>(hour - 1)];
    ASSERT_EQ(r.size(), 17u);
    ASSERT_EQ(static_cast<int>(r[1]), hour);
    rain += r[3];
    runoff += r[13];
    const double F = rain - runoff - r[14];
    const double GA = talm::testing::greenAmpt(KSAT, S, RAIN, hour);
    EXPECT_NEAR(F, GA, TOLERANCE * GA) << "hour " << hour << ", suction " << suction << " m";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Silt, GreenAmptStorm,
    ::testing::Values(StormCase{"CampbellDry", &CAMPBELL, -121.0},
                      StormCase{"CampbellFieldCapacity", &CAMPBELL, -3.0},
                      StormCase{"BrooksCoreyDry", &BROOKS_COREY, -121.0},
                      StormCase{"BrooksCoreyFieldCapacity", &BROOKS_COREY, -3.0},
                      StormCase{"VanGenuchtenDry", &VAN_GENUCHTEN, -121.0},
                      StormCase{"VanGenuchtenFieldCapacity", &VAN_GENUCHTEN, -3.0}),
    [](const ::testing::TestParamInfo<StormCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace talm
