// Energy closure of whole columns with snow, residue and canopies: over every day without
// precipitation, the energy that enters at the top (short- and long-wave radiation absorbed by
// every material, sensible heat, and the latent heat of the vapour taken from the air) equals the
// energy that leaves at the bottom plus the change of the heat stored in the column, sensible
// heat and the latent heat of fusion of the ice in snow and soil.
//
// The runs are the examples with the lower boundary made adiabatic (zero heat flux), so that
// nothing leaves at the bottom: the water draining out leaves at the temperature of the boundary
// node, which carries no heat in the soil rows. The stored heat follows the energy rows of each
// material: per step, each node's heat capacity times its temperature change, and the heat of
// fusion of the ice it gains or loses (ice at -LF per kilogram against liquid water, vapour at
// +LV, the latent heat the exchange at the top carries). The soil rows count the heat carried by
// moving water against the temperature of the node it enters, a gain of the column inside it
// (advected below); it is part of the budget.
//
// What the outputs do not allow, and the tolerances:
// - Rain and new snow bring heat at a temperature the outputs do not hold (new snow -LF per
//   kilogram, 1 cm of it 39 W/m2 for a day), so days with precipitation are left out.
// - A pack too thin to keep is put into the pond as water without taking up its heat of fusion
//   (0.3 mm of it 1.2 W/m2 for a day); days on which that happens are left out.
// - The fluxes of a step that was divided are taken at its last sub-step, the heat capacities at
//   its end. With bare soil, residue and snow the daily mean residual stays below 0.5 W/m2 (it
//   is below 0.2 in these runs), about 1 % of the day's absorbed radiation at the surface, while
//   a term lost or counted twice is larger: the latent heat of 1 mm of melt a day is 3.9 W/m2.
// - The leaves' temperatures come from their own solution, which the canopy air's rows take
//   as given: what the leaves absorb and neither store, nor give to the air as sensible heat,
//   nor spend on the water they lose is left by that solution when its passes end. It is taken
//   from the solution whose results stand (the water balance's, after the last correction of
//   the air's temperature, so that the leaves follow that correction as the air's rows assumed),
//   measured and taken out of the column's residual. Leaves that run dry within a step and then
//   transpire pay the latent heat of the water they held and of what they transpire after (a
//   solution that paid the whole step's transpiration was off by 5 W/m2 for such a day in the
//   crop example, 100 W/m2 in its hour); there the imbalance stays below 0.7 W/m2 for a day and
//   is held below 1. Wet leaves that may not transpire and run dry within a step still take the
//   temperature of leaves wet for all of it, paying the latent heat of more water than they
//   held: up to 3.4 W/m2 for a day in the Finnish example (80 W/m2 in a sub-step), held below 4.
// - The wet leaves and the dead material give, after the last correction of the air's vapour,
//   the response of their evaporation to it (the water balance settles it), whose latent heat
//   no energy row paid: up to 0.9 W/m2 for a day in the crop example, always of the same sign
//   (the iteration leaves the air's vapour falling). The sensible heat from the air above is
//   taken at the accepted state (left out, its response to the air's last correction was up to
//   0.7 W/m2 for a day, of the same sign). The tolerance of the canopy runs is 1.25 W/m2; in the
//   Finnish example 2.5, as the leaves' imbalance of a divided step is taken at its last
//   sub-step (1.9 W/m2 on the day of the sub-step above).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "properties/soilht.h"
#include "residue/resht.h"
#include "snow/snowht.h"
#include "soil/nodethickness.h"
#include "support/examplerun.h"
#include "support/observedrun.h"
#include "support/records.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// The state of the column that its heat depends on, at the end of a step.
struct ColumnState {
  int NSP = 0;
  std::vector<float> TSP, MICE;         // snow temperature (C) and ice (kg/m2) per layer; its liquid, at 0 C, holds no heat
  std::vector<float> TR, TS, VIC, DZS;  // residue and soil temperatures (C), soil ice (m3/m3), node thickness (m)
  std::vector<float> TC;                // canopy air temperature (C)
  std::vector<float> TL, CL;            // leaf temperature (C) and heat capacity (J/m2/K), per species and layer
};

ColumnState stateOf(const Model& m) {
  ColumnState s;
  s.NSP = m.snow.NSP;
  for (int I = 1; I <= m.snow.NSP; ++I) {
    s.TSP.push_back(m.snow.TSPDT(I));
    s.MICE.push_back(m.snow.RHOSP(I) * m.snow.DZSP(I));
  }
  for (int I = 1; I <= m.residue.NR; ++I) s.TR.push_back(m.residue.TRDT(I));
  for (int I = 1; I <= m.soil.NS - 1; ++I) {
    s.TS.push_back(m.soil.TSDT(I));
    s.VIC.push_back(m.soil.VICDT(I));
    s.DZS.push_back(soilNodeThickness(I, m.soil.ZS));
  }
  const Canopy& c = m.canopy;
  for (int I = 1; I <= c.NC; ++I) {
    s.TC.push_back(c.TCDT(I));
    // The plant material's heat capacity over the next step: the dead material's with its water.
    for (int J = 1; J <= c.NPLANT; ++J) {
      const float DRY = m.canopyStructure.DRYCAN(J, I);
      s.TL.push_back(c.TLCDT(J, I));
      s.CL.push_back(m.plants.ITYPE(J) == 0 ? (c.WCANDT(I) * m.constn.CL + m.constn.CR) * DRY : m.constn.CR * DRY);
    }
  }
  return s;
}

// Heat (J/m2) the column gained from the state `before` to the end state of m, in each
// material's own terms; in the snow, each layer's ice at -LF per kilogram.
struct Stored {
  double canopy = 0.0, leaves = 0.0, snow = 0.0, residue = 0.0, soil = 0.0;  // leaves: all plant material
  double total() const { return canopy + leaves + snow + residue + soil; }
};

Stored heatGained(const ColumnState& before, const Model& m) {
  const CONSTN& cn = m.constn;
  Stored h;
  // Canopy air and plant material.
  const Canopy& c = m.canopy;
  if (static_cast<int>(before.TC.size()) == c.NC && static_cast<int>(before.TL.size()) == c.NC * c.NPLANT)
    for (int I = 1; I <= c.NC; ++I) {
      h.canopy += static_cast<double>(cn.RHOA * cn.CA * canopyNodeThickness(c.ZC, I, c.NC) *
                                      (c.TCDT(I) - before.TC[static_cast<std::size_t>(I - 1)]));
      for (int J = 1; J <= c.NPLANT; ++J) {
        const std::size_t k = static_cast<std::size_t>((I - 1) * c.NPLANT + J - 1);
        h.leaves += static_cast<double>(before.CL[k] * (c.TLCDT(J, I) - before.TL[k]));
      }
    }
  // Snow: sensible heat at the layers' heat capacities while the layering stays, and the heat
  // of fusion of the pack's ice; layers that appear or vanish bring their ice heat with them.
  const Snow& p = m.snow;
  Array1<float, MXSNOW + 1> CSP{};
  SNOWHT(p.NSP, CSP, p.TSPDT, p.RHOSP, cn);
  double iceBefore = 0.0, iceAfter = 0.0;
  for (float x : before.MICE) iceBefore += static_cast<double>(x);
  for (int I = 1; I <= p.NSP; ++I) iceAfter += static_cast<double>(p.RHOSP(I) * p.DZSP(I));
  h.snow -= static_cast<double>(cn.LF) * (iceAfter - iceBefore);
  if (before.NSP == p.NSP) {
    for (int I = 1; I <= p.NSP; ++I)
      h.snow += static_cast<double>(CSP(I) * p.DZSP(I) * (p.TSPDT(I) - before.TSP[static_cast<std::size_t>(I - 1)]));
  } else {
    // The ice of the pack against 0 C, at the specific heat of ice at its temperature.
    auto sensible = [](float T, float ice) { return static_cast<double>(ice * ((T + TKELVIN) * 7.37f + 92.96f) * T); };
    for (std::size_t I = 0; I < before.TSP.size(); ++I) h.snow -= sensible(before.TSP[I], before.MICE[I]);
    for (int I = 1; I <= p.NSP; ++I) h.snow += sensible(p.TSPDT(I), p.RHOSP(I) * p.DZSP(I));
  }
  // Residue.
  const Residue& r = m.residue;
  Array1<float, MXRES + 1> CRES{};
  RESHT(r.NR, CRES, r.GMCDT, r.RHOR, cn);
  if (static_cast<int>(before.TR.size()) == r.NR)
    for (int I = 1; I <= r.NR; ++I)
      h.residue += static_cast<double>(CRES(I) * residueNodeThickness(I, r.NR, r.ZR) *
                                       (r.TRDT(I) - before.TR[static_cast<std::size_t>(I - 1)]));
  // Soil: sensible heat and the heat of fusion of its ice.
  const Soil& s = m.soil;
  Array1<float, MXSOIL> CS{};
  SOILHT(s.NS, CS, s.VLCDT, s.VICDT, s.TSDT, s.MATDT, s.CONCDT, m.slparm, cn);
  for (int I = 1; I <= s.NS - 1; ++I) {
    const std::size_t k = static_cast<std::size_t>(I - 1);
    h.soil += static_cast<double>((CS(I) * (s.TSDT(I) - before.TS[k]) - cn.RHOI * cn.LF * (s.VICDT(I) - before.VIC[k])) *
                                  before.DZS[k]);
  }
  return h;
}

// Energy entering at the top over the step (J/m2): radiation absorbed by every material,
// sensible heat, and the latent heat of the vapour gained from the air.
double topInput(const Model& m) {
  const StepSums& t = m.sums;
  const double radiation = static_cast<double>(t.TSWCAN + t.TLWCAN + t.TSWSNO + t.TLWSNO + t.TSWRES + t.TLWRES +
                                               t.TSWSOI + t.TLWSOI);
  return 1000.0 * (radiation + static_cast<double>(t.THFLUX)) +
         static_cast<double>(t.EVAP1 * m.constn.RHOL * m.constn.LV);
}

// One day of the column's budget (W/m2, daily means).
struct Day {
  int JULIAN = 0, YEAR = 0;
  bool dry = true;         // no precipitation
  bool packRemoved = false;  // a thin pack was removed (see budgets)
  int snowSteps = 0;       // steps that ended with snow on the ground
  double input = 0.0;      // at the top
  double stored = 0.0;     // change of the heat held
  double carried = 0.0;    // heat the soil water carries from node to node (see advected)
  double leaves = 0.0;     // energy the leaves absorb and do not give on (see leafImbalance)
  double fusion = 0.0;     // latent heat of fusion taken up by melting ice, for scale
  // The column's gain that its stored heat does not hold.
  double residual() const { return input + carried - stored; }
};

// Heat the soil water carries across its interfaces over the step (J/m2). The soil rows count
// the heat of a flux against the temperature of the node it flows into, rho c q (T_from - T_to),
// and not against the node it leaves, so a flux from a warm node to a cold one gains the column
// heat. The fluxes and weights are those of the step's last sub-step.
double advected(const Model& m) {
  const Soil& s = m.soil;
  const EbsoilSaved& e = m.ebsoilSaved;
  const TimeWeights& W = m.step.W;
  const CONSTN& cn = m.constn;
  double heat = 0.0;
  for (int I = 1; I <= s.NS - 2; ++I) {
    const float H = cn.CV * m.fluxes.QSV(I) + cn.RHOL * cn.CL * m.fluxes.QSL(I);
    const float dT = W.WDT * (s.TSDT(I) - s.TSDT(I + 1)) + W.WT * (s.TS(I) - s.TS(I + 1));
    heat -= static_cast<double>((e.FLAGS.EPSLON(I) - e.FLAGS.DELTA(I)) * H * dT);
  }
  return heat * static_cast<double>(m.clock.NHRPDT) * 3600.0;
}

// Energy the leaves absorbed over the step and neither stored, nor gave to the canopy air as
// sensible heat, nor spent on the water they lost (J/m2): what their own solution left
// unbalanced when its passes ended. Heat and water are those of the solution whose results
// stand, the water balance's; the heat stored is counted with the column's (heatGained).
double leafImbalance(const Model& m, const Stored& h) {
  double gain = 0.0;
  const int J = m.canopy.NPLANT + 1;  // all species
  for (int I = 1; I <= m.canopy.NC; ++I)
    gain += static_cast<double>(m.radiation.SWCAN(J, I) + m.radiation.LWCAN(J, I) - m.wbcanSaved.LY.HEATC(I) -
                                m.constn.LV * m.wbcanSaved.LY.ETLYR(I));
  return gain * static_cast<double>(m.clock.NHRPDT) * 3600.0 - h.leaves;
}

// Runs an input set and collects its days' budgets; the first day is left out (its begin state
// is the site file's, before the first step).
std::vector<Day> budgets(TempDir& dir) {
  std::vector<Day> days;
  ColumnState before;
  bool started = false;
  Day day;
  talm::testing::runObserved(dir, [&](const Model& m) {
    if (started) {
      constexpr double PER_DAY = 1.0 / 86400.0;  // J/m2 over the day to a mean W/m2
      const Stored h = heatGained(before, m);
      day.input += topInput(m) * PER_DAY;
      day.stored += h.total() * PER_DAY;
      day.carried += advected(m) * PER_DAY;
      day.leaves += leafImbalance(m, h) * PER_DAY;
      double ice = 0.0;  // ice melted in snow and soil (kg/m2)
      for (float x : before.MICE) ice += static_cast<double>(x);
      for (int I = 1; I <= m.snow.NSP; ++I) ice -= static_cast<double>(m.snow.RHOSP(I) * m.snow.DZSP(I));
      for (int I = 1; I <= m.soil.NS - 1; ++I)
        ice += static_cast<double>(m.constn.RHOI * (before.VIC[static_cast<std::size_t>(I - 1)] - m.soil.VICDT(I)) *
                                   before.DZS[static_cast<std::size_t>(I - 1)]);
      day.fusion += static_cast<double>(m.constn.LF) * ice * PER_DAY;
      if (m.driving.PRECIP(m.clock.HOUR) > 0.0f) day.dry = false;
      // A pack too thin to keep goes to the pond as water, without taking up its heat of fusion.
      if (before.NSP > 0 && m.snow.NSP == 0 && m.snow.SNOWEX > 0.0f) day.packRemoved = true;
      if (m.snow.NSP > 0) ++day.snowSteps;
    }
    before = stateOf(m);
    if (m.clock.HOUR == 24) {
      if (started) {
        day.JULIAN = m.clock.JULIAN;
        day.YEAR = m.clock.YEAR;
        days.push_back(day);
      }
      day = Day();
      started = true;
    }
  });
  return days;
}

// A copy of an example whose lower boundary passes no heat, cut to the given days.
void adiabaticCopy(TempDir& dir, const std::string& example, int endDay, int endYear) {
  talm::testing::copyExample(example, dir);
  std::vector<std::string> site = talm::testing::lines(dir.read("site.inp"));
  std::vector<std::string> period = talm::testing::fields(site[1]);
  period[3] = std::to_string(endDay);
  period[4] = std::to_string(endYear);
  site[1] = talm::testing::record(period);
  // The soil boundary record: IVLCBC ITMPBC ALBDRY ALBEXP IWRC, followed by TSAVG when ITMPBC = 1
  // (the examples' dry soil albedo and its exponent, 0.25 and 1.5, tell it from the others).
  bool found = false;
  for (std::size_t k = 2; k < site.size() && !found; ++k) {
    std::vector<std::string> f = talm::testing::fields(site[k]);
    if (f.size() == 5 && (f[1] == "0" || f[1] == "1") && f[2] == "0.25" && f[3] == "1.5") {
      const bool average = f[1] == "1";
      f[1] = "2";
      site[k] = talm::testing::record(f);
      if (average) site.erase(site.begin() + static_cast<long>(k) + 1);
      found = true;
    }
  }
  if (!found) ADD_FAILURE() << example << ": no soil boundary record found";
  dir.write("site.inp", talm::testing::joined(site));
}

struct ClosureCase {
  const char* name;
  const char* example;
  int endDay, endYear;
  int dryFrom;           // day of the end year from which the weather is made dry (0: as recorded)
  int minimumDryDays;
  bool snow;             // the dry days checked must include days with snow on the ground
  double tolerance;      // of the daily mean residual (W/m2), see the head of this file
  double leafTolerance;  // of the daily mean imbalance of the leaves' own solution (W/m2)
};

// The weather's precipitation (the seventh field of a record) set to zero from day `from` of
// year `year` on.
void dryWeather(const TempDir& dir, int from, int year) {
  std::vector<std::string> weather = talm::testing::lines(dir.read("weather.inp"));
  for (std::string& w : weather) {
    std::vector<std::string> f = talm::testing::fields(w);
    if (f.size() >= 7 && std::stoi(f[2]) == year && std::stoi(f[0]) >= from) {
      f[6] = "0.00";
      w = talm::testing::record(f);
    }
  }
  dir.write("weather.inp", talm::testing::joined(weather));
}

void PrintTo(const ClosureCase& c, std::ostream* os) { *os << c.name; }

class EnergyClosure : public ::testing::TestWithParam<ClosureCase> {};

TEST_P(EnergyClosure, DryDaysClose) {
  const ClosureCase& c = GetParam();
  TempDir dir;
  adiabaticCopy(dir, c.example, c.endDay, c.endYear);
  if (c.dryFrom > 0) dryWeather(dir, c.dryFrom, c.endYear);
  const std::vector<Day> days = budgets(dir);
  int checked = 0, withSnow = 0;
  double melted = 0.0;
  for (const Day& d : days) {
    if (!d.dry || d.packRemoved) continue;
    ++checked;
    if (d.snowSteps > 0) ++withSnow;
    melted = std::max(melted, d.fusion);
    EXPECT_LT(std::fabs(d.residual() - d.leaves), c.tolerance)
        << "day " << d.JULIAN << " of " << d.YEAR << ": in at the top " << d.input << " W/m2, carried by water "
        << d.carried << " W/m2, stored " << d.stored << " W/m2, left by the leaves " << d.leaves << " W/m2";
    EXPECT_LT(std::fabs(d.leaves), c.leafTolerance) << "day " << d.JULIAN << " of " << d.YEAR;
  }
  EXPECT_GE(checked, c.minimumDryDays);
  if (c.snow) {
    EXPECT_GT(withSnow, 0);
    EXPECT_GT(melted, 1.0);  // the closure holds the heat of melting ice
  }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, EnergyClosure,
    ::testing::Values(ClosureCase{"bareSoil", "bare-soil", 151, 1998, 0, 10, false, 0.5, 0.5},
                      ClosureCase{"residue", "residue", 151, 1998, 0, 10, false, 0.5, 0.5},
                      ClosureCase{"snow", "snow-winter", 340, 2004, 0, 10, true, 0.5, 0.5},
                      ClosureCase{"canopy", "crop", 212, 1998, 0, 10, false, 1.25, 1.0},
                      ClosureCase{"canopyOverResidue", "crop-residue-solutes", 195, 1998, 0, 5, false, 1.25, 1.0},
                      // The Finnish example to its first deep snow, then dry days; its wet grass
                      // runs dry within steps it may not transpire in (see the head of this file).
                      ClosureCase{"grassAndSnow", "jokioinen-snow", 356, 2013, 346, 5, true, 2.5, 4.0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace talm
