/*
 * Raises errors in child processes and checks the report on standard error, the exit status and
 * the fate of output still pending. Within the child, report_of catches whatever the action throws
 * and ends the process with a report, so the parent sees just the outcome. Running out of memory
 * is tested without that catch.
 */
#include "support/error_report.hpp"

#include <unistd.h>

#include "harness.hpp"
#include "support/errors.hpp"
#include "support/streams.hpp"

namespace {

Outcome report_of(const Action& action) {
  return in_child([&] {
    try {
      action();
    } catch (...) {
      end_with_error_report();
    }
  });
}

std::source_location fixed_place();

TEST(ErrorReport, FrameIsTheRaisingPlaceRelativeToTheWorkingDirectory) {
  const auto place = fixed_place();
  const std::filesystem::path file = place.file_name();
  const TemporaryDirectory elsewhere;

  // The raising place claims to be in /proc/sys/raiser.cpp. From /proc/sys the report says
  // raiser.cpp, from the root proc/sys/raiser.cpp, and from an unrelated folder the full path.
  for (const auto& directory_and_path : std::vector<std::pair<std::string, std::string>>{
           {file.parent_path(), file.filename()},
           {"/", file.relative_path()},
           {elsewhere.path, file},
       }) {
    const Outcome outcome = report_of([&] {
      std::filesystem::current_path(directory_and_path.first);
      set_up_error_report();
      throw IO::Error("Oops", place);
    });
    EXPECT_EQ(outcome.err, "Unhandled exception: Oops (IO::Error)\n  from " +
                               directory_and_path.second + ":" + std::to_string(place.line()) +
                               ":" + std::to_string(place.column()) + " in " +
                               place.function_name() + "\n");
  }
}

TEST(ErrorReport, FailedSystemCallIsBlamedOnItsCaller) {
  const Outcome outcome = report_of([] { checked("close", [] { return ::close(-1); }); });
  EXPECT_TRUE(failed_with(outcome, "close: Bad file descriptor (Errno)"));
  // The frame has to name this file, where checked is called, rather than the header that declares
  // it.
  EXPECT_NE(outcome.err.find("error_report_test.cpp:"), std::string::npos) << outcome.err;
}

TEST(ErrorReport, ForeignErrorsAreReportedByTheirType) {
  EXPECT_TRUE(
      failed_with(report_of([] { throw std::length_error("Long"); }), "Long (std::length_error)"));
  EXPECT_TRUE(failed_with(report_of([] { throw 7; }), "Unknown error (int)"));
}

TEST(ErrorReport, LackOfMemoryIsReportedEvenWhenNothingCanBeThrown) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  const auto exhaust_memory = [] {
    set_up_error_report();
    // The runtime has a reserve for exceptions, which only holding on to them uses up.
    std::vector<std::exception_ptr> held(1'000'000);
    // The vector is allocated before the limit, because afterwards the process can obtain no more
    // address space.
    set_limit(RLIMIT_AS, 0);
    // When the reserve is used up too, the runtime calls std::terminate instead of throwing, so no
    // catch block would see this failure.
    for (std::exception_ptr& error : held) error = std::make_exception_ptr(0);
  };
  EXPECT_TRUE(failed_with(in_child(exhaust_memory), "Out of memory (std::bad_alloc)"));

  const Outcome unreported = in_child([&] {
    ::close(STDERR_FILENO);
    exhaust_memory();
  });
  EXPECT_EQ(unreported, (Outcome{1, "", ""}));
}

TEST(ErrorReport, PendingOutputFollowsTheReport) {
  const Outcome outcome = report_of([] {
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // Stays in the buffer, as standard output is a file here. The report is therefore written
    // first, though both streams share that file.
    print("pending");
    throw IO::Error("Oops");
  });
  EXPECT_TRUE(outcome.err.starts_with("Unhandled exception: Oops")) << outcome;
  EXPECT_TRUE(outcome.err.ends_with("\npending\n")) << outcome;
}

TEST(ErrorReport, PendingOutputSurvivesAReportThatCannotBeWritten) {
  const Outcome outcome = report_of([] {
    ::close(STDERR_FILENO);
    print("pending");
    throw IO::Error("Oops");
  });
  EXPECT_EQ(outcome, (Outcome{1, "pending\n", ""}));
}

// This file's own name may be remapped or lead through a symlink, so borrow a folder that is real
// and canonical everywhere. The directive renames all that follows it, so it comes last.
#line 1 "/proc/sys/raiser.cpp"
// The directive makes this line number 1, so the definition must stay directly below it and on one
// line.
std::source_location fixed_place() { return std::source_location::current(); }

}  // namespace
