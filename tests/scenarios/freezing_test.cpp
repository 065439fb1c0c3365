// Twenty days of frost on bare soil: the air swings between -13 and +3 C each day, so the top of
// the profile freezes every night and thaws in the sun, and the frost works down. At the usual
// tolerance of 0.01 the surface energy balance must close in every hour and the heat that
// entered the soil at its surface must equal the change of the soil's sensible and latent heat.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "soil/nodethickness.h"
#include "support/examplerun.h"
#include "support/observedrun.h"

namespace talm {
namespace {

using talm::testing::TempDir;

constexpr int NODES = 15;  // soil nodes of the bare-soil example
constexpr double PI = 3.14159265358979;

// The bare-soil example turned to frost: days 121 to 140 with the air at -5 C plus a daily
// swing of 8 C (coldest at 3 h), no precipitation, a uniform start at 2 C and 0.30 m3/m3, no
// heat flow through the bottom of the profile, outputs off except the main file.
void writeFrostInputs(TempDir& dir) {
  talm::testing::copyExample("bare-soil", dir);
  std::istringstream site(dir.read("site.inp"));
  std::ostringstream out;
  std::string line;
  for (int n = 1; std::getline(site, line); ++n) {
    if (n == 2) line = "121 0 1998 140 1998";
    if (n == 7) line = "1 2 0.25 1.5 1";  // unit gradient below; no heat flow through the bottom
    out << line << "\n";
  }
  dir.write("site.inp", out.str());

  std::istringstream weather(dir.read("weather.inp"));
  std::ostringstream frost;
  int day = 0, hour = 0, year = 0;
  double air = 0.0, wind = 0.0, humidity = 0.0, rain = 0.0, density = 0.0, solar = 0.0;
  while (weather >> day >> hour >> year >> air >> wind >> humidity >> rain >> density >> solar) {
    air = -5.0 + 8.0 * std::sin(2.0 * PI * (hour - 9) / 24.0);
    frost << day << " " << hour << " " << year << " " << air << " " << wind << " " << humidity << " 0 0 "
          << solar << "\n";
  }
  dir.write("weather.inp", frost.str());

  std::string temperature = "120 24 1998", moisture = "120 24 1998";
  for (int I = 1; I <= NODES; ++I) {
    temperature += " 2.0";
    moisture += " 0.30";
  }
  dir.write("temperature.inp", temperature + "\n");
  dir.write("moisture.inp", moisture + "\n");

  std::istringstream list(dir.read("TALMMOD.FOF"));
  std::ostringstream files;
  for (int n = 1; std::getline(list, line); ++n) {
    if (n == 7) line = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    files << line << "\n";
  }
  dir.write("TALMMOD.FOF", files.str());
}

// What one time step leaves for the checks.
struct FrostStep {
  int JULIAN, HOUR;
  double absorbed, sensible, latent, ground;  // soil surface fluxes over the step (kJ/m2)
  double DT;                                  // step length (s)
  std::vector<double> TS, VLC, VIC, DZ;       // end-of-step node state (C, m3/m3), thickness (m)
  std::vector<double> RHOB, OM;               // bulk density (kg/m3), organic fraction (kg/kg)
};

FrostStep recordOf(const Model& m) {
  const Soil& s = m.soil;
  const StepSums& t = m.sums;
  FrostStep r{m.clock.JULIAN, m.clock.HOUR, 0, 0, 0, 0, 0, {}, {}, {}, {}, {}, {}};
  r.absorbed = static_cast<double>(t.TSWSOI + t.TLWSOI);
  r.sensible = static_cast<double>(t.THFLUX);
  r.latent = static_cast<double>(t.EVAP1 * m.constn.RHOL * m.constn.LV) / 1000.0;
  r.ground = static_cast<double>(t.TGFLUX);
  r.DT = static_cast<double>(m.clock.NHRPDT) * 3600.0;
  for (int I = 1; I <= s.NS - 1; ++I) {
    r.TS.push_back(static_cast<double>(s.TSDT(I)));
    r.VLC.push_back(static_cast<double>(s.VLCDT(I)));
    r.VIC.push_back(static_cast<double>(s.VICDT(I)));
    r.DZ.push_back(static_cast<double>(soilNodeThickness(I, s.ZS)));
    r.RHOB.push_back(static_cast<double>(m.slparm.RHOB(I)));
    r.OM.push_back(static_cast<double>(m.slparm.OM(I)));
  }
  return r;
}

// Volumetric heat capacity of soil from its constituents (J/m3/K): mineral and organic solids
// (2650 and 1300 kg/m3; 900 and 1920 J/kg/K), liquid water, ice and air.
double heatCapacity(const FrostStep& r, std::size_t i) {
  const double solids = (1.0 - r.OM[i]) * r.RHOB[i] / 2650.0 + r.OM[i] * r.RHOB[i] / 1300.0;
  const double air = std::fmax(0.0, 1.0 - solids - r.VLC[i] - r.VIC[i]);
  return (1.0 - r.OM[i]) * r.RHOB[i] * 900.0 + r.OM[i] * r.RHOB[i] * 1920.0 + r.VLC[i] * 1000.0 * 4200.0 +
         r.VIC[i] * 920.0 * 2100.0 + air * 1.25 * 1006.0;
}

class FrostOnBareSoil : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempDir dir;
    writeFrostInputs(dir);
    steps = new std::vector<FrostStep>;
    talm::testing::runObserved(dir, [](const Model& m) { steps->push_back(recordOf(m)); });
    // The start, as the input files set it: 2 C and 0.30 m3/m3 everywhere, no ice.
    initial = new FrostStep((*steps)[0]);
    for (std::size_t i = 0; i < initial->TS.size(); ++i) {
      initial->TS[i] = 2.0;
      initial->VLC[i] = 0.30;
      initial->VIC[i] = 0.0;
    }
  }
  static void TearDownTestSuite() {
    delete steps;
    delete initial;
  }
  static std::vector<FrostStep>* steps;
  static FrostStep* initial;
};

std::vector<FrostStep>* FrostOnBareSoil::steps = nullptr;
FrostStep* FrostOnBareSoil::initial = nullptr;

TEST_F(FrostOnBareSoil, TheSoilFreezesAndThaws) {
  ASSERT_EQ(steps->size(), 20u * 24u);
  double most = 0.0;
  int thaws = 0;
  for (std::size_t k = 1; k < steps->size(); ++k) {
    most = std::fmax(most, (*steps)[k].VIC[1]);
    if ((*steps)[k - 1].VIC[0] > 0.0 && (*steps)[k].VIC[0] == 0.0) ++thaws;
  }
  EXPECT_GT(most, 0.1);  // the second node holds a good part of its water as ice
  EXPECT_GT(thaws, 5);   // and the surface thaws again on most days
  EXPECT_GT(steps->back().VIC[5], 0.02);  // frost reaches 0.2 m
}

TEST_F(FrostOnBareSoil, SurfaceEnergyBalanceClosesEveryHour) {
  // Net radiation + sensible + latent heat gained by the surface = heat conducted into the soil.
  for (const FrostStep& r : *steps) {
    const double residual = (r.absorbed + r.sensible + r.latent - r.ground) * 1000.0 / r.DT;  // W/m2
    EXPECT_LT(std::fabs(residual), 2.0) << "day " << r.JULIAN << " hour " << r.HOUR;
  }
}

TEST_F(FrostOnBareSoil, SoilHeatGainedEqualsHeatConductedIn) {
  // Change of the soil's heat, step by step: heat capacity times the temperature change plus the
  // latent heat of the ice melted, against the heat that entered through the surface (none
  // crosses the bottom).
  double stored = 0.0, entered = 0.0;
  const FrostStep* before = initial;
  for (const FrostStep& r : *steps) {
    for (std::size_t i = 0; i < r.TS.size(); ++i) {
      const double C = 0.5 * (heatCapacity(*before, i) + heatCapacity(r, i));
      stored += r.DZ[i] * (C * (r.TS[i] - before->TS[i]) - 920.0 * 335000.0 * (r.VIC[i] - before->VIC[i]));
    }
    entered += r.ground * 1000.0;
    before = &r;
  }
  ASSERT_LT(entered, -5.0e6);  // the frost took several MJ/m2 out of the soil
  EXPECT_LT(std::fabs(stored - entered), 0.005 * std::fabs(entered)) << stored << " J/m2 stored, " << entered
                                                                      << " J/m2 conducted in";
}

}  // namespace
}  // namespace talm
