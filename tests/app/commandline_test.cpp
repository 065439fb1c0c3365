// The command line of the talm program: the table of what each command line asks for, and the
// program run with options in a directory other than its current one.
#include "app/commandline.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/examplerun.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

namespace talm {
namespace {

namespace fs = std::filesystem;
using talm::testing::TempDir;
using Action = CommandLine::Action;

// One row of the table below: the words after the program name and the request expected from them.
// An empty directory or runFile means that the command line named none.
struct Case {
  std::vector<std::string_view> args;
  Action action;
  std::string directory;
  std::string runFile;
  Overwrite overwrite;
  bool quiet;
};

// The rows also fix the order rules: options may stand before or after the run file, a word after
// "--" is a file name even with a leading dash, and "-" alone is one too. With --help the pair
// --yes --no is no error and overwrite stays Ask, while --version keeps the run file named before
// it.
TEST(CommandLine, EachCommandLineGivesItsRequest) {
  const std::vector<Case> cases = {
      {{}, Action::Run, "", "", Overwrite::Ask, false},
      {{"run.fof"}, Action::Run, "", "run.fof", Overwrite::Ask, false},
      {{"-C", "site a"}, Action::Run, "site a", "", Overwrite::Ask, false},
      {{"-C", "/data", "list.fof"}, Action::Run, "/data", "list.fof", Overwrite::Ask, false},
      {{"list.fof", "-C", "d"}, Action::Run, "d", "list.fof", Overwrite::Ask, false},
      {{"--yes"}, Action::Run, "", "", Overwrite::Yes, false},
      {{"--no"}, Action::Run, "", "", Overwrite::No, false},
      {{"--quiet"}, Action::Run, "", "", Overwrite::Ask, true},
      {{"-C", "d", "--yes", "--quiet", "x.fof"}, Action::Run, "d", "x.fof", Overwrite::Yes, true},
      {{"--", "-odd.fof"}, Action::Run, "", "-odd.fof", Overwrite::Ask, false},
      {{"-"}, Action::Run, "", "-", Overwrite::Ask, false},
      {{"--help"}, Action::Help, "", "", Overwrite::Ask, false},
      {{"--yes", "--no", "--help"}, Action::Help, "", "", Overwrite::Ask, false},
      {{"--version"}, Action::Version, "", "", Overwrite::Ask, false},
      {{"a.fof", "--version"}, Action::Version, "", "a.fof", Overwrite::Ask, false},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.args);
    // The words are joined again so that a failed check shows the command line of its row; the
    // checks do not stop the loop, and later rows are still tried.
    std::string shown;
    for (const std::string_view word : c.args) shown += std::string(word) + ' ';
    SCOPED_TRACE(shown);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.request.directory, fs::path(c.directory));
    EXPECT_EQ(line.request.runFile, c.runFile);
    EXPECT_EQ(line.request.overwrite, c.overwrite);
    EXPECT_EQ(line.request.quiet, c.quiet);
    // The caller binds the keyboard and the screen.
    EXPECT_EQ(line.request.keyboard, nullptr);
    EXPECT_EQ(line.request.screen, nullptr);
  }
}

// Options are matched whole and in their exact case, so --Yes and --yes=1 are unknown. After "--"
// the word --yes counts as a second run file. An unknown option is an error even beside --help,
// unlike the pair --yes --no.
TEST(CommandLine, UnusableCommandLinesAreUsageErrors) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--fast"}, "unknown option --fast"},
      {{"-y"}, "unknown option -y"},
      {{"--Yes"}, "unknown option --Yes"},
      {{"--yes=1"}, "unknown option --yes=1"},
      {{"a.fof", "b.fof"}, "more than one run file list (a.fof, b.fof)"},
      {{"--", "a.fof", "--yes"}, "more than one run file list (a.fof, --yes)"},
      {{"--yes", "--no"}, "--yes and --no together"},
      {{"-C"}, "-C needs a directory"},
      {{"-C", ""}, "-C needs a directory"},
      {{"-C", "a", "-C", "b"}, "-C given twice"},
      {{""}, "an empty run file list name"},
      {{"--help", "--bogus"}, "unknown option --bogus"},
  };
  for (const auto& [args, error] : cases) {
    const CommandLine line = parseCommandLine(args);
    SCOPED_TRACE(error);
    EXPECT_EQ(line.action, Action::UsageError);
    EXPECT_EQ(line.error, error);
  }
}

TEST(CommandLine, UsageTextNamesEveryOption) {
  const std::string usage = usageText();
  // rfind with position 0 can match only at the start, so this tests how the text begins.
  EXPECT_EQ(usage.rfind("Usage: talm [OPTIONS] [RUNFILE]\n", 0), 0U);
  for (const char* option : {"-C DIR", "--yes", "--no", "--quiet", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // The loop below measures only lines that end in a line feed; this check makes sure the last
  // line is one of them.
  EXPECT_EQ(usage.back(), '\n');
  // A usage text that does not fit a terminal of 100 columns would be cut.
  std::size_t start = 0;
  for (std::size_t end = usage.find('\n'); end != std::string::npos; end = usage.find('\n', start)) {
    // end - start is the line's length without its line feed: 100 characters pass, 101 fail.
    EXPECT_LE(end - start, 100U) << usage.substr(start, end - start);
    start = end + 1;
  }
}

// The program run with arguments from the directory `cwd`, standard input empty; its standard
// output and error kept apart, in a directory of their own.
struct Outcome {
  // Stays -1 for a command that did not exit by itself, such as one killed by a signal, so it
  // matches no exit status.
  int status = -1;
  std::string out;
  std::string err;
};

// args goes into the shell command as it stands: the shell splits it into words, and a caller must
// quote a path itself. The captured output lies outside cwd because tests check that cwd stays
// empty.
Outcome runWithArgs(const TempDir& cwd, const std::string& args) {
  TempDir capture;
  const std::string command = "cd '" + cwd.path().string() + "' && '" + TALM_EXE + "' " + args +
                              " < /dev/null > '" + capture.file("out") + "' 2> '" + capture.file("err") + "'";
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS takes the 2 out of it.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, capture.read("out"), capture.read("err")};
}

std::map<std::string, std::string> filesIn(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // Names with a leading dot are left out, so the maps of two directories compare only the
    // ordinary files, inputs as well as outputs.
    if (name.front() != '.') files[name] = dir.read(name);
  }
  return files;
}

TEST(CommandLineRun, QuietRunInAnotherDirectoryReplacesOutputsAsThePlainRunWrites) {
  // The plain program in the example's directory, as the reference.
  TempDir plain;
  talm::testing::copyExample("bare-soil", plain);
  // Without a completed reference run there is nothing to compare with, so the test ends here.
  ASSERT_EQ(talm::testing::runTalm(plain).status, RUN_COMPLETED);

  TempDir site;
  talm::testing::copyExample("bare-soil", site);
  // If the run left this file alone, the comparison of contents at the end would fail on main.out.
  site.write("main.out", "output of an earlier run\n");  // to be replaced without a question
  TempDir elsewhere;
  const Outcome run = runWithArgs(elsewhere, "-C '" + site.path().string() + "' --yes --quiet");
  EXPECT_EQ(run.status, RUN_COMPLETED) << run.err;
  EXPECT_EQ(run.out, "");  // no banner, no progress lines, no end message
  EXPECT_EQ(run.err, "");
  // Relative names must be resolved against the -C directory; a file written to the current
  // directory would show up here.
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));

  std::map<std::string, std::string> expected = filesIn(plain);
  expected.erase(".keyboard");
  expected.erase(".screen");
  const std::map<std::string, std::string> written = filesIn(site);
  // Equal counts, together with each expected name being found below, mean that both directories
  // hold the same set of files.
  ASSERT_EQ(written.size(), expected.size());
  for (const auto& [name, content] : expected) {
    ASSERT_TRUE(written.contains(name)) << name;
    // Compared inside EXPECT_TRUE, so a difference prints the file's name and not the whole
    // content of both files.
    EXPECT_TRUE(written.at(name) == content) << name << " differs from the plain run's";
  }
}

TEST(CommandLineRun, NoLeavesExistingOutputsAndSaysWhyOnStandardError) {
  TempDir site;
  talm::testing::copyExample("bare-soil", site);
  site.write("main.out", "keep me\n");
  // With --no an existing output stops the run instead of raising a question, and --quiet must not
  // swallow the reason: standard output stays empty while the message goes to standard error.
  const Outcome run = runWithArgs(site, "--no --quiet TALMMOD.FOF");
  EXPECT_EQ(run.status, RUN_STOPPED);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Rename above files"), std::string::npos) << run.err;
  EXPECT_EQ(site.read("main.out"), "keep me\n");
}

TEST(CommandLineRun, HelpVersionAndUsageErrors) {
  TempDir cwd;
  const Outcome help = runWithArgs(cwd, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, usageText());
  EXPECT_EQ(help.err, "");

  const Outcome version = runWithArgs(cwd, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("talm ", 0), 0U) << version.out;
  EXPECT_EQ(version.out.back(), '\n');
  // Position 5 is the first character after "talm ". From there only digits and dots may come
  // before the final line feed: in "talm 1.2\n", 9 characters long, the first other character is
  // at 8, which is size() - 1.
  EXPECT_EQ(version.out.find_first_not_of("0123456789.", 5), version.out.size() - 1) << version.out;

  // One command line for each of three kinds of usage error; the shell splits "a.fof b.fof" into
  // two run files.
  for (const char* bad : {"--bogus", "a.fof b.fof", "--yes --no"}) {
    const Outcome run = runWithArgs(cwd, bad);
    EXPECT_EQ(run.status, USAGE_ERROR) << bad;
    EXPECT_EQ(run.out, "") << bad;
    EXPECT_NE(run.err.find(usageText()), std::string::npos) << bad;
  }
  // The parser accepts any directory name that is not empty, so this error can come only from the
  // program itself, with the same exit status.
  const Outcome missing = runWithArgs(cwd, "-C no-such-directory");
  EXPECT_EQ(missing.status, USAGE_ERROR);
  EXPECT_NE(missing.err.find("no-such-directory"), std::string::npos);
  // Covers all the runs above: neither help, version nor a refused command line may leave a file
  // behind.
  EXPECT_TRUE(fs::is_empty(cwd.path()));
}

}  // namespace
}  // namespace talm
