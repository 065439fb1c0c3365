// Every refusal of the daily inputs: missing start records, records out of time order, days
// and hours outside the calendar, a rooting depth at or below 0, a leaf without size, a plant
// reaching the measurement height, a residue without vapour resistance. Each stops the run with
// its message on the screen (and in the main output file where it belongs) and the abort.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "daily_fixtures/dailyharness.h"

namespace talm {
namespace {

using testing::DailyHarness;
using testing::hourly;
using testing::hourlyDay;

// A table of cases drives one parameterized test. Each row sets options and writes input files
// into a fresh DailyHarness, says how many days to run, and lists the message texts to look for.
// The test sets the clock first, applies the row's setup, runs the daily input until it throws
// Abort, and then searches the screen and the main output. Rows aimed at a file other than the
// weather go through helpers that also supply complete weather, so that the refusal comes from the
// file under test.
struct Refusal {
  const char* name;
  std::function<void(DailyHarness&)> setup;  // files and options; the run starts on day 100 of 2001
  int days;                                  // later days run after the first
  std::vector<std::string> screen;           // texts of the message records
  // False is a demand as well: the texts must then be absent from the main output.
  bool mainOutput;                           // the same texts in the main output file
};

// GoogleTest finds this overload through the namespace of Refusal and prints the row's name for a
// parameter instead of its raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Both ends are included, with 24 hourly records a day; first above last gives an empty string.
std::string weatherDays(int first, int last) {
  std::string w;
  for (int d = first; d <= last; ++d) w += hourlyDay(d, 2001);
  return w;
}

// The rows using this run at most two later days, to day 102, so the weather does not end before
// the file under test is refused.
void weather(DailyHarness& h) { h.file(12, "w.dat", weatherDays(100, 103)); }

void moistureFile(DailyHarness& h, const std::string& records) {
  weather(h);
  // The harness starts with IVLCBC at 1, which leaves the moisture file unread; 0 switches it on.
  h.model->soil.IVLCBC = 0;
  h.file(13, "moist.dat", records);
}

void temperatureFile(DailyHarness& h, const std::string& records) {
  weather(h);
  // As with the moisture file, 0 replaces the harness value, here 2, so that unit 14 is read.
  h.model->soil.ITMPBC = 0;
  h.file(14, "temp.dat", records);
}

// The run needs a sink record later than its start: one at hour 0 of day 100, the start itself, is
// not enough. Records before the start are still checked for order, so hour 6 after hour 12 on day
// 99 is refused as record 2.
void sinkFile(DailyHarness& h, const std::string& records) {
  weather(h);
  h.model->run.MWATRXT = 1;
  h.file(15, "sink.dat", records);
}

// A record begins with day, year, height in metres and leaf dimension in centimetres, and ends
// with the rooting depth in metres. A start on day 100 is refused both with records on days 90 and
// 100 and with a single one on day 101, because interpolation needs a later record as well as an
// earlier one.
void plantFile(DailyHarness& h, const std::string& records) {
  weather(h);
  h.model->canopy.NPLANT = 1;
  h.model->plants.MPLTGRO = 1;
  h.file(41, "plant1.grw", records);
}

// The seventh value of a record is the vapour transfer resistance in s/m, which one row sets to 0.
void residueRecords(DailyHarness& h, const std::string& records) {
  weather(h);
  h.model->residue.NRCHANG = 1;
  h.file(51, "res.dat", records);
}

// These strings must stay above kRefusals, whose rows copy them while the table is being
// initialised.
const std::string kChronoWater = " SOIL WATER CONTENT DATA IS NOT CHRONOLOGICAL";
// This is the middle of a message. The record number and the file name are matched by separate
// texts, since the path of the temporary directory differs between runs.
const std::string kOrder = "IS NOT LATER THAN THE RECORD BEFORE IT;";

const Refusal kRefusals[] = {
    {"weather start missing", [](DailyHarness& h) { h.file(12, "w.dat", hourlyDay(99, 2001)); }, 0,
     {" CANNOT FIND WEATHER DATA FOR BEGINNING DAY"}, true},
    {"weather day not ending at hour 24",
     [](DailyHarness& h) {
       std::string w = hourlyDay(100, 2001);
       // Cutting at the last "100 24" removes the record of hour 24, so day 100 stops at hour 23
       // and the next record already belongs to day 101.
       h.file(12, "w.dat", w.substr(0, w.rfind("100 24")) + hourly(101, 1, 2001, 1, 1, 1, 0, 0, 0));
     },
     0, {" ENCOUNTERED PROBLEMS READING HOURLY WEATHER DATA", " FOR JULIAN DAY          100 IN SUBROUTINE DAYINP"}, true},
    {"weather hour outside the day",
     [](DailyHarness& h) { h.file(12, "w.dat", hourly(100, 25, 2001, 1, 1, 1, 0, 0, 0)); }, 0,
     {" HOUR 25 IS NOT WITHIN 0 .. 24", " IN RECORD 1 OF FILE "}, true},
    {"daily weather start missing",
     [](DailyHarness& h) {
       // MTSTEP at 1 selects daily weather, which is read through DAY2HR and therefore fails with
       // that routine's messages.
       h.model->run.MTSTEP = 1;
       h.file(12, "w.dat", "98 2001 5 1 0 2 0 100\n99 2001 5 1 0 2 0 100\n");
     },
     0, {" ERROR READING DAILY WEATHER DATA IN SUBROUTINE DAY2HR:", " YEAR AND/OR DAY DO NOT MATCH"}, true},
    {"daily weather day missing",
     [](DailyHarness& h) {
       h.model->run.MTSTEP = 1;
       // Day 101 is left out, and the one later day of this row is what asks for it.
       h.file(12, "w.dat", "100 2001 5 1 0 2 0 100\n102 2001 5 1 0 2 0 100\n103 2001 5 1 0 2 0 100\n");
     },
     1, {" ENCOUNTERED PROBLEMS READING DAILY WEATHER DATA", " AT JULIAN DAY          101 IN SUBROUTINE DAY2HR"}, true},
    {"daily weather day outside the year",
     [](DailyHarness& h) {
       h.model->run.MTSTEP = 1;
       h.file(12, "w.dat", "400 2001 5 1 0 2 0 100\n");
     },
     0, {" DAY 400 IS NOT WITHIN 1 .. 366", " IN RECORD 1 OF FILE "}, true},
    {"soil water record before the start", [](DailyHarness& h) { moistureFile(h, "99 12 2001 0.2 0.2 0.2\n"); }, 0,
     {" PROBLEM ENCOUNTERED IN SUBROUTINE DAYINP:", kChronoWater, " AT JULIAN DAY   99, HOUR   12, YEAR  2001"}, true},
    {"soil water record earlier than the one before",
     [](DailyHarness& h) { moistureFile(h, "101 12 2001 0.2 0.2 0.2\n101 6 2001 0.2 0.2 0.2\n"); }, 1,
     {kChronoWater, " AT JULIAN DAY  101, HOUR    6, YEAR  2001"}, true},
    {"soil water hour outside the day", [](DailyHarness& h) { moistureFile(h, "101 25 2001 0.2 0.2 0.2\n"); }, 0,
     {" HOUR 25 IS NOT WITHIN 0 .. 24", " IN RECORD 1 OF FILE ", "moist.dat"}, true},
    {"soil temperature record before the start", [](DailyHarness& h) { temperatureFile(h, "100 0 2000 5 5 5\n"); }, 0,
     {" SOIL TEMPERATURE DATA IS NOT CHRONOLOGICAL", " AT JULIAN DAY  100, HOUR    0, YEAR  2000"}, true},
    {"soil temperature day outside the year", [](DailyHarness& h) { temperatureFile(h, "0 12 2001 5 5 5\n"); }, 0,
     {" DAY 0 IS NOT WITHIN 1 .. 366", "temp.dat"}, true},
    {"sink data all before the start", [](DailyHarness& h) { sinkFile(h, "99 0 2001 1 1 1\n100 0 2001 1 1 1\n"); }, 0,
     {" CANNOT FIND SOIL SINK DATA FOR BEGINNING DAY"}, true},
    {"sink records at the same time",
     [](DailyHarness& h) { sinkFile(h, "100 12 2001 1 1 1\n100 12 2001 1 1 1\n"); }, 0,
     {" RECORD 2 OF FILE ", "sink.dat", kOrder}, true},
    {"sink records out of order before the start",
     [](DailyHarness& h) { sinkFile(h, "99 12 2001 1 1 1\n99 6 2001 1 1 1\n101 0 2001 1 1 1\n"); }, 0,
     {" RECORD 2 OF FILE ", kOrder}, true},
    {"sink hour outside the day", [](DailyHarness& h) { sinkFile(h, "100 -1 2001 1 1 1\n"); }, 0,
     {" HOUR -1 IS NOT WITHIN 0 .. 24"}, true},
    {"plant record after the start only", [](DailyHarness& h) { plantFile(h, "101 2001 0.5 5 1 0.2 1 0.3\n"); }, 0,
     {" INITIAL CONDITIONS FOR PLANT # 1 CANNOT BE INTERPOLATED FROM PLANT GROWTH FILE"}, true},
    {"plant records before the start only",
     [](DailyHarness& h) { plantFile(h, "90 2001 0.5 5 1 0.2 1 0.3\n100 2001 0.5 5 1 0.2 1 0.3\n"); }, 0,
     {" INITIAL CONDITIONS FOR PLANT # 1 CANNOT BE INTERPOLATED FROM PLANT GROWTH FILE"}, true},
    {"plant records on the same day",
     [](DailyHarness& h) {
       // Record 2 serves the run up to day 101, so two later days are needed before record 3 is
       // due on day 102.
       plantFile(h, "90 2001 0.5 5 1 0.2 1 0.3\n101 2001 0.5 5 1 0.2 1 0.3\n101 2001 0.5 5 1 0.2 1 0.3\n");
     },
     2, {" RECORD 3 OF FILE ", "plant1.grw", kOrder}, true},
    {"plant rooting depth of 0", [](DailyHarness& h) { plantFile(h, "90 2001 0.5 5 1 0.2 1 0.0\n"); }, 0,
     {" THE ROOTING DEPTH IS NOT ABOVE 0 M IN RECORD 1 OF FILE ", "plant1.grw"}, true},
    {"plant leaf dimension of 0", [](DailyHarness& h) { plantFile(h, "90 2001 0.5 0 1 0.2 1 0.3\n"); }, 0,
     {" THE LEAF DIMENSION 0 CM IS BELOW 0.01 CM IN RECORD 1 OF FILE ", "plant1.grw"}, true},
    {"plant leaf dimension below a tenth of a millimetre",
     [](DailyHarness& h) { plantFile(h, "90 2001 0.5 0.001 1 0.2 1 0.3\n"); }, 0,
     {" THE LEAF DIMENSION 0.001 CM IS BELOW 0.01 CM IN RECORD 1 OF FILE ", "plant1.grw"}, true},
    {"plant reaching the measurement height", [](DailyHarness& h) { plantFile(h, "90 2001 12 5 1 0.2 1 0.3\n"); }, 0,
     {" THE PLANT HEIGHT 12 M IS NOT BELOW THE HEIGHT OF INSTRUMENTATION 10 M IN RECORD 1 OF FILE ", "plant1.grw"},
     true},
    {"plant day outside the year", [](DailyHarness& h) { plantFile(h, "367 2000 0.5 5 1 0.2 1 0.3\n"); }, 0,
     {" DAY 367 IS NOT WITHIN 1 .. 366"}, true},
    {"residue records before the start only",
     [](DailyHarness& h) { residueRecords(h, "90 2001 2 5000 0.9 0.3 1000 4\n99 2001 2 5000 0.9 0.3 1000 4\n"); }, 0,
     {" INITIAL CONDITIONS FOR RESIDUE COVER  CANNOT BE INTERPOLATED FROM RESIDUE FILE"}, false},
    {"residue record after the start only",
     [](DailyHarness& h) { residueRecords(h, "110 2001 2 5000 0.9 0.3 1000 4\n"); }, 0,
     {" INITIAL CONDITIONS FOR RESIDUE COVER  CANNOT BE INTERPOLATED FROM RESIDUE FILE"}, false},
    {"residue vapour resistance of 0",
     [](DailyHarness& h) { residueRecords(h, "90 2001 2 5000 0.9 0.3 0 4\n"); }, 0,
     {" THE VAPOUR TRANSFER RESISTANCE 0 S/M IS NOT ABOVE 0 IN RECORD 1 OF FILE ", "res.dat"}, true},
    {"residue records out of order",
     [](DailyHarness& h) {
       // Record 3 steps back from day 101 to day 95 and, as in the plant row above, is due only on
       // day 102.
       residueRecords(h, "90 2001 2 5000 0.9 0.3 1000 4\n101 2001 2 5000 0.9 0.3 1000 4\n95 2001 2 5000 0.9 0.3 1000 4\n");
     },
     2, {" RECORD 3 OF FILE ", "res.dat", kOrder}, true},
};

class DailyRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DailyRefusal, StopsWithItsMessage) {
  const Refusal& r = GetParam();
  DailyHarness h;
  // Steps are hourly, and the start is hour 0 of day 100, the time against which the rows place
  // their records.
  h.start(100, 2001, 1);
  r.setup(h);
  // The throw may come on the first day or on a later one; the message texts tell which refusal it
  // was.
  EXPECT_THROW(h.run(0, r.days), Abort);
  const std::string screen = h.screen.str();
  // mainOut flushes unit 21 before reading the file back, so text still buffered at the abort is
  // found too.
  const std::string main = h.mainOut();
  // Each text needs a character other than a blank: without one, find_first_not_of gives npos and
  // substr throws.
  for (const std::string& text : r.screen) {
    // On the screen the first character of a record is line control, not shown.
    const std::string shown = text.substr(text.find_first_not_of(' '));
    EXPECT_NE(screen.find(shown), std::string::npos) << "screen lacks '" << shown << "':\n" << screen;
    if (r.mainOutput) {
      // The file keeps the leading blank of a record, so the text is searched here unstripped.
      EXPECT_NE(main.find(text), std::string::npos) << "main output lacks '" << text << "':\n" << main;
    } else {
      EXPECT_EQ(main.find(text), std::string::npos) << "main output holds '" << text << "'";
    }
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// "plant rooting depth of 0" becomes plant_rooting_depth_of_0, so two rows must not differ in
// punctuation alone.
std::string refusalName(const ::testing::TestParamInfo<Refusal>& info) {
  std::string name;
  // The cast matters because isalnum is undefined for negative char values.
  for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(DailyInput, DailyRefusal, ::testing::ValuesIn(kRefusals), refusalName);

}  // namespace
}  // namespace talm
