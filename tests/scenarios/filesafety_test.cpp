// Whole runs of the residue example where the files and streams around the run misbehave: an
// output file on a full disk, a screen that is closed while the run goes on, input files with a
// byte order mark or another system's line ends, and records far too long to be text. The run
// keeps every file it can, reports each failure once and stops with the status of its cause.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/examplerun.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

namespace fs = std::filesystem;
using talm::testing::runTalm;
using talm::testing::TempDir;

const char* EXAMPLE = "residue";  // writes main, profile, balance and flux outputs in a second

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string joined(const std::vector<std::string>& records, const std::string& end = "\n") {
  std::string out;
  for (const std::string& r : records) out += r + end;
  return out;
}

// Field K (from 0) of record N (from 1) of a file replaced by VALUE.
void setField(const TempDir& dir, const std::string& file, int N, std::size_t K, const std::string& value) {
  std::vector<std::string> records = lines(dir.read(file));
  std::istringstream in(records.at(static_cast<std::size_t>(N - 1)));
  std::vector<std::string> fields;
  for (std::string f; in >> f;) fields.push_back(f);
  fields.at(K) = value;
  std::string record;
  for (const std::string& f : fields) record += " " + f;
  records[static_cast<std::size_t>(N - 1)] = record;
  dir.write(file, joined(records));
}

// The regular output files a run left in its directory, by name.
std::map<std::string, std::string> outputs(const TempDir& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().extension() == ".out" && !entry.is_symlink() && entry.is_regular_file())
      out[entry.path().filename().string()] = dir.read(entry.path().filename().string());
  return out;
}

// The same output files with the same contents; only the names of differing files are shown.
void expectSameOutputs(const std::map<std::string, std::string>& actual,
                       const std::map<std::string, std::string>& expected) {
  EXPECT_FALSE(expected.empty());
  for (const auto& [name, content] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end())
      ADD_FAILURE() << name << " is missing";
    else
      EXPECT_TRUE(it->second == content) << name << " differs (" << it->second.size() << " against "
                                         << content.size() << " bytes)";
  }
  for (const auto& [name, content] : actual) EXPECT_TRUE(expected.count(name)) << name << " is not expected";
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// 1. One output file on a full disk (a link to /dev/full), in a run stopped by that failed write
// and in one stopped before it by bad weather (relative humidity 150 % in record 30): the failed
// write is reported once and the run ends with status 2. Every other file holds the records
// written before the stop (all of them when the weather stopped the run), ended and closed.
struct DiskFullCase {
  const char* name;
  bool badWeather;
};

void PrintTo(const DiskFullCase& c, std::ostream* os) { *os << c.name; }

class DiskFull : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFull, StopsOnceAndKeepsTheOtherFiles) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  TempDir reference, full;
  for (const TempDir* dir : {&reference, &full}) {
    talm::testing::copyExample(EXAMPLE, *dir);
    if (GetParam().badWeather) setField(*dir, "weather.inp", 30, 5, "150.0");
  }
  const auto sound = runTalm(reference);
  ASSERT_EQ(sound.status, GetParam().badWeather ? 1 : 0) << sound.screen;
  fs::create_symlink("/dev/full", full.path() / "soiltemp.out");
  const auto run = runTalm(full, "Y\n");
  EXPECT_EQ(run.status, 2) << run.screen;
  EXPECT_EQ(occurrences(run.screen, "Error writing file soiltemp.out"), 1) << run.screen;
  EXPECT_EQ(run.screen.find("terminate"), std::string::npos) << run.screen;
  std::map<std::string, std::string> expected = outputs(reference);
  expected.erase("soiltemp.out");
  if (GetParam().badWeather) {
    EXPECT_NE(run.screen.find("RELATIVE HUMIDITY 150 %"), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("===> Simulation aborted"), std::string::npos) << run.screen;
    expectSameOutputs(outputs(full), expected);
    return;
  }
  const std::map<std::string, std::string> kept = outputs(full);
  EXPECT_EQ(kept.size(), expected.size());
  for (const auto& [name, content] : kept) {
    const std::string& whole = expected[name];
    EXPECT_TRUE(content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") == 0) << name;
    EXPECT_TRUE(content.size() < whole.size() && whole.compare(0, content.size(), content) == 0) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, DiskFull,
                         ::testing::Values(DiskFullCase{"stopped_by_the_write", false},
                                           DiskFullCase{"stopped_by_bad_weather", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// 4. A record far longer than any record of text stops the run at once with a message naming
// the file and the record, like any other unreadable record (status 2).
struct LongRecordCase {
  const char* name;
  const char* file;
  int record;
  bool devZero;  // the file is /dev/zero: one endless record
};

void PrintTo(const LongRecordCase& c, std::ostream* os) { *os << c.name; }

class LongRecord : public ::testing::TestWithParam<LongRecordCase> {};

TEST_P(LongRecord, IsRefusedNamingTheFileAndTheRecord) {
  const LongRecordCase& c = GetParam();
  TempDir dir;
  talm::testing::copyExample(EXAMPLE, dir);
  if (c.devZero) {
    fs::remove(dir.path() / c.file);
    fs::create_symlink("/dev/zero", dir.path() / c.file);
  } else {
    std::vector<std::string> records = lines(dir.read(c.file));
    records.at(static_cast<std::size_t>(c.record - 1)) = std::string(100 * 1024, '1');
    dir.write(c.file, joined(records));
  }
  const auto run = runTalm(dir);
  EXPECT_EQ(run.status, 2) << run.screen.substr(0, 2000);
  EXPECT_NE(run.screen.find("file " + std::string(c.file) + ", record " + std::to_string(c.record)),
            std::string::npos)
      << run.screen.substr(0, 2000);
  EXPECT_NE(run.screen.find("longer than 65536 characters"), std::string::npos) << run.screen.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Files, LongRecord,
                         ::testing::Values(LongRecordCase{"weather_line_of_100_KiB", "weather.inp", 30, false},
                                           LongRecordCase{"weather_is_dev_zero", "weather.inp", 1, true},
                                           LongRecordCase{"site_line_of_100_KiB", "site.inp", 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// 5. The screen is a pipe whose reader has gone (`talm | head -c0`): the run goes on without its
// screen lines and leaves the same files, with the same status, as a run on a terminal.
int runWithClosedScreen(const TempDir& dir) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  close(pipeEnds[0]);  // nobody will ever read what the run writes to its screen
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);  // as a shell starts it
    const int in = open("/dev/null", O_RDONLY);
    const int err = open("/dev/null", O_WRONLY);
    if (chdir(dir.path().c_str()) != 0 || in < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(pipeEnds[1], 1);
    dup2(err, 2);
    execl(TALM_EXE, TALM_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  int raw = 0;
  if (pid < 0 || waitpid(pid, &raw, 0) != pid) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

TEST(ClosedScreen, RunGoesOnAndWritesItsFiles) {
  TempDir reference, closed;
  talm::testing::copyExample(EXAMPLE, reference);
  talm::testing::copyExample(EXAMPLE, closed);
  ASSERT_EQ(runTalm(reference).status, 0);
  EXPECT_EQ(runWithClosedScreen(closed), 0);
  const auto expected = outputs(reference);
  ASSERT_TRUE(expected.count("water.out"));
  expectSameOutputs(outputs(closed), expected);
}

// 9. Input files saved by other editors: a UTF-8 byte order mark before the first record, and
// records ended by CR alone or by CR LF. The run reads the same records and writes the same
// files as from the files as they are.
TEST(ForeignTextFiles, ByteOrderMarkAndEveryLineEndGiveTheSameRun) {
  TempDir reference, foreign;
  talm::testing::copyExample(EXAMPLE, reference);
  talm::testing::copyExample(EXAMPLE, foreign);
  ASSERT_EQ(runTalm(reference).status, 0);
  const std::string BOM = "\xEF\xBB\xBF";
  const std::pair<const char*, const char*> files[] = {{"TALMMOD.FOF", "\r"},
                                                       {"site.inp", "\r"},
                                                       {"weather.inp", "\r\n"},
                                                       {"moisture.inp", "\r"},
                                                       {"temperature.inp", "\r\n"}};
  for (const auto& [name, end] : files) foreign.write(name, BOM + joined(lines(foreign.read(name)), end));
  const auto run = runTalm(foreign);
  EXPECT_EQ(run.status, 0) << run.screen.substr(0, 2000);
  expectSameOutputs(outputs(foreign), outputs(reference));
}

}  // namespace
}  // namespace talm
