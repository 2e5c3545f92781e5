/*
 * Runs the real launching, web page and download code against small child processes, a shell
 * script and a local HTTPS server, and checks results, files on disk and the messages shown. Each
 * web test narrows PATH to a folder of its own and sets the network state by hand, so the outcome
 * does not depend on the machine's browser or connection. The download tests share one server and
 * its certificates across the suite, while the output folder and the program state are fresh for
 * each test.
 */
#include "core/outside_programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/messages.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::Ui;

// Comparing this whole list checks the number and order of the messages as well as their wording,
// so an extra message fails a test too.
std::vector<std::string> ShownTexts() {
  std::vector<std::string> texts;
  for (const auto& box : Ui().shown()) texts.push_back(box.text);
  return texts;
}

TEST(RunProcessAndWait, EndsByItselfCannotStartOrOutlastsTheLimit) {
  TempFolder t;
  // Starts at a value that "exit 4" cannot give, so the check below proves that the call stored
  // the status.
  int code = -1;
  EXPECT_EQ(RunProcessAndWait(1, {"/bin/sh", "-c", "exit 4"}, std::chrono::seconds(10), &code),
            kProcessEnded);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(RunProcessAndWait(0, {t / "missing"}, std::chrono::seconds(10)), kProcessNotStarted);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProcessAndWait(1, {"/bin/sh", "-c", "sleep 30"}, std::chrono::milliseconds(200)),
            kProcessTimedOut);
  // The bound lies well above the 200 ms limit, to allow for a slow machine, and well below the 30
  // s sleep, so it fails if the call waits for the child to end by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(WindowsVersionCode, TheTableOfTheHomePlatform) {
  // The codes do not rise with the version: 6.3 gives 2004 but 10.0 gives 10. Version 3.7 gets the
  // general NT3.xx name with 300, and 5.2 gives code 0 with the name 不明.
  const struct {
    int platform, major, minor, code;
    const char* name;
  } cases[] = {
      {1, 4, 0, 95, "Windows95"},          {1, 4, 10, 98, "Windows98"},
      {2, 3, 51, 351, "WindowsNT3.51"},    {2, 3, 7, 300, "WindowsNT3.xx"},
      {2, 5, 1, 2001, "Windows xp"},       {2, 6, 3, 2004, "Windows 8.1"},
      {2, 10, 0, 10, "Windows 10"},        {2, 5, 2, 0, "不明"},
  };
  for (const auto& c : cases) {
    std::string name;
    EXPECT_EQ(WindowsVersionCode(c.platform, c.major, c.minor, &name), c.code);
    EXPECT_EQ(name, c.name);
  }
  // This system counts as the current version, under its own name.
  char buffer[32];
  EXPECT_EQ(GetWindowsVersionName(buffer), 10);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the name open.
  EXPECT_EQ(std::string(buffer).rfind("Linux", 0), 0u) << buffer;
}

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ui().Reset();
    ResetMessageLog();
    MakeHandler();
  }
  // The network state outlives the fixture, so the lambda of one test must not go on answering for
  // the next.
  void TearDown() override { plat::sys::SetNetworkStateForTests(nullptr); }
  // The script strips its own name from $0 to find its folder, writes its argument to "opening"
  // and renames that to "opened". The rename makes the file appear complete, so a waiting test
  // cannot read half an address. mv is called by its full path because PATH holds only bin_ during
  // the test.
  void MakeHandler() {
    ASSERT_TRUE(plat::testing::WriteFile(
        bin_ / "xdg-open",
        "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opening\" && /bin/mv \"${0%/*}/opening\" "
        "\"${0%/*}/opened\"\n"));
    ASSERT_EQ(chmod((bin_ / "xdg-open").c_str(), 0755), 0);
  }
  TempFolder bin_;
};

TEST_F(WebTest, OpenWebPageAsksTheNetworkFirst) {
  plat::sys::ScopedEnv path("PATH", bin_.path().c_str());
  plat::sys::SetNetworkStateForTests([] { return false; });
  EXPECT_EQ(OpenWebPage("https://www.halvet.example/"), -1);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"インターネットに接続されていません"});
  // A handler would run as a separate process, so one started by mistake needs a moment to leave
  // its file; checking at once could pass too early.
  usleep(100000);
  EXPECT_FALSE(plat::fs::Exists(bin_ / "opened"));

  Ui().Reset();
  plat::sys::SetNetworkStateForTests([] { return true; });
  const std::string page = ProductPageAddress("/_qov_ab_ofc.html");
  EXPECT_EQ(OpenWebPage(page.c_str()), 0);
  ASSERT_FALSE(plat::testing::AwaitFile(bin_ / "opened").empty());  // put in place whole
  EXPECT_EQ(ReadFileOrEmpty(bin_ / "opened"), "https://www.halvet.example/_qov_ab_ofc.html");
  EXPECT_TRUE(Ui().shown().empty());
}

TEST_F(WebTest, OpenWebPageSaysWhenNoHandlerCanBeStarted) {
  // The only folder on PATH is empty and the network counts as connected, so the message can come
  // only from the failed start.
  TempFolder empty;
  plat::sys::ScopedEnv path("PATH", empty.path().c_str());
  plat::sys::SetNetworkStateForTests([] { return true; });
  EXPECT_EQ(OpenWebPage("https://www.halvet.example/index.html"), -1);
  EXPECT_EQ(ShownTexts(),
            std::vector<std::string>{"https://www.halvet.example/index.htmlを開けませんでした"});
}

// A self-signed certificate for 127.0.0.1 and its key.
bool MakeCertificate(const std::string& cert, const std::string& key) {
  int code = -1;
  // The result of the call and the exit code of openssl must both be 0. -nodes leaves the key
  // without a passphrase, so the server can load it unattended, and subjectAltName holds the IP
  // entry that a client compares with the address in the URL.
  return plat::sys::RunAndWait({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                                "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                "subjectAltName=IP:127.0.0.1"},
                               {}, &code) == 0 &&
         code == 0;
}

// Downloads from a local HTTPS server (python3's http.server in TLS, core/testdata) whose
// certificate is made here and trusted through DownloadCaFile.
class DownloadTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The server presents server.pem, while other.pem
  // is made only as a trust file that does not match it. The port is known only once port_file has
  // content, so the wait must come before the read.
  static void SetUpTestSuite() {
    keys_ = new TempFolder;
    ASSERT_TRUE(MakeCertificate(*keys_ / "server.pem", *keys_ / "server.key"));
    ASSERT_TRUE(MakeCertificate(*keys_ / "other.pem", *keys_ / "other.key"));
    server_ = new plat::sys::ChildProcess;
    const std::string port_file = *keys_ / "port";
    ASSERT_EQ(server_->Start({"/usr/bin/python3",
                              plat::testing::SourcePath("core/testdata/https_server.py"),
                              *keys_ / "server.pem", *keys_ / "server.key", port_file},
                             {}),
              0);
    ASSERT_FALSE(plat::testing::AwaitFile(port_file).empty()) << "the test server did not start";
    port_ = ReadFileOrEmpty(port_file);
  }
  static void TearDownTestSuite() {
    delete server_;  // ends the server
    delete keys_;
  }
  void SetUp() override {
    Ui().Reset();
    ResetOutsideProgramState();
    // Set after the reset, so that the value chosen for the test stands.
    QxOutsidePrograms.DownloadCaFile = *keys_ / "server.pem";
  }
  void TearDown() override { ResetOutsideProgramState(); }

  // Uses the address rather than a host name, because the certificate names only 127.0.0.1.
  static std::string Url(const std::string& path) { return "https://127.0.0.1:" + port_ + path; }
  // What the output folder holds: nothing may be left of a failed download.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const plat::fs::Entry& e : plat::fs::List(out_.path(), "*")) names.push_back(e.name);
    return names;
  }
  std::string Target() const { return out_ / "notice.txt"; }

  // Static because gtest makes a new fixture object for each test, while the server and its keys
  // must last for the whole suite.
  static TempFolder* keys_;
  static plat::sys::ChildProcess* server_;
  static std::string port_;
  TempFolder out_;
};

TempFolder* DownloadTest::keys_ = nullptr;
plat::sys::ChildProcess* DownloadTest::server_ = nullptr;
std::string DownloadTest::port_;

TEST_F(DownloadTest, AWholeResourceLandsUnderItsName) {
  // Writing over the longer old text without truncating it would leave its tail behind, which the
  // exact comparison below would show.
  ASSERT_TRUE(plat::testing::WriteFile(Target(), "an older notice, longer than the new one"));
  EXPECT_EQ(DownloadUrlToFile(Url("/good").c_str(), Target().c_str()), 0);
  EXPECT_EQ(ReadFileOrEmpty(Target()),
            "Ordavin 1.23\r\n" + plat::text::Cp932Literal("最新版") + "\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"notice.txt"});

  // An empty resource makes an empty file.
  EXPECT_EQ(DownloadUrlToFile(Url("/empty").c_str(), Target().c_str()), 0);
  // An empty read alone could also mean a missing file, so this check is the one that proves the
  // file exists.
  EXPECT_TRUE(plat::fs::IsFile(Target()));
  EXPECT_EQ(ReadFileOrEmpty(Target()), "");
  EXPECT_TRUE(Ui().shown().empty());
}

TEST_F(DownloadTest, RefusedAndBrokenTransfersLeaveNoFile) {
  struct Case {
    const char* name;
    std::string url;
    std::string ca_file;
  };
  const std::string trusted = *keys_ / "server.pem";
  // Each row has one thing wrong: the first two keep a good address and change the trust file, the
  // other five keep the matching trust file and change the address.
  const Case cases[] = {
      {"certificate of another issuer", Url("/good"), *keys_ / "other.pem"},
      {"certificate not in the system's store", Url("/good"), ""},
      {"plain HTTP", "http://127.0.0.1:" + port_ + "/good", trusted},
      {"another scheme", "file:///etc/hostname", trusted},
      {"redirection to plain HTTP", Url("/to-http"), trusted},
      {"transfer broken off", Url("/broken"), trusted},
      {"HTTP error status", Url("/missing"), trusted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, since the exact comparison below would otherwise also see the messages
    // of earlier rows.
    Ui().Reset();
    QxOutsidePrograms.DownloadCaFile = c.ca_file;
    // A copy of an earlier download goes too, so a stale file is never taken for a new one.
    ASSERT_TRUE(plat::testing::WriteFile(Target(), "old"));
    EXPECT_EQ(DownloadUrlToFile(c.url.c_str(), Target().c_str()), -1);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ダウンロードに失敗しました"});
    EXPECT_TRUE(Names().empty());
  }
}

TEST_F(DownloadTest, AFileThatCannotBeMadeIsReportedApart) {
  // The parent folder does not exist, so the address and certificate are good and only making the
  // file can fail.
  const std::string target = out_ / "missing/notice.txt";
  EXPECT_EQ(DownloadUrlToFile(Url("/good").c_str(), target.c_str()), -1);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ファイルを作成できませんでした"});
  EXPECT_TRUE(Names().empty());
}

}  // namespace
