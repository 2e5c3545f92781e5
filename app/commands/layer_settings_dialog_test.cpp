// The layer settings dialog (171), driven headless on a drawing with its thumbnail copy.
#include "app/commands/layer_settings_dialog.h"

#include <gtest/gtest.h>

#include "platform/gdi/recording_device.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/text/cp932.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/input/layer_test_support.h"

namespace store_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

class LayerSetDialogTest : public LayerFileTest {
 protected:
  void SetUp() override {
    LayerFileTest::SetUp();
    ResetPaletteState();
    LoadLayers({"WALL", "DOOR", "TEXT"}, "/data/plan.dxf", 1);
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  int Run(const std::function<void(DialogDriver&)>& step) {
    dialogs_.Expect(171, step);
    return CLayerSetDlg().DoModal();
  }
  void SetLayer(int index, int32_t colour, int16_t linetype) {
    QxLayerRecord r = LayerOf(index);
    r.colour = colour;
    r.linetype = linetype;
    PutLayer(index, r, false);
    PutLayer(index, r, true);
  }
  HeadlessDialogs dialogs_;
};

TEST_F(LayerSetDialogTest, OkWritesTheRecordIntoBothFiles) {
  Run([](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(1010), "DOOR");
    EXPECT_EQ(dlg.Check(1012), 1);  // colour 2
    EXPECT_FALSE(dlg.IsItemVisible(1119));  // no JWF import for a DXF drawing
    d.Type(1010, "GATE");
    d.Click(1014);
    d.Click(1011);
    d.Click(1016);  // colour 4
    d.Click(1029);  // dashed: code 3
    d.Click(1025);
    d.Click(1040);
    d.Click(1006);  // line weight 3
    d.Click(ui::kIdOk);
  });
  for (bool sum : {false, true}) {
    const QxLayerRecord r = LayerOf(1, sum);
    EXPECT_STREQ(r.name, "GATE");
    EXPECT_EQ(r.flags, 1 | 4);
    EXPECT_EQ(r.colour, 4);
    EXPECT_EQ(r.linetype, 3);
    EXPECT_EQ(r.bylayer_colour, 1);
    EXPECT_EQ(r.bylayer_linetype, 2);
    EXPECT_EQ(r.pen_width, 3);
  }
  EXPECT_STREQ(LayerOf(0).name, "WALL");
  // The stored settings and the backup were written at the opening.
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(work_ / kStoredLayerSettingsName).size(), kLayerSettingsFileSize);
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(work_ / kLayerSettingsBackupName).size(), kLayerSettingsFileSize);
}

TEST_F(LayerSetDialogTest, NameTakesThirtyOneCharactersAndHintsFollowTheMouse) {
  ProgramSettings.sKJNP = 1;
  Run([](DialogDriver& d) {
    std::string long_name;
    for (int i = 0; i < 40; ++i) long_name += "壁";
    d.Type(1010, long_name);
    // The hint panel (owner-drawn area 1903) shows the hint of the control under the mouse.
    EXPECT_EQ(d.Hover(1025), "?");
    plat::gdi::RecordingDevice device;
    d.Paint(1903, device);
    EXPECT_NE(device.Text().find("<<<<  同一色をＢｙＬａｙｅｒ  >>>>"), std::string::npos) << device.Text();
    d.Click(ui::kIdOk);
  });
  std::string expected;
  for (int i = 0; i < 31; ++i) expected += plat::text::Cp932Literal("壁");
  EXPECT_EQ(std::string(LayerOf(1).name), expected);
}

TEST_F(LayerSetDialogTest, OtherColoursAndMissingLineTypesStayAsTheyAre) {
  SetLayer(1, 12, 0);
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(1037), 1);
    for (int id : {1021, 1028, 1029, 1030, 1031, 1032, 1034, 1035, 1036}) EXPECT_EQ(d.dialog().Check(id), 0);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(LayerOf(1).colour, 12);
  EXPECT_EQ(LayerOf(1).linetype, 0);
}

TEST_F(LayerSetDialogTest, GridPicksOnlyOnceDrawnInThisRun) {
  Run([](DialogDriver& d) {
    d.LeftClickAt(10 + 11 * 2 + 3, 185 + 3);  // where colour 30 is drawn: no grid yet
    EXPECT_EQ(QxRecordBuffers.layer.colour, 2);
    d.Click(1033);
    d.LeftClickAt(10 + 11 * 2 + 3, 185 + 3);
    EXPECT_EQ(QxRecordBuffers.layer.colour, 30);
    EXPECT_EQ(d.dialog().Check(1037), 1);
    d.LeftClickAt(10 + 11 * 3 + 3, 127 + 3);  // 253 is refused: 8
    EXPECT_EQ(QxRecordBuffers.layer.colour, 8);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(LayerOf(1).colour, 8);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, "253は指定できません。\n8をセットします。");
  // A later run starts without the grid.
  Run([](DialogDriver& d) {
    d.LeftClickAt(10 + 11 * 2 + 3, 185 + 3);
    EXPECT_EQ(QxRecordBuffers.layer.colour, 8);
    d.Escape();
  });
  EXPECT_EQ(LayerOf(1).colour, 8);
}

TEST_F(LayerSetDialogTest, CancelAndTheByLayerDialog) {
  const std::string central = CentralBytes();
  Run([](DialogDriver& d) {
    d.Type(1010, "LOST");
    d.Escape();
  });
  EXPECT_EQ(CentralBytes(), central);
  // ByLayer for all layers confirmed: this dialog ends too, its own edits dropped.
  dialogs_.Expect(171, [](DialogDriver& d) {
    d.Type(1010, "DROPPED");
    d.Click(1241);
    EXPECT_FALSE(d.open());
  });
  dialogs_.Expect(223, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  EXPECT_EQ(CLayerSetDlg().DoModal(), ui::kIdOk);
  EXPECT_STREQ(LayerOf(1).name, "DOOR");
  EXPECT_EQ(LayerOf(2).bylayer_colour, 2);
}

TEST_F(LayerSetDialogTest, SaveAndLoadSettingsFiles) {
  const std::string wqp = work_ / "plan.WQP";
  dialogs_.AnswerFileDialog({wqp});
  Run([](DialogDriver& d) {
    d.Click(1016);  // the colour picked so far goes with the saved table
    d.Click(1240);
    EXPECT_FALSE(d.open());
  });
  ASSERT_EQ(dialogs_.file_requests().size(), 1u);
  EXPECT_EQ(dialogs_.file_requests()[0].file_name, "plan.WQP");
  const std::string saved = plat::testing::ReadFileOrEmpty(wqp);
  ASSERT_EQ(saved.size(), kLayerSettingsFileSize);
  QxLayerRecord door;
  std::memcpy(&door, saved.data() + 260 + 192, sizeof door);
  EXPECT_EQ(door.colour, 4);
  EXPECT_EQ(LayerOf(1).colour, 2);  // the central file is not touched by the save

  // Overwrite declined: nothing written, the dialog stays.
  dialogs_.AnswerFileDialog({wqp});
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  Run([](DialogDriver& d) {
    d.Click(1240);
    EXPECT_TRUE(d.open());
    d.Escape();
  });
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(wqp), saved);

  // Loading it back asks, copies and ends the dialog.
  dialogs_.AnswerFileDialog({wqp});
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  Run([](DialogDriver& d) {
    d.Click(1242);
    EXPECT_FALSE(d.open());
  });
  EXPECT_EQ(LayerOf(1).colour, 4);
  EXPECT_EQ(LayerOf(1, true).colour, 4);
}

TEST_F(LayerSetDialogTest, JwfReadOfAJwcDrawingEndsTheDialogOnlyWhenItRead) {
  LoadLayers({"0-0A", "0-1B", "0-2C"}, "/data/plan.jwc", 1, kSourceJwc);
  for (int i = 0; i < 3; ++i) {  // layers in use, as a read leaves them
    QxLayerRecord r = LayerOf(i);
    r.use_count = 1;
    PutLayer(i, r, false);
    PutLayer(i, r, true);
  }
  ProgramSettings.ColorMapJwwToDxf[3] = 33;
  // Declined, then the file dialog cancelled: the dialog stays open both times.
  dialogs_.AnswerFileDialog({});
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  const std::string jwf = work_ / "plan.jwf";
  std::string lines;  // pen 3 for every layer of every group
  for (const char* g = "0123456789ABCDEF"; *g != '\0'; ++g) {
    lines += std::string("LAYCOL_") + *g + " =";
    for (int k = 0; k < 16; ++k) lines += " 3";
    lines += "\r\n";
  }
  ASSERT_TRUE(plat::testing::WriteFile(jwf, lines));
  Run([&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsItemVisible(1119));
    d.Click(1119);
    EXPECT_TRUE(d.open());
    d.Click(1119);
    EXPECT_TRUE(d.open());
    dialogs_.AnswerFileDialog({jwf});
    plat::testing::Ui().PushAnswer(ui::kIdYes);
    d.Click(1119);
    EXPECT_FALSE(d.open());
  });
  for (bool sum : {false, true}) EXPECT_EQ(LayerOf(2, sum).colour, 33) << sum;
  EXPECT_EQ(QxRecordBuffers.layer.colour, 33);  // the edited record reloaded
}

}  // namespace
}  // namespace store_test
