// Entry point of the talm program. Without arguments it reads no command line and no
// environment variables: everything a run needs is named in the run file list, found in the
// current directory or asked for at the keyboard. The command line `talm [OPTIONS] [RUNFILE]`
// (app/commandline.h) names the run file list, the directory of the run, the answer to the
// overwrite question and a quiet run.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/commandline.h"
#include "app/run.h"

#ifndef TALM_VERSION
#error "TALM_VERSION (the program version) must be defined by the build"
#endif

int main(int argc, char** argv) {
  // A screen that goes away (the reader of a pipe has ended) must not end the run before its
  // files are written: screen writes then fail quietly and the run goes on.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const talm::CommandLine line = talm::parseCommandLine(args);
  switch (line.action) {
    case talm::CommandLine::Action::Help:
      std::cout << talm::usageText();
      return std::cout.flush() ? 0 : talm::RUN_IO_FAILURE;
    case talm::CommandLine::Action::Version:
      std::cout << "talm " << TALM_VERSION << '\n';
      return std::cout.flush() ? 0 : talm::RUN_IO_FAILURE;
    case talm::CommandLine::Action::UsageError:
      std::cerr << "talm: " << line.error << "\n\n" << talm::usageText();
      return talm::USAGE_ERROR;
    case talm::CommandLine::Action::Run:
      break;
  }
  talm::RunRequest request = line.request;
  if (!request.directory.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(request.directory, error)) {
      std::cerr << "talm: -C " << request.directory.string() << ": no such directory\n";
      return talm::USAGE_ERROR;
    }
  }
  // A quiet run shows no question, so it waits for no answer either: questions get the empty
  // answer at once, as at the end of standard input.
  request.keyboard = request.quiet ? nullptr : &std::cin;
  request.screen = &std::cout;
  const talm::RunResult result = talm::runModel(request);
  if (request.quiet && result.status != talm::RUN_COMPLETED && !result.message.empty())
    std::cerr << "talm: " << result.message << (result.message.back() == '\n' ? "" : "\n");
  return result.status;
}
