/*
 * Runs the registry functions against a real file in a temporary folder and checks both sides:
 * what a call returns, and what the file's text, its inode or the folder shows afterwards. The
 * fixture points XDG_CONFIG_HOME at that folder, so the functions find the file through the
 * environment while the tests reach the same file by its path. Damaged, doubled and oversized
 * content is put there by hand. Where an errno is checked it is set to 0 before the call, so that
 * a code left by an earlier call cannot pass for the expected one.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>

#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace plat::sys {
namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;
using plat::text::Cp932Literal;

constexpr const char* kKey = "Software\\Halvet\\Ordavin";

// Each test gets its own configuration folder, which does not exist yet.
class RegistryTest : public ::testing::Test {
 protected:
  // The result of RegistryRead is dropped on purpose: a failed read has to leave the string as it
  // was, so "(none)" means no value and stays distinct from a stored empty one.
  std::string Read(Hive hive, std::string_view key, std::string_view name) {
    std::string value = "(none)";
    RegistryRead(hive, key, name, &value);
    return value;
  }
  std::string FileText() { return ReadFileOrEmpty(file_); }
  // Gives 0 when the file cannot be examined, so a comparison of two inodes means something only
  // after a write that succeeded.
  ino_t Inode() {
    struct stat st {};
    return ::stat(file_.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // The iterator throws when the folder is missing, so a write has to come first. Its order is
  // unspecified, which does not matter while a single entry is expected.
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_.path() + "Ordavin")) {
      names.push_back(e.path().filename());
    }
    return names;
  }

  // Has to stay the first member: config_ and file_ are both built from its path, and members are
  // initialised in the order of their declaration.
  TempFolder folder_;
  ScopedEnv config_{"XDG_CONFIG_HOME", folder_.path().c_str()};
  const std::string file_ = folder_.path() + "Ordavin/registry";
};

TEST_F(RegistryTest, ValuesRoundTripThroughAReadableFile) {
  // Trail bytes 0x5C (表ソ能), '=', quotes, a backslash, line breaks, a tab, a control byte.
  const std::string value =
      Cp932Literal("/作業/表ソ能/") + "a=b \"q\" back\\slash\r\nline2\ttab\x01";
  // With '=' and quotes inside the name, a reader that split the line at the first '=' or the
  // first inner quote would fail here.
  const std::string name = "odd=\"name\"";
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "WorkDir", value));
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, name, "v"));
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "", "default"));
  // An empty value is still a value: the read below must give "" and not "(none)".
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "Empty", ""));
  // The same key and name under the other hive must get a section of its own and leave the first
  // WorkDir alone.
  ASSERT_TRUE(RegistryWrite(Hive::kLocalMachine, kKey, "WorkDir", "/opt/Ordavin/"));
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, "WorkDir"), value);
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, name), "v");
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, ""), "default");
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, "Empty"), "");
  EXPECT_EQ(Read(Hive::kLocalMachine, kKey, "WorkDir"), "/opt/Ordavin/");

  const std::string text = FileText();
  // The lines are expected in the order they were written, directly below their section line. The
  // text is UTF-8 here although the calls took CP932, and the control bytes appear as escapes, so
  // the value with two line breaks still fills one line.
  EXPECT_NE(
      text.find("\n[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\n"
                "\"WorkDir\"=\"/作業/表ソ能/a=b \\\"q\\\" back\\\\slash\\r\\nline2\\ttab\\x01\"\n"
                "\"odd=\\\"name\\\"\"=\"v\"\n"
                "\"\"=\"default\"\n"
                "\"Empty\"=\"\"\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\n[HKEY_LOCAL_MACHINE\\Software\\Halvet\\Ordavin]\n"
                      "\"WorkDir\"=\"/opt/Ordavin/\"\n"),
            std::string::npos)
      << text;
  // Written through a replacement file: nothing else is left in the folder.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"registry"});
}

TEST_F(RegistryTest, KeysAndNamesCompareCaseBlind) {
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "WorkDir", "/one/"));
  // Differs from kKey in case and by the outer backslashes, which do not count, so this must
  // overwrite "/one/" and not add a second key.
  ASSERT_TRUE(
      RegistryWrite(Hive::kCurrentUser, "\\SOFTWARE\\halvet\\ORDAVIN\\", "workdir", "/two/"));
  EXPECT_EQ(Read(Hive::kCurrentUser, "software\\HALVET\\ordavin", "WORKDIR"), "/two/");
  // No value was written to this key itself; it exists because a section lies below it.
  // "Software\Halv" matches only part of a path component and so does not exist.
  EXPECT_TRUE(RegistryKeyExists(Hive::kCurrentUser, "SOFTWARE\\Halvet"));
  EXPECT_FALSE(RegistryKeyExists(Hive::kCurrentUser, "Software\\Halv"));
  EXPECT_FALSE(RegistryKeyExists(Hive::kLocalMachine, kKey));
  // One section, one value line, the first spelling kept.
  const std::string text = FileText();
  // The first match of the section must also be the last '[' in the file, which rules out a second
  // section after it. The '[' in the heading comment comes earlier and does not disturb this.
  EXPECT_EQ(text.find("[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\n\"WorkDir\"=\"/two/\"\n"),
            text.rfind('['))
      << text;
  EXPECT_EQ(text.find("/one/"), std::string::npos);
}

TEST_F(RegistryTest, WritingTheValueItHoldsLeavesTheFileAlone) {
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "WorkDir", "/one/"));
  // A rewrite replaces the file, so the file's inode tells whether it was written.
  const ino_t inode = Inode();
  // The name differs in case only, which counts as the same value and must not cause a rewrite.
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "workdir", "/one/"));
  EXPECT_EQ(Inode(), inode);
  // A changed value, or one named twice by hand, is written out.
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "WorkDir", "/two/"));
  EXPECT_NE(Inode(), inode);
  // The first line already holds the value written next, so a check that stopped at the first
  // match would skip the write and leave "/old/" in the file.
  WriteFile(file_, "[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\n\"WorkDir\"=\"/two/\"\n"
                   "\"WorkDir\"=\"/old/\"\n");
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "WorkDir", "/two/"));
  EXPECT_EQ(FileText().find("/old/"), std::string::npos) << FileText();
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "WorkDir", "/w/"));
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "Other", "o"));
  // These three mark the limits of the key deletion below: a sub-key that must go, a neighbour
  // sharing the letters "Software\Halvet" that must stay, and the same key in the other hive that
  // must stay.
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, "Software\\Halvet\\Ordavin\\Sub", "X", "x"));
  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, "Software\\HalvetOther", "Y", "y"));
  ASSERT_TRUE(RegistryWrite(Hive::kLocalMachine, kKey, "WorkDir", "/m/"));

  ASSERT_TRUE(RegistryDeleteValue(Hive::kCurrentUser, kKey, "workdir"));
  std::string value;
  errno = 0;
  EXPECT_FALSE(RegistryRead(Hive::kCurrentUser, kKey, "WorkDir", &value));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, "Other"), "o");
  errno = 0;
  EXPECT_FALSE(RegistryDeleteValue(Hive::kCurrentUser, kKey, "WorkDir"));
  EXPECT_EQ(errno, ENOENT);

  // A key goes with all its sub-keys; a key that only begins with the same letters stays.
  ASSERT_TRUE(RegistryDeleteKey(Hive::kCurrentUser, "software\\halvet"));
  EXPECT_FALSE(RegistryKeyExists(Hive::kCurrentUser, kKey));
  EXPECT_FALSE(RegistryKeyExists(Hive::kCurrentUser, "Software\\Halvet\\Ordavin\\Sub"));
  EXPECT_EQ(Read(Hive::kCurrentUser, "Software\\HalvetOther", "Y"), "y");
  EXPECT_EQ(Read(Hive::kLocalMachine, kKey, "WorkDir"), "/m/");
  errno = 0;
  // This key went with its parent above, so deleting it now reports a missing key.
  EXPECT_FALSE(RegistryDeleteKey(Hive::kCurrentUser, kKey));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(RegistryTest, MissingFileHoldsNoKeysAndIsNotCreatedByReading) {
  std::string value;
  errno = 0;
  EXPECT_FALSE(RegistryRead(Hive::kCurrentUser, kKey, "WorkDir", &value));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(RegistryKeyExists(Hive::kCurrentUser, kKey));
  EXPECT_FALSE(RegistryDeleteKey(Hive::kCurrentUser, kKey));
  EXPECT_FALSE(RegistryDeleteValue(Hive::kCurrentUser, kKey, "WorkDir"));
  // Failed deletions must not create the folder either, although a successful one rewrites the
  // file.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() + "Ordavin"));
}

TEST_F(RegistryTest, RefusedTextsWriteNothing) {
  struct Case {
    const char* what;
    std::string key, name, value;
    int err;
  };
  // A lone backslash is stripped to an empty key. The bytes 0x85 0x40 have no character in CP932,
  // and 0x81 is a lead byte whose second byte is missing.
  const Case kCases[] = {
      {"empty key", "\\", "n", "v", EINVAL},
      {"line break in key", "Software\nX", "n", "v", EINVAL},
      {"value without UTF-8 form", kKey, "n", "\x85\x40", EILSEQ},
      {"name without UTF-8 form", kKey, "\x81", "v", EILSEQ},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    errno = 0;
    EXPECT_FALSE(RegistryWrite(Hive::kCurrentUser, c.key, c.name, c.value));
    EXPECT_EQ(errno, c.err);
  }
  // The folder is missing too, so the texts have to be checked before anything is created on disk.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() + "Ordavin"));
}

// A damaged or hand-edited file: every line that can be read still is, and rewriting the
// file keeps the lines that could not be read.
TEST_F(RegistryTest, DamagedFileKeepsItsReadableLines) {
  // Kept as an array because of the zero bytes in the last line: a pointer would lose the length
  // and end the text at the first of them.
  static const char kDamaged[] =
      "\xFF\xFE junk\x01\n"
      "[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\r\n"
      "  \"WorkDir\" = \"/good/\"  \r\n"
      "\"Broken\"=\"no closing quote\n"
      "no quotes at all\n"
      "\"BadEscape\"=\"\\q\"\n"
      "\"Tail\"=\"x\" trailing junk\n"
      "\"BadUtf8\"=\"\xC3\"\n"
      "[unterminated section\n"
      "\"Next\"=\"/also/good/\"\n"
      "[]\n"
      "[HKEY_CURRENT_USER\\Other]\n"
      "\"Value\"=\"v\"\n"
      "\0\0\0\n";
  // The - 1 drops the terminator the compiler adds but keeps the zero bytes that belong to the
  // content.
  const std::string damaged(kDamaged, sizeof kDamaged - 1);
  std::filesystem::create_directories(folder_.path() + "Ordavin");
  ASSERT_TRUE(WriteFile(file_, damaged));

  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, "WorkDir"), "/good/");
  // The broken section line above this value opens no section, so the value still belongs to the
  // Ordavin key.
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, "Next"), "/also/good/");
  EXPECT_EQ(Read(Hive::kCurrentUser, "Other", "Value"), "v");
  // These lines do not parse as value lines, so their names do not exist. BadUtf8 is different:
  // its line parses and the value is found, but the lone byte 0xC3 cannot be converted, hence
  // EILSEQ.
  for (const char* name : {"Broken", "BadEscape", "Tail"}) {
    EXPECT_EQ(Read(Hive::kCurrentUser, kKey, name), "(none)") << name;
  }
  std::string value;
  errno = 0;
  EXPECT_FALSE(RegistryRead(Hive::kCurrentUser, kKey, "BadUtf8", &value));
  EXPECT_EQ(errno, EILSEQ);

  ASSERT_TRUE(RegistryWrite(Hive::kCurrentUser, kKey, "Added", "a"));
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, "WorkDir"), "/good/");
  EXPECT_EQ(Read(Hive::kCurrentUser, kKey, "Added"), "a");
  EXPECT_EQ(Read(Hive::kCurrentUser, "Other", "Value"), "v");
  const std::string text = FileText();
  // The leading line feed in the last three shows that each still starts a line of its own after
  // the rewrite.
  for (const char* kept : {"\xFF\xFE junk\x01\n", "\n\"Broken\"=\"no closing quote\n",
                           "\nno quotes at all\n", "\n[unterminated section\n"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  }
}

TEST_F(RegistryTest, OversizedFileIsRefusedAndLeftAsItIs) {
  std::filesystem::create_directories(folder_.path() + "Ordavin");
  // The two lines take 60 bytes, so the file is 60 bytes over the limit. They are well formed and
  // come first, so a reader that merely cut the file at the limit would find WorkDir and fail the
  // test.
  const std::string big = "[HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin]\n\"WorkDir\"=\"/w/\"\n" +
                          std::string(kMaxRegistryBytes, '\n');
  ASSERT_TRUE(WriteFile(file_, big));
  std::string value;
  errno = 0;
  EXPECT_FALSE(RegistryRead(Hive::kCurrentUser, kKey, "WorkDir", &value));
  EXPECT_EQ(errno, EFBIG);
  errno = 0;
  EXPECT_FALSE(RegistryWrite(Hive::kCurrentUser, kKey, "WorkDir", "/x/"));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(FileText(), big);
}

}  // namespace
}  // namespace plat::sys
