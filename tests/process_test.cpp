#include "support/process.hpp"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "harness.hpp"

namespace {

// The error that running a command raises under the refusal.
std::string error_under(const Refusal& refusal) {
  const Outcome outcome = in_child([&] {
    // The command's descriptors then get known numbers, from 3 up.
    ::closefrom(3);
    refuse(refusal);
    std::cout << error_from([] { run_command("echo \"hi\""); });
  });
  EXPECT_EQ(outcome.status, 0) << outcome;
  return outcome.out;
}

TEST(Process, EachFailedSystemCallHasItsMessage) {
  constexpr unsigned read_end = 4;
  for (const auto& [refusal, context] : std::vector<std::pair<Refusal, std::string>>{
           {{SYS_openat, EIO, third_argument, O_RDONLY | O_CLOEXEC},
            "Error opening file '/dev/null' with mode 'r'"},
           {{SYS_openat, EIO, third_argument, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC},
            "Error opening file '/dev/null' with mode 'w'"},
           {{SYS_pipe2, EIO, second_argument, O_CLOEXEC}, "Could not create pipe"},
           {{SYS_clone, EIO}, "fork"},
           {{SYS_dup2, EIO}, "Could not reopen file descriptor"},
           {{SYS_execve, EIO}, R"(execvp (/bin/sh "-c" "echo \"hi\"" "--"))"},
           {{SYS_read, EIO, first_argument, read_end}, "Error reading file"},
           {{SYS_close, EIO, first_argument, read_end}, "Error closing file"},
           {{SYS_wait4, EIO}, "waitpid"},
       }) {
    EXPECT_EQ(error_under(refusal), context + ": Input/output error (Errno)");
  }
  EXPECT_EQ(error_under({SYS_close, EINTR, first_argument, read_end}), "");
  EXPECT_EQ(error_under({SYS_close, EINPROGRESS, first_argument, read_end}), "");
}

TEST(Process, ShellGetsItsArgumentVector) {
  const std::string command = "tr '\\0' '|' </proc/$$/cmdline; :";
  EXPECT_EQ(run_command(command).output, "/bin/sh|-c|" + command + "|--|");
}

TEST(Process, ShellStartsWithNoSignalBlocked) {
  const Outcome outcome = in_child([] {
    sigset_t all;
    ::sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    // A shell that forks clears the mask by itself, which would hide the one that it was given.
    std::cout << run_command("exec grep SigBlk /proc/self/status").output;
  });
  EXPECT_EQ(outcome, (Outcome{0, "SigBlk:\t0000000000000000\n", ""}));
}

TEST(Process, OutputOfADescendantIsWaitedFor) {
  EXPECT_EQ(run_command("echo early; (sleep 0.1; echo late) &").output, "early\nlate\n");
}

TEST(Process, InterruptedReadAndWaitAreContinued) {
  const Outcome outcome = in_child([] {
    keep_interrupting();
    const auto [output, ending] = run_command("sleep 0.1; echo a; exec >&-; sleep 0.1; exit 5");
    std::cout << output << ending.number;
  });
  EXPECT_EQ(outcome, (Outcome{0, "a\n5", ""}));
}

}  // namespace
