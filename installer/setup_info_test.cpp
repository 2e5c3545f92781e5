#include "installer/setup_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "installer/installer_state.h"
#include "installer/installer_test_support.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

using plat::sys::Hive;
using plat::testing::Ui;
using plat::text::Cp932Literal;

class SetupInfoTest : public InstallerSandbox {};

// The information file's lists: numbers up to the first gap or empty value, entries with and
// without a comma, delete entries, the places Linux lacks and paths that leave their folder.
TEST_F(SetupInfoTest, FileEntries) {
  WriteInf(Cp932Literal(
      "[warnel]\r\nTitle = \"Ordavin\"\r\nFolder=Ordavin\r\nTSR=10\r\nOpen=ReadMe.txt\r\n"
      "1=kelvora\r\n2=share/KST32B_Qov.dat , sub\\data\\KST.dat\r\n3=,old.exe\r\n"
      "4=a.dll,s!a.dll\r\n5=w.ini,W!w.ini\r\n6=../x,x\r\n7=x,../../etc/passwd\r\n"
      "8=x,/etc/passwd\r\n9=x,sub/../../y\r\n10=図面.txt,表/ソ.txt\r\n11=x,.\r\n"
      "13=after-the-gap\r\n[Group]\r\n1=Kelvora,kelvora\r\n"
      "2=Help,kelvora,--help \"a b\"\r\n3=NoComma\r\n4=Never,kelvora\r\n"));
  ASSERT_EQ(LoadSetupInfo(), 1);
  EXPECT_EQ(QxInstaller.Title, "Ordavin");
  EXPECT_TRUE(QxInstaller.Tsr);
  EXPECT_EQ(InfValue("Warnel", "Open"), "ReadMe.txt");
  EXPECT_EQ(QxInstaller.FileEntryCount, 11);
  EXPECT_EQ(QxInstaller.GroupEntryCount, 2);
  QxInstaller.InstallFolder = "/i/";

  struct Case {
    int n;
    InfEntryKind kind;
    std::string source;
    std::string destination;
  } cases[] = {
      {-1, InfEntryKind::kFile, "warnel", "/i/warnel"},
      {0, InfEntryKind::kFile, "Warnel.INF", "/i/Warnel.INF"},
      {1, InfEntryKind::kFile, "kelvora", "/i/kelvora"},
      {2, InfEntryKind::kFile, "share/KST32B_Qov.dat", "/i/sub/data/KST.dat"},
      {3, InfEntryKind::kFile, "", "/i/old.exe"},
      {4, InfEntryKind::kSystemPlace, "", ""},
      {5, InfEntryKind::kSystemPlace, "", ""},
      {6, InfEntryKind::kOutside, "", ""},
      {7, InfEntryKind::kOutside, "", ""},
      {8, InfEntryKind::kOutside, "", ""},
      {9, InfEntryKind::kOutside, "", ""},
      {10, InfEntryKind::kFile, Cp932Literal("図面.txt"), Cp932Literal("/i/表/ソ.txt")},
      {11, InfEntryKind::kOutside, "", ""},
      {12, InfEntryKind::kFile, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    InfFileEntry e;
    EXPECT_EQ(ReadInfFileEntry(c.n, &e), c.kind);
    if (c.kind != InfEntryKind::kFile) continue;
    EXPECT_EQ(e.source, c.source);
    EXPECT_EQ(e.destination, c.destination);
  }

  InfGroupEntry g;
  ASSERT_TRUE(ReadInfGroupEntry(2, &g));
  EXPECT_EQ(g.name, "Help");
  EXPECT_EQ(g.target, "/i/kelvora");
  EXPECT_EQ(g.arguments, "--help \"a b\"");
  ASSERT_TRUE(ReadInfGroupEntry(3, &g));
  EXPECT_EQ(g.name, "");  // no comma: no shortcut, and the list ends here
}

TEST_F(SetupInfoTest, TitleAndFolderAreRequired) {
  for (const char* inf : {"[Warnel]\nFolder=Ordavin\n1=a\n", "[Warnel]\nTitle=Ordavin\n",
                          "[Warnel]\nTitle=Ordavin\nFolder=\\\n", "[Other]\nTitle=x\nFolder=y\n"}) {
    SCOPED_TRACE(inf);
    Ui().Reset();
    WriteInf(inf);
    EXPECT_EQ(LoadSetupInfo(), 0);
    ASSERT_EQ(Ui().shown().size(), 1u);
    EXPECT_EQ(Ui().shown()[0].text, "設定ファイルが壊れているか、または見つかりません。");
  }
  Ui().Reset();
  QxInstaller.InstallerFolder = root_ / "nothing-here/";
  EXPECT_EQ(LoadSetupInfo(), 0);
  EXPECT_EQ(Ui().shown().size(), 1u);
}

TEST_F(SetupInfoTest, TsrTakesTheFirstCharacter) {
  for (auto [value, tsr] : {std::pair{"1", true}, {"10", true}, {"0", false}, {" ", false}}) {
    WriteInf(std::string("[Warnel]\nTitle=T\nFolder=F\nTSR=") + value + "\n");
    ASSERT_EQ(LoadSetupInfo(), 1);
    EXPECT_EQ(QxInstaller.Tsr, tsr) << value;
  }
}

// The folder proposed: the default under the user's data folder, else the work folder
// (whole, blanks and all), else the folder of the uninstall command, unless that is refused.
TEST_F(SetupInfoTest, ProposedFolder) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n");
  ASSERT_EQ(LoadSetupInfo(), 1);
  EXPECT_EQ(QxInstaller.InstallFolder, root_ / "data/Ordavin/");
  const std::string key = std::string(kUninstallRoot) + "Ordavin";
  ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kCurrentUser, kProfileKey, "WorkDir", "/srv/My Apps/Ordavin"));
  ASSERT_EQ(LoadSetupInfo(), 1);
  EXPECT_EQ(QxInstaller.InstallFolder, "/srv/My Apps/Ordavin/");
  ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kLocalMachine, key, "UninstallString",
                                       "\"/srv/Old Place/warnel\" /r"));
  ASSERT_EQ(LoadSetupInfo(), 1);
  EXPECT_EQ(QxInstaller.InstallFolder, "/srv/Old Place/");
  ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kLocalMachine, key, "UninstallString",
                                       "\"" + Home() + "warnel\" /r"));
  ASSERT_EQ(LoadSetupInfo(), 1);
  EXPECT_EQ(QxInstaller.InstallFolder, QxInstaller.DefaultFolder);

  // A work folder that a suite run without installation recorded (its staged data folder),
  // or the folder the installer runs from, is never proposed.
  ASSERT_TRUE(plat::sys::RegistryDeleteKey(Hive::kLocalMachine, key));
  std::filesystem::create_directories(Home() + "build/app/share");
  ASSERT_TRUE(plat::testing::WriteFile(Home() + "build/app/kelvora", "program"));
  ASSERT_TRUE(plat::testing::WriteFile(Home() + "build/app/share/JW_D_HE2.DAT", "shipped"));
  for (const std::string& recorded : {Home() + "build/app/share/", QxInstaller.InstallerFolder}) {
    SCOPED_TRACE(recorded);
    ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kCurrentUser, kProfileKey, "WorkDir", recorded));
    ASSERT_EQ(LoadSetupInfo(), 1);
    EXPECT_EQ(QxInstaller.InstallFolder, QxInstaller.DefaultFolder);
  }
}

TEST(SetupInfo, FolderFromCommandValue) {
  struct Case {
    const char* value;
    const char* folder;
  } cases[] = {
      {"\"/opt/Ordavin/warnel\" /r", "/opt/Ordavin/"},
      {"\"/a b/c/warnel\"", "/a b/c/"},
      {"/x/y z/w", "/x/"},
      {"\"/unclosed/w", "/unclosed/"},
      {"noslash /r", "noslash"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderFromCommandValue(c.value), c.folder) << c.value;
}

TEST(SetupInfo, AddTrailingSeparator) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/a/b", "/a/b/"},        {"/a/b/", "/a/b/"},   {"//a//b//", "/a/b/"},
      {"/a/./b/..", "/a/"},     {"/..", "/"},         {"rel", "rel/"},
      {"", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddTrailingSeparator(c.in), c.out) << c.in;
  // A name whose last byte is 0x5C ('\\' in ASCII) is a double-byte character here.
  EXPECT_EQ(AddTrailingSeparator(Cp932Literal("/表")), Cp932Literal("/表/"));
}

TEST_F(SetupInfoTest, SystemFoldersAreRefused) {
  const std::string home = Home();
  ASSERT_EQ(symlink("/etc", (home + "etc-link").c_str()), 0);
  struct Case {
    std::string folder;
    bool refused;
  } cases[] = {
      {"/", true},
      {"/etc/ordavin/", true},
      {"/ETC/ordavin/", true},
      {"/usr/", true},
      {"/usr/share/ordavin/", true},
      {"/usr/local/", true},
      {"/usr/local/ordavin/", false},
      {"/opt/", true},
      {"/opt/Ordavin/", false},
      {"/home/", true},
      {"/tmp/", true},
      {home, true},
      {home + "Desktop/", true},
      {root_ / "data/", true},
      {root_ / "data/applications/", true},
      {root_ / "config/", true},
      {home + "x/../", true},
      {home + "Ordavin/", false},
      {root_ / "data/Ordavin/", false},
      {home + "etc-link/ordavin/", true},
      {"relative/", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSystemRootFolder(c.folder), c.refused) << c.folder;
  EXPECT_TRUE(IsSystemWideFolder("/opt/Ordavin"));
  EXPECT_TRUE(IsSystemWideFolder("/usr/local/ordavin/"));
  EXPECT_FALSE(IsSystemWideFolder(home + "Ordavin/"));
}

TEST_F(SetupInfoTest, InstallerMessagesCaptionWithTitle) {
  QxInstaller.Title = Cp932Literal("図面交換");
  InstallerMessage("%sにはインストールできません。", "/etc/");
  InstallerMessage("%s", "");
  InstallerMessage("%s", std::string(1001, 'x').c_str());
  ASSERT_EQ(Ui().shown().size(), 3u);
  EXPECT_EQ(Ui().shown()[0].caption, "図面交換");
  EXPECT_EQ(Ui().shown()[0].text, "/etc/にはインストールできません。");
  EXPECT_EQ(Ui().shown()[1].text, "Eroor in MessageBox");
  EXPECT_EQ(Ui().shown()[2].text, "Eroor in MessageBox");
  EXPECT_EQ(Ui().shown()[2].icon, plat::ui::Icon::kError);
}

}  // namespace
