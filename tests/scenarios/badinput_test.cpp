// Whole runs on input that cannot be physical: each case is an example input set, cut to a few
// days, with one value (or one record) replaced. The program refuses it with exit status 1 and a
// message that names the value and where it was read, before a time step has run; a case that
// is accepted completes, and then no output file holds a value that is not a number or a field
// that overflowed its width.
#include <gtest/gtest.h>


#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/records.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// cutPeriod adds this to the start day, so a run starting on day 121 ends on day 123 and covers
// three calendar days. The weather cases edit records of days 121 and 122, so the shortened period
// has to reach those days.
constexpr int RUN_DAYS = 2;     // days simulated after the start day
constexpr int TIME_LIMIT = 60;  // seconds a run may take

using talm::testing::fields;
using talm::testing::joined;
using talm::testing::lines;
using talm::testing::record;

// One change to an input file: field FIELD (from 0) of line LINE (from 1) replaced by VALUE, or
// the whole line replaced, a line inserted after it, or the line removed.
constexpr int WHOLE = -1;
// The new line goes after LINE and becomes LINE + 1, and every line below it moves down by one.
// Edits that follow in the same list must count the lines as they stand after the insertion.
constexpr int INSERT = -2;
// VALUE is not used here. The line below takes the removed line's place, so later edits of the
// same file see smaller line numbers.
constexpr int REMOVE = -3;
// Edits are applied in list order, and each one reads the file as the previous one left it. LINE
// therefore counts lines in the file at that moment, not in the example as it was copied.
struct Edit {
  // Name of the file inside the directory of the run, such as site.inp, weather.inp or
  // TALMMOD.FOF.
  std::string file;
  int line;
  // Real fields count from 0, so the three negative constants can share this member without being
  // mistaken for a field.
  int field;
  // Kept as text, so that a case can write 1e-45 or 3.4e38 just as the program is to read it, and
  // so that the same member can hold a whole line.
  std::string value;
};

// Site file changes that give the bare-soil site one snow layer of 10 cm at -1 C (no liquid
// water, 250 kg/m3 of ice), on line 7; the crop site its plant growth files (canopy flag 1)
// named on lines 9 and 10; and the residue site its residue file named on line 8.
const std::vector<Edit> SNOW = {{"site.inp", 4, 1, "1"}, {"site.inp", 6, INSERT, "0.10 -1.0 0.0 250"}};
const std::vector<Edit> GROWTH = {{"site.inp", 6, 0, "1"}, {"site.inp", 10, WHOLE, "grass.grw"}};
const std::vector<Edit> RESIDUE_FILE = {{"site.inp", 7, WHOLE, "1 0.5"}};

std::vector<Edit> with(std::vector<Edit> base, const std::vector<Edit>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// One row of the table below. The status decides which further checks the test makes: a row with 1
// must not show a normal completion, a row with 0 has its output files scanned.
struct BadInput {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Name of the example input set that copyExample puts into the run's directory.
  const char* example;
  std::vector<Edit> edits;
  int status;                      // 1 refused, 0 accepted and completed
  std::vector<std::string> texts;  // on the screen: the message and where the value was read
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadInput. Without it a failure would show the parameter as raw bytes instead of the case name.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// 90 letters and the 4 characters of the extension make 94, which is over the 80 characters that
// the message gives as the limit.
const std::string LONG_NAME = std::string(90, 'g') + ".grw";

// The texts quote values as the program prints them: 0.020 appears as 0.02 and 1e30 as 1e+30.
// Limits follow the units in use: 500 mm of rain is 500 / 25.4 = 19.685 inches, so 40 inches is
// refused. The accepted snow row shows that SNOW alone is valid, so the other snow rows fail
// through the one field they change. In the liquid water row, ice of 250 kg/m3 leaves pores of
// 0.10 * (1 - 250 / 920) = 0.073 m, less than 0.09. SNOW, GROWTH, RESIDUE_FILE and LONG_NAME must
// stay defined above this table, because it copies them during static initialisation.
const BadInput kCases[] = {
    // Soil nodes (bare-soil: node I on line 7 + I).
    {"soil_node_above_the_one_before", "bare-soil", {{"site.inp", 10, 0, "0.020"}}, 1,
     {"THE DEPTH OF SOIL NODE 3 (ZS = 0.02;", "RECORD 10 OF site.inp", "ZS MUST BE BELOW THE NODE ABOVE (0.025 M)"}},
    {"soil_nodes_at_equal_depths", "bare-soil", {{"site.inp", 10, 0, "0.025"}}, 1,
     {"THE DEPTH OF SOIL NODE 3 (ZS = 0.025;", "RECORD 10 OF site.inp"}},
    {"first_soil_node_below_the_surface", "bare-soil", {{"site.inp", 8, 0, "0.01"}}, 1,
     {"THE DEPTH OF SOIL NODE 1 (ZS = 0.01;", "RECORD 8 OF site.inp", "THE FIRST NODE MUST LIE AT THE SURFACE"}},
    {"last_soil_node_beyond_any_column", "bare-soil", {{"site.inp", 22, 0, "1e30"}}, 1,
     {"THE DEPTH OF SOIL NODE 15 (ZS = 1e+30;", "RECORD 22 OF site.inp"}},
    {"negative_sand", "bare-soil", {{"site.inp", 9, 1, "-10"}}, 1,
     {"THE SAND CONTENT OF SOIL NODE 2 (SAND = -10;", "RECORD 9 OF site.inp"}},
    // Snow layers.
    {"snow_layer_accepted", "bare-soil", SNOW, 0, {}},
    {"snow_layer_without_thickness", "bare-soil", with(SNOW, {{"site.inp", 7, 0, "0"}}), 1,
     {"THE THICKNESS OF SNOW LAYER 1 (DZSP = 0;", "RECORD 7 OF site.inp"}},
    {"snow_layer_above_freezing", "bare-soil", with(SNOW, {{"site.inp", 7, 1, "2.5"}}), 1,
     {"THE TEMPERATURE OF SNOW LAYER 1 (TSPDT = 2.5;", "RECORD 7 OF site.inp", "SNOW MELTS AT 0 C"}},
    {"latitude_minutes_negative", "bare-soil", {{"site.inp", 3, 1, "-30"}}, 1,
     {"THE MINUTES OF THE LATITUDE (ALTMIN = -30;", "RECORD 3 OF site.inp"}},
    {"latitude_minutes_a_whole_degree", "bare-soil", {{"site.inp", 3, 1, "60"}}, 1,
     {"THE MINUTES OF THE LATITUDE (ALTMIN = 60;", "RECORD 3 OF site.inp"}},
    {"slope_of_45_degrees", "bare-soil", {{"site.inp", 3, 2, "100"}}, 1,
     {"THE SLOPE OF THE GROUND (SLP = 100;", "RECORD 3 OF site.inp"}},
    {"negative_slope", "bare-soil", {{"site.inp", 3, 2, "-5"}}, 1, {"THE SLOPE OF THE GROUND (SLP = -5;"}},
    {"aspect_beyond_a_turn", "bare-soil", {{"site.inp", 3, 3, "400"}}, 1, {"THE ASPECT OF THE SLOPE (ASPEC = 400;"}},
    {"weather_units_switch_of_two", "bare-soil", {{"TALMMOD.FOF", 2, 1, "2"}}, 1,
     {"THE UNITS OF THE WEATHER FILE (IFLAGSI = 2;", "IFLAGSI MUST BE FROM 0 TO 1."}},
    {"negative_residue_switch", "residue", {{"site.inp", 7, 0, "-1"}}, 1,
     {"THE RESIDUE CHANGE SWITCH (NRCHANG = -1;", "RECORD 7 OF site.inp", "NRCHANG MUST BE 0 OR MORE."}},
    {"solar_noon_outside_the_day", "bare-soil", {{"site.inp", 3, 4, "25"}}, 1,
     {"THE HOUR OF SOLAR NOON (HRNOON = 25;", "RECORD 3 OF site.inp"}},
    {"snow_layer_without_density", "bare-soil", with(SNOW, {{"site.inp", 7, 3, "0"}}), 1,
     {"THE DENSITY OF SNOW LAYER 1 (RHOSP = 0;", "RECORD 7 OF site.inp"}},
    {"snow_layer_denser_than_ice", "bare-soil", with(SNOW, {{"site.inp", 7, 3, "1000"}}), 1,
     {"THE DENSITY OF SNOW LAYER 1 (RHOSP = 1000;", "AT MOST THE DENSITY OF ICE, 920 KG/M3"}},
    {"snow_layer_with_more_liquid_than_its_pores", "bare-soil", with(SNOW, {{"site.inp", 7, 2, "0.09"}}), 1,
     {"THE LIQUID WATER OF SNOW LAYER 1 (DLWDT = 0.09;", "RECORD 7 OF site.inp"}},
    {"snow_layer_with_negative_liquid", "bare-soil", with(SNOW, {{"site.inp", 7, 2, "-0.01"}}), 1,
     {"THE LIQUID WATER OF SNOW LAYER 1 (DLWDT = -0.01;", "RECORD 7 OF site.inp"}},
    // Roughness, displacement and measurement height (surface record, line 5).
    {"roughness_above_the_measurement_height", "bare-soil", {{"site.inp", 5, WHOLE, "1000 0.05 1.0"}}, 1,
     {"THE ROUGHNESS LENGTH OF THE SOIL OR RESIDUE SURFACE (ZMCM = 1000;", "RECORD 5 OF site.inp"}},
    {"roughness_0", "bare-soil", {{"site.inp", 5, 0, "0"}}, 1,
     {"(ZMCM = 0;", "RECORD 5 OF site.inp"}},
    {"measurement_height_0", "bare-soil", {{"site.inp", 5, 1, "0"}}, 1,
     {"THE HEIGHT OF INSTRUMENTATION (HEIGHT = 0;", "RECORD 5 OF site.inp"}},
    {"snow_roughness_above_the_measurement_height", "bare-soil", {{"site.inp", 5, 1, "0.5"}, {"site.inp", 5, 0, "0.1"},
                                                                 {"site.inp", 6, 2, "60"}}, 1,
     {"THE ROUGHNESS LENGTH OF THE SNOW SURFACE (ZMSPCM = 60;", "RECORD 6 OF site.inp"}},
    {"canopy_above_the_measurement_height", "crop", {{"site.inp", 9, 0, "12"}}, 1,
     {"THE HEIGHT OF PLANT #1 (PLTHGT = 12;", "RECORD 9 OF site.inp"}},
    // The convergence tolerance (line D).
    {"tolerance_0", "bare-soil", {{"site.inp", 4, 5, "0"}}, 1,
     {"THE CONVERGENCE TOLERANCE (TOLER = 0;", "RECORD 4 OF site.inp"}},
    // Site, albedos, texture, residue, period and switches.
    {"latitude_beyond_the_pole", "bare-soil", {{"site.inp", 3, 0, "95"}}, 1,
     {"THE LATITUDE (ALTDEG + ALTMIN/60 = 95.01;", "RECORD 3 OF site.inp"}},
    {"plant_albedo_above_1", "crop", {{"site.inp", 7, 3, "1.5"}}, 1,
     {"THE ALBEDO OF PLANT #1 (CANALB = 1.5;", "RECORD 7 OF site.inp"}},
    {"dry_soil_albedo_below_0", "bare-soil", {{"site.inp", 7, 2, "-0.1"}}, 1,
     {"THE ALBEDO OF DRY SOIL (ALBDRY = -0.1;", "RECORD 7 OF site.inp"}},
    {"residue_albedo_above_1", "residue", {{"site.inp", 8, 3, "1.2"}}, 1,
     {"THE ALBEDO OF THE RESIDUE (ALBRES = 1.2;", "RECORD 8 OF site.inp"}},
    {"residue_thickness_below_0", "residue", {{"site.inp", 8, 0, "-3"}}, 1,
     {"THE THICKNESS OF THE RESIDUE LAYER (ZRTHIK = -3;", "RECORD 8 OF site.inp"}},
    {"residue_cover_above_1", "residue", {{"site.inp", 8, 2, "1.5"}}, 1,
     {"THE FRACTION OF GROUND COVERED BY RESIDUE (COVER = 1.5;", "RECORD 8 OF site.inp"}},
    {"residue_vapour_resistance_0", "residue", {{"site.inp", 8, 4, "0"}}, 1,
     {"THE VAPOUR TRANSFER RESISTANCE OF THE RESIDUE (RESCOF = 0;", "RECORD 8 OF site.inp"}},
    {"leaf_size_0", "crop", {{"site.inp", 9, 1, "0"}}, 1,
     {"THE CHARACTERISTIC LEAF DIMENSION OF PLANT #1 (DCHAR = 0;", "RECORD 9 OF site.inp"}},
    {"leaf_size_below_a_tenth_of_a_millimetre", "crop", {{"site.inp", 9, 1, "5e-20"}}, 1,
     {"THE CHARACTERISTIC LEAF DIMENSION OF PLANT #1 (DCHAR = 5e-20;", "RECORD 9 OF site.inp",
      "DCHAR MUST BE AT LEAST 0.01 AND AT MOST 1000 CM"}},
    {"run_ends_before_it_begins", "bare-soil", {{"site.inp", 2, WHOLE, "121 0 1998 120 1998"}}, 1,
     {"THE LAST DAY OF THE SIMULATION (JEND = 120, YREND = 1998;", "RECORD 2 OF site.inp"}},
    {"start_day_not_in_its_year", "bare-soil", {{"site.inp", 2, WHOLE, "366 0 1998 10 1999"}}, 1,
     {"THE BEGINNING DAY OF THE SIMULATION (JSTART = 366;", "RECORD 2 OF site.inp", "JSTART MUST BE FROM 1 TO 365."}},
    {"weather_time_base_3", "bare-soil", {{"TALMMOD.FOF", 2, 0, "3"}}, 1,
     {"THE TIME BASE OF THE WEATHER FILE (MTSTEP = 3;", "OPTION RECORD OF THE LIST OF INPUT/OUTPUT FILES"}},
    {"soil_moisture_kind_2", "bare-soil", {{"TALMMOD.FOF", 2, 2, "2"}}, 1,
     {"THE KIND OF THE SOIL MOISTURE DATA (INPH2O = 2;", "OPTION RECORD OF THE LIST OF INPUT/OUTPUT FILES"}},
    {"water_boundary_negative", "bare-soil", {{"site.inp", 7, 0, "-1"}}, 1,
     {"THE LOWER BOUNDARY CONDITION FOR WATER (IVLCBC = -1;", "RECORD 7 OF site.inp"}},
    // Weather in every form (bare-soil hourly: line 13 is day 121, hour 13; bare-soil-daily:
    // line 2 is day 122).
    {"hourly_solar_radiation_below_0", "bare-soil", {{"weather.inp", 13, 8, "-50"}}, 1,
     {"SOLAR RADIATION -50 W/M2 IS NOT WITHIN -20 .. 2000", "IN RECORD 13 OF FILE weather.inp"}},
    {"annual_soil_temperature_beyond_any_climate", "bare-soil-year", {{"site.inp", 8, 0, "-9999"}}, 1,
     {"THE AVERAGE ANNUAL SOIL TEMPERATURE (TSAVG = -9999;", "RECORD 8 OF site.inp"}},
    {"hourly_new_snow_density_near_0", "bare-soil", {{"weather.inp", 13, 7, "0.001"}}, 1,
     {"NEW SNOW DENSITY 0.001 (RELATIVE TO WATER) IS NOT WITHIN 0.01 .. 1", "IN RECORD 13 OF FILE weather.inp"}},
    {"leaf_resistance_negative", "crop", {{"site.inp", 7, 8, "-1"}}, 1,
     {"THE LEAF RESISTANCE OF PLANT #1 (RLEAF0 = -1;", "RECORD 7 OF site.inp"}},
    {"interception_negative", "crop", {{"site.inp", 7, 1, "-9999"}}, 1,
     {"THE PRECIPITATION INTERCEPTED PER LEAF AREA OF PLANT #1 (PINTRCP = -9999;", "RECORD 7 OF site.inp"}},
    {"saturated_water_content_near_0", "bare-soil", {{"site.inp", 9, 10, "1e-45"}}, 1,
     {"THE SATURATED WATER CONTENT (LIMITED TO THE POROSITY) MUST BE FROM 0.01 TO 1"}},
    {"b_value_near_0", "bare-soil", {{"site.inp", 9, 11, "5e-15"}}, 1, {"THE B-VALUE MUST BE AT LEAST 1"}},
    {"hourly_air_temperature_beyond_records", "bare-soil", {{"weather.inp", 13, 3, "100"}}, 1,
     {"AIR TEMPERATURE 100 C IS NOT WITHIN -90 .. 60", "IN RECORD 13 OF FILE weather.inp"}},
    {"ponding_depth_negative", "bare-soil", {{"site.inp", 5, 2, "-1e30"}}, 1,
     {"THE MAXIMUM DEPTH OF PONDING (PONDMX = ", "RECORD 5 OF site.inp"}},
    {"saturated_conductivity_beyond_gravel", "bare-soil", {{"site.inp", 9, 7, "1e30"}}, 1,
     {"THE SATURATED CONDUCTIVITY MUST BE FROM 0 TO 10000 CM/H"}},
    {"dead_material_relation_without_a_number", "crop", {{"site.inp", 6, 2, "367"}}, 1,
     {"THE MAXIMUM WATER CONTENT OF DEAD PLANT MATERIAL (WCMAX = ", "RECORD 6 OF site.inp"}},
    {"leaf_area_index_beyond_any_canopy", "crop", {{"site.inp", 9, 4, "1e6"}}, 1,
     {"THE LEAF AREA INDEX OF PLANT #1 (PLTLAI = ", "RECORD 9 OF site.inp"}},
    {"hourly_rain_beyond_any_storm", "bare-soil", {{"weather.inp", 13, 6, "800"}}, 1,
     {"PRECIPITATION 800 MM IS NOT WITHIN 0 .. 500", "IN RECORD 13 OF FILE weather.inp"}},
    {"hourly_rain_of_40_inches", "bare-soil", {{"TALMMOD.FOF", 2, 1, "0"}, {"weather.inp", 13, 6, "40"}}, 1,
     {"PRECIPITATION 40 IN IS NOT WITHIN 0 .. 19.685", "IN RECORD 13 OF FILE weather.inp"}},
    {"daily_solar_radiation_below_0", "bare-soil-daily", {{"weather.inp", 2, 7, "-50"}}, 1,
     {"SOLAR RADIATION -50 W/M2 IS NOT WITHIN -20 .. 2000", "IN RECORD 2 OF FILE weather.inp"}},
    {"daily_rain_beyond_any_day", "bare-soil-daily", {{"weather.inp", 2, 6, "2500"}}, 1,
     {"PRECIPITATION 2500 MM IS NOT WITHIN 0 .. 2000", "IN RECORD 2 OF FILE weather.inp"}},
    {"daily_rain_of_100_inches", "bare-soil-daily", {{"TALMMOD.FOF", 2, 1, "0"}, {"weather.inp", 2, 6, "100"}}, 1,
     {"PRECIPITATION 100 IN IS NOT WITHIN 0 .. 78.7402", "IN RECORD 2 OF FILE weather.inp"}},
    {"daily_maximum_below_minimum", "bare-soil-daily", {{"weather.inp", 2, 3, "21"}}, 1,
     {"MINIMUM AIR TEMPERATURE 21 C (THE MAXIMUM AT MOST) IS NOT WITHIN -90 .. 19.4", "IN RECORD 2 OF FILE weather.inp"}},
    {"daily_dew_point_above_maximum", "bare-soil-daily", {{"weather.inp", 2, 4, "20"}}, 1,
     {"DEW POINT TEMPERATURE 20 C (THE MAXIMUM AT MOST) IS NOT WITHIN -90 .. 19.4", "IN RECORD 2 OF FILE weather.inp"}},
    {"daily_wind_beyond_any_storm", "bare-soil-daily", {{"weather.inp", 2, 5, "150"}}, 1,
     {"WIND 150 M/S IS NOT WITHIN 0 .. 100", "IN RECORD 2 OF FILE weather.inp"}},
    {"hourly_day_without_its_last_record", "bare-soil", {{"weather.inp", 24, REMOVE, ""}}, 1,
     {"ENCOUNTERED PROBLEMS READING HOURLY WEATHER DATA", "RECORD 24 OF FILE weather.inp, IS FOR DAY 122, HOUR 1"}},
    {"daily_record_missing", "bare-soil-daily", {{"weather.inp", 2, REMOVE, ""}}, 1,
     {"ENCOUNTERED PROBLEMS READING DAILY WEATHER DATA", "RECORD 2 OF FILE weather.inp IS FOR DAY 123 OF 1998"}},
    // Values whose echo would overflow or turn non-finite.
    {"elevation_minus_a_million", "bare-soil", {{"site.inp", 3, 5, "-1e6"}}, 1,
     {"THE ELEVATION OF THE SITE (ELEV = -1e+06;", "RECORD 3 OF site.inp"}},
    {"partition_coefficient_minus_1e30", "crop-residue-solutes", {{"site.inp", 15, 0, "-1e30"}}, 1,
     {"THE PARTITION COEFFICIENT OF SOLUTE 1 AT SOIL NODE 1 (SALTKQ = -1e+30;", "RECORD 15 OF site.inp"}},
    {"solute_amount_3e38", "crop-residue-solutes", {{"site.inp", 16, 11, "3.4e38"}}, 1,
     {"THE AMOUNT OF SOLUTE 1 AT SOIL NODE 12 (SALTDT = 3.4e+38;", "RECORD 16 OF site.inp",
      "SALTDT MUST BE AT MOST 100 MOL/KG"}},
    {"diffusion_coefficient_1e30", "crop-residue-solutes", {{"site.inp", 21, 12, "1e30"}}, 1,
     {"THE SOLUTE DIFFUSION COEFFICIENT OF SOIL NODE 1 (ASALT = 1e+30;", "RECORD 21 OF site.inp"}},
    // Files named in the site file: the same file as an output, or a name longer than its field.
    {"growth_file_is_an_output", "crop", with(GROWTH, {{"site.inp", 9, WHOLE, "./main.out"}}), 1,
     {"THE PLANT GROWTH FILE OF PLANT #1 IN RECORD 9 OF site.inp: ./main.out",
      "IS THE SAME FILE AS THE OUTPUT FILE ON STREAM 21: main.out"}},
    {"growth_file_name_too_long", "crop", with(GROWTH, {{"site.inp", 9, WHOLE, LONG_NAME}}), 1,
     {"THE NAME OF THE PLANT GROWTH FILE OF PLANT #1 IN RECORD 9 OF site.inp IS LONGER THAN 80 CHARACTERS"}},
    {"residue_file_is_an_output", "residue", with(RESIDUE_FILE, {{"site.inp", 8, WHOLE, "water.out"}}), 1,
     {"THE RESIDUE FILE IN RECORD 8 OF site.inp: water.out", "IS THE SAME FILE AS THE OUTPUT FILE ON STREAM 31: water.out"}},
};

// Rewrites one file with a single change. A failed assertion returns before the write, so the file
// keeps its earlier content and the case is marked as failed. GoogleTest allows ASSERT macros only
// in functions that return void, so this one cannot return a result.
void applyEdit(const TempDir& dir, const Edit& e) {
  std::vector<std::string> records = lines(dir.read(e.file));
  // Lines count from 1 and the vector from 0. A line number of 0 would wrap to a huge index here
  // and be caught by the assertion that follows.
  const std::size_t i = static_cast<std::size_t>(e.line - 1);
  ASSERT_LT(i, records.size()) << e.file << " line " << e.line;
  // The three special values are tested before FIELD is used as an index, since a negative number
  // converted to an unsigned one would lie far outside the record.
  if (e.field == WHOLE) {
    records[i] = e.value;
  } else if (e.field == INSERT) {
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(i) + 1, e.value);
  } else if (e.field == REMOVE) {
    // Removing record 24 of the hourly weather brings the record of day 122, hour 1 into its
    // place, which is what the expected message of that case reports.
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
  } else {
    std::vector<std::string> f = fields(records[i]);
    // A field the record does not have fails the case here, so a wrong index in the table cannot
    // pass unnoticed as an unchanged input. An unknown negative code also ends here, because it
    // converts to a huge number.
    ASSERT_LT(static_cast<std::size_t>(e.field), f.size()) << e.file << " line " << e.line;
    f[static_cast<std::size_t>(e.field)] = e.value;
    records[i] = record(f);
  }
  dir.write(e.file, joined(records));
}

// The example's period cut to RUN_DAYS days after its start day.
void cutPeriod(const TempDir& dir) {
  std::vector<std::string> site = lines(dir.read("site.inp"));
  std::vector<std::string> period = fields(site.at(1));
  // For a start on day 121 this writes 123 as the last day.
  period.at(3) = std::to_string(std::stoi(period.at(0)) + RUN_DAYS);
  // The last year becomes the start year, also for an example that runs into a later year. The
  // start day plus RUN_DAYS must therefore still lie within the start year, which an example added
  // to the table has to respect.
  period.at(4) = period.at(2);
  site.at(1) = record(period);
  dir.write("site.inp", joined(site));
}

// Gives every case the same time limit, so that an input that makes the program hang ends as a
// failed case and does not block the suite.
talm::testing::ProgramRun runLimited(const TempDir& dir) { return talm::testing::runTalm(dir, "", TIME_LIMIT); }

// Every output file holds numbers where numbers belong: no field reads nan or inf, and none
// is filled with asterisks (a value too wide for its field). Units such as M**2 are text.
void expectOnlyNumbers(const TempDir& dir) {
  // Only the directory itself is listed, without its subdirectories.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // The input files share this directory, and their contents are not under test here.
    if (entry.path().extension() != ".out") continue;
    int n = 0;
    for (const std::string& l : lines(dir.read(entry.path().filename().string()))) {
      ++n;
      // The field is copied, because it is changed to lower case and loses its sign below, while
      // the failure message still shows the line as it was written.
      for (std::string f : fields(l)) {
        // Lower case makes NaN, NAN and nan compare alike. The cast to unsigned char is needed
        // because std::tolower and std::isalpha are undefined for negative character values.
        for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool letters = false;
        // One letter anywhere marks the field as text: M**2 does, while ****** and 12**** do not.
        for (const char c : f) letters = letters || std::isalpha(static_cast<unsigned char>(c)) != 0;
        // One leading sign is dropped, so that -nan and +inf are caught by the comparisons that
        // follow.
        if (!f.empty() && (f[0] == '-' || f[0] == '+')) f.erase(0, 1);
        // Whole fields are compared, so a heading word that merely contains inf or nan passes. The
        // prefix test adds the form nan(...), which some C libraries print.
        EXPECT_TRUE(f != "nan" && f != "inf" && f != "infinity" && f.rfind("nan(", 0) != 0)
            << entry.path().filename() << " line " << n << ": " << l;
        // Two asterisks in a row in a field without letters count as an overflow. A single
        // asterisk is accepted.
        EXPECT_TRUE(letters || f.find("**") == std::string::npos) << entry.path().filename() << " line " << n << ": " << l;
      }
    }
  }
}

// The fixture holds no state. What a case needs comes from its table row and from a directory of
// its own.
class BadInputRun : public ::testing::TestWithParam<BadInput> {};

// Copies the example, shortens its period, applies the edits, runs the program once and then
// judges the exit status, the screen text and, for an accepted input, the output files.
TEST_P(BadInputRun, IsRefusedNamingTheValueOrRunsClean) {
  const BadInput& c = GetParam();
  TempDir dir;
  talm::testing::copyExample(c.example, dir);
  cutPeriod(dir);
  for (const Edit& e : c.edits) applyEdit(dir, e);
  const talm::testing::ProgramRun run = runLimited(dir);
  // Shells and the timeout command use statuses from 124 up for runs that were stopped or killed
  // by a signal. Checking this first, and ending the case here, keeps a crash from being reported
  // as a mere difference in status.
  ASSERT_TRUE(run.status >= 0 && run.status < 124) << "crashed or stopped, status " << run.status << "\n" << run.screen;
  // This check does not end the case, so a wrong status and missing texts are reported together.
  EXPECT_EQ(run.status, c.status) << run.screen;
  // Each text is searched for on its own, so neither their order nor what stands between them
  // matters. An empty list, as in the accepted case, checks nothing.
  for (const std::string& t : c.texts) {
    EXPECT_NE(run.screen.find(t), std::string::npos) << "'" << t << "' missing:\n" << run.screen;
  }
  if (c.status == 1) {
    // Refused while the input is read: no time step has run.
    EXPECT_EQ(run.screen.find("Normal completion"), std::string::npos) << run.screen;
  } else {
    // Output files are scanned only after an accepted input; those of a refused run are left
    // unread.
    expectOnlyNumbers(dir);
  }
}

// The generator gives readable names in place of index numbers, so one case can be picked with a
// filter such as *negative_sand.
INSTANTIATE_TEST_SUITE_P(BadInput, BadInputRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadInput>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace talm
