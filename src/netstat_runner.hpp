#pragma once

#include "support/process.hpp"

namespace NetstatRunner {

// Runs "netstat -ltnp" and returns all that it wrote, byte for byte, however it ended.
CommandResult run_ltnp();

// Raises `CommandError` unless the command exited with status 0.
void require_success(Ending ending);

}  // namespace NetstatRunner
