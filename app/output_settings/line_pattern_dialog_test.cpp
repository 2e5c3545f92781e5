/*
 * Drives dialog 180 headless and checks its effect in three places: the totals and painted samples
 * inside the open dialog, the values left in ProgramSettings after it closes, and the files in the
 * work folder. Each test registers a step with the fixture before DoModal, which runs that step
 * against the open dialog. Answers to message boxes are queued beforehand and taken in order. The
 * tests separate what is stored at once, and so survives Cancel, from what is stored only by OK.
 */
#include "app/output_settings/line_pattern_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/recording_device.h"
#include "platform/headless/headless_dialogs.h"
#include "app/output_settings/test_support.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

class LinePatternDialogTest : public output_dialogs_test::OutputDialogTest {
 protected:
  void SetUp() override {
    OutputDialogTest::SetUp();
    // The dialog state is a global that outlives a test, and the PDF pass of the OK test leaves
    // its mode at 1, so it is cleared here.
    QxLinePatternDlg = {};
    // Ticking the unified scale takes this value: 6DSA is expected to become 50 without any
    // typing.
    QxRecordBuffers.header.scale = 50;
  }
  // The red dashes painted for row r, as "x0-x1" of the upper line of each.
  static std::string Dashes(DialogDriver& d, int row) {
    plat::gdi::RecordingDevice device;
    d.Paint(kPatternSampleFirst + row, device);
    std::string out, pen;
    int from = 0, lines = 0;
    for (const std::string& call : device.calls()) {
      if (call.rfind("SetPen", 0) == 0) pen = call;
      // The last SetPen stays in force for the calls after it, so grid or frame lines drawn with
      // another pen are passed over, as is anything before the first SetPen.
      if (pen.find("0000FF") == std::string::npos) continue;
      // Seven characters skip the word and its space; stoi then stops at the blank after x, so y
      // is ignored.
      if (call.rfind("MoveTo", 0) == 0) from = std::stoi(call.substr(7));
      // Each dash is two lines, one under the other: the upper one of each.
      if (call.rfind("LineTo", 0) == 0 && (++lines % 2) == 1) {
        out += std::to_string(from) + "-" + call.substr(7, call.find(' ', 7) - 7) + " ";
      }
    }
    return out;
  }
};

TEST_F(LinePatternDialogTest, TotalsAndSamplesFollowTheTyping) {
  dialogs_.Expect(180, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(1199), "50") << "dashed 20 + 30";
    d.Type(1194, "25");
    EXPECT_EQ(dlg.ItemText(1199), "55");
    EXPECT_EQ(dlg.ItemText(1220), "190") << "long chain: its own dash + dot + gap";
    d.Type(1212, "99");
    EXPECT_EQ(dlg.ItemText(1220), "190") << "the chain row's gap leaves the long chain alone";
    EXPECT_EQ(dlg.ItemText(1227), "130") << "double chain: dash + 2 dots + 2 gaps";
    // Dotted 10/20 at half scale: 5-pixel dashes every 15 pixels.
    const std::string dotted = Dashes(d, 0);
    ASSERT_GE(dotted.size(), 10u);
    int a0 = 0, a1 = 0, b0 = 0;
    std::sscanf(dotted.c_str(), "%d-%d %d", &a0, &a1, &b0);
    EXPECT_EQ(a1 - a0, 5);
    EXPECT_EQ(b0 - a0, 15);
    // Zero lengths, and lengths too short for a pixel, draw nothing and do not hang.
    for (const char* v : {"0", "1"}) {
      d.Type(1194, v);
      d.Type(1198, v);
      EXPECT_EQ(Dashes(d, 1), "");
    }
    d.Click(ui::kIdCancel);
  });
  CLinePatternDlg().DoModal();
  EXPECT_EQ(ProgramSettings.s6H11, 20) << "Cancel keeps the patterns";
}

TEST_F(LinePatternDialogTest, UnifiedScaleAndResetAreStoredAtOnce) {
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  dialogs_.Expect(180, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_FALSE(dlg.IsItemVisible(kPatternScaleEdit));
    EXPECT_FALSE(dlg.IsItemVisible(kPatternLtscaleEdit));
    d.Click(kPatternUnifyScale);
    EXPECT_EQ(ProgramSettings.s6DSA, 50);
    EXPECT_EQ(dlg.ItemText(kPatternScaleEdit), "50");
    d.Type(kPatternScaleEdit, "30");
    EXPECT_EQ(ProgramSettings.s6DSA, 30);
    d.Click(kPatternUnifyScale);
    EXPECT_EQ(ProgramSettings.s6DSA, 0);
    EXPECT_FALSE(dlg.IsItemVisible(kPatternScaleEdit));
    // Ticked once more so that 6DSA is 50 again; otherwise the zero expected after the reset would
    // prove nothing.
    d.Click(kPatternUnifyScale);
    d.Click(kPatternReset);
    EXPECT_EQ(ProgramSettings.s6DSA, 0);
    EXPECT_EQ(dlg.ItemText(1201), "70") << "reset value of the long dashed row";
    d.Click(ui::kIdCancel);
  });
  CLinePatternDlg().DoModal();
  EXPECT_EQ(ProgramSettings.s6H21, 70) << "the reset values survive Cancel";
  EXPECT_EQ(ProgramSettings.s61T2, 30);
  EXPECT_EQ(ProgramSettings.s6DSA, 0);
}

TEST_F(LinePatternDialogTest, OkRewritesTheDxfTemplatesOrFromThePdfDialogOnlyTheSettings) {
  // A settings file must exist first, because the loop compares its content before and after each
  // run.
  WriteSettings(1);
  for (int pdf : {0, 1}) {
    SCOPED_TRACE(pdf);
    std::remove((work_ / "ZQ_HED2K.DAT").c_str());
    const std::string settings_before = plat::testing::ReadFileOrEmpty(work_ / "Mirk.CFG");
    QxLinePatternDlg.QxPdfLinePatternMode = pdf;
    if (pdf == 0) plat::testing::Ui().PushAnswer(ui::kIdYes);
    // A different dash in each pass keeps the second from succeeding on the 33 that the first one
    // stored.
    const std::string dash = pdf == 0 ? "33" : "44";
    dialogs_.Expect(180, [dash](DialogDriver& d) {
      d.Type(1194, dash);
      d.Click(kPatternGlobalScale);
      d.Type(kPatternLtscaleEdit, "4");
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(CLinePatternDlg().DoModal(), ui::kIdOk);
    EXPECT_EQ(ProgramSettings.s6H11, std::stoi(dash));
    EXPECT_EQ(ProgramSettings.s6LTS, 4);
    // The template was removed at the top of the pass, so an empty result means that this run did
    // not write it.
    const std::string hed = plat::testing::ReadFileOrEmpty(work_ / "ZQ_HED2K.DAT");
    EXPECT_EQ(hed.empty(), pdf == 1);
    // The dashed line type of the template: a 3.3 mm dash.
    if (pdf == 0) {
      EXPECT_NE(hed.find("3.300"), std::string::npos);
    }
    EXPECT_EQ(plat::testing::ReadFileOrEmpty(work_ / "Mirk.CFG") != settings_before, pdf == 1);
    // The click in the step toggles the option; a 4 left here would make the next pass begin with
    // it on and turn it off.
    ProgramSettings.s6LTS = 0;
  }
}

TEST_F(LinePatternDialogTest, NegativeLengthsAreRefusedByOk) {
  dialogs_.Expect(180, [](DialogDriver& d) {
    d.Type(1194, "-5");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    d.Click(ui::kIdCancel);
  });
  CLinePatternDlg().DoModal();
  EXPECT_EQ(ProgramSettings.s6H11, 20);
}

}  // namespace
