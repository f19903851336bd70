/*
 * Starts the portvane binary with different argument lists and compares its exit status, output
 * and errors with the expected ones. Where a test needs a special starting state, it passes an
 * action that changes descriptors or the working directory in the child process, so the test
 * runner keeps its own.
 */
#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "harness.hpp"

namespace {

using Arguments = std::vector<std::string>;

const std::string version = "0.1\n";
const std::string help =
    "Welcome to portvane!\n"
    "    -v, --version                    Show version\n"
    "    -h, --help                       Show help\n"
    "    -k, --kill-port                  Kill process on port\n";

// Captures by copy, since the action runs after this function has returned. The path itself is not
// copied and must outlive the action, as a literal does.
Action opening(const char* path, int flags, int descriptor) {
  return [=] { ::dup2(::open(path, flags), descriptor); };
}

TEST(CommandLine, FirstRegisteredOptionBeforeTheDoubleDashWins) {
  // Position does not decide between known options: -k -h -v shows the version although -v comes
  // last. A known option also beats an unknown one before it, and whatever follows the double dash
  // is ignored.
  for (const auto& [arguments, out] : std::vector<std::pair<Arguments, std::string>>{
           {{}, ""},
           {{"foo", "", "-"}, ""},
           {{"--", "--", "-k", "-v"}, ""},
           {{"x", "--", "-x"}, ""},
           {{"-v"}, version},
           {{"foo", "--version", "--"}, version},
           {{"-k", "-h", "-v"}, version},
           {{"-h", "-h"}, help},
           {{"--kill-port", "--help"}, help},
           {{"-x", "-h", "--", "-v"}, help},
       }) {
    EXPECT_EQ(portvane(arguments), (Outcome{0, out, ""})) << testing::PrintToString(arguments);
  }
}

TEST(CommandLine, FirstUnknownDashArgumentIsReportedUnescaped) {
  for (const std::string argument :
       {"-x", "--kill-port=80", "-k80", "-kv", "--KILL-PORT", "---k", "--ver", "-\xFF\n\"\t"}) {
    EXPECT_TRUE(failed_with(portvane({"foo", argument, "-y", "--", "-v"}),
                            "Invalid option: " + argument + " (OptionParser::InvalidOption)"));
  }
}

TEST(CommandLine, ClosedOutputIsReported) {
  EXPECT_TRUE(
      failed_with(portvane({"-v"}, [] { ::close(STDOUT_FILENO); }), "Closed stream (IO::Error)"));
}

TEST(CommandLine, ClosedOutputTakesOverTheTerminalOfStandardInput) {
  const Terminal terminal;
  const Outcome outcome = portvane({"-v"}, [&] {
    ::dup2(terminal.slave, STDIN_FILENO);
    ::close(STDOUT_FILENO);
  });
  EXPECT_EQ(outcome, (Outcome{0, "", ""}));
  EXPECT_EQ(terminal.shown(), version);
}

TEST(CommandLine, RefusedOutputIsReported) {
  EXPECT_TRUE(failed_with(portvane({"-v"}, opening("/dev/null", O_RDONLY, STDOUT_FILENO)),
                          "File not open for writing (IO::Error)"));
  EXPECT_TRUE(failed_with(portvane({"-h"}, opening("/dev/full", O_WRONLY, STDOUT_FILENO)),
                          "Error writing file: No space left on device (Errno)"));
}

TEST(CommandLine, BrokenPipeIsAnErrorNotASignal) {
  // Ignoring SIGPIPE is left to the binary, as in_child restores the default action. Both ends
  // close on exec, but the copy made by dup2 does not, so the binary writes to a pipe without a
  // reader.
  const Outcome outcome = portvane({"-v"}, [] {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) == 0) ::dup2(ends[1], STDOUT_FILENO);
  });
  EXPECT_TRUE(failed_with(outcome, "Error writing file: Broken pipe (Errno)"));
}

TEST(CommandLine, UnwritableStandardErrorChangesNoStatus) {
  for (const Action& spoil :
       {Action([] { ::close(STDERR_FILENO); }), opening("/dev/full", O_WRONLY, STDERR_FILENO)}) {
    EXPECT_EQ(portvane({"-v"}, spoil), (Outcome{0, version, ""}));
    EXPECT_EQ(portvane({"-x"}, spoil), (Outcome{1, "", ""}));
  }
}

TEST(CommandLine, RemovedWorkingDirectoryIsReportedBeforeAnyOption) {
  const Outcome outcome = portvane({"-v"}, [] {
    // Destroyed when the action returns, which leaves the child in a deleted folder just before
    // the binary starts.
    const TemporaryDirectory removed_on_return;
    std::filesystem::current_path(removed_on_return.path);
  });
  EXPECT_TRUE(failed_with(outcome, "getcwd: No such file or directory (Errno)"));
}

}  // namespace
