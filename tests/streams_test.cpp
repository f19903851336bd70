#include "support/streams.hpp"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <iostream>

#include "harness.hpp"

namespace {

// No stretch of it equals its start, so repeated or dropped bytes show.
std::string numbered_text(std::size_t size) {
  std::string text;
  while (text.size() < size) text += std::to_string(text.size()) + '\n';
  return text.substr(0, size);
}

TEST(Streams, PrintAddsALineFeedUnlessTheTextEndsWithOne) {
  const Outcome outcome = in_child([] {
    for (const char* text : {"", "a", "b\n", "c\r", "d\r\n", "e\n\n"}) print(text);
    end_process(3);
  });
  EXPECT_EQ(outcome, (Outcome{3, "\na\nb\nc\r\nd\r\ne\n\n", ""}));
}

TEST(Streams, BufferIsWrittenOutOnlyWhenATextDoesNotFit) {
  struct Case {
    std::vector<std::size_t> writes;
    std::size_t written_out;
  };
  for (const auto& [writes, written_out] : std::vector<Case>{
           {{8191, 1, 0}, 0},
           {{8191, 1, 1}, 8192},
           {{100, 8092}, 0},
           {{100, 8093}, 100},
           {{8192, 1}, 8192},
           {{100, 8192, 1}, 8292},
       }) {
    SCOPED_TRACE(testing::PrintToString(writes));
    const File file;
    Stream stream(file.descriptor);
    std::string all;
    for (const std::size_t size : writes) {
      stream.write(numbered_text(size));
      all += numbered_text(size);
    }
    EXPECT_EQ(file.contents().size(), written_out);
    stream.flush();
    EXPECT_EQ(file.contents(), all);
  }
}

TEST(Streams, TerminalIsWrittenAtOnceAndItsInheritedDescriptorLeftAlone) {
  const Terminal terminal;
  Stream stream(terminal.slave);
  stream.write("now");
  EXPECT_EQ(terminal.shown(), "now");
  EXPECT_EQ(::fcntl(terminal.slave, F_GETFL) & O_NONBLOCK, 0);
}

TEST(Streams, TerminalThatCannotBeReopenedIsBuffered) {
  const Terminal terminal;
  const rlim_t usual = set_limit(RLIMIT_NOFILE, 0);
  Stream stream(terminal.slave);
  set_limit(RLIMIT_NOFILE, usual);

  stream.write("later");
  EXPECT_EQ(terminal.shown(), "");
  stream.flush();
  EXPECT_EQ(terminal.shown(), "later");
}

TEST(Streams, OutputToATerminalsMasterSideIsNotLost) {
  const Terminal terminal;
  Stream stream(terminal.master);
  stream.write("kept");
  stream.flush();
  EXPECT_EQ(terminal.typed(), "kept");
}

TEST(Streams, ClosedStreamNeverWritesToItsReusedNumber) {
  const File file;
  const int number = ::dup(file.descriptor);
  ::close(number);
  Stream stream(number);
  ::dup2(file.descriptor, number);

  EXPECT_EQ(error_from([&] { stream.write(""); }), "Closed stream (IO::Error)");
  EXPECT_EQ(error_from([&] { stream.write("x"); }), "Closed stream (IO::Error)");
  stream.flush();
  EXPECT_EQ(file.contents(), "");
  ::close(number);
}

TEST(Streams, NoByteIsWrittenTwiceAfterAPartialFailure) {
  const std::string text = numbered_text(1000);
  const Outcome outcome = in_child([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    Stream stream(STDOUT_FILENO);
    stream.write(text);
    const rlim_t usual = set_limit(RLIMIT_FSIZE, 300);
    std::cerr << error_from([&] { stream.flush(); });
    set_limit(RLIMIT_FSIZE, usual);
    stream.flush();
  });
  EXPECT_EQ(outcome, (Outcome{0, text, "Error writing file: File too large (Errno)"}));
}

TEST(Streams, FullPipeIsWaitedForThroughInterruptions) {
  const std::string text = numbered_text(300'000);
  for (const int mode : {0, O_NONBLOCK}) {
    const Outcome outcome = in_child([&] {
      FILE* reader = ::popen("sleep 0.1; cat", "w");
      ::fcntl(::fileno(reader), F_SETFL, mode);
      keep_interrupting();
      Stream(::fileno(reader)).write(text);
      ::pclose(reader);
    });
    EXPECT_TRUE(outcome == (Outcome{0, text, ""})) << "mode " << mode << ": " << outcome.err;
  }
}

TEST(Streams, FullPipeIsWaitedForWithoutSpinning) {
  const Outcome outcome = in_child([] {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_NONBLOCK) != 0) return;
    constexpr auto no_time_limit = static_cast<unsigned>(-1);
    refuse({SYS_poll, EIO, third_argument, no_time_limit});
    // Nobody reads the pipe, so a write that spins would never end.
    ::alarm(10);
    std::cout << error_from([&] { Stream(ends[1]).write(numbered_text(300'000)); });
  });
  EXPECT_EQ(outcome, (Outcome{0, "poll: Input/output error (Errno)", ""}));
}

}  // namespace
