#include "app/output_settings/dxf_write_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/convert/converter_standins_test_support.h"
#include "app/convert/dwg_converters.h"
#include "app/convert/kelvora_test_support.h"
#include "app/convert/load_drawing.h"
#include "core/batch_flags.h"
#include "core/colour_maps.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/text_dialogs.h"
#include "core/settings.h"
#include "platform/gdi/recording_device.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

namespace ui = plat::ui;
namespace standins = converter_standins;
using namespace dxfdlg;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::ReadFileOrEmpty;
using plat::testing::Ui;

// The input edit of the text input dialog 168.
constexpr int kTextInputEdit = 1118;

class DxfWriteDialogTest : public ::testing::Test {
 protected:
  // The order matters: ResetAll clears the folders and settings that the next lines fill, and
  // SetDefaultSettings comes before the single settings so that the defaults do not replace them.
  void SetUp() override {
    ResetAll();
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
    std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", program_.path().c_str());
    std::snprintf(QxFolders.ConverterFolder, kMaxPath, "%s", converter_.path().c_str());
    SetDefaultSettings(0);
    std::snprintf(ProgramSettings.sNWDX, kMaxPath, "%s", out_.path().c_str());
    ProgramSettings.sNAPS = 1;
    // The drawing comes from a DXF, and tests below rely on that: the decimals controls start
    // disabled and the staging DXF of the DWG route is kept.
    ASSERT_TRUE(plat::testing::WriteFile(
        work_ / "plan.dxf", ReadFileOrEmpty(plat::testing::SourcePath("samples/sample.dxf"))));
    char path[kMaxPath];
    std::snprintf(path, sizeof path, "%s", (work_ / "plan.dxf").c_str());
    ASSERT_EQ(LoadDrawing(1, path), 0);
    // Drops whatever the load recorded, so that message checks such as Shown()[0] see the dialog's
    // own messages only.
    Ui().Reset();
  }
  // A script that was queued with Expect but whose dialog did not open counts as unused and fails
  // the test here, so the tests need no check of their own that a nested dialog appeared.
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty()) << ::testing::PrintToString(dialogs_.problems());
    EXPECT_EQ(dialogs_.unused(), 0u);
    ResetAll();
  }
  // Runs before and after each test, so no state leaks into or out of it. The hooks are emptied
  // too.
  static void ResetAll() {
    ResetProgramSettings();
    ResetFolderState();
    ResetRecordBuffers();
    ResetLoadSource();
    ResetMessageLog();
    ResetTemplateStore();
    ResetDwgConverterState();
    ResetDxfWriteDialogState();
    ResetBatchFlags();
    QxDxfWriteDialogHooks = {};
    Ui().Reset();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : Ui().shown()) texts.push_back(r.text);
    return texts;
  }
  // Looks for a part of the text in any message shown since the last Ui().Reset(), so a test that
  // must tell two steps apart resets in between.
  static bool ShownHas(const std::string& part) {
    for (const std::string& t : Shown()) {
      if (t.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Runs the dialog; `step` acts on it (Cancel follows when it leaves the dialog open). The
  // store's writes from the first gesture on go to *close_writes.
  int Run(std::function<void(DialogDriver&)> step, int* close_writes = nullptr) {
    int at_start = 0;
    // The script holds references to locals of Run. That works because DoModal below returns only
    // after the dialog has closed, while those locals are still alive.
    dialogs_.Expect(167, [&](DialogDriver& d) {
      // Taken when the script starts and not before DoModal, so that store writes made while the
      // dialog opens are not counted.
      at_start = QxTemplateStore.StoreWrites;
      step(d);
      if (d.open()) d.Click(ui::kIdCancel);
    });
    const int result = CDxfWriteSetDlg().DoModal();
    if (close_writes != nullptr) *close_writes = QxTemplateStore.StoreWrites - at_start;
    return result;
  }
  // `record` is the template number, not the list index: the header fills the first record's
  // place, so template 5 (list index 4) begins at 5 * kDxfTemplateRecordSize. A store that is
  // absent or has another size gives a zeroed record, which fails a comparison with a non-zero
  // value.
  static DxfTemplateRecord StoredTemplate(int record) {
    DxfTemplateRecord r = {};
    const std::string store = ReadFileOrEmpty(std::string(QxFolders.WorkFolder) + kTemplateStoreName);
    if (store.size() == kTemplateStoreSize) std::memcpy(&r, store.data() + record * kDxfTemplateRecordSize, sizeof r);
    return r;
  }
  // Read from the file and not from QxTemplateStore, so a header changed only in memory does not
  // satisfy a test.
  static DxfTemplateHeader StoredHeader() {
    DxfTemplateHeader h = {};
    const std::string store = ReadFileOrEmpty(std::string(QxFolders.WorkFolder) + kTemplateStoreName);
    if (store.size() == kTemplateStoreSize) std::memcpy(&h, store.data(), sizeof h);
    return h;
  }

  // GoogleTest builds a new fixture object for each test, so each one starts with its own folders
  // and an empty dialog queue.
  plat::testing::TempFolder work_, program_, out_, converter_;
  HeadlessDialogs dialogs_;
};

TEST_F(DxfWriteDialogTest, OkStoresOnceAndWritesADxfThatEzdxfAccepts) {
  // Starts at a value that no count can have, so a Run that left it unset would fail the check
  // below.
  int close_writes = -1;
  std::string target;
  ASSERT_EQ(Run(
                [&](DialogDriver& d) {
                  ui::Dialog& dlg = d.dialog();
                  EXPECT_EQ(dlg.ItemCount(kDxfList), 100);
                  EXPECT_EQ(dlg.Selection(kDxfList), 4) << "a new store starts with template 5";
                  // A row is the template number right-aligned to three places, a colon and the
                  // name. The number is the index plus one: index 4 gives "  5:" and index 11
                  // gives " 12:".
                  EXPECT_EQ(dlg.ItemString(kDxfList, 4), "  5:AutoCAD 2000(LT2000)");
                  EXPECT_EQ(dlg.ItemString(kDxfList, 11), " 12:設定(12)");
                  EXPECT_EQ(dlg.Check(kStyle2000), 1);
                  EXPECT_FALSE(dlg.IsItemVisible(kDwgList));
                  EXPECT_FALSE(dlg.IsItemVisible(kBatchStart));
                  EXPECT_FALSE(dlg.IsItemEnabled(kPaste));
                  // The path is noted while the dialog is open, because it is the file that the
                  // execute button is expected to write and that is judged afterwards.
                  target = plat::text::DisplayText(QxOutputTarget.QxOutputPath);
                  EXPECT_EQ(dlg.ItemText(kOutputEdit), target);
                  d.Click(1020);  // explode blocks
                  d.Type(kTextWidth, "90");
                  d.Click(kExecute);
                },
                &close_writes),
            ui::kIdOk);
  EXPECT_EQ(close_writes, 2) << "header and template, once: OK's store, none again when closing";
  const DxfTemplateRecord t = StoredTemplate(5);
  EXPECT_EQ(t.explode_blocks, 1);
  EXPECT_EQ(t.text_width_percent, 90);
  // The header holds the zero-based list index, so template 5 is stored as 4.
  EXPECT_EQ(StoredHeader().current_dxf, 4);
  ASSERT_FALSE(target.empty());
  // When the verdict has no "errors" entry the comparison gets "none" instead of "0", so a check
  // that produced no result fails as well.
  const auto verdict = kelvora_test::JudgeDxf(target, work_ / "verdict.txt");
  EXPECT_EQ(verdict.count("errors") ? verdict.at("errors") : "none", "0") << ::testing::PrintToString(verdict);
}

TEST_F(DxfWriteDialogTest, CancelAndTheCloseBoxKeepTheEditsAndWriteNoDrawing) {
  for (bool close_box : {false, true}) {
    SCOPED_TRACE(close_box);
    int close_writes = -1;
    EXPECT_EQ(Run(
                  [&](DialogDriver& d) {
                    d.Select(kDxfList, 12);  // template 13: template 5 is saved as it leaves
                    EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dxf, 12);
                    // Each pass types another height (130 for Cancel, 120 for the close box), so
                    // the second pass cannot succeed on the value that the first one stored.
                    d.Type(kTextHeight, close_box ? "120" : "130");
                    // In the other pass the script leaves the dialog open and Run clicks Cancel.
                    if (close_box) d.CloseBox();
                  },
                  &close_writes),
              ui::kIdCancel);
    EXPECT_EQ(close_writes, 3) << "template 5 as the list leaves it, then header and template once";
    EXPECT_EQ(StoredTemplate(13).text_height_percent, close_box ? 120 : 130);
    EXPECT_EQ(StoredHeader().current_dxf, 12);
    // The source plan.dxf lies in the work folder too. Only the upper-case extension tells an
    // output file from it, so the check relies on file names being case-sensitive.
    EXPECT_FALSE(std::filesystem::exists(work_ / "plan.DXF") || std::filesystem::exists(out_ / "plan.DXF"));
  }
}

TEST_F(DxfWriteDialogTest, StylePresetsAndTemplateSwitchRules) {
  Run([](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    d.Click(1038);  // hidden layers left out: no preset touches it
    d.Click(kStyleR12);
    EXPECT_EQ(dlg.Check(1038), 1);
    struct Want {
      int id, state;
    };
    // These are the R12 column of kPresets, except 1037 and kColours255: ApplyStylePreset derives
    // those two from the style itself.
    for (Want w : {Want{1021, 1}, Want{1034, 1}, Want{1032, 0}, Want{1022, 0}, Want{1055, 1}, Want{1037, 1},
                   Want{kColours255, 1}, Want{1186, 0}, Want{1020, 0}}) {
      EXPECT_EQ(dlg.Check(w.id), w.state) << w.id;
    }
    d.Click(kStyleGeneric);
    EXPECT_EQ(dlg.Check(kColours6), 1);
    EXPECT_EQ(dlg.Check(1020), 1);
    // The R12 preset had set filled circles, and the generic style takes exactly that point mode
    // back to plain points.
    EXPECT_EQ(dlg.Check(1037), 0);
    // Template 2 clears 1022 even when stored on.
    d.Select(kDxfList, 1);
    EXPECT_EQ(dlg.Check(1022), 0);
    EXPECT_FALSE(dlg.IsItemVisible(kTextLineweight)) << "text lineweight only for the 2000 style";
  });
}

TEST_F(DxfWriteDialogTest, RulesBetweenControls) {
  Run([](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    // Template 5, style 2000: the lineweight options exclude each other.
    d.Click(1185);
    EXPECT_EQ(dlg.Check(1185), 1);
    EXPECT_EQ(dlg.Check(1186), 0);
    // The later click wins: 1185 is still on from the step before, and the rule clears it in
    // favour of 1186.
    d.Click(1186);
    EXPECT_EQ(dlg.Check(1185), 0);
    // Other styles refuse them.
    d.Click(kStyleR13);
    // The R13 preset has just cleared 1186, so this click switches it on and the rule must switch
    // it off again.
    d.Click(1186);
    EXPECT_EQ(dlg.Check(1186), 0);
    EXPECT_TRUE(ShownHas("ＤＸＦスタイルを「AutoCAD2000～」に"));
    // The text-font group holds one option at a time.
    d.Click(1027);
    d.Click(1052);
    EXPECT_EQ(dlg.Check(1027), 0);
    EXPECT_EQ(dlg.Check(1052), 1);
    // 1037 is on at this point because the R13 preset chose filled circles, so the next check sees
    // a real change.
    d.Click(1047);
    EXPECT_EQ(dlg.Check(1037), 0);
    // Serial layer names hide the other name corrections; the boxes keep their values.
    d.Click(1035);
    EXPECT_FALSE(dlg.IsItemVisible(1032));
    d.Click(1035);
    EXPECT_TRUE(dlg.IsItemVisible(1032));
    // Dimensions: refused in the generic style.
    d.Click(kStyleGeneric);
    d.Click(1044);
    EXPECT_EQ(dlg.Check(1044), 0);
    EXPECT_TRUE(ShownHas("汎用モードでは寸法図形を出力できません"));
    // Decimals follow 1635 (the drawing came from a DXF: they start disabled).
    EXPECT_FALSE(dlg.IsItemEnabled(kDecimalsEdit));
    // The decimals controls are enabled while this box is clear. They start disabled, so the first
    // click clears it.
    d.Click(kDecimalsJwcOnly);
    EXPECT_TRUE(dlg.IsItemEnabled(kDecimalsEdit));
    // Naming cycles through its five modes.
    const std::string path = dlg.ItemText(kOutputEdit);
    // The mode runs 0, 1, 2, 3, 4 and back to 0, so five clicks must bring back both the setting
    // and the path noted before.
    for (int i = 0; i < 5; ++i) d.Click(kNaming);
    EXPECT_EQ(ProgramSettings.s1FNM, 0);
    EXPECT_EQ(dlg.ItemText(kOutputEdit), path);
  });
}

// The text position corrections were clamped to -100..100 without a word.
TEST_F(DxfWriteDialogTest, TextPositionCorrectionsOutOfRangeAreToldAndSet) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;    // the edit after it lost the focus
    const char* message;  // null: none
  };
  // The limits -100 and 100 are themselves allowed and must pass without a message; the first
  // values tried beyond them are set to the nearer limit.
  const Case cases[] = {
      {kShiftX, "-150", "-100", "設定できる最下位数値は－１００％までです"},
      {kShiftY, "101", "100", "設定できる最大数値は１００％までです"},
      {kShiftY, "-100", "-100", nullptr},
      {kShiftX, "100", "100", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Without this the messages of the case before would still be there, and Shown()[0] would not
    // be the one under test.
    Ui().Reset();
    Run([&](DialogDriver& d) {
      d.Type(c.id, c.typed);
      d.FocusOut(c.id);
      EXPECT_EQ(d.dialog().ItemText(c.id), c.shown);
      d.Click(ui::kIdOk);
    });
    if (c.message != nullptr) {
      ASSERT_FALSE(Shown().empty());
      EXPECT_EQ(Shown()[0], c.message);
    } else {
      EXPECT_FALSE(ShownHas("％までです"));
    }
    const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
    // Compares the record in memory after the dialog has closed with the corrected text, not with
    // the text typed, in the field that belongs to the edit.
    EXPECT_EQ(c.id == kShiftX ? t.text_shift_x_percent : t.text_shift_y_percent, std::stoi(c.shown));
  }
}

TEST_F(DxfWriteDialogTest, ResetRenameCopyAndPaste) {
  // The DXF reset answered No keeps the edits (it used to reload and drop them).
  Ui().PushAnswer(ui::kIdNo);
  // The answer No queued above is used up by the question of the reset button. Run then closes
  // with Cancel, which stores the edit that was kept.
  Run([](DialogDriver& d) {
    d.Type(kTextHeight, "150");
    d.Click(kDxfReset);
    EXPECT_EQ(d.dialog().ItemText(kTextHeight), "150");
  });
  EXPECT_EQ(StoredTemplate(5).text_height_percent, 150);

  // Rename: 1-12 refused, 13 renamed; copy then paste into 14 with the copied name.
  Run([this](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    d.Select(kDxfList, 11);
    d.Click(kRename);
    EXPECT_TRUE(ShownHas("登録番号1～11までは名前変更できません。"));
    d.Select(kDxfList, 12);
    // Queued before the click, because the text input dialog opens and closes inside
    // Click(kRename).
    dialogs_.Expect(168, [](DialogDriver& in) {
      in.Type(kTextInputEdit, "x");
      in.Click(ui::kIdOk);
    });
    d.Click(kRename);
    EXPECT_EQ(dlg.ItemString(kDxfList, 12).substr(0, 4), " 13:");
    d.Click(kCopy);
    EXPECT_TRUE(dlg.IsItemEnabled(kPaste));
    d.Select(kDxfList, 13);
    d.Click(kPaste);
    // The first four characters are the number and the colon (" 13:" and " 14:"), which must
    // differ; only the names behind them are compared.
    EXPECT_EQ(dlg.ItemString(kDxfList, 13).substr(4), dlg.ItemString(kDxfList, 12).substr(4));
  });
  EXPECT_FALSE(std::filesystem::exists(work_ / kTemplateClipboardName)) << "deleted when the dialog closes";
}

TEST_F(DxfWriteDialogTest, BatchModeOnlyStoresAndCancelAbandonsTheBatch) {
  for (bool start : {true, false}) {
    SCOPED_TRACE(start);
    // Set anew in each pass, because the batch start button puts it back to 0.
    QxBatchFlags.QxBatchSettingsMode = 1;
    int close_writes = -1;
    Run(
        [start](DialogDriver& d) {
          ui::Dialog& dlg = d.dialog();
          EXPECT_FALSE(dlg.IsItemVisible(kExecute));
          EXPECT_FALSE(dlg.IsItemVisible(kOutputEdit));
          EXPECT_TRUE(dlg.IsItemVisible(kBatchStart));
          d.Type(kTextWidth, start ? "80" : "70");
          if (start) d.Click(kBatchStart);
        },
        &close_writes);
    EXPECT_EQ(close_writes, 2);
    // Cancel leaves the flag at 1 while the start button clears it, and this is the only
    // difference between the two ways out: both store the template.
    EXPECT_EQ(QxBatchFlags.QxBatchSettingsMode, start ? 0 : 1);
    EXPECT_EQ(StoredTemplate(5).text_width_percent, start ? 80 : 70);
  }
}

TEST_F(DxfWriteDialogTest, ExplanationsFollowTheMouseAndNeedJapaneseMode) {
  for (int kjnp : {1, 0}) {
    ProgramSettings.sKJNP = kjnp;
    Run([kjnp](DialogDriver& d) {
      // The explanation text is set in both modes; sKJNP decides only whether the panel paints it.
      EXPECT_EQ(d.Hover(1020), "?");
      auto& dlg = static_cast<CDxfWriteSetDlg&>(d.dialog());
      EXPECT_EQ(plat::text::DisplayText(dlg.explanation()[0]), "<<<  ブロックを分解する  >>>");
      d.Hover(kDxfList);
      EXPECT_EQ(plat::text::DisplayText(dlg.explanation()[4]),
                "をする場合は、「コピー」「貼付け」ボタンを使用します。");
      plat::gdi::RecordingDevice device;
      d.Paint(kExplanationPanel, device);
      // Must hold in both directions: text is drawn with sKJNP 1, and none with 0.
      EXPECT_EQ(device.Text().find("TextOut") != std::string::npos, kjnp != 0);
    });
  }
  EXPECT_EQ(CDxfWriteSetDlg::PatternStep(75), 2);
  EXPECT_EQ(CDxfWriteSetDlg::PatternStep(100), 20);
  EXPECT_EQ(CDxfWriteSetDlg::PatternStep(125), 145);
}

TEST_F(DxfWriteDialogTest, TheReportStaysInTheWorkFolder) {
  // The report's name comes from the template name: a separator in it stays in the name.
  Run([this](DialogDriver& d) {
    d.Select(kDxfList, 12);
    dialogs_.Expect(168, [](DialogDriver& in) {
      in.Type(kTextInputEdit, "../x/y");
      in.Click(ui::kIdOk);
    });
    d.Click(kRename);
    d.Click(kStyleR12);
    d.dialog().ShowItem(kReport, true);  // hidden in the finished dialog
    d.Click(kReport);
  });
  // Each slash of "../x/y" has become an underscore and one more stands in front, so the name has
  // no separator left that could lead to another folder.
  const std::string report = ReadFileOrEmpty(work_ / "_.._x_y.TXT");
  ASSERT_FALSE(report.empty());
  EXPECT_FALSE(std::filesystem::exists(work_ / "x"));
  const std::string text = plat::text::DisplayText(report);
  // Inside the report the name keeps its slashes; only the file name is changed.
  EXPECT_NE(text.find("設  定  名  ../x/y"), std::string::npos) << text;
  EXPECT_NE(text.find("  ON AutoCADR12(LTR2)用"), std::string::npos);
  EXPECT_NE(text.find(" 100 文字幅サイズ補正"), std::string::npos);
}

TEST_F(DxfWriteDialogTest, PaletteAndTheColourMapFlag) {
  // A JWW => DXF colour registered in the colour conversion editor makes the template take
  // 255 colours; the flag is cleared when the dialog closes.
  QxColourMapFlags.ColorMapJwwToDxfEdited = 1;
  ProgramSettings.s6LGC = 8;
  Run([this](DialogDriver& d) {
    d.Click(kStyleGeneric);  // six colours
    // The flag does not override a style preset. It acts when a template is switched, as the next
    // step shows.
    EXPECT_EQ(d.dialog().Check(kColours6), 1);
    d.Select(kDxfList, 0);   // template 1 is stored with six colours
    EXPECT_EQ(d.dialog().Check(kColours255), 1);
    dialogs_.Expect(220, [](DialogDriver& p) {
      EXPECT_EQ(QxPalette.PaletteColor, 8);
      // The radios begin at colour 1, so the first one plus 2 is colour 3, the value expected in
      // s6LGC below.
      p.Click(kPaletteFirstRadio + 2);  // colour 3
      p.Click(ui::kIdOk);
    });
    d.Click(kLockedColourButton);
    EXPECT_EQ(ProgramSettings.s6LGC, 3);
  });
  EXPECT_EQ(QxColourMapFlags.ColorMapJwwToDxfEdited, 0);
}

// The DWG route with the folder converter stand-in.
class DxfWriteDialogDwgTest : public DxfWriteDialogTest {
 protected:
  // The base SetUp comes first, since it resets the settings and the store state, DwgOutputMode
  // included, that are set here.
  void SetUp() override {
    DxfWriteDialogTest::SetUp();
    ASSERT_TRUE(standins::Install(converter_ / "ODAFileConverter", standins::kFolderConverter));
    std::snprintf(ProgramSettings.sNTFC, kMaxPath, "%s", (converter_ / "ODAFileConverter").c_str());
    ProgramSettings.sNEDW = 3;
    ProgramSettings.sNTFF = 0;
    std::snprintf(ProgramSettings.sNWDW, kMaxPath, "%s", out_.path().c_str());
    QxTemplateStore.DwgOutputMode = 1;
  }
};

TEST_F(DxfWriteDialogDwgTest, OkConvertsTheStagingDxfAndReportsOnlyARealConversion) {
  ProgramSettings.s6SKA = 1;
  std::string dwg;
  Run([&](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_TRUE(dlg.IsItemVisible(kDwgList));
    EXPECT_FALSE(dlg.IsItemVisible(kDxfList));
    EXPECT_EQ(dlg.ItemCount(kDwgList), 200);
    // Version 2000 is index 3 of the radios. Only R12 (index 0) asks about layer names, so no
    // answer has to be queued.
    d.Click(kDwg2000);
    d.Click(kExecute);
  });
  // The test does not fix where the DWG goes, so both folders are searched for the extension.
  for (const std::string& folder : {out_.path(), work_.path()}) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      if (e.path().extension() == ".DWG") dwg = e.path().string();
    }
  }
  ASSERT_FALSE(dwg.empty()) << ::testing::PrintToString(Shown());
  EXPECT_EQ(dwg.substr(dwg.size() - 4), ".DWG");
  // AC1015 is the version mark at the start of an AutoCAD 2000 DWG file.
  EXPECT_EQ(ReadFileOrEmpty(dwg).substr(0, 6), "AC1015");
  EXPECT_TRUE(ShownHas("の名前で保存しました"));
  EXPECT_EQ(QxDxfWriteDialog.DwgOutputVersion, 3);
  EXPECT_TRUE(std::filesystem::exists(work_ / "Temp/DtoD.DXF")) << "kept for a drawing read from a DXF";

  // The DWG of before is asked about as the file written; a failed conversion is not
  // reported as saved although that DWG exists.
  Ui().Reset();
  ASSERT_TRUE(standins::Behave(converter_.path(), "fail"));
  // Yes answers the question about overwriting the DWG left by the first run.
  Ui().PushAnswer(ui::kIdYes);
  Run([this](DialogDriver& d) {
    // Dialog 241 opens after the failed conversion and must have its script before the click.
    dialogs_.Expect(241, [](DialogDriver& guide) { guide.Click(ui::kIdOk); });
    d.Click(kExecute);
  });
  ASSERT_FALSE(Ui().shown().empty());
  EXPECT_NE(Ui().shown()[0].text.find(".DWG"), std::string::npos) << Ui().shown()[0].text;
  EXPECT_FALSE(ShownHas("の名前で保存しました"));
  EXPECT_EQ(ReadFileOrEmpty(dwg).substr(0, 6), "AC1015") << "the older DWG stays";
}

}  // namespace
