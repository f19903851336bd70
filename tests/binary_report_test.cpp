/*
 * Runs portvane -k against a scripted netstat placed first on PATH and compares the whole report:
 * field lists, then the raw listing, then the records. Listings go through report_of, which wraps
 * them in a script for report_from_script; tests that need an exit status or special behaviour
 * pass their own script. Record identities differ from run to run, so without_identities replaces
 * them before texts are compared. The last test uses the real netstat and a real socket.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <regex>
#include <set>

#include "harness.hpp"
#include "support/descriptor.hpp"

namespace {

using namespace std::string_literals;

// Runs `portvane -k` with a shell script standing in for netstat.
Outcome report_from_script(const std::string& script, const Action& prepare = [] {}) {
  const TemporaryDirectory directory;
  // The temporary stream is closed at the end of this statement, so the script is completely
  // written before the child starts it.
  std::ofstream(directory.path / "netstat") << "#!/bin/sh\n" << script << '\n';
  std::filesystem::permissions(directory.path / "netstat", std::filesystem::perms::owner_all);
  return portvane({"-k"}, [&] {
    ::setenv("PATH", (directory.path.string() + ':' + std::getenv("PATH")).c_str(), 1);
    // Runs after PATH is built, so a memory limit set here does not hinder that. The old PATH
    // stays at the end because the scripts need programs such as cat and sed.
    prepare();
  });
}

// Replaces each identity with "ID", having checked its form and that it is unique.
std::string without_identities(const std::string& report) {
  // An address has 47 bits: 12 digits in base 16, where a heap address in decimal takes 14 or 15.
  const std::regex identity("#<LtnpRecord:0x[1-9a-f][0-9a-f]{0,11} ");
  std::set<std::string> seen;
  for (std::sregex_iterator i(report.begin(), report.end(), identity), end; i != end; ++i) {
    // A fatal assertion cannot be used here, because it returns without a value.
    EXPECT_TRUE(seen.insert(i->str()).second) << "repeated: " << i->str();
  }
  return std::regex_replace(report, identity, "#<LtnpRecord:ID ");
}

Outcome report_of(const std::string& listing, const Action& prepare = [] {}) {
  const TemporaryDirectory directory;
  const std::string file = directory.path / "listing";
  std::ofstream(file) << listing;
  // The warning goes to the command's standard error. Callers expect empty errors, so this also
  // checks that it does not leak into those of portvane.
  Outcome outcome = report_from_script("echo warning >&2; cat '" + file + "'", prepare);
  outcome.out = without_identities(outcome.out);
  return outcome;
}

// The whole report, from its field lists and its middle section.
std::string report(const std::vector<std::string>& field_lists, const std::string& middle) {
  std::string lines;
  std::string records;
  for (const std::string& fields : field_lists) {
    lines += fields + '\n';
    // The separator depends on the records so far, so the first gets none. Without field lists the
    // result is the middle section followed by [] and a line feed.
    records += (records.empty() ? "" : ", ") + ("#<LtnpRecord:ID @str_arr=" + fields + ">");
  }
  return lines + middle + '[' + records + "]\n";
}

TEST(Report, ShowsFieldListsThenTheListingThenTheRecords) {
  const std::string listing =
      "Proto Local          Owner\n"
      "tcp   192.0.2.7:443  311/webd  \n"
      "tcp6  :::22          -\n";
  const std::string expected =
      R"(["tcp", "192.0.2.7:443", "311/webd"]
["tcp6", ":::22", "-"]
)" + listing +
      R"([#<LtnpRecord:ID @str_arr=["tcp", "192.0.2.7:443", "311/webd"]>, )"
      R"(#<LtnpRecord:ID @str_arr=["tcp6", ":::22", "-"]>])"
      "\n";
  EXPECT_EQ(report_of(listing), (Outcome{0, expected, ""}));

  // On a terminal the output is unbuffered but must be the same. Nothing reads the terminal until
  // the child has ended, so the report has to fit in the terminal's own buffer.
  const Terminal terminal;
  EXPECT_EQ(report_of(listing, [&] { ::dup2(terminal.slave, STDOUT_FILENO); }),
            (Outcome{0, "", ""}));
  EXPECT_EQ(without_identities(terminal.shown()), expected);
}

TEST(Report, OnlyLinesThatBeginWithTcpAreSelected) {
  // The suffix s keeps the zero byte and what follows it. The carriage return in the middle of a
  // line does not start a new one, so the tcp after it does not count.
  const std::string others = "udp tcp\nTCP\n tcp\n\ttcp\ntc\n\n\xFFtcp\nx\rtcp\n\0tcp\n"s;
  EXPECT_EQ(report_of(others), (Outcome{0, others + "[]\n", ""}));
  // An empty listing still produces a line feed, as print adds one to a text that does not end
  // with one.
  EXPECT_EQ(report_of(""), (Outcome{0, "\n[]\n", ""}));
}

TEST(Report, AnyBytesAreEscapedInFieldsAndRawInTheListing) {
  // Only spaces separate fields, so the last line is a single field despite its tab. It also keeps
  // its carriage return, because no line feed follows, whereas the first line loses the one before
  // its line feed.
  const std::string listing = "tcp\xFF a\0b\r\ntcp\xF0\x9F\ntcp\t\"é\"\r"s;
  const std::string expected = report(
      {R"(["tcp\xFF", "a\u0000b"])", R"(["tcp\xF0\x9F"])", R"(["tcp\t\"é\"\r"])"}, listing + '\n');
  EXPECT_EQ(report_of(listing), (Outcome{0, expected, ""}));
}

TEST(Report, ListingLargerThanAPipeArrivesWhole) {
  std::string listing;
  std::vector<std::string> field_lists;
  // A Linux pipe holds 65536 bytes by default, so the command can finish only if its output is
  // read while it runs. The 80 spaces count as one separator.
  for (int i = 0; listing.size() < 200'000; ++i) {
    listing += "tcp" + std::string(80, ' ') + std::to_string(i) + '\n';
    field_lists.push_back(R"(["tcp", ")" + std::to_string(i) + R"("])");
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which are hundreds of
  // kilobytes long.
  EXPECT_TRUE(report_of(listing) == (Outcome{0, report(field_lists, listing), ""}));
}

TEST(Report, CaptureIsLimitedToOneGibibyte) {
  // Exactly 2 to the power of 30 bytes are accepted and one more is refused. The accepted listing
  // goes to /dev/null, or the file in memory that collects output would grow by a gibibyte.
  const auto discard_output = [] { ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO); };
  EXPECT_EQ(report_from_script("head -c 1073741824 /dev/zero", discard_output),
            (Outcome{0, "", ""}));
  EXPECT_TRUE(failed_with(report_from_script("head -c 1073741825 /dev/zero"),
                          "Arithmetic overflow (OverflowError)"));
}

TEST(Report, LackOfMemoryIsReported) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  // The limit survives the start of the binary. It allows 67108864 bytes of address space, too few
  // for a listing of 100000000.
  const Outcome outcome =
      report_from_script("head -c 100000000 /dev/zero", [] { set_limit(RLIMIT_AS, 64 << 20); });
  EXPECT_TRUE(failed_with(outcome, "Out of memory (std::bad_alloc)"));
}

// The signal must end the process that portvane waits for. If that is a shell which started the
// script as its child, kill_shell ends this parent first; the check of its name keeps portvane
// itself from being killed when the shell has become the script.
TEST(Report, FailedCommandIsAnErrorAfterTheWholeReport) {
  // The shell may or may not have replaced itself with the script.
  const std::string kill_shell = "grep -qx sh /proc/$PPID/comm && kill -9 $PPID; kill -9 $$";
  for (const auto& [ending, message] : std::vector<std::pair<std::string, std::string>>{
           {"exit 1", "netstat -ltnp exited with status 1"},
           {"exit 3", "netstat -ltnp exited with status 3"},
           {kill_shell, "netstat -ltnp was ended by signal 9"},
       }) {
    Outcome outcome = report_from_script("echo tcp 1; " + ending);
    outcome.out = without_identities(outcome.out);
    EXPECT_TRUE(
        failed_with(outcome, message + " (CommandError)", report({R"(["tcp", "1"])"}, "tcp 1\n")));
  }
}

// One report that fits in the output buffer, and one that does not.
const std::array short_and_long{"echo tcp 1", "seq -f 'tcp %g' 1000"};

TEST(Report, WholeReportPrecedesTheCommandErrorInASharedFile) {
  for (const std::string listing : short_and_long) {
    const std::string whole = without_identities(report_from_script(listing).out);
    // Both streams lead to the same file here, so its text shows the order in which they were
    // written.
    const Outcome shared =
        report_from_script(listing + "; exit 1", [] { ::dup2(STDOUT_FILENO, STDERR_FILENO); });
    const std::string log = without_identities(shared.out);
    // Must stop the test on failure, since substr throws if the log is shorter than the report.
    ASSERT_TRUE(log.starts_with(whole)) << listing;
    EXPECT_TRUE(failed_with({shared.status, "", log.substr(whole.size())},
                            "netstat -ltnp exited with status 1 (CommandError)"));
  }
}

TEST(Report, LostOutputIsTheErrorHoweverTheCommandEnded) {
  const auto fill_output = [] { ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO); };
  // The short report fails when the buffer is flushed, the long one as soon as the buffer
  // overflows. Either way the write error replaces the one about exit status 1.
  for (const std::string listing : short_and_long) {
    for (const char* ending : {"; exit 0", "; exit 1"}) {
      EXPECT_TRUE(failed_with(report_from_script(listing + ending, fill_output),
                              "Error writing file: No space left on device (Errno)"))
          << listing << ending;
    }
  }
}

TEST(Report, MissingNetstatIsExplained) {
  const TemporaryDirectory empty;
  EXPECT_TRUE(failed_with(
      portvane({"--kill-port"}, [&] { ::setenv("PATH", empty.path.c_str(), 1); }),
      "netstat -ltnp exited with status 127; is netstat installed and on PATH? (CommandError)",
      "\n[]\n"));
}

TEST(Report, CommandStartsTheSameHoweverTheToolWasStarted) {
  // Prints its arguments, its streams, its further descriptors, and its signal state. The shell
  // running the script keeps the script open, so a program that it starts looks instead.
  const std::string script = R"(
    echo "$@"
    stat -L -c %F /proc/$$/fd/1
    readlink /proc/$$/fd/0 /proc/$$/fd/2
    echo $(ls /proc/self/fd)
    exec sed -n 's/^Sig\(Blk\|Ign\):.*\(.\{7\}\)$/\1 \2/p' /proc/self/status)";
  // The script prints the last seven hexadecimal digits of each signal mask, in which bit n - 1
  // stands for signal n. The value 0001000 has bit 12 set, which is signal 13, SIGPIPE.
  const std::string seen_by_command =
      "-ltnp\nfifo\n/dev/null\n/dev/null\n"
      "0 1 2 3\n"      // The fourth is the folder being listed.
      "Blk 0000000\n"  // No signal is blocked,
      "Ign 0001000\n"  // and only SIGPIPE is ignored.
      "[]\n";

  const Terminal terminal;
  // An ignored signal and a signal mask are both inherited through execv, so the binary really
  // starts in these states. With SIGCHLD ignored, the kernel discards the status of ended
  // children.
  for (const auto& [name, prepare] : std::vector<std::pair<std::string, Action>>{
           {"plainly", [] {}},
           {"input closed", [] { ::close(STDIN_FILENO); }},
           {"errors closed", [] { ::close(STDERR_FILENO); }},
           {"both closed", [] { ::close(STDIN_FILENO), ::close(STDERR_FILENO); }},
           {"input on a terminal", [&] { ::dup2(terminal.slave, STDIN_FILENO); }},
           {"SIGCHLD ignored", [] { std::signal(SIGCHLD, SIG_IGN); }},
           {"signals blocked",
            [] {
              sigset_t all;
              ::sigfillset(&all);
              ::sigprocmask(SIG_SETMASK, &all, nullptr);
            }},
       }) {
    EXPECT_EQ(report_from_script(script, prepare), (Outcome{0, seen_by_command, ""})) << name;
  }
}

TEST(Report, RealNetstatShowsARealSocket) {
  const Descriptor listener(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // The port is still zero, so the kernel picks a free one, which getsockname then reads back.
  ASSERT_EQ(::bind(listener.number(), generic, size), 0);
  ASSERT_EQ(::listen(listener.number(), 1), 0);
  ASSERT_EQ(::getsockname(listener.number(), generic, &size), 0);

  const Outcome outcome = portvane({"-x", "-k", "80", "-k"});
  const std::string fields = R"("127.0.0.1:)" + std::to_string(ntohs(address.sin_port)) +
                             R"(", "0.0.0.0:*", "LISTEN", ")" + std::to_string(::getpid()) + '/';
  const std::size_t records = outcome.out.find("\n[#<LtnpRecord:0x");
  EXPECT_EQ(outcome.status, 0) << outcome;
  // If the fields are missing, find returns npos and this fails. If the records are missing, the
  // next search starts at npos and fails instead.
  EXPECT_LT(outcome.out.find(fields), records) << outcome;
  EXPECT_NE(outcome.out.find(fields, records), std::string::npos) << outcome;
}

}  // namespace
