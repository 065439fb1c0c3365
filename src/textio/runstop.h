// The ways a run stops before normal completion. Thrown where the stop is decided and caught in
// main, which finishes the sequence and returns the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace talm {

// A fatal input error whose messages have been written: main runs the abort sequence
// (empty screen record, " ===> Simulation aborted; Press Enter to end", one keyboard record)
// and exits with status 1.
struct Abort : std::runtime_error {
  Abort() : std::runtime_error("simulation aborted") {}
};

// A read or write failure that no operation handles: main writes the message to the screen
// and exits with status 2.
struct IoFailure : std::runtime_error {
  explicit IoFailure(const std::string& message) : std::runtime_error(message) {}
};

// The debugging stop of the time-step solver: its messages are written and the keyboard record
// read; main stops the program with exit status 1.
struct DebugStop : std::runtime_error {
  DebugStop() : std::runtime_error("debugging limit reached") {}
};

}  // namespace talm
