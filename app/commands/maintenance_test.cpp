// The maintenance mode: password records, dialogs 204 and 207, and the instruction drawing
// written and copied back whole, never over the live central file half-way.
#include "app/commands/maintenance.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/commands/about_dialog.h"
#include "app/reports/report_test_support.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"

namespace {

using plat::headless::DialogDriver;
using plat::testing::ReadFileOrEmpty;
using plat::testing::WriteFile;
namespace ui = plat::ui;

// Gives the tests two different configured passwords, so that each can also be tried where the
// other is expected. The registry records are made afresh in SetUp and removed in TearDown, so
// that a test that deletes one does not affect the next.
class MaintenanceTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ResetMaintenanceState();
    SetPassword(kMaintenancePasswordValue, MakePasswordRecord("ordavinkey", "salt-1", 1000));
    SetPassword(kLogSettingPasswordValue, MakePasswordRecord("logsetting", "salt-2", 1000));
  }
  void TearDown() override {
    for (const char* v : {kMaintenancePasswordValue, kLogSettingPasswordValue}) {
      plat::sys::RegistryDeleteValue(plat::sys::Hive::kLocalMachine, kPasswordKey, v);
    }
    ReportTest::TearDown();
  }
  static void SetPassword(const char* value, const std::string& record) {
    plat::sys::RegistryWrite(plat::sys::Hive::kLocalMachine, kPasswordKey, value, record);
  }
  // The step is queued before DoModal, which runs it when dialog 204 opens. The typed text is
  // captured by value and the dialog's end code is returned.
  int RunPassword(const std::string& typed) {
    dialogs_.Expect(204, [typed](DialogDriver& d) {
      d.Type(kAdminPasswordEdit, typed);
      d.Click(ui::kIdOk);
    });
    CAdminPassDlg dialog;
    return dialog.DoModal();
  }
  // The program folder's copy. It is also the work folder's until a test points
  // QxFolders.WorkFolder elsewhere, which is why SaveInstructionDrawing's output is looked for
  // here.
  std::string InstructionPath() const { return program_ / kInstructionDrawingName; }
  // The banner field as WriteBanner leaves it: the text, then zeros up to 128 bytes.
  static std::string Banner() {
    std::string banner(128, '\0');
    std::memcpy(banner.data(), kVersionBanner, std::strlen(kVersionBanner));
    return banner;
  }
};

TEST_F(MaintenanceTest, RecordsHoldNoPasswordAndIgnoreLetterCase) {
  const std::string record = MakePasswordRecord("OrdavinKey", "salt-1", 1000);
  // 73616c742d31 is "salt-1" in hex: 73 s, 61 a, 6c l, 74 t, 2d -, 31 1.
  EXPECT_EQ(record.rfind("pbkdf2-sha256$1000$73616c742d31$", 0), 0u);
  EXPECT_EQ(record.find("ordavin"), std::string::npos);
  // The same password under another salt must not give the same record.
  EXPECT_NE(record, MakePasswordRecord("OrdavinKey", "salt-2", 1000));
  struct Case {
    std::string entered;
    std::string record;
    bool matches;
  };
  // The record was made from a mixed-case password, so the first three rows test folding on both
  // sides. The refused records cover an empty text, another scheme, zero iterations, a salt that
  // is not hex, a key of 62 digits (31 bytes) and a fifth, empty part after a trailing '$'.
  const Case cases[] = {
      {"ordavinkey", record, true},
      {"ORDAVINKEY", record, true},
      {"OrDaViNkEy", record, true},
      {"ordavinkez", record, false},
      {"", record, false},
      {"ordavinkey", "", false},
      {"ordavinkey", "sha1$1000$00$00", false},
      {"ordavinkey", "pbkdf2-sha256$0$73616c742d31$" + record.substr(record.rfind('$') + 1), false},
      {"ordavinkey", "pbkdf2-sha256$1000$zz$" + record.substr(record.rfind('$') + 1), false},
      {"ordavinkey", record.substr(0, record.size() - 2), false},
      {"ordavinkey", record + "$", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordMatches(c.entered, c.record), c.matches) << c.entered << " " << c.record;
}

TEST_F(MaintenanceTest, PasswordDialogAcceptsOnlyTheChosenPasswordSilently) {
  EXPECT_EQ(RunPassword("OrdavinKEY"), ui::kIdOk);
  EXPECT_EQ(RunPassword("logsetting"), ui::kIdCancel);
  // Stays at 1 for the rest of the test, so the value deleted below is the one the last run looks
  // up.
  QxMaintenance.AdminPasswordChoice = 1;
  EXPECT_EQ(RunPassword("LOGSETTING"), ui::kIdOk);
  EXPECT_EQ(RunPassword("ordavinkey"), ui::kIdCancel);
  // Without a configured password nothing opens the door.
  plat::sys::RegistryDeleteValue(plat::sys::Hive::kLocalMachine, kPasswordKey, kLogSettingPasswordValue);
  // An empty entry must not match a missing record: the registry read fails before any comparison.
  EXPECT_EQ(RunPassword(""), ui::kIdCancel);
  // Refusals are silent, so five runs leave no message box.
  EXPECT_TRUE(plat::testing::Ui().shown().empty());
  EXPECT_TRUE(dialogs_.problems().empty());
}

TEST_F(MaintenanceTest, MaintenanceModeStoresTheInstructionDrawingFromACopy) {
  ASSERT_EQ(Load(Drawing("solids.dxf")), 0);
  const std::string central = ReadFileOrEmpty(CentralPath());
  ASSERT_GT(central.size(), 1744u);
  // A wrong password: dialog 207 does not open.
  dialogs_.Expect(204, [](DialogDriver& d) {
    d.Type(kAdminPasswordEdit, "guess");
    d.Click(ui::kIdOk);
  });
  OpenMaintenanceMode();
  // The list holds the dialogs run so far; 207 is absent because OpenMaintenanceMode returned
  // after the refusal.
  EXPECT_EQ(dialogs_.ran(), std::vector<int>{204});

  dialogs_.Expect(204, [](DialogDriver& d) {
    d.Type(kAdminPasswordEdit, "ORDAVINKEY");
    d.Click(ui::kIdOk);
  });
  // Neither of the first two buttons ends the dialog, so one run can click them both and then OK.
  dialogs_.Expect(207, [](DialogDriver& d) {
    d.Click(kMakeRegistryFile);
    d.Click(kMakeInstructionDrawing);
    d.Click(ui::kIdOk);
  });
  OpenMaintenanceMode();
  EXPECT_EQ(dialogs_.ran(), (std::vector<int>{204, 204, 207}));
  // Past the 128-byte banner the stored drawing equals the central file byte for byte.
  EXPECT_EQ(ReadFileOrEmpty(InstructionPath()), Banner() + central.substr(128));
  EXPECT_EQ(ReadFileOrEmpty(CentralPath()), central);  // the live file is left alone
  // The path in the header buffer has been cut to the file name, while the central file on disk
  // still has its old bytes.
  EXPECT_STREQ(QxRecordBuffers.header.source_path, "solids.dxf");
  // The one message is the copy's; the wrong password before it showed none.
  ASSERT_EQ(ShownTexts().size(), 1u);
  EXPECT_EQ(ShownTexts()[0], InstructionPath() + "\n!!コピー終了!!");
}

TEST_F(MaintenanceTest, InstructionDrawingReplacesTheCentralFileWhole) {
  ASSERT_EQ(Load(Drawing("solids.dxf")), 0);
  std::string older = ReadFileOrEmpty(CentralPath());
  // 20 characters of text and two zero bytes make the 22 copied, so the instruction drawing
  // carries a banner that differs from the current one.
  std::memcpy(older.data(), "Ordavin Version 0.50\0\0", 22);
  ASSERT_TRUE(WriteFile(InstructionPath(), older));
  // Another drawing is loaded so that the central file differs from the instruction drawing before
  // the copy.
  ASSERT_EQ(Load(Drawing("plain.dxf")), 0);
  EXPECT_EQ(zq_copy_hlp_file(), 0);
  EXPECT_EQ(ReadFileOrEmpty(CentralPath()), Banner() + older.substr(128));

  // A missing or damaged instruction drawing leaves the central file as it was.
  const std::string before = ReadFileOrEmpty(CentralPath());
  // The empty string stands for a missing file; the others are a drawing cut to 2000 bytes and a
  // text that is no drawing.
  for (const std::string& bytes : {std::string(), older.substr(0, 2000), std::string("not a drawing")}) {
    // Clears the messages of the round before, so the comparison below sees this round's alone.
    plat::testing::Ui().Reset();
    if (bytes.empty()) {
      plat::fs::Remove(InstructionPath());
    } else {
      ASSERT_TRUE(WriteFile(InstructionPath(), bytes));
    }
    EXPECT_EQ(zq_copy_hlp_file(), -1);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"open error zq_copy_hlp_file_00"});
    EXPECT_EQ(ReadFileOrEmpty(CentralPath()), before);
  }
}

// A work folder of the user's own starts without an instruction drawing: the one shipped in
// the program folder is shown until the work folder has its own.
TEST_F(MaintenanceTest, ShippedInstructionDrawingStandsInForTheWorkFolders) {
  ASSERT_EQ(Load(Drawing("solids.dxf")), 0);
  std::string shipped = ReadFileOrEmpty(CentralPath());
  ASSERT_TRUE(WriteFile(InstructionPath(), shipped));  // the program folder's
  plat::testing::TempFolder work;
  // From here the work folder is the temporary one, still without an instruction drawing, while
  // InstructionPath() keeps naming the program folder's.
  std::snprintf(QxFolders.WorkFolder, sizeof QxFolders.WorkFolder, "%s", work.path().c_str());
  ASSERT_EQ(Load(Drawing("plain.dxf")), 0);
  EXPECT_EQ(zq_copy_hlp_file(), 0);
  EXPECT_EQ(ReadFileOrEmpty(CentralPath()), Banner() + shipped.substr(128));

  // The copy above replaced the central file, so a drawing is loaded again to supply the work
  // folder's own version.
  ASSERT_EQ(Load(Drawing("plain.dxf")), 0);
  const std::string own = ReadFileOrEmpty(CentralPath());
  ASSERT_TRUE(WriteFile(work / kInstructionDrawingName, own));
  // Both folders now have one, and the work folder's must win.
  EXPECT_EQ(zq_copy_hlp_file(), 0);
  EXPECT_EQ(ReadFileOrEmpty(CentralPath()), Banner() + own.substr(128));
}

}  // namespace
