#include "app/convert/command_line_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_ui.h"
#include "platform/testing/testing.h"

namespace {

// Arguments this program cannot take as file names: without a CP932 form, or longer than
// a token holds (a cut output path would name another file).
TEST(CommandLineMode, UnusableArgumentsAreRefusedNotCut) {
  const std::string emoji = "/tmp/\xF0\x9F\x98\x80.dxf";
  const std::string long_path = "/tmp/" + std::string(300, 'a') + ".dxf";
  const char* argv[] = {"kelvora", emoji.c_str(), "D", long_path.c_str(), "P", "5", "6"};
  const CommandLineArguments args = ArgumentsFromArgv(7, argv);
  EXPECT_EQ(args.count, 6);
  EXPECT_TRUE(args.unusable[0]);
  EXPECT_FALSE(args.unusable[1]);
  EXPECT_TRUE(args.unusable[2]);
  EXPECT_STREQ(args.request.tokens[1], "D");
  EXPECT_STREQ(args.request.tokens[2], "");
  EXPECT_STREQ(args.request.tokens[4], "5");
  EXPECT_EQ(args.given[0], emoji);

  // A source that cannot be named is reported as not found.
  EXPECT_EQ(RunCommandLineConversion(args), 2);

  // With option D its box names it as well as it can (the name was left out).
  const char* boxed[] = {"kelvora", emoji.c_str(), "D", "/tmp/out.dxf", "D"};
  EXPECT_EQ(RunCommandLineConversion(ArgumentsFromArgv(5, boxed)), 2);
  ASSERT_FALSE(plat::testing::Ui().shown().empty());
  EXPECT_NE(plat::testing::Ui().shown().back().text.find("(/tmp/?.dxf)"), std::string::npos)
      << plat::testing::Ui().shown().back().text;
}

}  // namespace
