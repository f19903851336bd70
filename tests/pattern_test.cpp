#include "support/pattern.hpp"

#include <unistd.h>

#include "harness.hpp"

namespace {

TEST(Pattern, MatchesBytesNotCharacters) {
  const Pattern two_bytes("^..$");
  EXPECT_TRUE(two_bytes.matches("é"));
  EXPECT_TRUE(two_bytes.matches("\xFF\xF0"));
  EXPECT_FALSE(two_bytes.matches("éé"));
}

TEST(Pattern, LackOfMemoryIsNotAMismatch) {
  SKIP_UNDER_ADDRESS_SANITIZER();
  const Pattern hungry("^(a|b)*$");
  const std::string subject(100'000, 'a');
  const Outcome outcome = in_child([&] {
    set_limit(RLIMIT_AS, 0);
    try {
      hungry.matches(subject);
    } catch (const std::bad_alloc&) {
      ::_exit(42);
    }
  });
  EXPECT_EQ(outcome.status, 42);
}

}  // namespace
