// The run file list: version recognition, both forms of the option and output sections, every
// missing input file reported, and the question before existing output files are replaced.
#include "control/iofiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/tempdir.h"
#include "textio/runstop.h"

namespace talm {
namespace {

using talm::testing::TempDir;

// A first record of the list and what recognizeVersion must make of it. IVERSION 0 means that no
// version was found; optionRecord is true when the record is taken as the options themselves, so
// that no separate version record precedes them.
struct VersionCase {
  const char* record;
  int IVERSION, IOUTPUT, IFLAGSI;
  bool optionRecord;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << '"' << c.record << '"'; }

class RecognizeVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(RecognizeVersion, DecidesFromTheFirstDecidingCharacter) {
  const VersionCase& c = GetParam();
  std::string text = c.record;
  // Padded with blanks to the 80 columns of a full record, so that the cases at columns 79 and 80
  // are met in a record of the same length as the others.
  text.resize(80, ' ');
  const VersionRecord r = recognizeVersion(text, 0);
  EXPECT_EQ(r.IVERSION, c.IVERSION) << c.record;
  EXPECT_EQ(r.IOUTPUT, c.IOUTPUT) << c.record;
  EXPECT_EQ(r.IFLAGSI, c.IFLAGSI) << c.record;
  EXPECT_EQ(r.optionRecord, c.optionRecord) << c.record;
}

// The leading S2 settles version 2, so the 8 can only change the output form. Columns count from
// 1: column 79 is t[78].
std::string withEightAt(int column) {
  std::string t = "S2";
  t.resize(80, ' ');
  t[static_cast<std::size_t>(column - 1)] = '8';
  return t;
}

// VersionCase keeps a bare pointer, so these strings must live as long as the tests run; the
// c_str() of a temporary would dangle.
const std::string EIGHT_AT_79 = withEightAt(79);
const std::string EIGHT_AT_80 = withEightAt(80);

// A digit 3 counts as a version only after an S. "Soil model 3.0" has one and gives version 3;
// "TALM 3.0" has none, so its 3 is passed over and the 0 makes it an option record of version 2.
// In "Soil model 2.8" the S and 2 give version 2 and the 8 raises IOUTPUT to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecognizeVersion,
    ::testing::Values(VersionCase{"0 0 0", 2, 2, 0, true},              // no version record
                      VersionCase{"Soil model 3.0", 3, 3, 0, false},    // version 3: long form
                      VersionCase{"Soil model 2.8", 2, 3, 0, false},    // 2.8: long form
                      VersionCase{"SHAW 2.4 SI", 2, 2, 1, false},       // SI units
                      VersionCase{"SHAW 2.4", 2, 2, 0, false},          // without SI
                      VersionCase{"shaw 2.4 si", 2, 2, 1, false},       // lower case pair
                      VersionCase{"TALM 3.0", 2, 2, 0, true},           // the 0 of 3.0 decides
                      VersionCase{"345 S2", 2, 2, 0, false},            // digits 3..9 are skipped
                      VersionCase{"TALM", 0, 2, 0, false},              // nothing decides
                      VersionCase{"S only", 0, 2, 0, false},            // S without a version
                      VersionCase{EIGHT_AT_79.c_str(), 2, 3, 0, false}, // an 8 in column 79 counts
                      VersionCase{EIGHT_AT_80.c_str(), 2, 2, 0, false}  // column 80 is not seen
                      ));

// The second argument is the unit flag held so far. A version record without SI leaves the 1
// standing, while an option record resets it to 0.
TEST(RecognizeVersionFlag, KeepsThePreviousUnitFlagWhereTheRecordDoesNotSetIt) {
  EXPECT_EQ(recognizeVersion("SHAW 2.4", 1).IFLAGSI, 1);
  EXPECT_EQ(recognizeVersion("0 0 0", 1).IFLAGSI, 0);
}

// A directory holding the input files of a run, entered as the current directory.
class RunFileList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lists name their files without a path, so the directory must be current before IOFILES
    // runs.
    dir.enter();
    for (const char* name : {"site.dat", "weather.dat", "moist.dat", "temp.dat", "sink.dat"})
      dir.write(name, "x\n");
  }
  // Runs IOFILES with the given keyboard; returns true when it aborted.
  bool run(const std::string& keyboardText) {
    std::istringstream keyboard(keyboardText);
    Streams io(keyboard, screen);
    try {
      IOFILES(io, options);
    } catch (const Abort&) {
      // On this path open keeps its initial false values; tests of a refused run look at the
      // screen text and the directory instead.
      return true;
    }
    // Taken before closeAll, after which no unit would be open. The array is indexed by unit
    // number, hence its 40 entries for units up to 39.
    for (int unit = 11; unit <= 39; ++unit) open[unit] = io.isOpen(unit);
    io.closeAll();
    return false;
  }

  TempDir dir;
  std::ostringstream screen;
  RunOptions options;
  bool open[40] = {};
};

// Options, four inputs, thirteen switches, then twelve output names. A name stands in its place
// even when its switch is 0, as for prof.out. The thirteenth switch has no name after it and goes
// to LVLOUT(20).
const char* SHORT_LIST =
    "0 0 0\n"
    "site.dat\nweather.dat\nmoist.dat\ntemp.dat\n"
    "24 0 1 0 0 0 0 0 0 0 0 0 5\n"
    "main.out\nprof.out\ntemp.out\nwat.out\nmat.out\nebal.out\nwbal.out\n"
    "flux.out\nroot.out\nfrost.out\nsalt.out\nsolute.out\n";

TEST_F(RunFileList, ShortFormWithoutVersionRecord) {
  dir.write("TALMMOD.FOF", SHORT_LIST);
  ASSERT_FALSE(run(""));
  EXPECT_EQ(options.IVERSION, 2);
  EXPECT_EQ(options.MTSTEP, 0);
  EXPECT_EQ(options.IFLAGSI, 0);
  EXPECT_EQ(options.MWATRXT, 0);
  EXPECT_EQ(options.LVLOUT(1), 24);
  EXPECT_EQ(options.LVLOUT(3), 1);
  EXPECT_EQ(options.LVLOUT(20), 5);
  // Units 11 to 14 are the four inputs, and an output's unit is 20 plus its LVLOUT index here:
  // LVLOUT(1) = 24 opens 21 and LVLOUT(3) = 1 opens 23. Unit 15, the sink file, stays closed
  // because this list does not ask for it.
  for (int unit : {11, 12, 13, 14, 21, 23}) EXPECT_TRUE(open[unit]) << unit;
  for (int unit : {15, 22, 24, 26, 30, 31, 37}) EXPECT_FALSE(open[unit]) << unit;
  EXPECT_TRUE(dir.exists("main.out"));
  EXPECT_TRUE(dir.exists("temp.out"));
  EXPECT_FALSE(dir.exists("prof.out"));
  EXPECT_EQ(screen.str(), "");  // the default list writes nothing to the screen
}

TEST_F(RunFileList, LongFormOfVersionThreeWithSinkFile) {
  // The option record fills MTSTEP, IFLAGSI, INPH2O and MWATRXT in that order; the last one, 1,
  // makes sink.dat a fifth input. The switches follow the order of the names, not of the LVLOUT
  // index: the 2 is the seventeenth value, belongs to prof.out, the seventeenth name, and lands in
  // LVLOUT(2).
  dir.write("TALMMOD.FOF",
            "Run list, version 3.0\n"
            "1 1 0 1\n"
            "site.dat\nweather.dat\nmoist.dat\ntemp.dat\nsink.dat\n"
            // LVLOUT(1), (3..17), (2), (18), (19), (20)
            "0  1 0 0 0 0 0 0 0 0 0 0 0 0 0 0  2  0 -3 4\n"
            "main.out\nt.out\nw.out\nl.out\nm.out\nc.out\nh.out\ns.out\ne.out\nb.out\n"
            "f.out\nr.out\nlat.out\nfr.out\nsa.out\nso.out\nprof.out\nsum.out\nwind.out\n");
  ASSERT_FALSE(run(""));
  EXPECT_EQ(options.IVERSION, 3);
  EXPECT_EQ(options.MTSTEP, 1);
  EXPECT_EQ(options.IFLAGSI, 1);
  EXPECT_EQ(options.INPH2O, 0);
  EXPECT_EQ(options.MWATRXT, 1);
  EXPECT_EQ(options.LVLOUT(2), 2);
  EXPECT_EQ(options.LVLOUT(19), -3);
  EXPECT_EQ(options.LVLOUT(20), 4);
  // Unit 21 is open although LVLOUT(1) is 0: the main output does not depend on its switch.
  for (int unit : {15, 21, 23, 22}) EXPECT_TRUE(open[unit]) << unit;
  EXPECT_FALSE(open[39]);  // a negative wind switch is off
  EXPECT_TRUE(dir.exists("prof.out"));
  EXPECT_FALSE(dir.exists("wind.out"));
}

TEST_F(RunFileList, VersionTwoPointEightUsesTheLongOutputForm) {
  dir.write("TALMMOD.FOF",
            "SHAW 2.8\n0 0 0\nsite.dat\nweather.dat\nmoist.dat\ntemp.dat\n"
            "1 0 0 0 0 0 5 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
            "main.out\nt.out\nw.out\nl.out\nm.out\nc.out\nh.out\ns.out\ne.out\nb.out\n"
            "f.out\nr.out\nlat.out\nfr.out\nsa.out\nso.out\nprof.out\nsum.out\nwind.out\n");
  ASSERT_FALSE(run(""));
  EXPECT_EQ(options.IVERSION, 2);
  // The 5 is the seventh switch. The first goes to LVLOUT(1) and the second to LVLOUT(3), so the
  // seventh goes to LVLOUT(8) and opens unit 28.
  EXPECT_EQ(options.LVLOUT(8), 5);
  EXPECT_TRUE(open[28]);
}

TEST_F(RunFileList, EveryMissingInputFileIsReportedBeforeTheRunStops) {
  // Two files are removed, with present ones before and between them, so stopping at the first
  // failure would miss temp.dat and naming every input would show site.dat.
  std::filesystem::remove("weather.dat");
  std::filesystem::remove("temp.dat");
  dir.write("TALMMOD.FOF", SHORT_LIST);
  ASSERT_TRUE(run(""));
  const std::string s = screen.str();
  EXPECT_NE(s.find("\nTHE FOLLOWING INPUT FILE CANNOT BE OPENED: weather.dat"), std::string::npos) << s;
  EXPECT_NE(s.find("\nTHE FOLLOWING INPUT FILE CANNOT BE OPENED: temp.dat"), std::string::npos) << s;
  EXPECT_EQ(s.find("site.dat"), std::string::npos);
  EXPECT_NE(s.find("\n\nCheck that filenames and paths listed in the file\n"
                   "containing the list of input/output files are correct.\n"),
            std::string::npos)
      << s;
  EXPECT_FALSE(dir.exists("main.out"));
}

TEST_F(RunFileList, RefusedOverwriteLeavesEveryFileAsItWas) {
  // Only main.out exists beforehand, while temp.out is also switched on: the refusal must protect
  // the first and must not leave the second behind.
  dir.write("TALMMOD.FOF", SHORT_LIST);
  dir.write("main.out", "earlier results\r\n");
  ASSERT_TRUE(run("N\n"));
  const std::string s = screen.str();
  EXPECT_NE(s.find("\n\n\nThe following output files already exist:\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\n    main.out  "), std::string::npos) << s;
  EXPECT_NE(s.find("\n\nDO YOU WISH TO WRITE OVER THESE FILES? (Y/N): "), std::string::npos);
  EXPECT_NE(s.find("\n\nRename above files or change output filenames in \n"
                   "the file containing the list of input/output files.\n"),
            std::string::npos)
      << s;
  EXPECT_EQ(dir.read("main.out"), "earlier results\r\n");
  EXPECT_FALSE(dir.exists("temp.out"));  // nothing of the refused run is left behind
}

TEST_F(RunFileList, AnswerAtEndOfInputIsARefusal) {
  dir.write("TALMMOD.FOF", SHORT_LIST);
  dir.write("main.out", "earlier results\r\n");
  // The keyboard is empty, so the question gets no answer at all; existing results may be replaced
  // only on an explicit yes.
  ASSERT_TRUE(run(""));
  EXPECT_EQ(dir.read("main.out"), "earlier results\r\n");
}

TEST_F(RunFileList, LowerCaseYesReplacesTheExistingFiles) {
  dir.write("TALMMOD.FOF", SHORT_LIST);
  dir.write("main.out", "earlier results\r\n");
  ASSERT_FALSE(run("y\n"));
  EXPECT_TRUE(open[21]);
  // Empty because opening the file for output discards the old text and IOFILES itself writes
  // nothing into it.
  EXPECT_EQ(dir.read("main.out"), "");
}

TEST_F(RunFileList, NamedListIsAskedForAndAnnounced) {
  // With no TALMMOD.FOF in the directory, IOFILES turns to the keyboard for the name. Only then do
  // the heading and the progress line appear; a default list leaves the screen empty.
  dir.write("my.list", SHORT_LIST);
  ASSERT_FALSE(run("my.list\n"));
  const std::string s = screen.str();
  EXPECT_NE(s.find("\n\n\n>>>>>>> Quendrel (TALM) Model <<<<<<<\n                       Version 3.0.1\n\n"
                   "Enter the file containing the list of input/output files: "),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("\n\nSimulation in progress . . ."), std::string::npos) << s;
}

TEST_F(RunFileList, NamedListThatCannotBeOpened) {
  ASSERT_TRUE(run("nothere.list\n"));
  const std::string s = screen.str();
  EXPECT_NE(s.find("\n\nTHE FOLLOWING INPUT FILE CANNOT BE OPENED: nothere.list"), std::string::npos) << s;
  // The advice concerns the path of the list itself, unlike the text for a missing input, which
  // points to the names inside the list.
  EXPECT_NE(s.find("\n\nCheck that the filename and path for the file containing\n"
                   "the list of input/output files are correct.\n"),
            std::string::npos)
      << s;
}

TEST_F(RunFileList, UnknownVersion) {
  // No character of this record decides a version, so recognizeVersion returns IVERSION 0 and the
  // run stops, naming the list to be checked.
  dir.write("TALMMOD.FOF", "TALM\n");
  ASSERT_TRUE(run(""));
  const std::string s = screen.str();
  EXPECT_NE(s.find("\n\nCOULD NOT DETERMINE THE INPUT FORMAT VERSION\n"
                   "FROM FILE CONTAINING LIST OF INPUT/OUTPUT FILES\n"
                   "===> Check the input file: TALMMOD.FOF"),
            std::string::npos)
      << s;
}

TEST_F(RunFileList, EndOfFileInTheListStopsWithAReadFailure) {
  // The list ends after the first input name, where a further record is still due. IOFILES is
  // called directly so that the type of the exception can be checked; run() handles only Abort.
  dir.write("TALMMOD.FOF", "0 0 0\nsite.dat\n");
  std::istringstream keyboard("");
  Streams io(keyboard, screen);
  EXPECT_THROW(IOFILES(io, options), IoFailure);
}

}  // namespace
}  // namespace talm
