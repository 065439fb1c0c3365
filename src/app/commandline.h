// The command line of the talm program: `talm [OPTIONS] [RUNFILE]`, turned into a run request,
// a request for the usage text or the version, or a usage error. Nothing here touches a file:
// the words are only read.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/run.h"

namespace talm {

// Exit status of a command line that cannot be used (EX_USAGE).
inline constexpr int USAGE_ERROR = 64;

struct CommandLine {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  // For Run: the directory, run file list, overwrite answer and quiet flag of the run (the
  // keyboard and screen are the caller's to set).
  RunRequest request;
  // For UsageError: what is wrong, in a few words (for example "unknown option --fast").
  std::string error;
};

// The words after the program name. With none, the request is the plain run of the program:
// the current directory, TALMMOD.FOF or the prompt, the overwrite question, progress lines.
CommandLine parseCommandLine(std::span<const std::string_view> args);

// The usage text, ending with a newline.
std::string usageText();

}  // namespace talm
