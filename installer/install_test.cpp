// Installation and removal into a home of the test's own, driven through the wizard's pages
// and the uninstall dialog without a window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "installer/install_record.h"
#include "installer/install_steps.h"
#include "installer/installer_state.h"
#include "installer/installer_test_support.h"
#include "installer/setup_info.h"
#include "installer/setup_wizard.h"
#include "installer/shortcuts.h"
#include "installer/uninstaller.h"
#include "installer/warnel_main.h"
#include "platform/fs/fs.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/desktop_entry.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "platform/ui/dialog_events.h"

namespace {

namespace fs = plat::fs;
namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::sys::Hive;
using plat::testing::ReadFileOrEmpty;
using plat::testing::Ui;
using plat::text::Cp932Literal;

std::string Native(const std::string& cp932) {
  std::string native;
  EXPECT_TRUE(fs::ToNative(cp932, &native)) << cp932;
  return native;
}

std::string UninstallKey() { return std::string(kUninstallRoot) + "Ordavin"; }

bool HasValue(Hive hive, const std::string& key, const char* name, std::string* value = nullptr) {
  std::string v;
  bool found = plat::sys::RegistryRead(hive, key, name, &v);
  if (value) *value = v;
  return found;
}

// Every file below `folder` (Linux path), relative.
std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!e.is_directory()) files.insert(std::filesystem::relative(e.path(), folder).string());
  }
  return files;
}

CSetupWizard& Wizard(DialogDriver& d) { return static_cast<CSetupWizard&>(d.dialog()); }

class InstallTest : public InstallerSandbox {
 protected:
  // The wizard's pages: the folder typed on page 100, Next, (page 107) Next, and Finish
  // once the copy phase has ended; `status` receives the copy page's final text.
  void RunWizard(const std::string& folder_utf8, std::string* status = nullptr) {
    HeadlessDialogs dialogs;
    dialogs.Expect(100, [&](DialogDriver& d) {
      EXPECT_EQ(Wizard(d).page(), 100);
      d.Type(1001, folder_utf8);
      d.Click(kIdWizardNext);
      if (Wizard(d).page() == 107) d.Click(kIdWizardNext);
      ASSERT_EQ(Wizard(d).page(), 103);
      if (status) *status = d.dialog().ItemText(1008);
      EXPECT_FALSE(d.dialog().IsItemVisible(1003));
      EXPECT_TRUE(d.dialog().IsItemVisible(1012));
      d.Click(kIdWizardFinish);
    });
    EXPECT_EQ(RunSetupWizard(), ui::kIdOk);
    EXPECT_TRUE(dialogs.problems().empty()) << dialogs.problems()[0];
  }

  void UseStagedSuite() {
    QxInstaller.InstallerFolder = std::string(ORDAVIN_BINARY_DIR) + "/app/";
    QxInstaller.InstallerName = "warnel";
    ASSERT_EQ(LoadSetupInfo(), 1);
  }
};

// The suite staged by the build, installed through the wizard into a new folder with a
// Japanese name and a blank: every file byte for byte, the registry values, valid desktop
// entries, and the installed kelvora converting the sample with its work folder there.
// Removed again: everything it made is gone, every file of the user's is still there.
TEST_F(InstallTest, InstallsTheSuiteRunsItAndRemovesItAgain) {
  UseStagedSuite();
  EXPECT_EQ(QxInstaller.InstallFolder, root_ / "data/Ordavin/");
  const std::set<std::string> before = FilesBelow(root_.path());
  const std::string folder_utf8 = Home() + "Ordavin 図面";
  const std::string folder = Cp932Literal(folder_utf8) + "/";
  RunWizard(folder_utf8);
  ASSERT_EQ(QxInstaller.InstallFolder, folder);
  EXPECT_FALSE(QxInstaller.Error);

  // Files byte for byte, the programs executable.
  ASSERT_GE(QxInstaller.FileEntryCount, 3);
  for (int n = -1; n <= QxInstaller.FileEntryCount; ++n) {
    InfFileEntry e;
    ASSERT_EQ(ReadInfFileEntry(n, &e), InfEntryKind::kFile);
    SCOPED_TRACE(e.text);
    const std::string source = ReadFileOrEmpty(Native(QxInstaller.InstallerFolder + e.source));
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(ReadFileOrEmpty(Native(e.destination)), source);
  }
  EXPECT_EQ(access(Native(folder + "kelvora").c_str(), X_OK), 0);
  EXPECT_EQ(access(Native(folder + "warnel").c_str(), X_OK), 0);

  // The registry stand-in.
  std::string value;
  ASSERT_TRUE(HasValue(Hive::kCurrentUser, kProfileKey, "WorkDir", &value));
  EXPECT_EQ(value, folder);
  ASSERT_TRUE(HasValue(Hive::kLocalMachine, kProfileKey, "WorkDir", &value));
  EXPECT_EQ(value, folder);
  ASSERT_TRUE(HasValue(Hive::kLocalMachine, UninstallKey(), "DisplayName", &value));
  EXPECT_EQ(value, "Ordavin");
  ASSERT_TRUE(HasValue(Hive::kLocalMachine, UninstallKey(), "UninstallString", &value));
  EXPECT_EQ(value, "\"" + folder + "warnel\" /r");

  // The desktop entries, judged by desktop-file-validate.
  std::vector<std::string> shortcuts = ShortcutFiles(kShortcutPrograms);
  for (const std::string& s : ShortcutFiles(kShortcutDesktop)) shortcuts.push_back(s);
  // The suite's programs, the removal, the sub-menu's name and menu, the desktop shortcut.
  EXPECT_EQ(shortcuts.size(), static_cast<size_t>(QxInstaller.GroupEntryCount) + 4);
  EXPECT_GE(QxInstaller.GroupEntryCount, 1);
  for (const std::string& s : shortcuts) {
    SCOPED_TRACE(s);
    ASSERT_TRUE(fs::IsFile(s));
    int code = -1;
    if (fs::SplitPath(s).ext == ".menu") {  // an XML file: a parser must take it
      ASSERT_EQ(plat::sys::RunAndWait({"/usr/bin/python3", "-c",
                                       "import sys, xml.dom.minidom as m; m.parse(sys.argv[1])", s},
                                      {}, &code),
                0);
      EXPECT_EQ(code, 0);
      continue;
    }
    ASSERT_EQ(plat::sys::RunAndWait({"desktop-file-validate", s}, {}, &code), 0);
    EXPECT_EQ(code, 0);
  }
  const std::string kelvora_entry = ReadFileOrEmpty(root_ / "data/applications/Ordavin/Kelvora.desktop");
  EXPECT_NE(kelvora_entry.find("Exec=\"" + Home() + "Ordavin 図面/kelvora\"\n"), std::string::npos)
      << kelvora_entry;
  EXPECT_NE(ReadFileOrEmpty(root_ / "config/menus/applications-merged/Ordavin.menu")
                .find("<Filename>Ordavin-Kelvora.desktop</Filename>"),
            std::string::npos);

  // The installed kelvora finds its folders from the registry and converts the sample.
  const std::string out = root_ / "sample-out.dxf";
  int code = -1;
  plat::sys::ProcessOptions hidden;
  hidden.hidden = true;
  ASSERT_EQ(plat::sys::RunAndWait({folder + "kelvora", plat::testing::SourcePath("samples/sample.dxf"),
                                   "D", out},
                                  hidden, &code),
            0);
  EXPECT_EQ(code, 0);
  EXPECT_NE(ReadFileOrEmpty(out).find("ENTITIES"), std::string::npos);
  EXPECT_TRUE(fs::IsFile(folder + "Mirk.CFG"));  // the work folder is the installation folder

  // Files of the user's: in the installation folder, a sub-folder of theirs, their own
  // desktop entries.
  ASSERT_TRUE(plat::testing::WriteFile(Native(folder + "user.jww"), "mine"));
  ASSERT_TRUE(plat::testing::WriteFile(Native(folder + "notes.txt"), "mine"));
  std::filesystem::create_directories(Native(folder + "drawings"));
  ASSERT_TRUE(plat::testing::WriteFile(Native(folder + "drawings/plan.dxf"), "mine"));
  ASSERT_TRUE(plat::testing::WriteFile(root_ / "data/applications/other.desktop", "mine"));
  ASSERT_TRUE(plat::testing::WriteFile(root_ / "data/applications/Ordavin/mine.desktop", "mine"));

  // "/r": the question, then the settings question (Yes: delete them), then the removal
  // asks about notes.txt (No) and keeps user.jww and the user's folder without asking.
  ResetInstallerState();
  Ui().PushAnswer(ui::kIdOk);
  Ui().PushAnswer(ui::kIdYes);
  {
    HeadlessDialogs dialogs;
    dialogs.Expect(101, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().WindowText(), "Ordavinの削除");
      EXPECT_EQ(d.dialog().ItemText(1010),
                folder_utf8 + "/ にはまだファイルが残っています。\n必要に応じ後で削除してください。");
      EXPECT_TRUE(d.Click(ui::kIdCancel));
    });
    dialogs.Expect(111, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(1018),
                folder_utf8 + "/notes.txt - このファイルを削除してもいいですか？");
      d.Click(ui::kIdNo);
    });
    EXPECT_EQ(WarnelWinMain({"/r"}, folder + "warnel"), 1);
    EXPECT_TRUE(dialogs.problems().empty()) << dialogs.problems()[0];
    EXPECT_EQ(dialogs.ran(), (std::vector<int>{101, 111}));
  }
  ASSERT_GE(Ui().shown().size(), 2u);
  EXPECT_EQ(Ui().shown()[0].text, "Ordavinを削除します");

  EXPECT_EQ(FilesBelow(Native(folder)),
            (std::set<std::string>{"user.jww", "notes.txt", "drawings/plan.dxf"}));
  EXPECT_FALSE(plat::sys::RegistryKeyExists(Hive::kLocalMachine, UninstallKey()));
  EXPECT_FALSE(plat::sys::RegistryKeyExists(Hive::kCurrentUser, kProfileKey));
  EXPECT_FALSE(plat::sys::RegistryKeyExists(Hive::kLocalMachine, kProfileKey));
  for (const std::string& s : shortcuts) EXPECT_FALSE(fs::Exists(s)) << s;
  EXPECT_TRUE(fs::IsFile(root_ / "data/applications/other.desktop"));
  EXPECT_TRUE(fs::IsFile(root_ / "data/applications/Ordavin/mine.desktop"));

  // With the user's files gone too, nothing of the installation is left but the empty
  // registry file and the places it wrote into.
  std::filesystem::remove_all(Native(folder));
  std::filesystem::remove(root_ / "data/applications/other.desktop");
  std::filesystem::remove(root_ / "data/applications/Ordavin/mine.desktop");
  std::filesystem::remove(root_ / "sample-out.dxf");
  std::set<std::string> after = FilesBelow(root_.path());
  after.erase("config/Ordavin/registry");
  EXPECT_EQ(after, before);
}

// Without the user's files the removal takes the folder too, and the "x" form removes at
// once; the settings files stay when the user says No, and so does the folder then.
TEST_F(InstallTest, RemovalTakesTheFolderItMade) {
  UseStagedSuite();
  const std::string folder = Home() + "apps/ordavin/";
  RunWizard(folder);
  ASSERT_TRUE(plat::testing::WriteFile(folder + "Mirk.CFG", "settings"));
  ASSERT_TRUE(plat::testing::WriteFile(folder + "$QX_DAT$.QOV", "work"));
  ASSERT_TRUE(plat::testing::WriteFile(folder + "a.txt", "asked"));
  ASSERT_TRUE(plat::testing::WriteFile(folder + "b.tmp", "not asked after すべて削除"));
  ResetInstallerState();
  Ui().PushAnswer(ui::kIdNo);  // keep the settings
  {
    HeadlessDialogs dialogs;
    dialogs.Expect(101, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
    dialogs.Expect(111, [](DialogDriver& d) { d.Click(kIdDeleteAll); });
    EXPECT_EQ(WarnelWinMain({"x", folder + "warnel"}, "/elsewhere/warnel"), 1);
  }
  EXPECT_EQ(FilesBelow(folder), (std::set<std::string>{"Mirk.CFG"}));
  std::filesystem::remove(folder + "Mirk.CFG");
  std::filesystem::remove(folder);

  // Again, as a fresh installation into the same folder, removed with the settings.
  ResetInstallerState();
  UseStagedSuite();
  EXPECT_EQ(QxInstaller.InstallFolder, root_ / "data/Ordavin/");  // nothing recorded now
  RunWizard(folder);
  ResetInstallerState();
  Ui().PushAnswer(ui::kIdYes);
  {
    HeadlessDialogs dialogs;
    dialogs.Expect(101, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(1010), "Ordavinは正常に削除されました。");
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(WarnelWinMain({"/X", folder + "warnel"}, "/elsewhere/warnel"), 1);
  }
  EXPECT_FALSE(fs::Exists(folder));
  EXPECT_TRUE(fs::IsFolder(Home() + "apps/"));  // above the installation folder: never removed
}

// The removal takes what the installation copied and the files the suite makes, by their
// exact names; files of the user's that merely look like them stay: names between two "$",
// names beginning ".~ordavin-" that are no temporary file of an ended run, and files of the
// suite's names on other systems or in other folders (zlib.dll, Install.inf, Taldrin's
// _QOV_.CSV) or outputs written for the user (Qov.jwf).
TEST_F(InstallTest, RemovalTakesOnlyTheSuitesOwnFiles) {
  UseStagedSuite();
  const std::string folder = Home() + "ordavin/";
  RunWizard(folder);
  const std::set<std::string> users = {"$plan$.dxf", "$budget$.xlsx",  ".~ordavin-notes",
                                       "zlib.dll",   "Install.inf",    "Qov.jwf",
                                       "_QOV_.CSV",  "len_12.tmp.bak", "JwwBmp/photo.bmp"};
  std::filesystem::create_directories(folder + "JwwBmp");
  for (const std::string& name : users)
    ASSERT_TRUE(plat::testing::WriteFile(folder + name, "mine"));
  // The suite's own: work files, a temporary file and a private folder of runs that ended,
  // the converter's empty work folder.
  for (const char* name :
       {"$QX_DAT$.QOV", "$QX_ENT$.TMP", "$J_LINE$.TMP", "MirkInd.QOV", "len_0003.tmp",
        "ZQ_HED2K.DAT", "Pennrow.dat", ".~ordavin-Ab3xZ9", ".~ordavin-run-Qw12Er/$QX_RUN$.LCK",
        ".~ordavin-run-Qw12Er/$QX_ENT$.TMP"}) {
    std::filesystem::create_directories(std::filesystem::path(folder + name).parent_path());
    ASSERT_TRUE(plat::testing::WriteFile(folder + name, "work"));
  }
  std::filesystem::create_directories(folder + "temp$TFC_o$");

  ResetInstallerState();
  Ui().PushAnswer(ui::kIdYes);  // the settings too
  {
    HeadlessDialogs dialogs;
    dialogs.Expect(101, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
    EXPECT_EQ(WarnelWinMain({"x", folder + "warnel"}, "/elsewhere/warnel"), 1);
    EXPECT_EQ(dialogs.ran(), std::vector<int>{101}) << "nothing of these is asked about";
  }
  EXPECT_EQ(FilesBelow(folder), users);
  EXPECT_FALSE(fs::Exists(folder + "temp$TFC_o$"));
}

// A copy that fails part way: each failure is reported as it happens and at the end, the
// "WorkDir" values are not written, and the uninstall entry is there to remove what came.
TEST_F(InstallTest, FailedCopyIsReportedAndCanBeRemoved) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n2=missing.dat\n3=a.dll,s!a.dll\n"
           "4=x,../x\n5=data.bin,sub/data.bin\n");
  for (const char* f : {"warnel", "prog", "data.bin"}) {
    ASSERT_TRUE(plat::testing::WriteFile(root_ / "source/" + f, f));
  }
  ASSERT_EQ(LoadSetupInfo(), 1);
  {
    CSetupWizard wizard;  // five entries: a bar from 0 to 8 for the nine steps
    wizard.ShowPage(103);
    EXPECT_EQ(wizard.State(1003)->upper, 8);
    EXPECT_EQ(InstallStepCount(), 9);
  }
  const std::string folder = Home() + "App/";
  std::string status;
  RunWizard(folder, &status);
  EXPECT_EQ(status,
            "インストール中にエラーが発生しました。イントール先を変更するなどしてもう一度インストール"
            "しなおすことをお勧めします。\n失敗したファイル: missing.dat, a.dll,s!a.dll, x,../x");
  std::vector<std::string> texts;
  for (const auto& shown : Ui().shown()) texts.push_back(shown.text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], root_ / "source/missing.dat のコピーに失敗しました。");
  EXPECT_EQ(texts[1], "設定ファイルの項目 3「a.dll,s!a.dll」はWindowsフォルダかシステムフォルダを指して"
                      "います。このシステムには該当するフォルダが無いため、この項目は処理しません。");
  EXPECT_EQ(texts[2], "設定ファイルの項目 4「x,../x」はフォルダの外を指しているため、処理しません。");
  EXPECT_FALSE(HasValue(Hive::kCurrentUser, kProfileKey, "WorkDir"));
  EXPECT_TRUE(HasValue(Hive::kLocalMachine, UninstallKey(), "UninstallString"));
  EXPECT_EQ(FilesBelow(folder), (std::set<std::string>{"warnel", "Warnel.INF", "prog", "sub/data.bin"}));
  EXPECT_FALSE(fs::Exists(Home() + "x"));

  ResetInstallerState();
  Ui().Reset();
  Ui().PushAnswer(ui::kIdYes);
  HeadlessDialogs dialogs;
  dialogs.Expect(101, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  EXPECT_EQ(RunUninstall(folder + "warnel"), 1);
  EXPECT_FALSE(fs::Exists(folder));
  EXPECT_FALSE(plat::sys::RegistryKeyExists(Hive::kLocalMachine, UninstallKey()));
}

// The removal never leaves the installation folder, whatever the registry and the
// information file say: records naming paths outside it, a link inside it leading out, a
// delete entry that climbs out, and a folder that is the home folder itself.
TEST_F(InstallTest, RemovalStaysInsideTheInstallationFolder) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n");
  for (const char* f : {"warnel", "prog"}) ASSERT_TRUE(plat::testing::WriteFile(root_ / "source/" + f, f));
  ASSERT_EQ(LoadSetupInfo(), 1);
  const std::string folder = Home() + "App/";
  RunWizard(folder);

  std::filesystem::create_directories(root_ / "victims");
  for (const char* f : {"victims/victim.txt", "home/outside.txt", "home/prog"}) {
    ASSERT_TRUE(plat::testing::WriteFile(root_ / f, "keep"));
  }
  ASSERT_EQ(symlink((root_ / "victims").c_str(), (folder + "sub").c_str()), 0);
  const std::string key = UninstallKey();
  ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kLocalMachine, key, "InstalledFiles",
                                       "prog\n../outside.txt\nsub/victim.txt\n/etc/hostname\n../prog"));
  ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kLocalMachine, key, "InstalledFolders", "./\n../\nsub/"));
  ASSERT_TRUE(plat::testing::WriteFile(
      folder + "Warnel.INF", "[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n2=,../outside.txt\n"
                             "3=x,sub/victim.txt\n[Reg]\n1=HKEY_CURRENT_USER\\Software\\Other\n"
                             "2=HKEY_USERS\\x\n"));
  ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kCurrentUser, "Software\\Keep", "Value", "v"));

  ResetInstallerState();
  Ui().PushAnswer(ui::kIdYes);
  {
    HeadlessDialogs dialogs;
    dialogs.Expect(101, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
    EXPECT_EQ(RunUninstall(folder + "warnel"), 1);
  }
  bool reported = false;
  for (const auto& shown : Ui().shown()) reported |= shown.text == "Regセクションがおかしいです。";
  EXPECT_TRUE(reported);
  EXPECT_EQ(ReadFileOrEmpty(root_ / "victims/victim.txt"), "keep");
  EXPECT_EQ(ReadFileOrEmpty(root_ / "home/outside.txt"), "keep");
  EXPECT_EQ(ReadFileOrEmpty(root_ / "home/prog"), "keep");
  EXPECT_TRUE(fs::IsFolder(Home()));
  EXPECT_TRUE(plat::sys::RegistryKeyExists(Hive::kCurrentUser, "Software\\Keep"));
  EXPECT_FALSE(fs::Exists(folder + "prog"));
  EXPECT_TRUE(fs::Exists(folder + "sub"));  // the link is the user's

  // A removal asked for the home folder itself (a tampered uninstall entry) is refused.
  ASSERT_TRUE(plat::testing::WriteFile(Home() + "Warnel.INF", "[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n"));
  ResetInstallerState();
  Ui().Reset();
  HeadlessDialogs dialogs;
  EXPECT_EQ(RunUninstall(Home() + "warnel"), 0);
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].text, Home() + "内のOrdavinをアンインストールできません。");
  EXPECT_EQ(ReadFileOrEmpty(root_ / "home/prog"), "keep");
  EXPECT_TRUE(dialogs.ran().empty());
}

// A suite that runs without installation (the build's program folder or a copy of it, with
// its staged data folder) is no installation: "/r" and "x" refuse it and delete nothing,
// also when an uninstall entry of an earlier faulty installation names its data folder.
TEST_F(InstallTest, StagedSuiteIsNeverRemoved) {
  const std::string suite = Home() + "build/app/";
  const std::string inf =
      "[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=kelvora\n2=share/JW_D_HE2.DAT,JW_D_HE2.DAT\n";
  std::filesystem::create_directories(suite + "share");
  for (const char* name : {"kelvora", "warnel", "share/JW_D_HE2.DAT", "share/warnel"}) {
    ASSERT_TRUE(plat::testing::WriteFile(suite + name, name));
  }
  ASSERT_TRUE(plat::testing::WriteFile(suite + "Warnel.INF", inf));
  ASSERT_TRUE(plat::testing::WriteFile(suite + "share/Warnel.INF", inf));
  const std::set<std::string> before = FilesBelow(suite);
  struct Case {
    std::vector<std::string> args;
    std::string exe;
    std::string refused;
  } const cases[] = {
      {{"/r"}, suite + "warnel", suite},
      {{"x", suite + "warnel"}, "/elsewhere/warnel", suite},
      {{"/r"}, suite + "share/warnel", suite + "share/"},
      {{"x", suite + "share/warnel"}, "/elsewhere/warnel", suite + "share/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.exe);
    ResetInstallerState();
    Ui().Reset();
    Ui().PushAnswer(ui::kIdOk);
    Ui().PushAnswer(ui::kIdYes);
    HeadlessDialogs dialogs;
    EXPECT_EQ(WarnelWinMain(c.args, c.exe), 0);
    ASSERT_FALSE(Ui().shown().empty());
    EXPECT_EQ(Ui().shown().back().text, c.refused + "内のOrdavinをアンインストールできません。");
    EXPECT_TRUE(dialogs.ran().empty());
    EXPECT_EQ(FilesBelow(suite), before);
  }
}

// A resident product: no options page, its shortcut in the autostart folder only.
TEST_F(InstallTest, ResidentProductStartsFromTheAutostartFolder) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\nTSR=1\n1=prog\n");
  for (const char* f : {"warnel", "prog"}) ASSERT_TRUE(plat::testing::WriteFile(root_ / "source/" + f, f));
  ASSERT_EQ(LoadSetupInfo(), 1);
  HeadlessDialogs dialogs;
  dialogs.Expect(100, [&](DialogDriver& d) {
    d.Type(1001, Home() + "App");
    d.Click(kIdWizardNext);
    EXPECT_EQ(Wizard(d).page(), 103);
    d.Click(kIdWizardFinish);
  });
  RunSetupWizard();
  EXPECT_TRUE(fs::IsFile(root_ / "config/autostart/Ordavin.desktop"));
  EXPECT_FALSE(fs::Exists(root_ / "data/applications/Ordavin.desktop"));
  EXPECT_FALSE(fs::Exists(Home() + "Desktop/Ordavin.desktop"));

  ResetInstallerState();
  Ui().PushAnswer(ui::kIdOk);
  Ui().PushAnswer(ui::kIdYes);
  dialogs.Expect(101, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  WarnelWinMain({"r"}, Home() + "App/warnel");
  EXPECT_EQ(Ui().shown()[0].text,
            "Ordavinを削除しますまだ常駐している場合は、今すぐ終了させてからOKボタンを押してください。");
  EXPECT_FALSE(fs::Exists(root_ / "config/autostart/Ordavin.desktop"));
}

// The folder page's checks, in their order; each keeps the wizard on the page. A folder
// that does not exist is made to see that it can be, and taken away again.
TEST_F(InstallTest, FolderPageChecks) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n");
  ASSERT_EQ(LoadSetupInfo(), 1);
  QxInstaller.Administrator = false;
  ASSERT_TRUE(plat::testing::WriteFile(Home() + "file.txt", "x"));
  const std::string fallback = root_ / "data/Ordavin";
  struct Case {
    std::string typed;
    std::string message;
    std::string edit_after;
  } cases[] = {
      {"/", "ルートディレクトリにはインストールできません。", "/"},
      {"relative/x", "「" + fallback + "」のように、/ で始まる正しいパス名を指定してください。",
       "relative/x"},
      {"/etc/ordavin", "/etc/ordavin/にはインストールできません。", fallback + "/"},
      {"/opt/Ordavin", "管理者権限がないため、/opt/Ordavin/は指定できません", "/opt/Ordavin"},
      {Home() + "file.txt/sub", Home() + "file.txt/sub/を作成できませんでした。",
       Home() + "file.txt/sub"},
      // The folder the installer runs from and one inside it: the copy would overwrite the
      // package and its removal would empty it.
      {root_ / "source", root_ / "source/にはインストールできません。", fallback + "/"},
      {root_ / "source/share/x", root_ / "source/share/x/にはインストールできません。",
       fallback + "/"},
      // Another suite that runs without installation: its data folder and its own folder.
      {Home() + "build/app/share", Home() + "build/app/share/にはインストールできません。",
       fallback + "/"},
      {Home() + "build/app", Home() + "build/app/にはインストールできません。", fallback + "/"},
  };
  std::filesystem::create_directories(Home() + "build/app/share");
  ASSERT_TRUE(plat::testing::WriteFile(Home() + "build/app/kelvora", "program"));
  ASSERT_TRUE(plat::testing::WriteFile(Home() + "build/app/share/JW_D_HE2.DAT", "shipped"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Ui().Reset();
    HeadlessDialogs dialogs;
    dialogs.Expect(100, [&](DialogDriver& d) {
      d.Type(1001, c.typed);
      d.Click(kIdWizardNext);
      EXPECT_EQ(Wizard(d).page(), 100);
      EXPECT_EQ(d.dialog().ItemText(1001), c.edit_after);
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(RunSetupWizard(), ui::kIdCancel);
    ASSERT_EQ(Ui().shown().size(), 1u);
    EXPECT_EQ(Ui().shown()[0].text, c.message);
  }
  HeadlessDialogs dialogs;
  dialogs.Expect(100, [&](DialogDriver& d) {
    d.Type(1001, Home() + "a/b/c");
    d.Click(kIdWizardNext);
    EXPECT_EQ(Wizard(d).page(), 107);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(RunSetupWizard(), ui::kIdCancel);
  EXPECT_FALSE(fs::Exists(Home() + "a"));
  EXPECT_FALSE(plat::sys::RegistryKeyExists(Hive::kLocalMachine, UninstallKey()));
}

// A destination that is a link (to a file of the user's elsewhere) is not written through.
TEST_F(InstallTest, CopyDoesNotFollowALinkOutOfTheFolder) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n");
  for (const char* f : {"warnel", "prog"}) ASSERT_TRUE(plat::testing::WriteFile(root_ / "source/" + f, f));
  ASSERT_EQ(LoadSetupInfo(), 1);
  const std::string folder = Home() + "App/";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(plat::testing::WriteFile(Home() + "precious", "keep"));
  ASSERT_EQ(symlink((Home() + "precious").c_str(), (folder + "prog").c_str()), 0);
  std::string status;
  RunWizard(folder, &status);
  EXPECT_EQ(ReadFileOrEmpty(Home() + "precious"), "keep");
  EXPECT_NE(status.find("prog"), std::string::npos);
}

// The read-me of page 100: the heading, the first line, the sections between the two
// markers, the notes; the window title from the first line.
TEST_F(InstallTest, ReadMeText) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n");
  ASSERT_TRUE(plat::testing::WriteFile(
      root_ / "source/ReadMe.txt",
      Cp932Literal("Ordavin 1.0\r\nskipped\r\n１、今回の変更内容\r\n◆新しく\r\nline a\r\n"
                   "２、運用に必要な環境\r\nnot shown\r\n１、今回の変更内容\r\nlast without CR")));
  std::string title;
  const std::string text = BuildReadMeText(&title);
  EXPECT_EQ(title, "Ordavin 1.0");
  const std::string expected_start = Cp932Literal(
      "　　　　　　　　　　＜＜Ordavinのインストール＞＞\r\n　　　　　(インストールに関する留意点は後半に記述しています)\r\n"
      "\r\n　　　　Ordavin 1.0\r\n\r\n１、今回の変更内容\r\n\r\n◆新しく\r\n　　　　line a"
      "\r\n　　　　１、今回の変更内容\r\n－");
  EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
  EXPECT_EQ(text.find("not shown"), std::string::npos);
  EXPECT_EQ(text.find("last without"), std::string::npos);

  std::filesystem::remove(root_ / "source/ReadMe.txt");
  Ui().Reset();
  BuildReadMeText(&title);
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].text, " ReadMe.txt をオープンできませんでした-112");
}

// The main program's file cannot be removed (here: something else stands under its name):
// the skip notice, the request to end it and try again, and the removal stops with the
// uninstall entry kept.
TEST_F(InstallTest, RemovalStopsWhenTheMainProgramStays) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n2=data.bin\n");
  for (const char* f : {"warnel", "prog", "data.bin"}) {
    ASSERT_TRUE(plat::testing::WriteFile(root_ / "source/" + f, f));
  }
  ASSERT_EQ(LoadSetupInfo(), 1);
  const std::string folder = Home() + "App/";
  RunWizard(folder);
  ASSERT_TRUE(std::filesystem::remove(folder + "prog"));
  std::filesystem::create_directories(folder + "prog");
  ResetInstallerState();
  Ui().Reset();
  Ui().PushAnswer(ui::kIdYes);
  HeadlessDialogs dialogs;
  dialogs.Expect(101, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(1010),
              folder + " にはまだファイルが残っています。\n必要に応じ後で削除してください。");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(RunUninstall(folder + "warnel"), 1);
  ASSERT_EQ(Ui().shown().size(), 3u);
  EXPECT_EQ(Ui().shown()[1].text,
            folder + "progの削除に失敗しました。このファイルをスキップして処理を続行します。");
  EXPECT_EQ(Ui().shown()[2].text, folder + "prog の削除に失敗しました。Ordavinを終了して、"
                                           "もう一度アンインストールをやり直してください。");
  EXPECT_FALSE(fs::Exists(folder + "data.bin"));  // removed before the main program
  EXPECT_TRUE(fs::IsFile(folder + "warnel"));
  EXPECT_TRUE(plat::sys::RegistryKeyExists(Hive::kLocalMachine, UninstallKey()));
}

// The browse button takes the chosen folder into the edit.
TEST_F(InstallTest, BrowseFillsTheFolder) {
  WriteInf("[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n1=prog\n");
  ASSERT_EQ(LoadSetupInfo(), 1);
  HeadlessDialogs dialogs;
  dialogs.AnswerFolder(Home() + "chosen");
  dialogs.Expect(100, [&](DialogDriver& d) {
    d.Click(1002);
    EXPECT_EQ(d.dialog().ItemText(1001), Home() + "chosen/");
    d.Click(ui::kIdCancel);
  });
  RunSetupWizard();
  EXPECT_EQ(dialogs.unused(), 0u);
}

// The program needs someone to answer its pages: without a display it says so and ends.
TEST(WarnelProgram, EndsWithoutADisplay) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);  // renders, but nobody sees it
  int code = -1;
  ASSERT_EQ(plat::sys::RunAndWait({std::string(ORDAVIN_BINARY_DIR) + "/app/warnel"}, {}, &code), 0);
  unsetenv("QT_QPA_PLATFORM");
  EXPECT_EQ(code, 2);
}

TEST(Shortcuts, ExecValueQuotesAndEscapes) {
  struct Case {
    std::string program;
    std::string arguments;
    std::string exec;
  } cases[] = {
      {"/opt/o/kelvora", "", "/opt/o/kelvora"},
      {"/home/u/My Apps/kelvora", "/r", "\"/home/u/My Apps/kelvora\" /r"},
      {"/a/$x`y\"z", "", "\"/a/\\\\$x\\\\`y\\\\\"z\""},
      {"/a/100%", "--x 50%", "/a/100%% --x 50%%"},
      {"/a/b\\c", "", "\"/a/b\\\\\\\\c\""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::sys::DesktopExecValue(c.program, c.arguments), c.exec) << c.program;
}

}  // namespace
