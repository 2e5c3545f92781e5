// The version check and the notices against a local HTTPS server (core/testdata/https_server.py,
// with a certificate made here and trusted for these tests only): newer, same, older,
// unreachable, notices by date, and the window left free while a transfer waits.
#include "app/commands/version_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/start/window_test_support.h"
#include "core/outside_programs.h"
#include "platform/sys/sys.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;
using plat::text::Cp932Literal;
namespace ui = plat::ui;

class VersionCheckTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    keys_ = new TempFolder;
    site_ = new TempFolder;
    int code = -1;
    const std::string cert = *keys_ / "server.pem", key = *keys_ / "server.key";
    ASSERT_EQ(plat::sys::RunAndWait({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                                     "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                     "subjectAltName=IP:127.0.0.1"},
                                    {}, &code),
              0);
    ASSERT_EQ(code, 0);
    server_ = new plat::sys::ChildProcess;
    const std::string port_file = *keys_ / "port";
    ASSERT_EQ(server_->Start({"/usr/bin/python3", plat::testing::SourcePath("core/testdata/https_server.py"), cert,
                              key, port_file, site_->path()},
                             {}),
              0);
    ASSERT_FALSE(plat::testing::AwaitFile(port_file).empty()) << "the test server did not start";
    port_ = ReadFileOrEmpty(port_file);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete site_;
    delete keys_;
  }
  void SetUp() override {
    WindowTest::SetUp();
    ResetOutsideProgramState();
    QxOutsidePrograms.DownloadCaFile = *keys_ / "server.pem";
    plat::sys::SetNetworkStateForTests([] { return true; });
    SetSite("https://127.0.0.1:" + port_ + "/");
    for (const char* name : {"Version.txt", "_qov_ImportantNotices.txt"}) plat::fs::Remove(*site_ / name);
  }
  void TearDown() override {
    AbandonVersionCheck();
    plat::sys::SetNetworkStateForTests(nullptr);
    ResetOutsideProgramState();
    WindowTest::TearDown();
  }
  static void SetSite(const std::string& address) {
    plat::sys::RegistryWrite(plat::sys::Hive::kCurrentUser, "Software\\Halvet\\Ordavin", "UpdateSite", address);
  }
  static void Publish(const std::string& version_line, const std::string& notice_line) {
    ASSERT_TRUE(WriteFile(*site_ / "Version.txt", version_line + "\r\nsecond line\r\n"));
    ASSERT_TRUE(WriteFile(*site_ / "_qov_ImportantNotices.txt", notice_line + "\r\n"));
  }
  // Polls as the window's timer does until the check has shown what it found. The limit
  // only ends the wait for a check that never finishes, however busy the machine is.
  static bool Finish() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      if (PollVersionCheck()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }

  static TempFolder* keys_;
  static TempFolder* site_;
  static plat::sys::ChildProcess* server_;
  static std::string port_;
};

TempFolder* VersionCheckTest::keys_ = nullptr;
TempFolder* VersionCheckTest::site_ = nullptr;
plat::sys::ChildProcess* VersionCheckTest::server_ = nullptr;
std::string VersionCheckTest::port_;

TEST_F(VersionCheckTest, NumbersAndDatesAreTakenFromTheirPlaces) {
  EXPECT_EQ(VersionNumberOf("Ordavin Version 1.00"), "1.00");
  EXPECT_EQ(VersionNumberOf("Ordavin Version3.14r and more"), "3.14r");
  EXPECT_EQ(VersionNumberOf("no number"), "");
  EXPECT_EQ(NoticeDateNumber(Cp932Literal("2026年12月17日 お知らせ")), 20261217);
  EXPECT_EQ(NoticeDateNumber("2026/12/17 notice"), 0);
  EXPECT_EQ(NoticeDateNumber("short"), 0);
}

TEST_F(VersionCheckTest, StartAsksOncePerNewVersionAndRemembersIt) {
  const std::string notice = Cp932Literal("2026年12月17日 点検のお知らせ");
  struct Case {
    const char* remote;
    const char* seen;  // CNVE before
    bool asked;
    int flag;
  };
  const Case cases[] = {
      {"Ordavin Version 1.01", "", true, 1},
      {"Ordavin Version 1.01", "1.01", false, 1},
      {"Ordavin Version 1.00", "0.99", false, 0},
      {"Ordavin Version 0.99", "0.99", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    plat::testing::Ui().Reset();
    QxViewDisplay.QxNewVersionFlag = 0;
    ProgramSettings.sCNOH = 20261217;  // the notice was read
    std::snprintf(ProgramSettings.sCNVE, sizeof ProgramSettings.sCNVE, "%s", c.seen);
    Publish(c.remote, notice);
    plat::testing::Ui().PushAnswer(ui::kIdNo);
    CheckForNewVersionAtStart();
    ASSERT_TRUE(Finish());
    const std::vector<std::string> asked = {"Ordavinの新バージョン(Ver1.01)を入手可能です。\n\nOrdavinのホームページを開きますか？"};
    EXPECT_EQ(ShownTexts(), c.asked ? asked : std::vector<std::string>{});
    EXPECT_EQ(QxViewDisplay.QxNewVersionFlag, c.flag);
    EXPECT_EQ(std::string(ProgramSettings.sCNVE), VersionNumberOf(c.remote));
  }
  // The version text lands in the program's data folder, not in the current folder.
  EXPECT_TRUE(plat::fs::Exists(plat::sys::DataFolder() + "$QovVersion$.qov"));
  EXPECT_FALSE(plat::fs::Exists("$QovVersion$.qov"));
}

TEST_F(VersionCheckTest, OnDemandReportsEveryOutcome) {
  struct Case {
    const char* remote;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"Ordavin Version 1.00", {"ご利用中のOrdavinは最新バージョンです。(Version1.00)"}},
      {"Ordavin Version 0.98", {"ご利用中のOrdavinはベータ版です。(Version1.00)\n\n正規の最新バージョンはVersion0.98です。"}},
      {"Ordavin Version 1.02",
       {"ご利用中のOrdavinは旧バージョンです。(Version1.00)\n\n最新バージョンはVersion1.02です。",
        "Ordavin新バージョンを入手案内を記述した\n\nOrdavinのホームページを開きますか？"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    plat::testing::Ui().Reset();
    Publish(c.remote, "x");
    plat::testing::Ui().PushAnswer(ui::kIdOk);
    plat::testing::Ui().PushAnswer(ui::kIdNo);
    CheckForNewVersionNow();
    ASSERT_TRUE(Finish());
    EXPECT_EQ(ShownTexts(), c.shown);
  }
}

TEST_F(VersionCheckTest, NoticesByDateShownLiterallyAndOnDemand) {
  // Conversions in the line are shown as they stand.
  const std::string notice = Cp932Literal("2026年12月18日 100%s 割引 %n のお知らせ");
  Publish("Ordavin Version 1.00", notice);
  ProgramSettings.sCNOH = 20261217;
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  CheckForNewVersionAtStart();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"2026年12月18日 100%s 割引 %n のお知らせ"});
  EXPECT_EQ(ProgramSettings.sCNOH, 20261218);

  // Seen: not at the next start, but on the Help menu's command.
  plat::testing::Ui().Reset();
  CheckForNewVersionAtStart();
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(ShownTexts().empty());
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  ShowImportantNotices(1);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ShownTexts().size(), 1u);
}

// Every start asked nothing of the user but showed "ダウンロードに失敗しました" twice.
TEST_F(VersionCheckTest, UnreachableSiteOrNoNetwork) {
  // At start a failing site is silent; on demand it is reported.
  SetSite("https://127.0.0.1:1/");
  CheckForNewVersionAtStart();
  ASSERT_TRUE(Finish());
  EXPECT_TRUE(ShownTexts().empty());
  ShowImportantNotices(1);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ダウンロードに失敗しました"});
  plat::testing::Ui().Reset();
  CheckForNewVersionNow();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ダウンロードに失敗しました"});

  // No site set: the start does not even try (no check is under way).
  plat::testing::Ui().Reset();
  SetSite("");
  CheckForNewVersionAtStart();
  EXPECT_TRUE(PollVersionCheck());
  EXPECT_TRUE(ShownTexts().empty());

  plat::testing::Ui().Reset();
  plat::sys::SetNetworkStateForTests([] { return false; });
  CheckForNewVersionAtStart();
  ShowImportantNotices(1);
  EXPECT_TRUE(Finish());
  EXPECT_TRUE(ShownTexts().empty());
  CheckForNewVersionNow();
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"インターネットに接続されていません"});
}

TEST_F(VersionCheckTest, TheWindowStaysFreeWhileATransferWaits) {
  Publish("Ordavin Version 1.01", "x");
  ASSERT_TRUE(WriteFile(*site_ / "Version.txt.hold", ""));
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  CheckForNewVersionAtStart();
  // The transfer waits as long as the hold lies there (up to a minute), so a start that
  // waited for it would find it ended here: the window's timer finds the check still under
  // way, again and again.
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(PollVersionCheck());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ShownTexts().empty());
  ASSERT_TRUE(plat::fs::Remove(*site_ / "Version.txt.hold"));
  ASSERT_TRUE(Finish());
  EXPECT_EQ(ShownTexts().size(), 1u);
}

TEST_F(VersionCheckTest, ARaisedStopEndsATransferUnderWay) {
  // What the end of the program does to a check still waiting for the site: the transfer
  // stops instead of holding the exit for as long as the site keeps it (here a minute).
  Publish("Ordavin Version 1.01", "x");
  ASSERT_TRUE(WriteFile(*site_ / "Version.txt.hold", ""));
  const std::string target = *site_ / "fetched.txt";
  std::atomic<bool> stop{false};
  QuietDownload result = QuietDownload::kDone;
  std::thread transfer([&] {
    result = DownloadUrlToFileQuietly("https://127.0.0.1:" + port_ + "/Version.txt", target, &stop);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stop = true;
  transfer.join();
  EXPECT_EQ(result, QuietDownload::kFailed);
  EXPECT_FALSE(plat::fs::IsFile(target));
  ASSERT_TRUE(plat::fs::Remove(*site_ / "Version.txt.hold"));
}

}  // namespace
