// The shell's small dialogs: the save-folder notice stores its tick only on OK, the
// launcher introduction makes the desktop entries and switches over to the launcher, and
// the latest-version dialog opens the web site's top page.
#include "app/start/shell_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/convert/converter_standins_test_support.h"
#include "app/start/launcher_link.h"
#include "app/start/window_test_support.h"
#include "core/outside_programs.h"
#include "core/settings_file.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"

namespace {

using plat::headless::DialogDriver;
using plat::sys::ScopedEnv;
namespace ui = plat::ui;

// These repeat the ids in the dialogs' source, where they are local to an unnamed namespace; a
// change there has to be made here as well.
constexpr int kFolderEdit = 1365;
constexpr int kDoNotShowCheck = 1020;
constexpr int kIntroEdit = 1009;
constexpr int kWebButton = 1119;
constexpr int kShortcutButton = 1120;
constexpr int kCheckButton = 1119;
constexpr int kDownloadButton = 1429;

// Each test queues its dialog scripts with dialogs_.Expect before the code under test opens a
// dialog, because DoModal returns only when the dialog has ended. Message boxes are recorded
// separately and read through Shown.
class ShellDialogTest : public WindowTest {
 protected:
  // The recorded boxes are cleared and the network is reported as present, so results do not
  // depend on the machine; a test that needs to be offline overrides this.
  void SetUp() override {
    WindowTest::SetUp();
    plat::testing::Ui().Reset();
    plat::sys::SetNetworkStateForTests([] { return true; });
  }
  // A script left unused means that an expected dialog did not open, and this fails the test. The
  // network override and the hooks are process-wide, so they are put back for the next test.
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    EXPECT_EQ(dialogs_.unused(), 0u);
    plat::sys::SetNetworkStateForTests(nullptr);
    QxWindowStartupHooks = {};
    WindowTest::TearDown();
  }
  std::string SettingsBytes() const {
    return plat::testing::ReadFileOrEmpty(program_ / kSettingsFileName);
  }
  // Questions and notices appear in one list in the order shown, which lets the tests check the
  // sequence by index.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }
  // A stand-in of the desktop's handler recording what it was asked to open, and of the
  // launcher recording its arguments and folder.
  void InstallStandins() {
    ASSERT_TRUE(converter_standins::Install(
        bin_ / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"${0%/*}/opened\"\n"));
    ASSERT_TRUE(converter_standins::Install(
        bin_ / "pennrow", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$PWD\" > \"${0%/*}/started\"\n"));
  }
  plat::testing::TempFolder bin_;
};

// Covers the two ways out by OK and two ways of dismissing the notice. In the dismissed cases the
// box is ticked, so a NAPS of 0 afterwards shows that the tick was dropped.
TEST_F(ShellDialogTest, SaveFolderNoticeStoresItsTickOnlyOnOk) {
  struct Case {
    const char* what;
    bool tick;
    void (*end)(DialogDriver&);
    int naps_after;
    bool file_written;
  };
  const Case cases[] = {
      {"OK with the tick", true, [](DialogDriver& d) { d.Click(ui::kIdOk); }, 1, true},
      {"OK without the tick", false, [](DialogDriver& d) { d.Click(ui::kIdOk); }, 0, true},
      {"Escape", true, [](DialogDriver& d) { d.Escape(); }, 0, false},
      {"close box", true, [](DialogDriver& d) { d.CloseBox(); }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSettings.sNAPS = 0;
    std::strcpy(ProgramSettings.sNAPF, plat::text::Cp932Literal(input_.path() + "保存先/").c_str());
    // Brings the file level with memory before the change below. In the case of OK without the
    // tick NAPS stays 0, so the changed sNTFF is what makes the new bytes differ from the old.
    WriteSettings(1);
    // An in-memory change only the notice's own write would carry to the file.
    ProgramSettings.sNTFF = 1;
    const std::string before = SettingsBytes();
    dialogs_.Expect(213, [&](DialogDriver& d) {
      // NAPF holds CP932 while the edit is compared with UTF-8, so this also checks the conversion
      // of the Japanese folder name.
      EXPECT_EQ(d.dialog().ItemText(kFolderEdit), input_.path() + "保存先/");
      if (c.tick) d.Click(kDoNotShowCheck);
      c.end(d);
    });
    ShowSaveFolderNotice(ProgramSettings.sNAPF);
    EXPECT_EQ(ProgramSettings.sNAPS, c.naps_after);
    EXPECT_EQ(SettingsBytes() != before, c.file_written);
    // Put back to 0, or the next round would save the 1 beforehand and find no difference after
    // OK.
    ProgramSettings.sNTFF = 0;
  }
}

// No dialog script is queued, since a run context of 2 has to lead to a plain information box.
TEST_F(ShellDialogTest, SaveFolderNoticeOfACommandLineRunIsAnInformationBox) {
  QxStartup.QxRunContext = 2;
  ShowSaveFolderNotice("/media/out/");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "保存ができないメディアのため、保存先フォルダを変更します。\n/media/out/");
}

TEST_F(ShellDialogTest, LauncherIntroductionMakesTheShortcutOnlyOnYes) {
  plat::testing::TempFolder home;
  // Both folders point into a temporary home, so the entries are not made on the real desktop or
  // in the real menu.
  ScopedEnv desktop{"XDG_DESKTOP_DIR", (home.path() + "Desktop").c_str()};
  ScopedEnv data{"XDG_DATA_HOME", (home.path() + "data").c_str()};
  const std::string on_desktop = home.path() + "Desktop/ordavin-pennrow.desktop";
  const std::string in_menu = home.path() + "data/applications/ordavin-pennrow.desktop";

  // No: nothing made, the dialog stays open; Yes: both entries, the dialog ends as Cancel.
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  // Answers are used in the order pushed: the first click on the shortcut button gets No, the
  // second gets Yes.
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  dialogs_.Expect(244, [&](DialogDriver& d) {
    const std::string text = d.dialog().ItemText(kIntroEdit);
    EXPECT_EQ(text.rfind("OrdavinのPDF変換機能を利用したJWW/JWC/DXF/DWG閲覧\r\nランチャーです。\r\n\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("「インターネット上で解説」ボタンをクリックしてください。\r\n"),
              std::string::npos);
    d.Click(kShortcutButton);
    EXPECT_TRUE(d.open());
    EXPECT_FALSE(Exists(on_desktop));
    d.Click(kShortcutButton);
    EXPECT_FALSE(d.open());
  });
  CLauncherInfoDlg dialog;
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  // Two questions and one confirmation: index 0 is the question answered No, 1 the one answered
  // Yes, and 2 the notice that the shortcut was made.
  ASSERT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Shown()[0], "デスクトップにPennrowのショートカットを作成しますか？");
  EXPECT_EQ(Shown()[2],
            "デスクトップにPennrowのショートカットを作成しました。\n\n一度Ordavin初期画面に戻ります。");

  const std::string entry = plat::testing::ReadFileOrEmpty(on_desktop);
  EXPECT_EQ(entry, plat::testing::ReadFileOrEmpty(in_menu));
  EXPECT_NE(entry.find("\nName=Pennrow\n"), std::string::npos);
  EXPECT_NE(entry.find("\nComment=AutoCADとJw_cadのCADデータ閲覧ランチャー\n"), std::string::npos);
  // The path is expected without quotes, which holds as long as the test program's folder has no
  // blanks; the next test covers quoting.
  EXPECT_NE(entry.find("\nExec=" + plat::sys::ExecutableFolder() + "pennrow\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(on_desktop.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
}

// Exec is read as a command line, where a blank would split the path, so it is quoted. Path is a
// plain value and stays unquoted.
TEST_F(ShellDialogTest, LauncherShortcutEntryQuotesAFolderWithBlanks) {
  const std::string entry = LauncherShortcutEntry("/opt/my tools/");
  EXPECT_NE(entry.find("\nExec=\"/opt/my tools/pennrow\"\n"), std::string::npos);
  EXPECT_NE(entry.find("\nPath=/opt/my tools/\n"), std::string::npos);
}

// The web button has to end in one message box and leave the introduction open. The exact
// comparison of the list also rules out further boxes.
TEST_F(ShellDialogTest, LauncherIntroductionWebPageWithoutNetwork) {
  plat::sys::SetNetworkStateForTests([] { return false; });
  dialogs_.Expect(244, [&](DialogDriver& d) {
    d.Click(kWebButton);
    EXPECT_TRUE(d.open());
    d.Click(ui::kIdCancel);
  });
  CLauncherInfoDlg dialog;
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  EXPECT_EQ(Shown(), std::vector<std::string>{"インターネットに接続されていません"});
}

TEST_F(ShellDialogTest, SwitchToLauncherStartsItOnlyOnOk) {
  InstallStandins();
  struct Case {
    const char* what;
    int button;
    bool launcher_present;
    bool switched;
  };
  const Case cases[] = {
      {"Cancel", ui::kIdCancel, true, false},
      {"Pennrowを試す", ui::kIdOk, true, true},
      {"launcher missing", ui::kIdOk, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::Ui().Reset();
    // Removes the record of an earlier round, so that AwaitFile can only find the start made by
    // this case.
    std::remove((bin_ / "started").c_str());
    // sCPOS starts at 1, so the 0 expected in the file below cannot simply be the starting value.
    ProgramSettings.sCPOS = 1;
    WriteSettings(0);
    // The missing launcher is played by a folder that holds no pennrow, so the start itself fails
    // after the user has agreed.
    const std::string folder = c.launcher_present ? bin_.path() : input_.path();
    dialogs_.Expect(244, [&](DialogDriver& d) { d.Click(c.button); });
    EXPECT_EQ(SwitchToLauncher(folder), c.switched);
    if (c.button == ui::kIdCancel) {
      EXPECT_TRUE(Shown().empty());
      continue;
    }
    // The settings as at a normal end, the user told first.
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown()[0], "Ordavinを終了させてPennrowを起動します");
    EXPECT_EQ(FileCpos(), 0);
    if (c.switched) {
      // One argument (the program alone), started in its own folder.
      std::string folder_only = bin_.path();
      // The shell's $PWD has no trailing '/', while path() does. For "/tmp/x/" the expected record
      // is "0|/tmp/x": no arguments after the program, and its own folder as working folder.
      folder_only.pop_back();
      EXPECT_EQ(plat::testing::AwaitFile(bin_ / "started"), "0|" + folder_only + "\n");
    } else {
      // The announcement comes before the start is tried, so a failure shows a second box after
      // it.
      ASSERT_EQ(Shown().size(), 2u);
      EXPECT_NE(Shown()[1].find("pennrow\nを起動できませんでした"), std::string::npos);
    }
  }
}

TEST_F(ShellDialogTest, LatestVersionDialogOpensTheTopPage) {
  InstallStandins();
  // bin_ is searched first, so its xdg-open is found ahead of an installed one.
  ScopedEnv path{"PATH", (bin_.path() + ":/usr/bin:/bin").c_str()};
  // Static, because the hook's lambda can then count without a capture and still be stored as a
  // plain function pointer. It outlives the test, hence the reset.
  static int checks = 0;
  checks = 0;
  // Without the version check its button is off.
  dialogs_.Expect(215, [&](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsItemEnabled(kCheckButton));
    d.Click(ui::kIdCancel);
  });
  {
    CLatestVersionDlg dialog;
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  }
  // Set before the second dialog is built, since the constructor decides whether the check button
  // is enabled.
  QxWindowStartupHooks.CheckForNewVersionNow = [] { ++checks; };
  dialogs_.Expect(215, [&](DialogDriver& d) {
    d.Click(kCheckButton);
    EXPECT_EQ(checks, 1);
    d.Click(kDownloadButton);
    EXPECT_TRUE(d.open());
    d.Enter();  // the default button: the page again, the dialog stays
    EXPECT_TRUE(d.open());
    d.Click(ui::kIdCancel);
  });
  CLatestVersionDlg dialog;
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  const std::string page = ProductPageAddress("index.html") + "\n";
  // The click and Enter each append one line. The handler runs as a separate process, so the test
  // waits until the bytes of both lines have arrived.
  EXPECT_EQ(plat::testing::AwaitFile(bin_ / "opened", 2 * page.size()), page + page);
}

}  // namespace
