#pragma once

#include <source_location>

// Records the working directory, to show source paths relative to it, and has an error that cannot
// be thrown end in the report too. Raises `Errno` if the directory is gone.
void set_up_error_report();

// For use in a catch block: reports the caught error on standard error, flushes standard output and
// exits with status 1, whether or not any of that can be written. An error that is not the tool's
// own has no place of origin, and is reported as from where it was caught.
[[noreturn]] void end_with_error_report(
    std::source_location caught = std::source_location::current());
