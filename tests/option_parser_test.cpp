#include "support/option_parser.hpp"

#include "harness.hpp"

namespace {

TEST(OptionParser, FlagsTooLongForTheirColumnPushTheDescriptionDown) {
  OptionParser parser;
  parser.add_option("-a", "--abcdefghijklmnopqrstuvwxyz", "Fits", [] {});
  parser.add_option("-b", "--abcdefghijklmnopqrstuvwxyz0", "Wraps", [] {});
  EXPECT_EQ(parser.help_text(),
            "    -a, --abcdefghijklmnopqrstuvwxyz Fits\n"
            "    -b, --abcdefghijklmnopqrstuvwxyz0\n"
            "                                     Wraps");
}

TEST(OptionParser, HandlersThatReturnRunForEveryFlagBeforeTheInvalidOptionCheck) {
  std::string calls;
  OptionParser parser;
  parser.add_option("-a", "--all", "", [&] { calls += 'a'; });
  parser.add_option("-b", "--both", "", [&] { calls += 'b'; });
  EXPECT_EQ(error_from([&] { parser.parse({"-b", "--all", "-b", "-x", "-a", "--", "-a"}); }),
            "Invalid option: -x (OptionParser::InvalidOption)");
  EXPECT_EQ(calls, "aabb");
}

}  // namespace
