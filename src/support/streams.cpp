#include "support/streams.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "support/errors.hpp"

namespace {

// Returns a new descriptor for the terminal on this one, or -1. Being an open file of its own, it
// can be non-blocking without changing the mode that the parent's shell sees.
int reopen_terminal(int descriptor) {
  std::array<char, 256> name{};
  if (::ttyname_r(descriptor, name.data(), name.size()) != 0) return -1;
  // Opening the name of a pseudo-terminal's master side makes a new terminal that nobody reads.
  if (unsigned number = 0; ::ioctl(descriptor, TIOCGPTN, &number) == 0) return -1;
  return ::open(name.data(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

void wait_until_writable(int descriptor) {
  pollfd request{.fd = descriptor, .events = POLLOUT, .revents = 0};
  checked("poll", [&] { return ::poll(&request, 1, -1); });
}

// Returns how many of the bytes the system took.
std::size_t write_some(int descriptor, std::string_view bytes) {
  while (true) {
    const ssize_t taken = ::write(descriptor, bytes.data(), bytes.size());
    if (taken != -1) return static_cast<std::size_t>(taken);
    switch (const int number = errno) {
      case EINTR:
        break;
      case EAGAIN:
        wait_until_writable(descriptor);
        break;
      case EBADF:
        throw IO::Error("File not open for writing");
      default:
        throw Errno(number, "Error writing file");
    }
  }
}

// Standard input is never read, but is set up like the others, and first.
std::array<Stream, 3>& standard_streams() {
  static std::array<Stream, 3> streams{Stream(STDIN_FILENO), Stream(STDOUT_FILENO),
                                       Stream(STDERR_FILENO)};
  return streams;
}

}  // namespace

Stream::Stream(int inherited) : descriptor(inherited) {
  if (const int terminal = reopen_terminal(inherited); terminal != -1) {
    descriptor = terminal;
    unbuffered = true;
  } else {
    closed = ::fcntl(inherited, F_GETFL) == -1;
  }
}

void Stream::write(std::string_view bytes) {
  // A closed descriptor's number may be reused, so never write to it.
  if (closed) throw IO::Error("Closed stream");

  if (unbuffered || bytes.size() >= capacity) {
    flush();
    while (!bytes.empty()) bytes.remove_prefix(write_some(descriptor, bytes));
    return;
  }
  if (bytes.size() > capacity - pending) flush();
  pending += bytes.copy(buffer.data() + pending, bytes.size());
}

void Stream::flush() {
  while (pending > 0) {
    // The next write may fail and the flush be tried again, so drop what was taken right away.
    const std::size_t taken = write_some(descriptor, {buffer.data(), pending});
    pending -= taken;
    std::memmove(buffer.data(), buffer.data() + taken, pending);
  }
}

void set_up_streams() {
  standard_streams();
  std::signal(SIGPIPE, SIG_IGN);
}

Stream& standard_output() { return standard_streams()[STDOUT_FILENO]; }

Stream& standard_error() { return standard_streams()[STDERR_FILENO]; }

void print(std::string_view text) {
  standard_output().write(text);
  if (!text.ends_with('\n')) standard_output().write("\n");
}

void end_process(int status) {
  standard_output().flush();
  standard_error().flush();
  std::exit(status);
}
