// The program as a user meets it on the run file list: each failure ends with the abort
// sequence and exit status 1, and a refused overwrite leaves the existing files untouched.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

using talm::testing::runTalm;
using talm::testing::TempDir;

// The four input names must match those writeInputs creates, or a run would stop on a missing file
// before reaching what its test checks. Of the twenty output switches only the second is 1, and
// nineteen output names follow, main.out first.
const char* LIST =
    "Run file list, version 3.0\n0 1 0 0\n"
    "site.inp\nweather.inp\nmoisture.inp\ntemperature.inp\n"
    "0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "main.out\nsoiltemp.out\ntotwater.out\nliqwater.out\nmatric.out\ncantemp.out\ncanhum.out\n"
    "snowtemp.out\nenergy.out\nwater.out\nflux.out\nroots.out\nlateral.out\nfrost.out\n"
    "salt.out\nsolute.out\nprofile.out\ncanopy.out\nwind.out\n";

// The leading newlines are part of the match, so the abort line has to follow a blank line on the
// screen.
const std::string ABORTED = "\n\n ===> Simulation aborted; Press Enter to end";

// Each file holds one empty line: enough to exist and be opened, but with no values to read. Tests
// that need real content copy fixtures over these.
void writeInputs(const TempDir& dir) {
  for (const char* name : {"site.inp", "weather.inp", "moisture.inp", "temperature.inp"}) dir.write(name, "\n");
}

TEST(ProgramOnRunFileList, MissingInputFile) {
  TempDir dir;
  dir.write("TALMMOD.FOF", LIST);
  writeInputs(dir);
  // Removed after all four are written, so exactly one input is missing and the message has to
  // name that one rather than the first in the list.
  std::filesystem::remove(dir.path() / "moisture.inp");
  const auto run = runTalm(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.screen.find("THE FOLLOWING INPUT FILE CANNOT BE OPENED: moisture.inp"), std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find(ABORTED), std::string::npos) << run.screen;
}

TEST(ProgramOnRunFileList, RefusedOverwrite) {
  TempDir dir;
  dir.write("TALMMOD.FOF", LIST);
  writeInputs(dir);
  dir.write("main.out", "results of an earlier run\r\n");
  dir.write("soiltemp.out", "more results\r\n");
  // The keyboard text answers the overwrite question. Both output files written above are in LIST,
  // which is what makes the program ask.
  const auto run = runTalm(dir, "n\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.screen.find("DO YOU WISH TO WRITE OVER THESE FILES? (Y/N): "), std::string::npos);
  EXPECT_NE(run.screen.find(ABORTED), std::string::npos) << run.screen;
  // Comparing the full contents also catches a file that was opened for writing, and so emptied,
  // before the answer was read.
  EXPECT_EQ(dir.read("main.out"), "results of an earlier run\r\n");
  EXPECT_EQ(dir.read("soiltemp.out"), "more results\r\n");
}

TEST(ProgramOnRunFileList, UnknownVersion) {
  TempDir dir;
  // No input files are written here, because the run is expected to stop at the first line of the
  // list.
  dir.write("TALMMOD.FOF", "TALM\n");
  const auto run = runTalm(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.screen.find("COULD NOT DETERMINE THE INPUT FORMAT VERSION"), std::string::npos) << run.screen;
}

TEST(ProgramOnRunFileList, PromptAtEndOfInputDoesNotWait) {
  TempDir dir;  // no TALMMOD.FOF: the program asks, and reads an empty answer
  const auto run = runTalm(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.screen.find("Enter the file containing the list of input/output files: "), std::string::npos);
  // The expected text ends at the colon because the empty answer leaves no file name to look for.
  EXPECT_NE(run.screen.find("THE FOLLOWING INPUT FILE CANNOT BE OPENED:"), std::string::npos);
}

TEST(ProgramOnRunFileList, CompleteListReadsTheSiteFile) {
  TempDir dir;
  dir.write("TALMMOD.FOF", LIST);
  writeInputs(dir);
  const std::string fixtures = std::string(TALM_SOURCE_DIR) + "/tests/input/fixtures/";
  // writeInputs has already created the three targets, and without overwrite_existing copy_file
  // fails on an existing file.
  std::filesystem::copy_file(fixtures + "v3bare.inp", dir.path() / "site.inp",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(fixtures + "v3bare.tmp", dir.path() / "temperature.inp",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(fixtures + "v3bare.moi", dir.path() / "moisture.inp",
                             std::filesystem::copy_options::overwrite_existing);
  // The weather file is empty: the site file is read and echoed, then the first day is missing.
  const auto run = runTalm(dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.screen.find("CANNOT FIND WEATHER DATA FOR BEGINNING DAY"), std::string::npos) << run.screen;
  // The echoed heading shows that the site file was read before the run stopped on the weather.
  EXPECT_NE(dir.read("main.out").find("SIMULATION BEGINS"), std::string::npos);
  EXPECT_TRUE(dir.exists("soiltemp.out"));
}

TEST(ProgramOnRunFileList, EmptySiteFileStopsWithAReadFailure) {
  TempDir dir;
  dir.write("TALMMOD.FOF", LIST);
  writeInputs(dir);
  const auto run = runTalm(dir);
  // Status 2 marks input that opens but cannot be read, unlike the status 1 the other tests here
  // expect.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.screen.find("site.inp"), std::string::npos) << run.screen;
}

}  // namespace
}  // namespace talm
