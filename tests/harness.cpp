/*
 * Runs code or the portvane binary in a child process and returns its status and output as an
 * Outcome. The work is done by in_child, which points the child's streams at files in memory and
 * reads them once it has ended; portvane adds the start of the binary, and failed_with judges the
 * result. The remaining helpers provide terminals and folders, or put a process under limits,
 * interruptions and refused system calls.
 */
#include "harness.hpp"

#include <fcntl.h>
#include <linux/filter.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/errors.hpp"

namespace {

// The programs that the tests start, such as stat and netstat, translate what they print.
[[maybe_unused]] const int locale_settled = ::setenv("LC_ALL", "C", 1);

// A terminal delivers its bytes a moment late, so read up to a marker sent after them.
std::string drain(int writing_side, int reading_side) {
  constexpr char marker = '\4';
  checked("write", [&] { return ::write(writing_side, &marker, 1); });
  std::string text;
  // Stops at the first marker, so a text that contains this byte itself would be cut short there.
  for (char byte = 0; ::read(reading_side, &byte, 1) == 1 && byte != marker;) text += byte;
  return text;
}

std::string make_directory() {
  std::string path = testing::TempDir() + "portvane-XXXXXX";
  // The template is overwritten in place, so path holds the final name afterwards. A null result
  // becomes -1, the failure value of system calls.
  checked("mkdtemp", [&] { return ::mkdtemp(path.data()) ? 0 : -1; });
  return path;
}

}  // namespace

File::File() : descriptor(checked("memfd", [] { return ::memfd_create("test", MFD_CLOEXEC); })) {}

File::~File() { ::close(descriptor); }

std::string File::contents() const {
  std::ostringstream text;
  // Opening the file anew through /proc gives a separate offset that starts at zero. The
  // descriptor's own offset has been moved by whatever the child wrote.
  text << std::ifstream("/proc/self/fd/" + std::to_string(descriptor)).rdbuf();
  return text.str();
}

Terminal::Terminal() {
  // Without raw mode the terminal would convert line feeds, echo input and treat the marker used
  // by drain as end of input.
  termios raw{};
  ::cfmakeraw(&raw);
  checked("openpty", [&] { return ::openpty(&master, &slave, nullptr, &raw, nullptr); });
}

Terminal::~Terminal() {
  ::close(slave);
  ::close(master);
}

std::string Terminal::shown() const { return drain(slave, master); }

std::string Terminal::typed() const { return drain(master, slave); }

TemporaryDirectory::TemporaryDirectory() : path(make_directory()) {}

TemporaryDirectory::~TemporaryDirectory() { std::filesystem::remove_all(path); }

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
  return stream << "status " << outcome.status << ", output " << testing::PrintToString(outcome.out)
                << ", errors " << testing::PrintToString(outcome.err);
}

Outcome in_child(const Action& action) {
  const File out;
  const File err;
  // Text left in the buffers would be copied by fork and written by both processes.
  std::fflush(nullptr);
  const pid_t child = checked("fork", ::fork);
  if (child == 0) {
    // The child must never unwind into its copy of the test runner.
    [&]() noexcept {  // NOLINT(bugprone-exception-escape)
      ::dup2(::open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
      ::dup2(out.descriptor, STDOUT_FILENO);
      ::dup2(err.descriptor, STDERR_FILENO);
      // Ignored signals would otherwise be inherited from whatever started the tests. The calls
      // for SIGKILL and SIGSTOP fail without effect.
      for (int number = 1; number < NSIG; ++number) std::signal(number, SIG_DFL);
      // Runs after the redirections, so an action may replace them. An exception that escapes
      // calls std::terminate, which by default gives status -6, for SIGABRT.
      action();
      std::fflush(nullptr);
      ::_exit(0);
    }();
  }
  int status = 0;
  checked("waitpid", [&] { return ::waitpid(child, &status, 0); });
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), out.contents(),
          err.contents()};
}

Outcome portvane(std::vector<std::string> arguments, const Action& prepare) {
  // The program's name looks like an option, so that every test would notice it being parsed.
  arguments.insert(arguments.begin(), "-v");
  // The extra element stays null and ends the list for execv.
  std::vector<char*> argv(arguments.size() + 1);
  for (std::size_t i = 0; i < arguments.size(); ++i) argv[i] = arguments[i].data();

  return in_child([&] {
    prepare();
    ::closefrom(3);
    checked("execv", [&] { return ::execv(PORTVANE_BINARY, argv.data()); });
  });
}

testing::AssertionResult failed_with(const Outcome& outcome, std::string_view error,
                                     std::string_view out) {
  const std::string start = "Unhandled exception: " + std::string(error) + "\n  from ";
  // The place must be the last line: the first line feed after the start has to be the final
  // character.
  if (outcome.status == 1 && outcome.out == out && outcome.err.starts_with(start) &&
      outcome.err.find('\n', start.size()) == outcome.err.size() - 1) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "expected \"" << error << "\" but got " << outcome;
}

std::string error_from(const Action& action) {
  try {
    action();
    return "";
  } catch (const Error& error) {
    return error.what() + (" (" + std::string(error.kind()) + ")");
  }
}

rlim_t set_limit(int resource, rlim_t limit) {
  rlimit limits{};
  checked("getrlimit", [&] { return ::getrlimit(resource, &limits); });
  // Leaves the old soft limit in limit, ready to be returned. The hard limit is unchanged, so the
  // old value can be restored.
  std::swap(limits.rlim_cur, limit);
  checked("setrlimit", [&] { return ::setrlimit(resource, &limits); });
  return limit;
}

void keep_interrupting() {
  // Without SA_RESTART, blocking calls fail with EINTR. The empty handler is needed because
  // SIGALRM would otherwise end the process.
  struct sigaction without_restart{};
  without_restart.sa_handler = [](int) {};
  ::sigaction(SIGALRM, &without_restart, nullptr);
  const itimerval every_millisecond{{0, 1000}, {0, 1000}};
  ::setitimer(ITIMER_REAL, &every_millisecond, nullptr);
}

void refuse(const Refusal& refusal) {
  // Jumps count the instructions to skip: a different call skips three and a different argument
  // one, both landing on the final allow. By default the second comparison repeats the first, so
  // the call is refused whatever its arguments.
  std::array<sock_filter, 6> filter{{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, refusal.call, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, refusal.argument_offset),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, refusal.value, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | refusal.error),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  }};
  const sock_fprog program{filter.size(), filter.data()};
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  // An unprivileged process may install a filter only after it has given up gaining privileges,
  // which the previous call does.
  checked("seccomp", [&] { return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program); });
}
