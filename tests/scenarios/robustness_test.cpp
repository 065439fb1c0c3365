// Whole runs on damaged input: each example, cut to a few days, with its weather file ending in
// the middle of a record, with an unreadable value, and with driving values out of range; and
// the bare-soil site with a period outside the calendar, soil properties that give no
// retention curve or lower boundary switches without a meaning; a version 2 site whose keyboard
// question gets no number; measured profile files that end before the run; and dead plant
// material without dry mass. The program either
// completes or stops with a message naming the file and the record; it never crashes, never
// runs past its time limit and never writes a value that is not a number into an output file.
#include <gtest/gtest.h>


#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/outputfile.h"
#include "support/records.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using talm::testing::TempDir;

constexpr int RUN_DAYS = 5;          // days simulated after the start day
constexpr int DAMAGED_DAY = 2;       // days after the start day on which the weather is damaged
constexpr int TIME_LIMIT = 120;      // seconds a damaged run may take

using talm::testing::fields;
using talm::testing::joined;
using talm::testing::lines;
using talm::testing::record;

// The input set of an example in its own directory, its period cut to RUN_DAYS days.
struct InputSet {
  explicit InputSet(const std::string& example) {
    talm::testing::copyExample(example, dir);
    std::vector<std::string> site = lines(dir.read("site.inp"));
    std::vector<std::string> period = fields(site.at(1));
    startDay = std::stoi(period.at(0));
    period.at(3) = std::to_string(startDay + RUN_DAYS);
    period.at(4) = period.at(2);
    site.at(1) = record(period);
    dir.write("site.inp", joined(site));
    weather = lines(dir.read("weather.inp"));
  }
  // Line index of the hourly weather record of day startDay + DAMAGED_DAY at HOUR.
  std::size_t weatherRecord(int HOUR) const {
    for (std::size_t i = 0; i < weather.size(); ++i) {
      const std::vector<std::string> f = fields(weather[i]);
      if (f.size() > 2 && std::stoi(f[0]) == startDay + DAMAGED_DAY && std::stoi(f[1]) == HOUR) return i;
    }
    ADD_FAILURE() << "no weather record for hour " << HOUR;
    return 0;
  }
  // Field K (from 0) of the weather records of the damaged day from hour H1 to H2 set to VALUE;
  // returns the record number of the first one.
  int setWeather(int K, const std::string& value, int H1, int H2) {
    for (int h = H1; h <= H2; ++h) {
      std::vector<std::string> f = fields(weather[weatherRecord(h)]);
      f.at(static_cast<std::size_t>(K)) = value;
      weather[weatherRecord(h)] = record(f);
    }
    return static_cast<int>(weatherRecord(H1)) + 1;
  }

  TempDir dir;
  int startDay = 0;
  std::vector<std::string> weather;
};

// What a damaged run must do: complete, or stop with its status and a message on the screen
// holding the texts (among them the file and the record).
struct Outcome {
  int status = 0;                  // 0 completes, 1 refused input, 2 unreadable input
  std::vector<std::string> texts;  // texts of the message
};

Outcome unreadable(const std::string& text, const std::string& where) { return {2, {text, where}}; }
Outcome refusedWeather(const std::string& text, int record) {
  return {1, {text, "IN RECORD " + std::to_string(record) + " OF FILE weather.inp"}};
}

// Fields of an hourly weather record: day, hour, year, temperature, wind, humidity,
// precipitation, new snow density, solar radiation.
enum Field { TEMPERATURE = 3, HUMIDITY = 5, PRECIPITATION = 6, RADIATION = 8 };

struct Damage {
  const char* name;
  std::function<Outcome(InputSet&)> apply;
};

const Damage kDamages[] = {
    {"weather_cut_in_a_record",
     [](InputSet& s) {
       const std::size_t i = s.weatherRecord(12);
       s.weather.resize(i + 1);
       s.weather[i] = s.weather[i].substr(0, s.weather[i].size() / 2);
       return unreadable("End of file reached", "in file weather.inp after record " + std::to_string(i + 1));
     }},
    {"weather_value_not_a_number",
     [](InputSet& s) {
       const int n = s.setWeather(TEMPERATURE, "12.3x", 12, 12);
       return unreadable("'12.3x' is not a valid real", "file weather.inp, record " + std::to_string(n));
     }},
    {"negative_radiation",
     [](InputSet& s) {
       return refusedWeather("SOLAR RADIATION -50 W/M2 IS NOT WITHIN -20 .. 2000", s.setWeather(RADIATION, "-50", 6, 18));
     }},
    {"solar_offset_at_night",  // a pyranometer's night-time offset, taken as darkness
     [](InputSet& s) {
       s.setWeather(RADIATION, "-3", 1, 2);
       return Outcome{};
     }},
    {"humidity_just_above_saturation",  // a saturated sensor's overshoot, taken as 100 %
     [](InputSet& s) {
       s.setWeather(HUMIDITY, "103", 1, 24);
       return Outcome{};
     }},
    {"humidity_150_percent",
     [](InputSet& s) {
       return refusedWeather("RELATIVE HUMIDITY 150 % IS NOT WITHIN 0 .. 105", s.setWeather(HUMIDITY, "150", 12, 12));
     }},
    {"negative_rainfall",
     [](InputSet& s) {
       return refusedWeather("PRECIPITATION -5 MM IS NOT WITHIN 0 .. 500", s.setWeather(PRECIPITATION, "-5", 12, 12));
     }},
};

struct Case {
  const char* example;
  const Damage* damage;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.example << " " << c.damage->name; }

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const char* example : {"bare-soil", "snow-winter", "residue", "crop"})
    for (const Damage& d : kDamages) out.push_back({example, &d});
  return out;
}

// Runs talm in DIR as a user would, stopped after TIME_LIMIT seconds (status 124 then).
talm::testing::ProgramRun runLimited(const TempDir& dir, const std::string& keyboard = "") {
  return talm::testing::runTalm(dir, keyboard, TIME_LIMIT);
}

// Every output file holds numbers only: no field reads nan or inf.
void expectNoNonNumbers(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".out") continue;
    std::istringstream in(dir.read(entry.path().filename().string()));
    int n = 0;
    for (std::string l; std::getline(in, l);) {
      ++n;
      for (std::string f : fields(l)) {
        for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!f.empty() && (f[0] == '-' || f[0] == '+')) f.erase(0, 1);
        EXPECT_TRUE(f != "nan" && f != "inf" && f != "infinity" && f.rfind("nan(", 0) != 0)
            << entry.path().filename() << " line " << n << ": " << l;
      }
    }
  }
}

void expectOutcome(const talm::testing::ProgramRun& run, const Outcome& want) {
  ASSERT_TRUE(run.status >= 0 && run.status < 124) << "crashed or stopped by a signal, status " << run.status
                                                   << "\n" << run.screen;
  EXPECT_EQ(run.status, want.status) << run.screen;
  if (want.status == 0) {
    EXPECT_NE(run.screen.find("Normal completion"), std::string::npos) << run.screen;
    return;
  }
  for (const std::string& t : want.texts) EXPECT_NE(run.screen.find(t), std::string::npos) << "'" << t << "' missing:\n" << run.screen;
}

class DamagedWeather : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedWeather, CompletesOrStopsNamingTheRecord) {
  const Case& c = GetParam();
  InputSet set(c.example);
  const Outcome want = c.damage->apply(set);
  set.dir.write("weather.inp", joined(set.weather));
  const auto started = std::chrono::steady_clock::now();
  const talm::testing::ProgramRun run = runLimited(set.dir);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(TIME_LIMIT));
  expectOutcome(run, want);
  expectNoNonNumbers(set.dir);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(info.param.example) + "_" + info.param.damage->name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Robustness, DamagedWeather, ::testing::ValuesIn(cases()), caseName);

// Records of the bare-soil input files with values the site reader refuses, naming the record: a
// period outside the calendar, lower boundary switches without a meaning (line 7), soil records
// (site file lines 8 .. 22: depth, sand, silt, clay, rock, organic matter, bulk density, two
// conductivities, air-entry potential, saturation, b-value) whose values leave no retention
// curve, and initial profiles no soil can have; and a version 2 site whose average soil
// temperature, asked for at the keyboard, is not given.
struct SiteDamage {
  const char* name;
  const char* file;
  int line;  // from 1
  int field;  // from 0
  const char* value;
  const char* message;
  const char* example = "bare-soil";
  const char* keyboard = "";
};

const SiteDamage kSiteDamages[] = {
    {"start_day_0", "site.inp", 2, 0, "0", "THE BEGINNING DAY OF THE SIMULATION (JSTART = 0;"},
    {"year_beyond_the_calendar", "site.inp", 2, 2, "100000", "THE BEGINNING YEAR OF THE SIMULATION (YRSTAR = 100000;"},
    {"b_value_0", "site.inp", 10, 11, "0", "THE B-VALUE MUST BE AT LEAST 1"},
    {"bulk_density_0", "site.inp", 10, 6, "0", "THE BULK DENSITY MUST BE ABOVE 0"},
    {"air_entry_above_0", "site.inp", 10, 9, "0.5", "THE AIR-ENTRY POTENTIAL MUST BE BELOW 0"},
    {"initial_temperature_150", "temperature.inp", 1, 7, "150", "SOIL TEMPERATURE 150 C OF SOIL NODE 5 IS NOT WITHIN -90 .. 90"},
    {"initial_water_content_above_1", "moisture.inp", 1, 3, "1.5", "WATER CONTENT 1.5 M3/M3 OF SOIL NODE 1 IS NOT WITHIN 0 .. 1"},
    {"b_value_overflowing", "site.inp", 10, 11, "900", "THE INITIAL WATER STATE OF SOIL NODE 3 CANNOT BE COMPUTED"},
    {"water_boundary_negative", "site.inp", 7, 0, "-1", "THE LOWER BOUNDARY CONDITION FOR WATER (IVLCBC = -1;"},
    {"heat_boundary_negative", "site.inp", 7, 1, "-3", "THE LOWER BOUNDARY CONDITION FOR HEAT (ITMPBC = -3;"},
    {"average_soil_temperature_at_end_of_input", "site.inp", 7, 1, "1",
     "NO AVERAGE SOIL TEMPERATURE (TSAVG) WAS GIVEN FOR ITMPBC = 1", "version2", ""},
    {"average_soil_temperature_empty", "site.inp", 7, 1, "1", "The answer at the keyboard (record 1) gives no real",
     "version2", "\n8\n"},
    {"average_soil_temperature_not_a_number", "site.inp", 7, 1, "1",
     "The answer 'warm' at the keyboard (record 1) is not a valid real", "version2", "warm\n"},
};

void PrintTo(const SiteDamage& d, std::ostream* os) { *os << d.name; }

class DamagedSite : public ::testing::TestWithParam<SiteDamage> {};

TEST_P(DamagedSite, IsRefusedNamingTheRecord) {
  const SiteDamage& d = GetParam();
  InputSet set(d.example);
  std::vector<std::string> records = lines(set.dir.read(d.file));
  const std::size_t i = static_cast<std::size_t>(d.line - 1);
  std::vector<std::string> f = fields(records.at(i));
  f.at(static_cast<std::size_t>(d.field)) = d.value;
  records[i] = record(f);
  set.dir.write(d.file, joined(records));
  const talm::testing::ProgramRun run = runLimited(set.dir, d.keyboard);
  expectOutcome(run, Outcome{1, {d.message, "RECORD " + std::to_string(d.line) + " OF " + d.file}});
  expectNoNonNumbers(set.dir);
}

std::string siteName(const ::testing::TestParamInfo<SiteDamage>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Robustness, DamagedSite, ::testing::ValuesIn(kSiteDamages), siteName);

// The crop site with its grass made dead plant material of no dry mass but a leaf area, as a
// species not yet grown: rain on days 3 and 4 of the run falls on it. The material holds no
// water; the run completes with every value a number and the water balance closed.
TEST(Robustness, DeadMaterialWithoutDryMassHoldsNoWater) {
  InputSet set("crop");
  std::vector<std::string> site = lines(set.dir.read("site.inp"));
  std::vector<std::string> plant = fields(site.at(7));
  plant.at(0) = "0";  // ITYPE
  site.at(7) = record(plant);
  std::vector<std::string> size = fields(site.at(9));
  size.at(3) = "0";  // PLTWGT
  site.at(9) = record(size);
  set.dir.write("site.inp", joined(site));
  const talm::testing::ProgramRun run = runLimited(set.dir);
  expectOutcome(run, Outcome{});
  expectNoNonNumbers(set.dir);
  const auto balance = talm::testing::numericRecords(set.dir.read("water.out"));
  ASSERT_EQ(balance.size(), static_cast<std::size_t>(RUN_DAYS + 1));
  // The daily residual (mm) stays of the size the crop site has without the change.
  for (const auto& r : balance) EXPECT_LT(std::fabs(r.back()), 0.5) << "day " << r[0];
}

// Measured profile files that end with their last measurement (the bare-soil site starts at
// hour 24 of day 120 of 1998 with 14.0 C at the surface, its temperature file gives the lower
// boundary, ITMPBC = 0, and its water has a unit gradient, IVLCBC = 1). A file read only for the
// comparison with measured profiles may end: the comparisons end with it, the last one still
// written with the measurements of its time, and the main output says so once. A file that
// gives the lower boundary must last the whole run.
struct ProfileEnd {
  const char* name;
  const char* boundary;     // soil boundary record, site file line 7
  const char* moisture;     // records after the start record: its profile
  const char* temperature;  // records after the start record: its profile 5 C warmer
  int status;
  std::vector<std::pair<int, int>> compared;  // day and hour of every comparison written
  float measuredTop;        // the measured surface temperature compared after the start (C)
  const char* message;      // on the screen (status 2) or once in the main output (status 0)
  bool cutLast = false;     // the last moisture record ends halfway
};

const ProfileEnd kProfileEnds[] = {
    {"moisture_for_comparison_only", "1 0 0.25 1.5 1", "122 12", "152 0", 0, {{121, 0}, {122, 12}}, 14.0f,
     "Measured soil profiles end on day 122 hour 12 of 1998: no further comparisons"},
    {"temperature_for_comparison_only", "1 2 0.25 1.5 1", "122 12,124 12", "123 12", 0, {{121, 0}, {122, 12}}, 14.0f,
     "Measured soil profiles end on day 123 hour 12 of 1998: no further comparisons"},
    {"both_for_comparison_only", "1 2 0.25 1.5 1", "122 12", "122 12", 0, {{121, 0}, {122, 12}}, 19.0f,
     "Measured soil profiles end on day 122 hour 12 of 1998: no further comparisons"},
    // A record of hour 24, or of hour 0 of the next day, is compared at hour 24.
    {"midnight_records", "1 0 0.25 1.5 1", "123 24,125 0,126 12", "152 0", 0,
     {{121, 0}, {123, 24}, {124, 24}, {126, 12}}, 14.0f,
     "Measured soil profiles end on day 126 hour 12 of 1998: no further comparisons"},
    {"moisture_for_comparison_cut_short", "1 0 0.25 1.5 1", "122 12,123 12", "152 0", 2, {}, 0.0f,
     "End of file reached in file moisture.inp after record 3", true},
    {"moisture_for_the_boundary", "0 0 0.25 1.5 1", "122 12", "152 0", 2, {}, 0.0f,
     "End of file reached in file moisture.inp after record 2"},
    {"temperature_for_the_boundary", "1 0 0.25 1.5 1", "122 12,152 0", "122 12", 2, {}, 0.0f,
     "End of file reached in file temperature.inp after record 2"},
};

void PrintTo(const ProfileEnd& c, std::ostream* os) { *os << c.name; }

class MeasuredProfilesEnd : public ::testing::TestWithParam<ProfileEnd> {};

TEST_P(MeasuredProfilesEnd, EndTheComparisonsOrTheRun) {
  const ProfileEnd& c = GetParam();
  InputSet set("bare-soil");
  std::vector<std::string> site = lines(set.dir.read("site.inp"));
  site.at(6) = c.boundary;
  set.dir.write("site.inp", joined(site));
  // The comparison output on (LVLOUT(2), the 17th switch of the long form).
  std::vector<std::string> list = lines(set.dir.read("TALMMOD.FOF"));
  std::vector<std::string> switches = fields(list.at(6));
  switches.at(16) = "1";
  list.at(6) = record(switches);
  set.dir.write("TALMMOD.FOF", joined(list));
  // Each file: its start record, then the same profile at the times given.
  for (const auto& [file, times] : {std::pair{"moisture.inp", c.moisture}, std::pair{"temperature.inp", c.temperature}}) {
    const std::vector<std::string> start = fields(lines(set.dir.read(file)).at(0));
    std::vector<std::string> records{record(start)};
    std::istringstream at(times);
    for (std::string time; std::getline(at, time, ',');) {
      std::vector<std::string> f = fields(time);
      f.push_back("1998");
      for (auto v = start.begin() + 3; v != start.end(); ++v)
        f.push_back(std::string(file) == "moisture.inp" ? *v : std::to_string(std::stof(*v) + 5.0f));
      records.push_back(record(f));
    }
    if (c.cutLast && std::string(file) == "moisture.inp") records.back().resize(records.back().size() / 2);
    set.dir.write(file, joined(records));
  }
  const talm::testing::ProgramRun run = runLimited(set.dir);
  ASSERT_EQ(run.status, c.status) << run.screen;
  if (c.status != 0) {
    EXPECT_NE(run.screen.find(c.message), std::string::npos) << run.screen;
    return;
  }
  std::set<std::pair<int, int>> compared;
  for (const auto& r : talm::testing::numericRecords(set.dir.read("profile.out"))) {
    compared.insert({static_cast<int>(r.at(1)), static_cast<int>(r.at(2))});
    if (r.at(4) == 0.0 && r.at(1) != 121.0) {
      EXPECT_NEAR(r.at(7), c.measuredTop, 0.05) << "day " << r.at(1);
    }
  }
  const std::set<std::pair<int, int>> want(c.compared.begin(), c.compared.end());
  EXPECT_EQ(compared, want);
  const std::string main = set.dir.read("main.out");
  const std::size_t note = main.find(c.message);
  EXPECT_NE(note, std::string::npos);
  EXPECT_EQ(main.find(c.message, note + 1), std::string::npos) << "written more than once";
  expectNoNonNumbers(set.dir);
}

std::string profileEndName(const ::testing::TestParamInfo<ProfileEnd>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Robustness, MeasuredProfilesEnd, ::testing::ValuesIn(kProfileEnds), profileEndName);

}  // namespace
}  // namespace talm
