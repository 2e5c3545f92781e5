/*
 * Checks the texts of failed-write messages by handing chosen errno values to the two show
 * functions and comparing the last recorded box with the whole expected text. No write has to fail
 * for this; for the output message, what stands at the path in a temporary folder decides between
 * wordings for the same errno.
 */
#include "core/write_failure.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/messages.h"
#include "platform/testing/testing.h"

namespace {

using plat::testing::TempFolder;
using plat::testing::Ui;

// Gives an empty text when nothing was shown, since back() on an empty list is undefined.
std::string LastShown() {
  return Ui().shown().empty() ? "" : Ui().shown().back().text;
}

// The reason said of the output depends on what stands at its path: a broken link and a
// protected file are told apart from a missing or closed folder.
TEST(WriteFailureTest, TheOutputAndItsReasonInOneMessage) {
  TempFolder t;
  ASSERT_TRUE(plat::testing::WriteFile(t / "exists.dxf", "old"));
  // The folder "gone" is not created, so the link exists but its target does not.
  ASSERT_EQ(symlink((t / "gone/plan.dxf").c_str(), (t / "link.dxf").c_str()), 0);
  struct Case {
    std::string output;
    int err;
    const char* reason;
  };
  const Case cases[] = {
      {t / "missing/plan.dxf", ENOENT, "保存先のフォルダがありません"},
      {t / "link.dxf", ENOENT, "リンク先のフォルダがありません(リンクが切れています)"},
      {t / "new.dxf", EACCES, "保存先のフォルダに書き込む権限がありません"},
      {t / "exists.dxf", EACCES, "ファイルの書き込みが禁止されています"},
      {t / "plan.dxf", ENOSPC, "ディスクの空き容量が足りません"},
      {t / "plan.dxf", EFBIG, "ファイルの大きさの上限(ulimit -f)を超えます"},
      {t / "plan.dxf", EROFS, "読み取り専用のディスクです"},
      {t / "plan.dxf", 0, "書き込みに失敗しました"},
      {t / "plan.dxf", 9999, "書き込みに失敗しました(エラー番号 9999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Cleared for each case, so the count of 1 below belongs to this case alone.
    Ui().Reset();
    ResetMessageLog();
    ShowOutputWriteFailure(c.output.c_str(), c.err);
    ASSERT_EQ(Ui().shown().size(), 1u);
    EXPECT_EQ(LastShown(), c.output + "\nを保存できませんでした。\n" + c.reason + "。");
  }
}

// No reset stands between the two calls, so the final count of 2 proves one box for each.
TEST(WriteFailureTest, AWorkFileIsToldAsTheFailureOfTheDrawing) {
  Ui().Reset();
  ShowWorkFileWriteFailure("/d/plan.jww", "/work/run/$QX_ENT$.TMP", EFBIG, true);
  EXPECT_EQ(LastShown(),
            "/d/plan.jww\nを読み込めませんでした。\n作業フォルダ /work/run/ に書き込めません: "
            "ファイルの大きさの上限(ulimit -f)を超えます。");
  ShowWorkFileWriteFailure("/d/out.pdf", "/work/PdfZip.tmp", ENOSPC, false);
  EXPECT_EQ(LastShown(),
            "/d/out.pdf\nを保存できませんでした。\n作業フォルダ /work/ に書き込めません: "
            "ディスクの空き容量が足りません。");
  EXPECT_EQ(Ui().shown().size(), 2u);
}

}  // namespace
