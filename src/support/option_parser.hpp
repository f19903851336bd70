#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/errors.hpp"

// Options that take no value. An argument names one only by equalling one of its flags.
class OptionParser {
 public:
  using Handler = std::function<void()>;

  class InvalidOption : public Error {
   public:
    explicit InvalidOption(std::string_view argument,
                           std::source_location where = std::source_location::current());
  };

  void set_banner(std::string_view text);

  // Flags are ASCII. The order of these calls is the order of the help lines and of precedence.
  void add_option(std::string_view short_flag, std::string_view long_flag,
                  std::string_view description, const Handler& handler);

  // The banner and one entry for each option, with no line feed after the last.
  std::string help_text() const;

  // Looks only at the arguments before the first "--". Calls the handler for each flag among them,
  // then raises `InvalidOption` for the first other one that begins with "-" and is not just "-".
  void parse(std::vector<std::string_view> arguments) const;

 private:
  struct Entry {
    std::string flag;
    Handler handler;
  };

  std::optional<std::string> banner;
  std::vector<std::string> help_lines;
  std::vector<Entry> entries;
};
