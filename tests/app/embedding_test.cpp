// The model run from another program through runModel and step by step: runs in threads side by
// side, a stepped run stopped early, runs in a
// directory that is not the current one, the overwrite answer given beforehand, faults of the
// program that end the run and not the process, and a host's locale with a decimal comma.
#include "app/run.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "input/input.h"
#include "support/examplerun.h"
#include "support/runprogram.h"
#include "support/tempdir.h"
#include "textio/layout.h"
#include "textio/runstop.h"
#include "textio/streams.h"

namespace talm {
namespace {

namespace fs = std::filesystem;
using talm::testing::TempDir;

// What a run leaves: its exit status, its screen and every output file, by name.
struct Outcome {
  int status = -1;
  std::string screen;
  std::map<std::string, std::string> outputs;
};

std::map<std::string, std::string> outputsIn(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().extension() == ".out") files[entry.path().filename().string()] = dir.read(entry.path().filename().string());
  return files;
}

// The example as a user runs it: the program in the example's directory, standard input empty.
Outcome separateRun(const std::string& example) {
  TempDir dir;
  talm::testing::copyExample(example, dir);
  const talm::testing::ProgramRun run = talm::testing::runTalm(dir);
  return {run.status, run.screen, outputsIn(dir)};
}

// The example through runModel, in its directory, with the screen kept.
Outcome embeddedRun(const TempDir& dir) {
  std::ostringstream screen;
  RunRequest request;
  request.directory = dir.path();
  request.screen = &screen;
  const RunResult result = runModel(request);
  return {result.status, screen.str(), outputsIn(dir)};
}

void expectSameRun(const Outcome& got, const Outcome& expected, const std::string& what) {
  EXPECT_EQ(got.status, expected.status) << what;
  EXPECT_TRUE(got.screen == expected.screen) << what << ": the screens differ\n" << got.screen;
  ASSERT_GE(expected.outputs.size(), 5u) << what;
  ASSERT_EQ(got.outputs.size(), expected.outputs.size()) << what;
  for (const auto& [name, content] : expected.outputs) {
    const auto it = got.outputs.find(name);
    ASSERT_NE(it, got.outputs.end()) << what << ": no " << name;
    EXPECT_TRUE(it->second == content) << what << ": " << name << " differs";
  }
}

// Two different examples at the same time in two threads give, byte for byte, what each gives
// when run alone as a program: the runs share no state, and neither needs the current directory.
TEST(Embedding, TwoExamplesInTwoThreadsMatchTheirSeparateRuns) {
  const std::string examples[2] = {"crop-residue-solutes", "snow-winter"};
  Outcome expected[2], got[2];
  for (int k = 0; k < 2; ++k) expected[k] = separateRun(examples[k]);

  TempDir dirs[2];
  for (int k = 0; k < 2; ++k) talm::testing::copyExample(examples[k], dirs[k]);
  const fs::path cwd = fs::current_path();
  std::vector<std::thread> threads;
  for (int k = 0; k < 2; ++k) threads.emplace_back([&, k] { got[k] = embeddedRun(dirs[k]); });
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(fs::current_path(), cwd);
  for (int k = 0; k < 2; ++k) expectSameRun(got[k], expected[k], examples[k]);
}

// A run stepped by its caller: every step moves the clock by one time step, and a run the caller
// stops early is completed by finish(), with the screen and every output file of a whole run.
TEST(Embedding, ASteppedRunStoppedEarlyIsCompletedByFinish) {
  TempDir whole, dir;
  talm::testing::copyExample("snow-winter", whole);
  const Outcome expected = embeddedRun(whole);
  talm::testing::copyExample("snow-winter", dir);
  std::ostringstream screen;
  RunRequest request;
  request.directory = dir.path();
  request.screen = &screen;
  RunResult result;
  {
    SteppedRun run(request);
    int hour = -1;
    for (int k = 0; k < 10; ++k) {
      ASSERT_TRUE(run.step());
      const Clock& c = run.model().clock;
      if (hour >= 0) {
        EXPECT_EQ(c.HOUR, hour % 24 + c.NHRPDT);
      }
      hour = c.HOUR;
    }
    result = run.finish();
    EXPECT_FALSE(run.step());
  }  // the screen's last line ends when the run's stream table goes
  expectSameRun({result.status, screen.str(), outputsIn(dir)}, expected, "stepped");
}

// A run file list under another name, an input in a subdirectory and an output named by an
// absolute path elsewhere: relative names are found in the run's directory, the absolute one
// stays, and nothing is read from or written to the current directory.
TEST(Embedding, NamesAreRelativeToTheRunDirectoryAndAbsoluteNamesStay) {
  const Outcome expected = separateRun("bare-soil");
  TempDir dir, elsewhere;
  talm::testing::copyExample("bare-soil", dir);
  fs::create_directory(dir.path() / "data");
  fs::rename(dir.path() / "weather.inp", dir.path() / "data" / "weather.inp");
  std::string list = dir.read("TALMMOD.FOF");
  fs::remove(dir.path() / "TALMMOD.FOF");
  const auto replace = [&list](const std::string& from, const std::string& to) {
    const auto at = list.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    list.replace(at, from.size(), to);
  };
  const std::string mainName = "main.out";
  replace("weather.inp", "data/weather.inp");
  replace(mainName, elsewhere.file(mainName));
  dir.write("run list.fof", list);

  std::vector<bool> inCwd;
  for (const auto& [name, content] : expected.outputs) inCwd.push_back(fs::exists(name));
  RunRequest request;
  request.directory = dir.path();
  request.runFile = "run list.fof";
  const RunResult result = runModel(request);
  ASSERT_EQ(result.status, RUN_COMPLETED) << result.message;

  int k = 0;
  for (const auto& [name, content] : expected.outputs) {
    EXPECT_EQ(fs::exists(name), inCwd[static_cast<std::size_t>(k++)]) << name << " in the current directory";
    if (name == mainName) {
      EXPECT_FALSE(dir.exists(name));
      EXPECT_TRUE(elsewhere.exists(name));
    } else {
      EXPECT_TRUE(dir.read(name) == content) << name << " differs";
    }
  }
}

// Plant growth and residue files named in the site file are found in the run's directory too.
TEST(Embedding, FilesNamedInTheSiteFileAreFoundInTheRunDirectory) {
  TempDir dir;
  const fs::path fixtures = fs::path(TALM_SOURCE_DIR) / "tests" / "input" / "fixtures";
  for (const char* name : {"v3growth.inp", "v3growth.tmp", "v3growth.moi", "plant1.grw", "plant2.grw", "residue.res"})
    fs::copy_file(fixtures / name, dir.path() / name);
  std::istringstream keyboard;
  std::ostringstream screen;
  auto model = std::make_unique<Model>();
  model->run.IVERSION = 3;
  model->run.INPH2O = 1;
  Streams io(keyboard, screen);
  io.setDirectory(dir.path());
  ASSERT_TRUE(io.openExisting(11, "v3growth.inp"));
  ASSERT_TRUE(io.openExisting(13, "v3growth.moi"));
  ASSERT_TRUE(io.openExisting(14, "v3growth.tmp"));
  ASSERT_EQ(io.openNew(21, "echo.out"), OpenNewResult::Created);
  EXPECT_NO_THROW(INPUT(*model, io)) << screen.str();
  EXPECT_TRUE(io.isOpen(41) && io.isOpen(42)) << "plant growth files";
  EXPECT_TRUE(io.isOpen(51)) << "residue file";
  io.closeAll();
  EXPECT_TRUE(dir.exists("echo.out"));
}

// Existing output files: replaced without a question when the caller said yes beforehand, left
// as they are and the run stopped when it said no, and asked about at the keyboard otherwise.
TEST(Embedding, TheOverwriteAnswerCanBeGivenBeforehand) {
  struct Case {
    Overwrite overwrite;
    std::string keyboard;
    int status;
    bool replaced;
    bool listed;  // the existing files are named on the screen
  };
  const Case cases[] = {
      {Overwrite::Yes, "", RUN_COMPLETED, true, false},
      {Overwrite::No, "y\n", RUN_STOPPED, false, true},
      {Overwrite::Ask, "y\n", RUN_COMPLETED, true, true},
      {Overwrite::Ask, "", RUN_STOPPED, false, true},
  };
  const Outcome expected = separateRun("bare-soil");
  for (const Case& c : cases) {
    SCOPED_TRACE("overwrite " + std::to_string(static_cast<int>(c.overwrite)) + ", keyboard '" + c.keyboard + "'");
    TempDir dir;
    talm::testing::copyExample("bare-soil", dir);
    for (const auto& [name, content] : expected.outputs) dir.write(name, "an earlier run\n");
    std::istringstream keyboard(c.keyboard);
    std::ostringstream screen;
    RunRequest request;
    request.directory = dir.path();
    request.overwrite = c.overwrite;
    request.keyboard = &keyboard;
    request.screen = &screen;
    const RunResult result = runModel(request);
    EXPECT_EQ(result.status, c.status) << result.message;
    EXPECT_EQ(screen.str().find("already exist") != std::string::npos, c.listed) << screen.str();
    EXPECT_EQ(screen.str().find("DO YOU WISH") != std::string::npos, c.overwrite == Overwrite::Ask);
    if (c.status == RUN_STOPPED) {
      EXPECT_NE(result.message.find("Rename above files"), std::string::npos) << result.message;
    }
    for (const auto& [name, content] : expected.outputs)
      EXPECT_EQ(dir.read(name) == content, c.replaced) << name;
  }
}

// A run file list named by the caller is opened without asking for another; when it cannot be
// opened the run stops with the message, and quietly when asked to.
TEST(Embedding, AGivenRunFileListIsNeverAskedFor) {
  TempDir dir;
  talm::testing::copyExample("bare-soil", dir);
  std::istringstream keyboard("TALMMOD.FOF\n");
  std::ostringstream screen;
  RunRequest request;
  request.directory = dir.path();
  request.runFile = "missing.fof";
  request.keyboard = &keyboard;
  request.screen = &screen;
  request.quiet = true;
  const RunResult result = runModel(request);
  EXPECT_EQ(result.status, RUN_STOPPED);
  EXPECT_NE(result.message.find("THE FOLLOWING INPUT FILE CANNOT BE OPENED: missing.fof"), std::string::npos)
      << result.message;
  EXPECT_EQ(screen.str(), "");
  EXPECT_TRUE(outputsIn(dir).empty());
}

// An index outside an array is a fault of the program: in a bounds-checked build it throws, and
// during a run it ends that run with RUN_INTERNAL_FAULT and its message, the files closed,
// instead of aborting the process that hosts it.
TEST(Embedding, AnIndexOutOfBoundsEndsTheRunNotTheProcess) {
#ifndef TALM_BOUNDS_CHECK
  GTEST_SKIP() << "arrays check their bounds only in Debug and sanitizer builds (TALM_BOUNDS_CHECK)";
#else
  Array1<float, 3> a;
  EXPECT_THROW(a(4), IndexFault);
  EXPECT_THROW(a(0), IndexFault);
  Array2<float, 2, 3> b;
  EXPECT_THROW(b(1, 4), IndexFault);

  TempDir dir;
  talm::testing::copyExample("bare-soil", dir);
  int steps = 0;
  std::ostringstream screen;
  RunRequest request;
  request.directory = dir.path();
  request.screen = &screen;
  request.afterStep = [&steps](const Model& m) {
    if (++steps == 5) (void)m.soil.TSDT(m.soil.TSDT.capacity() + 1);
  };
  const RunResult result = runModel(request);
  EXPECT_EQ(result.status, RUN_INTERNAL_FAULT);
  EXPECT_NE(result.message.find("array index out of bounds"), std::string::npos) << result.message;
  EXPECT_NE(screen.str().find("Internal error: array index out of bounds"), std::string::npos) << screen.str();
  EXPECT_EQ(steps, 5);
  // The run's files are closed: the main output holds what was written before the fault.
  EXPECT_FALSE(outputsIn(dir).empty());
#endif
}

// A numeric punctuation with a decimal comma, as a German or French host program would use.
struct DecimalComma : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Sets the global locale for one test and restores the classic one (C++ and C) at its end.
class GlobalLocale {
 public:
  explicit GlobalLocale(const std::locale& l) : previous_(std::locale::global(l)) {}
  ~GlobalLocale() {
    std::locale::global(previous_);
    std::setlocale(LC_ALL, "C");
  }
  GlobalLocale(const GlobalLocale&) = delete;
  GlobalLocale& operator=(const GlobalLocale&) = delete;

 private:
  std::locale previous_;
};

// Reading and writing a few numbers, and a whole run against the program run on its own.
void expectLocaleIndependent() {
  std::istringstream keyboard("0.6 2.5E-1 -1.5D2\n");
  std::ostringstream screen;
  Streams io(keyboard, screen);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ASSERT_TRUE(io.readList(KEYBOARD, {&x, &y, &z}).ok());
  EXPECT_EQ(x, 0.6f);
  EXPECT_EQ(y, 0.25f);
  EXPECT_EQ(z, -150.0f);
  EXPECT_EQ(formatF(0.25f, 6, 3), " 0.250");
  EXPECT_EQ(formatE(-1234.6f, 11, 4), "-0.1235E+04");
  EXPECT_EQ(formatG(0.5f, 15, 6), "   0.500000    ");

  TempDir dir;
  talm::testing::copyExample("crop", dir);
  expectSameRun(embeddedRun(dir), separateRun("crop"), "crop");
}

// A host that sets a C++ global locale with a decimal comma: the C++ streams see it.
TEST(Embedding, ACxxLocaleWithADecimalCommaChangesNoNumber) {
  const GlobalLocale comma(std::locale(std::locale::classic(), new DecimalComma));
  std::ostringstream probe;
  probe << 0.5;
  ASSERT_EQ(probe.str(), "0,5") << "the locale is not in force";
  expectLocaleIndependent();
}

// A host that calls setlocale with a locale whose decimal point is a comma: strtod and printf
// see it. Such a locale must be installed (locale -a); LOCPATH may point to one made with
// localedef.
TEST(Embedding, ACLocaleWithADecimalCommaChangesNoNumber) {
  std::locale named;
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "it_IT.UTF-8",
                           "nl_NL.UTF-8", "es_ES.UTF-8", "pt_BR.UTF-8", "ru_RU.UTF-8"}) {
    try {
      named = std::locale(name);
      found = true;
      break;
    } catch (const std::runtime_error&) {
    }
  }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed (de_DE, fr_FR, ...: see locale -a)";
  const GlobalLocale comma(named);  // a named locale is set for the C functions as well
  ASSERT_EQ(std::strtof("0.5", nullptr), 0.0f) << "the C locale has no decimal comma";
  expectLocaleIndependent();
}

}  // namespace
}  // namespace talm
