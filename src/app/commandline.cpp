// Reading the command line: options first or mixed with the one run file list, "--" ends the
// options (a run file list whose name begins with '-' then stands after it).
#include "app/commandline.h"

namespace talm {

namespace {

// Starts from a fresh CommandLine, so whatever options were already read are dropped and the
// request keeps its defaults. The parser returns the result at once, so the first fault met while
// reading the words is the one reported.
CommandLine usageError(std::string what) {
  CommandLine line;
  line.action = CommandLine::Action::UsageError;
  line.error = std::move(what);
  return line;
}

}  // namespace

// One pass over the words gathers flags; choices that depend on several words wait until after the
// loop, so option order does not matter there. A bad word still wins over help: "--help --fast" is
// a usage error.
CommandLine parseCommandLine(std::span<const std::string_view> args) {
  CommandLine line;
  bool yes = false;
  bool no = false;
  bool help = false;
  bool version = false;
  bool haveDirectory = false;
  bool haveRunFile = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    // The size test comes before front(), which must not be called on an empty view. It also lets
    // a lone "-" through as a run file name.
    if (!optionsEnded && word.size() > 1 && word.front() == '-') {
      if (word == "--") {
        optionsEnded = true;
      } else if (word == "-C") {
        if (i + 1 == args.size()) return usageError("-C needs a directory");
        // The next word is taken whatever it looks like: "-C --yes" names the directory "--yes".
        // Advancing i keeps the loop from reading it again.
        const std::string_view directory = args[++i];
        // An empty directory in the request means the current one, so it is refused here instead
        // of silently running there.
        if (directory.empty()) return usageError("-C needs a directory");
        if (haveDirectory) return usageError("-C given twice");
        line.request.directory = std::string(directory);
        haveDirectory = true;
      } else if (word == "--yes") {
        yes = true;
      } else if (word == "--no") {
        no = true;
      } else if (word == "--quiet") {
        line.request.quiet = true;
      } else if (word == "--help") {
        help = true;
      } else if (word == "--version") {
        version = true;
      } else {
        return usageError("unknown option " + std::string(word));
      }
      continue;
    }
    if (haveRunFile) return usageError("more than one run file list (" + line.request.runFile + ", " + std::string(word) + ")");
    // An empty runFile in the request would select the default list.
    if (word.empty()) return usageError("an empty run file list name");
    line.request.runFile = std::string(word);
    haveRunFile = true;
  }
  // Tested before the conflict below, so "--yes --no --help" still shows the help; help also wins
  // over version.
  if (help) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (version) {
    line.action = CommandLine::Action::Version;
    return line;
  }
  // With neither option, overwrite stays at Ask.
  if (yes && no) return usageError("--yes and --no together");
  if (yes) line.request.overwrite = Overwrite::Yes;
  if (no) line.request.overwrite = Overwrite::No;
  return line;
}

// The exit statuses are written out by hand and must be kept in step with USAGE_ERROR and the RUN_
// constants.
std::string usageText() {
  return "Usage: talm [OPTIONS] [RUNFILE]\n"
         "\n"
         "Runs the model on the run file list RUNFILE. Without RUNFILE the run file list is\n"
         "TALMMOD.FOF, or, when there is none, the name asked for at the keyboard.\n"
         "\n"
         "Options:\n"
         "  -C DIR      run in DIR: relative file names, RUNFILE's among them, are taken from DIR\n"
         "  --yes       replace existing output files without asking\n"
         "  --no        never replace existing output files: list them and stop the run\n"
         "  --quiet     write nothing to the screen and never wait for the keyboard; a run that\n"
         "              does not complete normally says why on standard error\n"
         "  --help      show this text and exit\n"
         "  --version   show the version and exit\n"
         "  --          end of the options (for a RUNFILE whose name begins with '-')\n"
         "\n"
         "Exit status: 0 normal completion, 1 stopped by an input error, 2 a file could not be\n"
         "read or written, 3 completed with convergence problems, 64 a command line that cannot\n"
         "be used, 70 an internal fault of the program.\n";
}

}  // namespace talm
