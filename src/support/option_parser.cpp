#include "support/option_parser.hpp"

#include <algorithm>

namespace {

constexpr std::size_t description_column = 37;

std::string help_line(std::string_view short_flag, std::string_view long_flag,
                      std::string_view description) {
  std::string line = "    ";
  line.append(short_flag).append(", ").append(long_flag);
  if (line.size() < description_column) {
    line.resize(description_column, ' ');
  } else {
    line.append("\n").append(description_column, ' ');
  }
  return line.append(description);
}

}  // namespace

OptionParser::InvalidOption::InvalidOption(std::string_view argument, std::source_location where)
    : Error("OptionParser::InvalidOption", "Invalid option: " + std::string(argument), where) {}

void OptionParser::set_banner(std::string_view text) { banner = text; }

void OptionParser::add_option(std::string_view short_flag, std::string_view long_flag,
                              std::string_view description, const Handler& handler) {
  help_lines.push_back(help_line(short_flag, long_flag, description));
  entries.push_back({std::string(short_flag), handler});
  entries.push_back({std::string(long_flag), handler});
}

std::string OptionParser::help_text() const {
  std::string text = banner ? *banner + '\n' : "";
  std::string_view separator;
  for (const std::string& line : help_lines) {
    text.append(separator).append(line);
    separator = "\n";
  }
  return text;
}

void OptionParser::parse(std::vector<std::string_view> arguments) const {
  arguments.erase(std::ranges::find(arguments, "--"), arguments.end());

  for (const auto& [flag, handler] : entries) {
    for (auto found = std::erase(arguments, flag); found > 0; --found) handler();
  }
  for (const std::string_view argument : arguments) {
    if (argument.starts_with('-') && argument != "-") throw InvalidOption(argument);
  }
}
