#pragma once

#include <string>
#include <string_view>

// How a process ended.
struct Ending {
  bool by_signal;
  int number;  // The signal's number, or else the exit status.
};

struct CommandResult {
  std::string output;
  Ending ending;
};

// Runs the command through /bin/sh, with /dev/null for its standard input and error, and waits
// without a time limit until its standard output is closed and the shell has ended. Raises `Errno`
// or `OverflowError` if it cannot be started or captured; a command that fails is no error.
// SIGCHLD must not be ignored.
CommandResult run_command(std::string_view command);
