#include "support/process.hpp"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <iostream>

#include "harness.hpp"
#include "support/errors.hpp"

namespace {

// A system call that the kernel is to fail: always, or when one argument has a certain value.
struct Refusal {
  unsigned call;
  unsigned error;
  unsigned argument_offset = offsetof(seccomp_data, nr);
  unsigned value = call;
};

constexpr unsigned first_argument = offsetof(seccomp_data, args[0]);
constexpr unsigned second_argument = offsetof(seccomp_data, args[1]);
constexpr unsigned third_argument = offsetof(seccomp_data, args[2]);

// The error that running a command raises under the refusal.
std::string error_under(const Refusal& refusal) {
  std::array<sock_filter, 6> filter{{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, refusal.call, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, refusal.argument_offset),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, refusal.value, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | refusal.error),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  }};
  const sock_fprog program{filter.size(), filter.data()};
  const Outcome outcome = in_child([&] {
    // The command's descriptors then get known numbers, from 3 up.
    ::closefrom(3);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    checked("seccomp", [&] { return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program); });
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
