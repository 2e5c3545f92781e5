// The small colour settings dialogs: save-time line colour correction (182), block and
// dimension colour (181) and the line colours on Jw_cad read (216).
#include <gtest/gtest.h>

#include <array>

#include "core/colour_maps.h"
#include "core/settings.h"
#include "platform/gdi/recording_device.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "settings/input/block_dim_colour_dialog.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/input/read_line_colour_dialog.h"
#include "settings/input/save_colour_fix_dialog.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

// Fixture for dialogs that read and change the global ProgramSettings; it is reset before and
// after a test so that no stored colour reaches the next one. The message record is emptied as
// well, which lets a test count the messages shown since its start.
class ColourSettingsDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetPaletteState();
    plat::testing::Ui().Reset();
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty()) << dialogs_.problems().front();
    ResetProgramSettings();
    ResetPaletteState();
  }
  // Copies the nine targets into a std::array, so that one EXPECT_EQ compares the whole table.
  // Index i belongs to pen i + 1.
  static std::array<int, 9> Table() {
    std::array<int, 9> t{};
    for (int i = 0; i < 9; ++i) t[i] = ProgramSettings.s75C[i];
    return t;
  }
  // D needs a default constructor. The step is queued under the dialog's number before DoModal
  // plays it; what the dialog leaves behind is then read from ProgramSettings.
  template <typename D>
  int Run(int idd, const HeadlessDialogs::Step& step) {
    dialogs_.Expect(idd, step);
    D dialog;
    return dialog.DoModal();
  }
  HeadlessDialogs dialogs_;
};

using Targets = std::array<int, 9>;

TEST_F(ColourSettingsDialogsTest, SaveFixStepsAndBulkChange) {
  const struct {
    const char* name;
    HeadlessDialogs::Step step;
    Targets table;
  } cases[] = {
      {"eight steps of pen 8 go round through 9 and 1",
       [](DialogDriver& d) {
         // Pen 8 starts at 8 and goes 9, 1, 2, 3, 4, 5, 6, 7, so eight clicks end on 7.
         for (int i = 0; i < 8; ++i) d.Click(kSaveFixFirstStep + 7);
         d.Click(ui::kIdOk);
       },
       {1, 2, 3, 4, 5, 6, 7, 7, 9}},
      {"Cancel keeps a step already made",
       [](DialogDriver& d) {
         // The click itself changes the table: pen 3 goes from 3 to 4, and Cancel does not take it
         // back.
         d.Click(kSaveFixFirstStep + 2);
         d.Click(ui::kIdCancel);
       },
       {1, 2, 4, 4, 5, 6, 7, 8, 9}},
      {"all at once takes pen 1's target + 1, 9 wrapping to 1",
       [](DialogDriver& d) {
         // Eight steps bring pen 1 from 1 to 9; the bulk button then gives all pens 9 + 1, wrapped
         // to 1.
         for (int i = 0; i < 8; ++i) d.Click(kSaveFixFirstStep);
         d.Click(kSaveFixAllAtOnce);
         d.Click(ui::kIdOk);
       },
       {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"the defaults", [](DialogDriver& d) {
         // The bulk change first sets all pens to 1 + 1 = 2, so that the defaults button has
         // something to undo.
         d.Click(kSaveFixAllAtOnce);
         d.Click(kSaveFixDefaults);
         d.Click(ui::kIdOk);
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    // Steps outlive their dialog, even a cancelled one, so each case needs a fresh table.
    ResetProgramSettings();
    Run<CSaveColorFixDlg>(182, c.step);
    EXPECT_EQ(Table(), c.table) << c.name;
  }
}

TEST_F(ColourSettingsDialogsTest, SaveFixModesAndTypedPens) {
  Run<CSaveColorFixDlg>(182, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(kSaveFixHeader), "変更後の線色");
    EXPECT_FALSE(dlg.IsItemVisible(SaveFixEditId(1)));
    // With the defaults the two columns of bars match.
    plat::gdi::RecordingDevice device;
    d.Paint(kSaveFixArea, device);
    const auto& calls = device.calls();
    // Two calls a row for nine rows. The count is asserted first because the loop indexes the
    // calls up to 17.
    ASSERT_EQ(calls.size(), 18u);
    for (size_t row = 0; row < 9; ++row) {
      // A fill's text ends with its colour, so comparing from the last space on leaves out the
      // coordinates, which differ between the columns.
      EXPECT_EQ(calls[2 * row].substr(calls[2 * row].rfind(' ')),
                calls[2 * row + 1].substr(calls[2 * row + 1].rfind(' ')))
          << row;
    }
    // The mode is stored at the click, without waiting for OK.
    d.Click(kSaveFixByPen);
    EXPECT_EQ(ProgramSettings.s75CM, 1);
    EXPECT_EQ(dlg.ItemText(kSaveFixHeader), "対応するPen番号");
    EXPECT_TRUE(dlg.IsItemVisible(SaveFixEditId(9)));
    EXPECT_EQ(dlg.ItemText(SaveFixEditId(9)), "9");
    device.Clear();
    d.Paint(kSaveFixArea, device);
    EXPECT_EQ(device.calls().size(), 9u) << "no target bars by pen number";

    d.Type(SaveFixEditId(2), "6");
    d.Type(SaveFixEditId(3), "12");  // not a pen: refused, the mode stays
    // Leaving the pen mode first takes the typed numbers. 12 is outside 1-9, so the switch is
    // refused and both the setting and the radio button stay on pen numbers.
    d.Click(kSaveFixByColour);
    EXPECT_EQ(ProgramSettings.s75CM, 1);
    EXPECT_EQ(dlg.Check(kSaveFixByPen), 1);
    d.Type(SaveFixEditId(3), "7");
    d.Click(kSaveFixByColour);
    EXPECT_EQ(ProgramSettings.s75CM, 0);
    EXPECT_EQ(ProgramSettings.s75C[1], 6);
    EXPECT_EQ(ProgramSettings.s75C[2], 7);
    EXPECT_FALSE(dlg.IsItemVisible(SaveFixEditId(1)));

    d.Click(kSaveFixByPen);
    // Typed numbers reach the table on a mode change or on OK, so Cancel must leave pen 4 at its
    // 4.
    d.Type(SaveFixEditId(4), "1");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(ProgramSettings.s75C[3], 4) << "a typed number is dropped by Cancel";

  Run<CSaveColorFixDlg>(182, [](DialogDriver& d) {
    // The 6 stored by the mode change has survived the cancelled run.
    EXPECT_EQ(d.dialog().ItemText(SaveFixEditId(2)), "6");
    d.Type(SaveFixEditId(4), "1");
    d.Type(SaveFixEditId(5), "0");
    // An invalid number keeps the dialog open at OK, so the same run can correct it to 2 and
    // close.
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open()) << "0 is no pen";
    d.Type(SaveFixEditId(5), "2");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s75C[3], 1);
  EXPECT_EQ(ProgramSettings.s75C[4], 2);
}

TEST_F(ColourSettingsDialogsTest, BlockAndDimensionColours) {
  Run<CBlockDimColorDlg>(181, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(kBlockColourNone), 1);
    // Ids 1192 + k and 1199 + k pick colour k + 1, so OK stores 3 and 7.
    d.Click(1192 + 2);  // the fourth button of the block group: green
    d.Click(1199 + 6);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s6SCB, 3);
  EXPECT_EQ(ProgramSettings.s6SCD, 7);

  Run<CBlockDimColorDlg>(181, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(1194), 1);
    // Unlike the steps of dialog 182, choices here are written on OK only: both groups go to none,
    // and after Cancel 3 and 7 remain.
    d.Click(kBlockColourNone);
    d.Click(kDimensionColourNone);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(ProgramSettings.s6SCB, 3);
  EXPECT_EQ(ProgramSettings.s6SCD, 7);

  ProgramSettings.s6SCB = 12;  // a hand-edited file: shown and stored as none
  Run<CBlockDimColorDlg>(181, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(kBlockColourNone), 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s6SCB, 0);
}

TEST_F(ColourSettingsDialogsTest, ReadLineColoursGoIntoTheMapAtOnce) {
  // Points into the live settings, so each check through it sees what the dialog has written by
  // then.
  const uint16_t* map = ProgramSettings.ColorMapJwwToDxf;
  // The palette's steps are queued from inside this one, because the palette opens within the
  // click on a row's button and needs its gestures waiting by then.
  Run<CReadLineColorDlg>(216, [&](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(ReadColourStandardEdit(1)), "4");
    EXPECT_EQ(dlg.ItemText(ReadColourExtendedEdit(1)), "7");
    // SXF colour 1 (code 101) is picked as 30; the grey row is a slot of its own.
    dialogs_.Expect(220, [](DialogDriver& p) {
      EXPECT_EQ(p.dialog().ItemText(kPaletteColourEdit), "AutoCAD ColorNo = 7");
      // All three clicks hit column (32 - 10) / 11 = 2; only the last pick is handed back.
      p.LeftClickAt(10 + 11 * 2, 200);  // 31
      p.LeftClickAt(10 + 11 * 2, 141);  // 38
      p.LeftClickAt(10 + 11 * 2, 185);  // 30
      p.Click(ui::kIdOk);
    });
    d.Click(ReadColourExtendedButton(1));
    EXPECT_EQ(map[JwwToDxfSlot(101)], 30);
    EXPECT_EQ(dlg.ItemText(ReadColourExtendedEdit(1)), "30");
    EXPECT_EQ(map[kJwwToDxfGreySlot], kNoColourMarker);

    // Cancel in the palette hands back the colour it started with.
    dialogs_.Expect(220, [](DialogDriver& p) {
      p.LeftClickAt(10, 200);
      p.Click(ui::kIdCancel);
    });
    d.Click(ReadColourStandardButton(9));
    // Row 9 still holds 231, although colour 11 was clicked before the Cancel.
    EXPECT_EQ(map[9], 231);
    d.CloseBox();
  });
  EXPECT_EQ(map[JwwToDxfSlot(101)], 30) << "the pick stays after the close box";

  // The reset asks for confirmation, so the Yes has to be waiting before the click.
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  Run<CReadLineColorDlg>(216, [&](DialogDriver& d) {
    d.Click(kReadColourReset);
    EXPECT_EQ(d.dialog().ItemText(ReadColourStandardEdit(10)), "9");
    d.Click(ui::kIdOk);
  });
  const int standard[10] = {4, 7, 3, 2, 6, 5, 109, 16, 27, 9};
  const int extended[16] = {7, 1, 3, 5, 2, 6, 4, 7, 226, 36, 30, 97, 175, 181, 9, 252};
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(map[row], standard[row - 1]) << row;
  // Code 101 is back at 7 in place of the 30 picked above: the reset covers codes 101-116 as well
  // as the ten standard rows.
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(ColourCodeToAci(100 + k), extended[k - 1]) << k;
  EXPECT_EQ(plat::testing::Ui().shown().back().text, "設定値は次のＪＷＷ・ＪＷＣ読込みから反映されます。");
}

TEST_F(ColourSettingsDialogsTest, ReadLineColoursAllAtOnce) {
  Run<CReadLineColorDlg>(216, [&](DialogDriver& d) {
    // Cancel in the palette changes nothing.
    dialogs_.Expect(220, [](DialogDriver& p) {
      p.Click(kPaletteFirstRadio + 4);
      p.Click(ui::kIdCancel);
    });
    d.Click(kReadColourAllAtOnce);
    // A cancelled palette ends the command before the question is asked, so no message is on
    // record.
    EXPECT_EQ(plat::testing::Ui().shown().size(), 0u);
    dialogs_.Expect(220, [](DialogDriver& p) {
      p.Click(kPaletteFirstRadio + 4);
      p.Click(ui::kIdOk);
    });
    // The question follows the palette within the same click, so its answer is queued beforehand.
    plat::testing::Ui().PushAnswer(ui::kIdYes);
    d.Click(kReadColourAllAtOnce);
    EXPECT_EQ(plat::testing::Ui().shown().back().text, "すべての線色をAutoCAD色番号「5」に変更して良いですか？");
    EXPECT_EQ(d.dialog().ItemText(ReadColourExtendedEdit(16)), "5");
    d.CloseBox();
  });
  // The bulk change covers ten standard and sixteen extended rows, 10 + 16 = 26 slots; slot 27
  // lies behind them and keeps its value.
  for (int slot = 1; slot <= 26; ++slot) EXPECT_EQ(ProgramSettings.ColorMapJwwToDxf[slot], 5) << slot;
  EXPECT_EQ(ProgramSettings.ColorMapJwwToDxf[27], 17);
}

}  // namespace
