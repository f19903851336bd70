#include "support/process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "support/capture_buffer.hpp"
#include "support/descriptor.hpp"
#include "support/errors.hpp"
#include "support/inspect.hpp"

namespace {

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

// What a child that cannot start the shell sends to its parent, followed by the message.
struct StartFailure {
  std::int32_t number;
  std::int32_t message_size;
};

Descriptor open_null_device(int flags, std::string_view mode) {
  const std::string context =
      "Error opening file '/dev/null' with mode '" + std::string(mode) + "'";
  return Descriptor(checked(context, [&] { return ::open("/dev/null", flags | O_CLOEXEC, 0644); }));
}

Pipe make_pipe() {
  std::array<int, 2> ends{};
  checked("Could not create pipe", [&] { return ::pipe2(ends.data(), O_CLOEXEC); });
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

std::string read_and_close(Descriptor& source) {
  CaptureBuffer capture;
  std::array<char, 4096> chunk{};
  const auto read_chunk = [&] { return ::read(source.number(), chunk.data(), chunk.size()); };
  while (const ssize_t count = checked("Error reading file", read_chunk)) {
    capture.append({chunk.data(), static_cast<std::size_t>(count)});
  }
  source.close();
  return std::move(capture).take();
}

void unblock_signals() {
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void move_onto(const Descriptor& source, int target) {
  // A source that has the number already would stay close-on-exec, so dup2 is not enough.
  checked("Could not reopen file descriptor", [&] {
    return source.number() == target ? ::fcntl(target, F_SETFD, 0)
                                     : ::dup2(source.number(), target);
  });
}

[[noreturn]] void execute(std::vector<std::string> words) {
  std::vector<char*> argv(words.size() + 1);
  for (std::size_t i = 0; i < words.size(); ++i) argv[i] = words[i].data();
  ::execvp(words.front().c_str(), argv.data());
  const int number = errno;

  std::string context = "execvp (";
  inspect_unquoted(words.front(), context);
  for (std::size_t i = 1; i < words.size(); ++i) inspect(words[i], context += ' ');
  throw Errno(number, context + ')');
}

// The child exits with status 127 next, and has no other way to tell if this write fails.
void write_last_words(int descriptor, const void* bytes, std::size_t size) {
  [[maybe_unused]] const ssize_t written = ::write(descriptor, bytes, size);
}

void send_start_failure(const Descriptor& parent, const Errno& error) {
  const std::string_view message = error.what();
  const StartFailure header{error.number(), static_cast<std::int32_t>(message.size())};
  write_last_words(parent.number(), &header, sizeof header);
  write_last_words(parent.number(), message.data(), message.size());
}

// A successful exec closes the child's end of the pipe with nothing sent.
void raise_start_failure(Descriptor& child) {
  const std::string report = read_and_close(child);
  StartFailure header{};
  if (report.size() < sizeof header) return;
  std::memcpy(&header, report.data(), sizeof header);
  throw Errno::relayed(header.number,
                       report.substr(sizeof header, static_cast<std::size_t>(header.message_size)));
}

// Starts the shell in a child with these standard streams. They must have been opened in this
// order: then none has the number of an earlier stream, even if ours are closed.
pid_t start_shell(std::string_view command, const Descriptor& input, const Descriptor& output,
                  const Descriptor& errors) {
  Pipe start_failure = make_pipe();
  // The tool has no signal handlers, so none can run in the child and none needs blocking here.
  const pid_t child = checked("fork", ::fork);
  if (child == 0) {
    try {
      unblock_signals();
      move_onto(input, STDIN_FILENO);
      move_onto(output, STDOUT_FILENO);
      move_onto(errors, STDERR_FILENO);
      execute({"/bin/sh", "-c", std::string(command), "--"});
    } catch (const Errno& error) {
      send_start_failure(start_failure.write_end, error);
    } catch (const std::exception& error) {
      write_last_words(STDERR_FILENO, error.what(), std::strlen(error.what()));
    }
    ::_exit(127);
  }
  start_failure.write_end.close();
  raise_start_failure(start_failure.read_end);
  return child;
}

Ending wait_for(pid_t child) {
  int status = 0;
  checked("waitpid", [&] { return ::waitpid(child, &status, 0); });
  if (WIFSIGNALED(status)) return {.by_signal = true, .number = WTERMSIG(status)};
  return {.by_signal = false, .number = WEXITSTATUS(status)};
}

}  // namespace

CommandResult run_command(std::string_view command) {
  Descriptor input = open_null_device(O_RDONLY, "r");
  Pipe output = make_pipe();
  Descriptor errors = open_null_device(O_WRONLY | O_CREAT | O_TRUNC, "w");

  const pid_t child = start_shell(command, input, output.write_end, errors);
  input.close();
  output.write_end.close();
  errors.close();

  std::string captured = read_and_close(output.read_end);
  return {std::move(captured), wait_for(child)};
}
