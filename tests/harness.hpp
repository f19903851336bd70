#pragma once

#include <gtest/gtest.h>
#include <linux/seccomp.h>
#include <sys/resource.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A file in memory, open for reading and writing.
class File {
 public:
  File();
  File(const File&) = delete;
  ~File();

  std::string contents() const;

  const int descriptor;
};

// A pseudo-terminal that passes bytes unchanged.
class Terminal {
 public:
  Terminal();
  Terminal(const Terminal&) = delete;
  ~Terminal();

  // What has been written to the slave side since the last call.
  std::string shown() const;
  // What has been written to the master side since the last call.
  std::string typed() const;

  int master = -1;
  int slave = -1;
};

class TemporaryDirectory {
 public:
  TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();

  const std::filesystem::path path;
};

struct Outcome {
  int status;  // The exit status, or the negated number of the signal that ended the process.
  std::string out;
  std::string err;

  bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const Outcome& outcome);

using Action = std::function<void()>;

// Runs the action in a child process that reads /dev/null and whose output is collected.
Outcome in_child(const Action& action);

// Runs the real binary. `prepare` runs in its process just before it starts.
Outcome portvane(std::vector<std::string> arguments, const Action& prepare = [] {});

// Whether the run ended with status 1, this standard output, and a well-formed report of the error,
// given as "message (kind)".
testing::AssertionResult failed_with(const Outcome& outcome, std::string_view error,
                                     std::string_view out = "");

// The error that the action raises, as "message (kind)", or an empty text.
std::string error_from(const Action& action);

// Sets a soft resource limit and returns the one that it replaces.
rlim_t set_limit(int resource, rlim_t limit);

// Has a signal interrupt this process's blocking calls every millisecond from now on.
void keep_interrupting();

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

// Puts the refusal in force for good, in this process and its children.
void refuse(const Refusal& refusal);

#ifdef __SANITIZE_ADDRESS__
#define SKIP_UNDER_ADDRESS_SANITIZER() \
  GTEST_SKIP() << "AddressSanitizer cannot run within an address-space limit"
#else
#define SKIP_UNDER_ADDRESS_SANITIZER() static_cast<void>(0)
#endif
