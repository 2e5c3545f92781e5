#include "jwcad/jww_archive.h"

#include <gtest/gtest.h>

#include "jwcad/jww_test_file.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

using plat::text::Cp932Literal;

class ArchiveTest : public ::testing::Test {
 protected:
  // An archive reader over `bytes`.
  jww::ArchiveReader& Over(const std::string& bytes) {
    EXPECT_TRUE(plat::testing::WriteFile(dir_ / "a.bin", bytes));
    EXPECT_TRUE(in_.Open(dir_ / "a.bin"));
    return in_;
  }
  plat::testing::TempFolder dir_;
  jww::ArchiveReader in_;
};

// The string forms, with the length at which each form begins: a length byte of 255 is the
// marker of the longer forms (it was taken as 255 bytes of text).
TEST_F(ArchiveTest, StringsInEveryForm) {
  const std::string kanji = Cp932Literal("漢字");
  const std::string texts[] = {"", "a", std::string(254, 'x'), std::string(255, 'y'),
                               std::string(0xFFFD, 'v'), std::string(0xFFFE, 'z'),
                               std::string(0x10005, 'w'),
                               kanji + "A"};
  for (bool utf16 : {false, true}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::to_string(text.size()) + (utf16 ? " utf16" : ""));
      jww_test::Sink s;
      s.String(text, utf16);
      s.U8(0x5A);  // what follows the string
      jww::ArchiveReader& in = Over(s.str());
      std::string got;
      ASSERT_TRUE(in.String(&got));
      EXPECT_EQ(got.size(), text.size());
      EXPECT_TRUE(got == text);
      uint8_t next = 0;
      ASSERT_TRUE(in.U8(&next));
      EXPECT_EQ(next, 0x5A);
      in.Seek(0);
      ASSERT_TRUE(in.SkipString());
      EXPECT_EQ(in.Remaining(), 1);
    }
  }
  // The exact bytes of the forms' beginnings.
  jww_test::Sink s;
  s.String(std::string(255, 'y'), false);
  EXPECT_EQ(s.str().substr(0, 3), std::string("\xFF\xFF\x00", 3));
  jww_test::Sink e;
  e.String("", true);
  EXPECT_EQ(e.str(), std::string("\xFF\xFE\xFF\x00", 4));
}

TEST_F(ArchiveTest, AStringLongerThanTheFileFailsWhereItStarts) {
  const std::string cases[] = {
      std::string("\x05" "abc", 4),                       // 5 bytes, 3 left
      std::string("\xFF\x00\x01", 3) + "ab",               // 256 bytes
      std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7),      // 2 GiB
      std::string("\xFF\xFE\xFF\x03", 4) + "a\0b\0",       // 3 UTF-16 units, 2 there
      std::string("\xFF\xFE", 2),                          // the marker cut off
  };
  for (const std::string& bytes : cases) {
    jww::ArchiveReader& in = Over("\x01\x02" + bytes);
    in.Seek(2);
    std::string got;
    EXPECT_FALSE(in.String(&got));
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(in.fault_offset(), 2);
    // Reads after a fault keep failing until it is cleared.
    uint8_t b;
    EXPECT_FALSE(in.U8(&b));
    in.ClearFault();
    EXPECT_TRUE(in.Seek(0));
    EXPECT_TRUE(in.U8(&b));
  }
}

TEST_F(ArchiveTest, UnicodeTextWithoutACp932FormBecomesQuestionMarks) {
  jww_test::Sink s;
  s.U8(0xFF);
  s.U16(0xFFFE);
  const std::u16string text = u"A\u20AC\U0001F600\xD800" u"B";  // euro, emoji, lone surrogate
  s.Length(text.size());
  s.Raw(text.data(), text.size() * 2);
  jww::ArchiveReader& in = Over(s.str());
  std::string got;
  ASSERT_TRUE(in.String(&got));
  EXPECT_EQ(got, "A???B");
  EXPECT_EQ(in.replaced_characters(), 3);
}

TEST_F(ArchiveTest, CountsInBothForms) {
  jww::ArchiveReader& in = Over(std::string("\x34\x12\xFF\xFF\x78\x56\x34\x12", 8));
  uint32_t count;
  ASSERT_TRUE(in.Count(&count));
  EXPECT_EQ(count, 0x1234u);
  ASSERT_TRUE(in.Count(&count));
  EXPECT_EQ(count, 0x12345678u);
  EXPECT_FALSE(in.Count(&count));
}

TEST_F(ArchiveTest, ReadsAndSeeksStayInsideTheFile) {
  jww::ArchiveReader& in = Over(std::string(300000, '\x07'));
  char buffer[16];
  EXPECT_TRUE(in.Seek(299990));
  EXPECT_FALSE(in.Read(buffer, 16));
  EXPECT_EQ(in.fault_offset(), 299990);
  in.ClearFault();
  EXPECT_FALSE(in.Seek(300001));
  in.ClearFault();
  EXPECT_TRUE(in.Peek(299984, buffer, 16));
  EXPECT_FALSE(in.Peek(299985, buffer, 16));
  // Reads across the reader's buffer.
  in.Seek(262140);
  uint64_t v = 0;
  EXPECT_TRUE(in.Read(&v, 8));
  EXPECT_EQ(v, 0x0707070707070707u);
}

}  // namespace
