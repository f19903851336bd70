#include "netstat_runner.hpp"

#include <string>

#include "support/errors.hpp"

namespace {

constexpr const char* command = "netstat -ltnp";
constexpr int shell_found_no_program = 127;

std::string describe(Ending ending) {
  const std::string number = std::to_string(ending.number);
  if (ending.by_signal) return " was ended by signal " + number;
  const char* hint =
      ending.number == shell_found_no_program ? "; is netstat installed and on PATH?" : "";
  return " exited with status " + number + hint;
}

}  // namespace

CommandResult NetstatRunner::run_ltnp() { return run_command(command); }

void NetstatRunner::require_success(Ending ending) {
  if (ending.by_signal || ending.number != 0) throw CommandError(command + describe(ending));
}
