#include "support/error_report.hpp"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>

#include "support/errors.hpp"
#include "support/streams.hpp"

namespace {

using MallocedText = std::unique_ptr<char, decltype([](char* text) { std::free(text); })>;

// Ends with a slash once it is known.
std::string working_directory;

// Allocates nothing (the numbers fit inside their strings), since memory may be what ran out.
void write_report(std::string_view message, std::string_view kind, std::source_location where) {
  std::string_view file = where.file_name();
  if (file.starts_with(working_directory)) file.remove_prefix(working_directory.size());

  const auto write = [](std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) standard_error().write(piece);
  };
  write({"Unhandled exception: ", message, " (", kind, ")\n"});
  write({"  from ", file, ":", std::to_string(where.line()), ":", std::to_string(where.column()),
         " in ", where.function_name(), "\n"});
  standard_error().flush();
}

void write_foreign_report(std::string_view message, std::source_location caught) {
  const char* mangled = abi::__cxa_current_exception_type()->name();
  const MallocedText readable(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr));
  write_report(message, readable ? readable.get() : mangled, caught);
}

// Spelt out, because finding a type's readable name takes memory.
void report_lack_of_memory(std::source_location caught) {
  write_report("Out of memory", "std::bad_alloc", caught);
}

void report_caught_error(std::source_location caught) {
  if (!std::current_exception()) {
    report_lack_of_memory(caught);
    return;
  }
  try {
    throw;
  } catch (const Error& error) {
    write_report(error.what(), error.kind(), error.where());
  } catch (const std::bad_alloc&) {
    report_lack_of_memory(caught);
  } catch (const std::exception& error) {
    write_foreign_report(error.what(), caught);
  } catch (...) {
    write_foreign_report("Unknown error", caught);
  }
}

template <typename Step>
void attempt(Step step) {
  try {
    step();
  } catch (...) {  // NOLINT(bugprone-empty-catch): nowhere is left to report it; the status tells.
  }
}

}  // namespace

void set_up_error_report() {
  // With no memory even for an exception, the runtime terminates instead of throwing. That can
  // happen a second time, if the report cannot be written.
  std::set_terminate([] {
    std::set_terminate([] { std::_Exit(EXIT_FAILURE); });
    end_with_error_report();
  });

  // NOLINTNEXTLINE(clang-analyzer-unix.StdCLibraryFunctions): Linux allocates for a null buffer.
  const MallocedText path(::getcwd(nullptr, 0));
  if (const int number = errno; !path) throw Errno(number, "getcwd");
  working_directory = path.get();
  if (!working_directory.ends_with('/')) working_directory += '/';
}

void end_with_error_report(std::source_location caught) {
  // Attempted apart, so that a broken standard error does not cost standard output its bytes.
  attempt([&] { report_caught_error(caught); });
  attempt([] { standard_output().flush(); });
  std::exit(EXIT_FAILURE);
}
