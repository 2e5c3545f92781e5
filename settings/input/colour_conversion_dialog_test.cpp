/*
 * Drives dialog 237 headlessly, with clicks at client pixels, and checks the outcome in the colour
 * maps, the edit flags, the list text, the settings file and the recorded painting. The click
 * helpers aim at the centre of the rectangle the painting code reports for a colour, so a test
 * breaks if painting and hit testing drift apart. Each test passes a step to Run, which opens the
 * dialog modally, and the step has to close it again. The maps, flags, editor state and sound log
 * are global, so the fixture resets the dialog's share of them around every test.
 */
#include "settings/input/colour_conversion_dialog.h"

#include <gtest/gtest.h>

#include "core/colour_maps.h"
#include "core/settings.h"
#include "platform/gdi/recording_device.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "store/test_support.h"

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the global
// namespace beside ColourConvHit. Without it a failed comparison would print the raw bytes of the
// struct.
void PrintTo(const ColourConvHit& hit, std::ostream* os) { *os << "{" << hit.kind << ", " << hit.value << "}"; }

namespace store_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

void ClickAt(DialogDriver& d, const plat::gdi::Rect& r) {
  d.LeftClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
void ClickAci(DialogDriver& d, int aci) { ClickAt(d, AciCellRect(aci)); }
void ClickJw(DialogDriver& d, int code) { ClickAt(d, JwCellRect(code)); }
// The two heights lie on either side of the dead spot at y 576: 560 hits the label for direction 0
// and 590 the one for direction 1, as the table in the hit test case also states.
void ClickDirection(DialogDriver& d, int direction) { d.LeftClickAt(850, direction == 0 ? 560 : 590); }

// The list line of ACI `aci` (DXF->JWW) or of the slot of a Jw code (JWW->DXF).
std::string ListLine(const std::string& list, const std::string& key) {
  // The key may sit anywhere in the line: the search goes back to the preceding CR LF and forward
  // to the next one. An absent key gives an empty string, so the caller's comparison fails with a
  // readable message.
  const size_t at = list.find(key);
  if (at == std::string::npos) return "";
  const size_t begin = list.rfind("\r\n", at) + 2;
  return list.substr(begin, list.find("\r\n", at) - begin);
}

class ColourConversionTest : public StoreTest {
 protected:
  // The editor state outlives a dialog by design, so without these resets a colour picked in one
  // test would still be set in the next.
  void SetUp() override {
    StoreTest::SetUp();
    ResetColourConvEditor();
    ResetColourMapFlags();
    plat::testing::Ui().Reset();
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    ResetColourConvEditor();
    ResetColourMapFlags();
  }
  // The direction must be set before the dialog is built, and the step registered before DoModal,
  // which returns only after the step has closed the dialog.
  void Run(int direction, const HeadlessDialogs::Step& step) {
    ProgramSettings.ColorDialogDirection = static_cast<int8_t>(direction);
    dialogs_.Expect(237, step);
    CColorConvDlg dialog;
    dialog.DoModal();
  }
  // Counts the sounds since SetUp, not since the dialog opened. A test that has already caused a
  // beep has to take a reading first and compare against that.
  static size_t Beeps() { return plat::testing::Ui().sounds().size(); }
  std::string SettingsPath() const { return work_ / "Mirk.CFG"; }
  HeadlessDialogs dialogs_;
};

TEST_F(ColourConversionTest, HitTestsMatchThePaintedCells) {
  for (int aci = 1; aci <= 255; ++aci) {
    const plat::gdi::Rect r = AciCellRect(aci);
    const ColourConvHit want{ColourConvHit::kAci, aci};
    // The hit areas end at x 100 and 200, inside the last squares of the two blocks.
    EXPECT_EQ(ColourConvHitTest(r.left, r.top), want) << aci;
    EXPECT_EQ(ColourConvHitTest(r.left + 9, r.bottom - 2), want) << aci;
  }
  // A sample that takes in pens, the first and last codes and both odd and even units. The loop
  // after it covers the centre of every code from 101 to 355.
  for (int code : {1, 5, 9, 101, 109, 110, 117, 250, 349, 355}) {
    const plat::gdi::Rect r = JwCellRect(code);
    const ColourConvHit want{ColourConvHit::kJw, code};
    EXPECT_EQ(ColourConvHitTest(r.left, r.top), want) << code;
    EXPECT_EQ(ColourConvHitTest(r.left + 9, r.bottom - 2), want) << code;
  }
  for (int code = 101; code <= 355; ++code) {
    const plat::gdi::Rect r = JwCellRect(code);
    EXPECT_EQ(ColourConvHitTest(r.left + 6, r.top + 6), (ColourConvHit{ColourConvHit::kJw, code}));
  }
  // Edges and gaps that no painted cell covers. A kBeep result still carries the number the
  // position would have had: in the row at y 626, x 465 gives 356 and x 325 gives 359, since even
  // units are in the right-hand block and odd ones in the left.
  const struct {
    int x, y;
    ColourConvHit::Kind kind;
    int value;
  } cases[] = {
      {850, 560, ColourConvHit::kDirectionToJww, 0}, {850, 590, ColourConvHit::kDirectionToDxf, 0},
      {850, 576, ColourConvHit::kNothing, 0},         {420, 250, ColourConvHit::kBeep, 100},
      {465, 626, ColourConvHit::kBeep, 356},          {325, 626, ColourConvHit::kBeep, 359},
      {175, 626, ColourConvHit::kBeep, 256},          {45, 626, ColourConvHit::kBeep, 257},
      {115, 300, ColourConvHit::kNothing, 0},         {400, 300, ColourConvHit::kNothing, 0},
      {420, 243, ColourConvHit::kBeep, 100},          {20, 54, ColourConvHit::kAci, 1},
      {526, 187, ColourConvHit::kJw, 9},              {215, 100, ColourConvHit::kNothing, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColourConvHitTest(c.x, c.y), (ColourConvHit{c.kind, c.value})) << c.x << "," << c.y;
  }
}

TEST_F(ColourConversionTest, RegistersAPairInEachDirection) {
  Run(0, [&](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    ClickJw(d, 3);
    EXPECT_EQ(Beeps(), 1u) << "no AutoCAD colour yet";
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConvRegister));
    ClickAci(d, 20);
    // Picking the source also selects its present target. Register stays disabled until a target
    // is clicked, and is disabled again once the pair is stored.
    EXPECT_EQ(QxColourConvEditor.selected_jw, 120) << "where colour 20 goes now";
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConvRegister));
    ClickJw(d, 3);
    EXPECT_TRUE(dlg.IsItemEnabled(kColourConvRegister));
    d.Click(kColourConvRegister);
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConvRegister));
    const std::string list = dlg.ItemText(kColourConvList);
    // The key includes the padding before the number, so it cannot match inside a longer one. The
    // first six characters are the mark column: "UpDate" for a changed entry, six blanks for the
    // untouched colour 19.
    EXPECT_EQ(ListLine(list, "  20_RGB("), "UpDate  20_RGB(255, 63,  0) ＝≫   3_Green       ");
    EXPECT_EQ(ListLine(list, "  19_RGB(").substr(0, 6), "      ");

    // Enter is Register while it is enabled.
    ClickAci(d, 5);
    ClickJw(d, 102);
    d.Enter();
    EXPECT_TRUE(d.open());
    d.Escape();
  });
  // The map index is not always the ACI: 5 is stored at index 5, but 19 at 20 and 20 at 21.
  // Checking the neighbour at 20 catches a write that is off by one.
  EXPECT_EQ(ProgramSettings.ColorMapDxfToJww[21], 3);
  EXPECT_EQ(ProgramSettings.ColorMapDxfToJww[20], 119) << "ACI 19 untouched";
  EXPECT_EQ(ProgramSettings.ColorMapDxfToJww[5], 102);
  EXPECT_EQ(QxColourMapFlags.JwwColorMapEdited, 1);
  EXPECT_EQ(QxColourMapFlags.ColorMapJwwToDxfEdited, 0);

  Run(1, [&](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConv25));
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConv9));
    // The log still holds the beep from the first opening, so only the difference counts. The
    // source is now the Jw side, which is why an AutoCAD click comes too early here.
    const size_t beeps = Beeps();
    ClickAci(d, 30);
    EXPECT_EQ(Beeps(), beeps + 1) << "no Jw colour yet";
    ClickJw(d, 117);
    EXPECT_EQ(QxColourConvEditor.selected_aci, 17);
    EXPECT_TRUE(QxColourConvEditor.aci_framed);
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConvRegister));
    ClickAci(d, 30);
    EXPECT_TRUE(dlg.IsItemEnabled(kColourConvRegister));
    d.Click(kColourConvRegister);
    EXPECT_EQ(ListLine(dlg.ItemText(kColourConvList), "≪＝ 117_").substr(0, 6), "UpDate");
    d.Escape();
  });
  // Code 117 lives at index 27, that is 117 - 90.
  EXPECT_EQ(ProgramSettings.ColorMapJwwToDxf[27], 30);
  EXPECT_EQ(QxColourMapFlags.ColorMapJwwToDxfEdited, 1);
}

TEST_F(ColourConversionTest, PositionsWithoutAColourOnlyBeep) {
  Run(0, [&](DialogDriver& d) {
    ClickAci(d, 20);
    const size_t beeps = Beeps();
    d.LeftClickAt(420, 250);  // code 100
    d.LeftClickAt(465, 626);  // row 35*, unit 6
    d.LeftClickAt(325, 626);  // row 35*, unit 9
    d.LeftClickAt(175, 626);  // row 25*, unit 6
    d.LeftClickAt(45, 626);   // row 25*, unit 7
    EXPECT_EQ(Beeps(), beeps + 5);
    // The earlier pair has to survive all five beeps: a rejected position must neither clear the
    // selection nor enable Register.
    EXPECT_EQ(QxColourConvEditor.selected_aci, 20);
    EXPECT_EQ(QxColourConvEditor.selected_jw, 120);
    EXPECT_FALSE(d.dialog().IsItemEnabled(kColourConvRegister));
    d.Escape();
  });
}

TEST_F(ColourConversionTest, PresetsAskFirstAndDirectionLabelsSwitch) {
  Run(0, [&](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    plat::testing::Ui().PushAnswer(ui::kIdNo);
    d.Click(kColourConv25);
    EXPECT_EQ(AciToColourCode(12), 122) << "No changes nothing";
    plat::testing::Ui().PushAnswer(ui::kIdYes);
    d.Click(kColourConv25);
    // The mark, number and RGB part take 27 single-byte characters (6 + 4 + 5 + 11 + 1), so offset
    // 27 starts exactly at the arrow despite the UTF-8 text after it.
    EXPECT_EQ(ListLine(dlg.ItemText(kColourConvList), "  12_RGB(").substr(27), " ＝≫   8_LightRed    ");

    ClickDirection(d, 1);
    EXPECT_EQ(ProgramSettings.ColorDialogDirection, 1);
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConv25));
    EXPECT_FALSE(dlg.IsItemEnabled(kColourConv9));
    EXPECT_NE(dlg.ItemText(kColourConvList).find("≪＝ 100    欠番   "), std::string::npos);
    EXPECT_EQ(dlg.ItemText(kColourConvDirectionText), " ＪＷＷ\r\n\r\n ↓↓↓\r\n\r\n ＤＷＧ\r\n ＤＸＦ");

    plat::testing::Ui().PushAnswer(ui::kIdYes);
    d.Click(kColourConvLegacy);
    EXPECT_EQ(ColourCodeToAci(7), 109);
    ClickDirection(d, 0);
    EXPECT_TRUE(dlg.IsItemEnabled(kColourConv9));
    d.Escape();
  });
  const auto& shown = plat::testing::Ui().shown();
  // In order: the question answered No, the same question answered Yes, its completion message,
  // the legacy question and one box after it. The refused preset shows no completion message,
  // which the count confirms.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[1].text, "　DWG･DXF線色=>JWW線色設定を\n\r\n\rOrdavinの25色初期値にしますか？");
  EXPECT_EQ(shown[2].text, "DWG･DXF線色=>JWW線色(25色)設定を初期化しました");
  EXPECT_EQ(shown[3].text, "Ordavin Ver3.13p以前の\n\n旧JWW=>DXF色変換初期設定値を読込みますか？");
}

TEST_F(ColourConversionTest, CloseWritesTheSettingsEscDoesNot) {
  WriteSettings(0);
  // Returns eight characters from the start of the line, enough for "2020=120". A shorter value is
  // compared with its trailing blanks, as in "2020=3  ".
  auto line_2020 = [&] {
    const std::string file = plat::testing::ReadFileOrEmpty(SettingsPath());
    const size_t at = file.find("\r\n2020=");
    return at == std::string::npos ? std::string() : file.substr(at + 2, 8);
  };
  EXPECT_EQ(line_2020(), "2020=120");
  Run(0, [&](DialogDriver& d) {
    ClickAci(d, 20);
    ClickJw(d, 3);
    d.Click(kColourConvRegister);
    d.Escape();
  });
  EXPECT_EQ(line_2020(), "2020=120");
  // Nothing is edited in this opening. Escape kept the registered pair in memory and only skipped
  // the file, so Close alone is enough to write the 3.
  Run(0, [&](DialogDriver& d) { d.Click(kColourConvClose); });
  EXPECT_EQ(line_2020(), "2020=3  ");
}

TEST_F(ColourConversionTest, PaintsTheSelection) {
  Run(1, [&](DialogDriver& d) {
    ClickJw(d, 2);
    plat::gdi::RecordingDevice device;
    // Paints the client area into a device that logs its calls as text, so the checks below depend
    // on exact coordinates and on the code being padded to three characters.
    d.Paint(kColourConvArea, device);
    const std::string text = device.Text();
    // Pen 2 reads as ACI 7, shown in its screen colour on the black background.
    EXPECT_NE(text.find("TextOut 562 616 \"255,255,255\""), std::string::npos) << text;
    EXPECT_NE(text.find("TextOut 735 595 \"  2\""), std::string::npos) << text;
    // The arrow points left.
    EXPECT_NE(text.find("Polyline 298 152 240 152 240 132 220 202"), std::string::npos) << text;
    d.Escape();
  });
}

}  // namespace
}  // namespace store_test
