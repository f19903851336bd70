#include "support/pattern.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

PCRE2_SPTR code_units(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

}  // namespace

struct Pattern::Compiled {
  std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, pcre2_code_free};
  // Kept between matches, which would otherwise each allocate their own.
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> scratch{
      pcre2_match_data_create(1, nullptr), pcre2_match_data_free};
};

Pattern::Pattern(std::string_view expression) : compiled(std::make_unique<Compiled>()) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  compiled->code.reset(
      pcre2_compile(code_units(expression), expression.size(), 0, &error, &offset, nullptr));
  if (!compiled->scratch || error == PCRE2_ERROR_HEAP_FAILED) throw std::bad_alloc();
  if (!compiled->code) throw std::runtime_error("Invalid pattern: " + std::string(expression));
}

Pattern::~Pattern() = default;

bool Pattern::matches(std::string_view subject) const {
  const int result = pcre2_match(compiled->code.get(), code_units(subject), subject.size(), 0, 0,
                                 compiled->scratch.get(), nullptr);
  // Answering "no match" here would lose the subject without a word.
  if (result == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
  // Zero is a match too, one with more groups than the scratch space records.
  return result >= 0;
}
