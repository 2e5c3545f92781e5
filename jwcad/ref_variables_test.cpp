#include "jwcad/ref_variables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/settings_jw_environment.h"
#include "platform/text/cp932.h"
#include "store/test_support.h"
#include "store/text_variables.h"

namespace {

using plat::testing::WriteFile;

class RefVariablesTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetRefVariableState();
    ResetJwEnvironmentState();
    ResetTextVariableHooks();
    ProgramSettings.sNRAH = 1;
  }
  void TearDown() override { ResetRefVariableState(); }
  // Writes the reference file and names it as a JWF would.
  void Reference(const std::string& bytes, const std::string& named = "") {
    ASSERT_TRUE(WriteFile(work_ / "ref.txt", bytes));
    std::snprintf(QxJwEnvironment.RefFilePath, kMaxPath, "%s",
                  (named.empty() ? work_ / "ref.txt" : named).c_str());
  }
  static std::string Lookup(std::string text, int* number = nullptr) {
    const int n = LookupRefVariable(&text);
    if (number) *number = n;
    return text;
  }
};

TEST_F(RefVariablesTest, VariableLinesBecomeTheTable) {
  Reference(
      "title line\r\n"
      "%%COMPANY\tHalvet Ltd\r\n"
      "%%NO\tx\t12-34\n"  // two tabs: the value follows the last
      "%%BLANKS and no tab\r\n"
      "%%COMPANY\tsecond\n"
      "%%LAST\tnot ended");
  ASSERT_EQ(WriteRefFile(), 3);
  EXPECT_EQ(QxRefVariables.QxRefTableLoaded, 1);
  EXPECT_EQ(QxRefVariables.QxJwfInUse, 1);
  const std::string table = plat::testing::ReadFileOrEmpty(work_ / kRefVariableFileName);
  ASSERT_EQ(table.size(), 4 * kRefRecordSize);
  int32_t count;
  std::memcpy(&count, table.data(), 4);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(table.data() + kRefRecordSize, "%%COMPANY");
  EXPECT_STREQ(table.data() + kRefRecordSize + kRefNameSize, "Halvet Ltd");

  int n = 0;
  EXPECT_EQ(Lookup("%%COMPANY", &n), "Halvet Ltd");  // the first of two equal names
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Lookup("%%NO", &n), "12-34");
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Lookup("%%LAST", &n), "%%LAST");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Lookup("%%COMPANY "), "%%COMPANY ");
}

TEST_F(RefVariablesTest, TheTextVariablesUseTheTable) {
  Reference("%%SITE\t" + plat::text::Cp932Literal("北棟") + "\n");
  ASSERT_EQ(WriteRefFile(), 1);
  std::string text = "%%SITE";
  EXPECT_EQ(ExpandTextVariables(&text), 4);
  EXPECT_EQ(text, plat::text::Cp932Literal("北棟"));
  // The end of a walk closes the table (through the hook); the next lookup opens it again.
  ASSERT_NE(QxTextVariableHooks.CloseRefVariableLookup, nullptr);
  QxTextVariableHooks.CloseRefVariableLookup();
  EXPECT_EQ(QxRefVariables.QxJwfInUse, 0);
  EXPECT_EQ(Lookup("%%SITE"), plat::text::Cp932Literal("北棟"));
  // Without NRAH nothing is replaced.
  ProgramSettings.sNRAH = 0;
  EXPECT_EQ(Lookup("%%SITE"), "%%SITE");
  // A new drawing clears the table's use.
  ProgramSettings.sNRAH = 1;
  QxRefVariables.QxRefTableLoaded = 0;
  EXPECT_EQ(Lookup("%%SITE"), "%%SITE");
}

TEST_F(RefVariablesTest, ABareNameIsLookedForInTheJwwReadFolder) {
  ASSERT_TRUE(WriteFile(program_ / "names.txt", "%%A\t1\n"));
  std::snprintf(ProgramSettings.sNRWW, kMaxPath, "%s", program_.path().c_str());
  std::strcpy(QxJwEnvironment.RefFilePath, "names.txt");
  EXPECT_EQ(WriteRefFile(), 1);
  // As Jw_cad writes a folder: with backslashes.
  std::snprintf(QxJwEnvironment.RefFilePath, kMaxPath, "%s",
                (program_.path() + "names.txt").c_str());
  for (char& c : QxJwEnvironment.RefFilePath) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(WriteRefFile(), 1);
}

TEST_F(RefVariablesTest, NoVariablesOrNoFile) {
  Reference("%%A 1\n%%B  2\n");
  EXPECT_EQ(WriteRefFile(), 0);
  EXPECT_EQ(QxRefVariables.QxRefTableLoaded, 0);
  EXPECT_EQ(Lookup("%%A"), "%%A");
  std::strcpy(QxJwEnvironment.RefFilePath, "/no/such/ref.txt");
  EXPECT_EQ(WriteRefFile(), -1);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RefVariablesTest, LongLinesNamesAndValuesAreCutOnCharacters) {
  const std::string kanji = plat::text::Cp932Literal("漢");
  std::string name = "%%";
  while (name.size() < 300) name += kanji;
  std::string value;
  while (value.size() < 700) value += kanji;
  // The tab of the last line lies beyond the bytes of a line that are looked at.
  Reference("%%V\t" + value + "\n" + name + "\tx\n" + "%%W" + std::string(1100, 'a') + "\tw\n");
  ASSERT_EQ(WriteRefFile(), 2);
  EXPECT_EQ(Lookup("%%V").size(), 510u);  // 511 would split the last character
  // A text longer than any name is never a name, not even by its first 255 bytes.
  EXPECT_EQ(Lookup(name), name);
}

TEST_F(RefVariablesTest, ADamagedCountTurnsTheLookupsOff) {
  Reference("%%A\t1\n");
  ASSERT_EQ(WriteRefFile(), 1);
  CloseRefVariableLookup();
  std::string table = plat::testing::ReadFileOrEmpty(work_ / kRefVariableFileName);
  const int32_t bad = 0x12345;
  std::memcpy(table.data(), &bad, 4);
  ASSERT_TRUE(WriteFile(work_ / kRefVariableFileName, table));
  EXPECT_EQ(Lookup("%%A"), "%%A");
  EXPECT_EQ(Shown(), std::vector<std::string>{"REf_fileの読込みに失敗しました\n(12345)"});
  EXPECT_EQ(QxRefVariables.QxRefTableLoaded, 0);
}

}  // namespace
