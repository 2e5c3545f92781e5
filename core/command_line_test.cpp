/*
 * Runs the command-line splitter and the drawing-file sniffer on small inputs and compares their
 * results with tables of expected values. The splitter gets a text line and a request whose token
 * buffers already hold something, so the tests also show which buffers it rewrites. The sniffer
 * gets real files, written to a temporary folder under chosen names, because both the name and the
 * leading bytes affect its answer.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/testing.h"

namespace {

using plat::testing::TempFolder;

struct SplitCase {
  const char* what;
  std::string line;
  // The returned count, which can exceed the number of stored tokens: "1 2 3 4 5 6" gives 6 though
  // only five are kept.
  int count;
  // Needs an entry for each token slot, "" where unused, since the check loop indexes it without a
  // bounds test.
  std::vector<std::string> tokens;  // tokens 1-5 as stored
};

TEST(CommandLine, SplitsByTheRulesForOneText) {
  const std::string long_token(300, 'x');
  const SplitCase cases[] = {
      {"three plain tokens", "a.jww D b.dxf", 3, {"a.jww", "D", "b.dxf", "", ""}},
      {"quoted paths keep inner blanks",
       "\"/my docs/a b.jww\" J \"/out dir/c.jww\"",
       3,
       {"/my docs/a b.jww", "J", "/out dir/c.jww", "", ""}},
      {"only a leading quote goes when the token ends otherwise",
       "\"x y\"z",
       1,
       {"x y\"z", "", "", "", ""}},
      {"four blanks separate two tokens", "a    b", 2, {"a", "b", "", "", ""}},
      {"nine blanks still separate two tokens", "a         b", 2, {"a", "b", "", "", ""}},
      {"a tenth blank ends an empty token", "a          b", 3, {"a", "", "b", "", ""}},
      {"six tokens: five kept, all counted", "1 2 3 4 5 6", 6, {"1", "2", "3", "4", "5"}},
      {"a trailing blank adds no token", "a b ", 2, {"a", "b", "", "", ""}},
      {"an empty quoted token", "a \"\" b", 3, {"a", "", "b", "", ""}},
      {"a long token is cut to 255", long_token, 1, {std::string(255, 'x'), "", "", "", ""}},
  };
  for (const SplitCase& c : cases) {
    CommandLineRequest request;
    // Old text in the last slot proves that a non-empty line clears unused tokens: "a b " must
    // leave token 5 empty, not "stale".
    std::snprintf(request.tokens[4], sizeof request.tokens[4], "stale");
    EXPECT_EQ(SplitCommandLine(c.line.c_str(), &request), c.count) << c.what;
    for (int i = 0; i < kCommandTokenCount; ++i) {
      EXPECT_EQ(request.tokens[i], c.tokens[i]) << c.what << ", token " << i + 1;
    }
  }
}

TEST(CommandLine, EmptyLineLeavesTheBuffersAlone) {
  CommandLineRequest request;
  std::snprintf(request.tokens[0], sizeof request.tokens[0], "kept");
  EXPECT_EQ(SplitCommandLine("", &request), 0);
  EXPECT_STREQ(request.tokens[0], "kept");
}

TEST(CommandLine, CutNeverSplitsADoubleByteCharacter) {
  // 254 ASCII bytes and then the CP932 character 0x88 0x9F: the cut at 255 would split it.
  std::string line(254, 'a');
  line += "\x88\x9F";
  CommandLineRequest request;
  ASSERT_EQ(SplitCommandLine(line.c_str(), &request), 1);
  EXPECT_EQ(std::string(request.tokens[0]), std::string(254, 'a'));
}

// A .dxf name in either letter case gives kSniffDxf, even for an empty file or one starting with
// "JwwData.". Elsewhere the bytes decide, and their case matters.
TEST(CommandLine, SniffsByContentThenExtension) {
  TempFolder dir;
  struct Case {
    const char* name;  // nullptr: a path that does not exist
    std::string bytes;
    int kind;
  };
  const Case cases[] = {
      {"a.jww", "JwwData.\x01\x02", kSniffJww},
      {"a.jwc", "JwwData.", kSniffJww},
      {"b.jwc", "jw_cad(c)data and more", kSniffJwc},
      {"short.jwc", "jw_cad(c)", kSniffOther},
      {"UPPER.DXF", "JwwData.", kSniffDxf},
      {"plain.dxf", "  0\nSECTION\n", kSniffDxf},
      {"empty.dxf", "", kSniffDxf},
      {"notes.txt", "hello", kSniffOther},
      {"lower.jww", "jwwdata", kSniffOther},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(plat::testing::WriteFile(dir / c.name, c.bytes));
    EXPECT_EQ(SniffDrawingFileType((dir / c.name).c_str()), c.kind) << c.name;
  }
  // Unreadable is a result of its own, apart from kSniffOther, which means the file was read but
  // not recognised.
  EXPECT_EQ(SniffDrawingFileType((dir / "missing.dxf").c_str()), kSniffUnreadable);
  EXPECT_EQ(SniffDrawingFileType(dir.path().c_str()), kSniffUnreadable) << "a folder";
}

}  // namespace
