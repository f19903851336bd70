#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "ltnp/ltnp_operator.hpp"
#include "netstat_runner.hpp"
#include "support/error_report.hpp"
#include "support/option_parser.hpp"
#include "support/streams.hpp"

namespace {

[[noreturn]] void show_version() {
  print("0.1");
  end_process(EXIT_SUCCESS);
}

[[noreturn]] void show_help(const OptionParser& parser) {
  standard_output().write(parser.help_text());
  standard_output().write("\n");
  end_process(EXIT_SUCCESS);
}

[[noreturn]] void show_report() {
  CommandResult netstat = NetstatRunner::run_ltnp();
  const LtnpOperator ltnp(std::move(netstat.output));
  ltnp.say_hi();
  // Bytes still pending would follow the command's error, and their loss would go unreported.
  standard_output().flush();
  NetstatRunner::require_success(netstat.ending);
  end_process(EXIT_SUCCESS);
}

void start_up() {
  set_up_streams();
  // A parent may leave SIGCHLD ignored, which would discard the exit status of our child.
  std::signal(SIGCHLD, SIG_DFL);
  set_up_error_report();
}

void run(std::vector<std::string_view> arguments) {
  OptionParser parser;
  parser.set_banner("Welcome to portvane!");
  parser.add_option("-v", "--version", "Show version", show_version);
  parser.add_option("-h", "--help", "Show help", [&parser] { show_help(parser); });
  parser.add_option("-k", "--kill-port", "Kill process on port", show_report);
  parser.parse(std::move(arguments));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    start_up();
    // Even the program's name may be missing from argv.
    run({argv + std::min(argc, 1), argv + argc});
    end_process(EXIT_SUCCESS);
  } catch (...) {
    end_with_error_report();
  }
}
