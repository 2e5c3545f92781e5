// The JWC (169), JWW (202) and PDF (214) write settings dialogs, driven headless; their
// outputs judged by our own JWC and JWW readers and by qpdf.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/output_settings/jwc_write_dialog.h"
#include "app/output_settings/jww_write_dialog.h"
#include "app/output_settings/pdf_write_dialog.h"
#include "core/batch_flags.h"
#include "core/colour_maps.h"
#include "jwcad/jwc_reader.h"
#include "jwcad/jwc_reference_header.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/jww_reader.h"
#include "jwcad/jww_templates.h"
#include "jwcad/jww_writer.h"
#include "jwcad/layer_map.h"
#include "platform/gdi/recording_device.h"
#include "platform/sys/sys.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/text/cp932.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/output/output_naming_dialogs.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"
#include "app/output_settings/jwc_text_dialog.h"
#include "app/output_settings/line_pattern_dialog.h"
#include "store/output_target.h"
#include "view/view_test_support.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::Ui;
using plat::text::Cp932Literal;

// A layer counts as used through use_count, so passing 0 gives one that the previews must leave
// out.
QxLayerRecord UsedLayer(const std::string& name_cp932, int32_t flags = 0, int32_t use = 1) {
  QxLayerRecord l = store_test::Layer(name_cp932.c_str());
  l.use_count = use;
  l.flags = flags;
  l.colour = 7;
  return l;
}

// Fixture for the three write dialogs. SetUp returns the global options, writers, stores and flags
// to their start state and puts the header templates on disk; LoadDrawing then supplies a drawing,
// and a Run helper opens one dialog with a scripted step. Source and output files go to files_,
// which is separate from the program and work folders, so a test can tell an export from a
// settings file.
class JwOutputDialogsTest : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The option, writer and store globals live as long as the process, so each is returned to its
    // start state; otherwise a test would depend on those run before it.
    SetDefaultSettings(0);
    ResetJwLayerMap();
    ResetJwcWriter();
    ResetJwwWriter();
    ResetJwcReference();
    ResetTemplateStore();
    ResetOutputNaming();
    ResetBatchFlags();
    ResetOutputTarget();
    QxColourMapFlags = ColourMapFlags();
    TakeJwcReferenceHeader(MakeDefaultJwcReferenceHeader());
    // A fatal failure here keeps the test body from running, so a missing reference header shows
    // up as a set-up error and not as a puzzling result later.
    ASSERT_EQ(SaveJwcReferenceHeader(), 0);
    // The JWW version is a choice from 0 to 4, and each has a template file of its own. All five
    // are written so that a test may pick any version; only the last is built with the second
    // argument true.
    for (int choice = 0; choice < 5; ++choice) {
      ASSERT_TRUE(plat::testing::WriteFile(program_ / JwwTemplateFileName(choice),
                                           MakeJwwHeaderTemplate(JwwVersionOfChoice(choice), choice == 4)));
    }
    ASSERT_TRUE(plat::testing::WriteFile(program_ / kJwwDimensionTailFile, MakeJwwDimensionTail()));
  }
  void TearDown() override {
    // The driver collects its complaints instead of failing at once; they become test failures
    // here, before the base class takes its state down.
    for (const std::string& p : dialogs_.problems()) ADD_FAILURE() << p;
    ViewTest::TearDown();
  }

  // A drawing of DXF origin with three layers named as group and layer (the second unused,
  // the third hidden and locked) and a line on the first and the third, read from
  // files_/plan.dxf.
  void LoadDrawing(int32_t kind = kSourceDxf) {
    view_test::WalkDrawing d;
    d.source_kind = kind;
    d.scale = 100;
    d.ext_max_x = 42000;
    d.ext_max_y = 29700;
    d.layers = {UsedLayer(Cp932Literal("1図面-2本体")), UsedLayer("EMPTY", 0, 0),
                UsedLayer(Cp932Literal("1図面-3隠"), (1 << kLayerHiddenBit) | (1 << kLayerLockedBit))};
    QxEntityRecord line = store_test::Entity(kEntLine, 100, 200, 3000, 4000);
    // Layer numbers in entities count from 1: 1 is the first of the list above and 3 the hidden
    // one. No entity refers to the unused layer 2.
    line.layer = 1;
    line.colour = 1;
    QxEntityRecord hidden = store_test::Entity(kEntLine, 0, 0, 500, 500);
    hidden.layer = 3;
    hidden.colour = 3;
    d.entities = {line, hidden};
    ASSERT_EQ(d.Write(), 0);
    // The default output names are built from this path, hence plan.jwc, plan.jww and plan.pdf in
    // files_. It is set after Write so that it is the value in the header buffer when a dialog
    // opens.
    std::snprintf(QxRecordBuffers.header.source_path, kMaxPath, "%s", (files_ / "plan.dxf").c_str());
  }

  // Each run makes a new dialog object, so whatever a second run shows must have come from the
  // settings or the option store. The step is registered first because DoModal returns only when
  // the dialog has closed.
  int RunJwc(const HeadlessDialogs::Step& step) {
    dialogs_.Expect(169, step);
    CJwcWriteSetDlg dialog;
    return dialog.DoModal();
  }
  int RunPdf(const HeadlessDialogs::Step& step) {
    dialogs_.Expect(214, step);
    CPdfWriteSetDlg dialog;
    return dialog.DoModal();
  }
  int RunJww(const HeadlessDialogs::Step& step) {
    dialogs_.Expect(202, step);
    // The JWW save command builds the output path before it runs the dialog.
    RebuildOutputPath("JWW");
    CJwwWriteSetDlg dialog;
    return dialog.DoModal();
  }
  // Reads the layer preview as it is at the moment of the call, so a step can call it again after
  // a click to see the rebuilt list.
  static std::vector<std::string> Rows(DialogDriver& d) {
    std::vector<std::string> rows;
    for (int i = 0; i < d.dialog().ItemCount(kLayerPreviewList); ++i) {
      rows.push_back(d.dialog().ItemString(kLayerPreviewList, i));
    }
    return rows;
  }
  // The dialog classes keep their naming line and panel in CP932, while the literals in the tests
  // are UTF-8.
  static std::string Utf8(const std::string& cp932) { return plat::text::DisplayText(cp932); }

  HeadlessDialogs dialogs_;
  plat::testing::TempFolder files_;
};

TEST_F(JwOutputDialogsTest, JwcOpensOnAFreshStoreWithTheStartOptions) {
  LoadDrawing();
  RunJwc([&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    for (int id : {kJwcComment, kJwcUnique, kJwcHalfWidth, kJwcSplitGroup, kJwcHatchFills}) {
      EXPECT_EQ(g.Check(id), 1) << id;
    }
    for (int id : {kJwcSerialOnly, kJwcHiddenLeftOut, kJwcJwf, kJwcHalfToFull}) EXPECT_EQ(g.Check(id), 0) << id;
    EXPECT_EQ(g.ItemText(kJwcHatchPitch), "100");
    EXPECT_EQ(g.ItemText(kJwcHatchColour), "自動");
    EXPECT_EQ(g.ItemText(kJwcFileBox), files_ / "plan.jwc");
    EXPECT_TRUE(g.IsItemVisible(kJwcJwf));
    EXPECT_FALSE(g.IsItemVisible(kJwcJwfNote));
    EXPECT_FALSE(g.IsItemVisible(kJwcBatchStart));
    // The preview: the used layers only, with their state columns.
    const std::vector<std::string> rows = Rows(d);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "   1             1-2   図面             本体      ( 1図面-2本体 )");
    // The row keeps the layer's own number 3 although the list has only two rows: leaving out the
    // unused layer 2 does not renumber the rest.
    EXPECT_EQ(rows[1].substr(0, 22), "   3 Hide Lock   1-3  ");
    d.Click(ui::kIdCancel);
  });
  // The store now holds the start values in record 301.
  ResetJwOutputOptions();
  // Set to the opposite of the start value, so that the 1 expected below can only have been read
  // from the record.
  QxJwOutputOptions.LayerNamesUnique = 0;
  LoadGlobalOptionRecord();
  EXPECT_EQ(QxJwOutputOptions.LayerNamesUnique, 1);
  EXPECT_EQ(QxJwOutputOptions.JwwVersion, 2);
}

TEST_F(JwOutputDialogsTest, JwcNameOptionsAndTheirCouplings) {
  LoadDrawing(kSourceJww);
  RunJwc([&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    // A JWW source offers no JWF: the note stands in its place.
    EXPECT_FALSE(g.IsItemVisible(kJwcJwf));
    EXPECT_TRUE(g.IsItemVisible(kJwcJwfNote));
    d.Click(kJwcSerialOnly);
    // The serial number replaces the whole name, so the options that shape a name have nothing to
    // act on and disappear.
    for (int id : {kJwcSplitGroup, kJwcHalfWidth, kJwcUnique}) EXPECT_FALSE(g.IsItemVisible(id));
    // The first layer has serial number 0, which gives group 0, layer 0 and the name 00.
    EXPECT_NE(Rows(d)[0].find("0-0"), std::string::npos) << Rows(d)[0];
    EXPECT_NE(Rows(d)[0].find(" 00 "), std::string::npos) << Rows(d)[0];
    d.Click(kJwcHiddenLeftOut);
    // Both options were switched on just before, so this one click has to clear two of them and
    // bring the hidden checks back.
    d.Click(kJwcRecommended);
    EXPECT_EQ(g.Check(kJwcSerialOnly), 0);
    EXPECT_EQ(g.Check(kJwcHiddenLeftOut), 0);
    for (int id : {kJwcSplitGroup, kJwcHalfWidth, kJwcUnique}) EXPECT_TRUE(g.IsItemVisible(id));
    EXPECT_EQ(QxJwOutputOptions.LayerNamesSerialOnly, 0);
    // Stroke font: the protected-layer choice needs it, and goes with it.
    d.Click(kJwcStrokeProtected);
    EXPECT_EQ(g.Check(kJwcStrokeFont), 1);
    d.Click(kJwcStrokeFont);
    EXPECT_EQ(g.Check(kJwcStrokeProtected), 0);
    d.Click(ui::kIdCancel);
  });
}

TEST_F(JwOutputDialogsTest, JwcJwfForcesTheRecommendedNames) {
  LoadDrawing();
  RunJwc([&](DialogDriver& d) {
    // Two settings that differ from the recommended ones are made first; otherwise the click on
    // JWF would have nothing to force.
    d.Click(kJwcSerialOnly);
    d.Click(kJwcHiddenLeftOut);
    d.Click(kJwcJwf);
    EXPECT_EQ(d.dialog().Check(kJwcSerialOnly), 0);
    EXPECT_EQ(d.dialog().Check(kJwcHiddenLeftOut), 0);
    EXPECT_TRUE(d.dialog().IsItemVisible(kJwcUnique));
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(QxJwOutputOptions.JwfLayerAttributes, 1);
}

TEST_F(JwOutputDialogsTest, JwcCancelKeepsTheOptionsButWritesNothing) {
  LoadDrawing();
  RunJwc([&](DialogDriver& d) {
    d.Click(kJwcComment);
    // The size choices are consecutive ids, so the offset from the first is the stored mode: + 2
    // is JwcTextSizeMode 2.
    d.Click(kJwcSizeFromDrawing + 2);
    d.Type(kJwcHatchPitch, "250");
    d.Type(kJwcHatchColour, "紫");
    // The check means that fills are written, while the stored option means that they are left
    // out. Clearing the check therefore stores a 1.
    d.Click(kJwcHatchFills);
    d.Click(ui::kIdCancel);
  });
  EXPECT_FALSE(plat::fs::IsFile(files_ / "plan.jwc"));
  EXPECT_EQ(ProgramSettings.s6HPI, 250);
  EXPECT_EQ(ProgramSettings.s6HCO, 6);
  // Forgets the options in memory, so the second dialog can show the changed checks only if the
  // cancelled one saved them to the store.
  ResetJwOutputOptions();
  RunJwc([&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(kJwcComment), 0);
    EXPECT_EQ(d.dialog().Check(kJwcSizeFromDrawing + 2), 1);
    EXPECT_EQ(d.dialog().Check(kJwcHatchFills), 0);
    EXPECT_EQ(d.dialog().ItemText(kJwcHatchColour), "紫");
    d.Type(kJwcHatchColour, "橙");  // not a colour of the list: automatic
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(QxJwOutputOptions.JwcFillsLeftOut, 1);
  EXPECT_EQ(QxJwOutputOptions.JwcTextSizeMode, 2);
  // Automatic is stored as -1, whereas a colour of the list is stored as its number, as with the 6
  // above.
  EXPECT_EQ(ProgramSettings.s6HCO, -1);
}

TEST_F(JwOutputDialogsTest, JwcTextButtonStoresTheSizeModeBeforeTheTextDialog) {
  LoadDrawing();
  RunJwc([&](DialogDriver& d) {
    // "表示文字サイズと一致" makes the text settings unused: 166 says so at once.
    for (int mode : {0, 1}) {
      d.Click(kJwcSizeFromDrawing + mode);
      dialogs_.Expect(166, [&](DialogDriver& t) {
        EXPECT_EQ(t.dialog().IsItemVisible(kJwcTextWhyUnused), mode == 0) << mode;
        t.Click(ui::kIdCancel);
      });
      d.Click(kJwcTextSettings);
      // Checked while the JWC dialog is still open: the button itself stores the mode, without
      // waiting for the dialog to close.
      EXPECT_EQ(QxJwOutputOptions.JwcTextSizeMode, mode);
    }
    d.Click(ui::kIdCancel);
  });
}

TEST_F(JwOutputDialogsTest, PdfLinePatternsRunInThePdfMode) {
  LoadDrawing();
  RunPdf([&](DialogDriver& d) {
    dialogs_.Expect(180, [&](DialogDriver& p) {
      // The mode is 1 only while dialog 180 runs. It must be back at 0 afterwards, or a later run
      // from elsewhere would write the settings file instead of the DXF templates.
      EXPECT_EQ(QxLinePatternDlg.QxPdfLinePatternMode, 1);
      // In the PDF mode OK writes the settings file and asks nothing about the DXF headers.
      const size_t shown = Ui().shown().size();
      p.Click(ui::kIdOk);
      EXPECT_FALSE(p.open());
      EXPECT_EQ(Ui().shown().size(), shown);
    });
    d.Click(kPdfLinePatterns);
    EXPECT_EQ(QxLinePatternDlg.QxPdfLinePatternMode, 0);
    d.Click(ui::kIdCancel);
  });
  EXPECT_TRUE(plat::fs::IsFile(work_ / "Mirk.CFG"));
}

TEST_F(JwOutputDialogsTest, JwcHatchPitchStaysWithinItsRange) {
  LoadDrawing();
  // Two values below the range, one above it, and a text that is no number.
  for (const char* bad : {"0", "-5", "1001", "abc"}) {
    SCOPED_TRACE(bad);
    const size_t shown = Ui().shown().size();
    RunJwc([&](DialogDriver& d) {
      d.Type(kJwcHatchPitch, bad);
      d.Click(ui::kIdOk);
      EXPECT_TRUE(d.open());
      // A valid pitch is put back before leaving, because Cancel stores the options too; the 100
      // is checked after the run.
      d.Type(kJwcHatchPitch, "100");
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(Ui().shown().size(), shown + 1);
    EXPECT_FALSE(plat::fs::IsFile(files_ / "plan.jwc"));
    EXPECT_EQ(ProgramSettings.s6HPI, 100);
  }
}

TEST_F(JwOutputDialogsTest, JwcOkWritesAFileOurReaderTakes) {
  LoadDrawing();
  // Saved to the record and not only set in memory, so that the dialog opens with the option off
  // and the click further down turns it on.
  QxJwOutputOptions.HiddenLayersLeftOut = 0;
  SaveGlobalOptionRecord();
  // Refusing the overwrite stays in the dialog and writes nothing; the full-width display
  // is as it was.
  ASSERT_TRUE(plat::testing::WriteFile(files_ / "plan.jwc", "old"));
  RunJwc([&](DialogDriver& d) {
    // The full-width option changes the display setting for the write. The refused overwrite must
    // undo that, which the 0 checked below shows.
    d.Click(kJwcHalfToFull);
    Ui().PushAnswer(ui::kIdNo);
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    EXPECT_EQ(QxViewDisplay.QxShowTextFullWidth, 0);
    EXPECT_EQ(plat::testing::ReadFileOrEmpty(files_ / "plan.jwc"), "old");
    d.Click(kJwcHalfToFull);
    d.Click(kJwcHiddenLeftOut);
    Ui().PushAnswer(ui::kIdYes);
    d.Click(ui::kIdOk);
  });
  // The text of the last message names the full path, so it also proves which file was written.
  EXPECT_EQ(Ui().shown().back().text, files_ / "plan.jwc" + "の名前で保存しました");
  // Reading the file back replaces the current drawing header, so the count below describes the
  // file's content and not the drawing that was loaded.
  ASSERT_EQ(ReadJwcFile((files_ / "plan.jwc").c_str()), 0);
  // The hidden layer's line was left out.
  EXPECT_EQ(QxRecordBuffers.header.entity_count, 1);
}

TEST_F(JwOutputDialogsTest, JwcBatchStepShowsSamplesAndStartsOnlyOnYes) {
  LoadDrawing();
  // Batch mode applies to several drawings, so the preview lists 20 sample names in place of the
  // two used layers of the loaded one.
  QxBatchFlags.QxBatchSettingsMode = 1;
  RunJwc([&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_FALSE(g.IsItemVisible(ui::kIdOk));
    EXPECT_FALSE(g.IsItemVisible(kJwcFileBox));
    EXPECT_TRUE(g.IsItemVisible(kJwcBatchStart));
    const std::vector<std::string> rows = Rows(d);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[3], "   4             5-4   図面             枠        ( 5図面-4枠 )");
    d.Click(ui::kIdCancel);
  });
  // Cancel leaves the mode at 1, which also means that the next run opens as a batch step without
  // setting it again.
  EXPECT_EQ(QxBatchFlags.QxBatchSettingsMode, 1);  // the batch is abandoned
  RunJwc([&](DialogDriver& d) {
    d.Click(kJwcSerialOnly);
    const std::vector<std::string> rows = Rows(d);
    ASSERT_EQ(rows.size(), 20u);
    // The twentieth row has serial number 19. With 16 layers to a group, 19 = 16 + 3 gives group 1
    // and layer 3, written 13 in hexadecimal.
    EXPECT_EQ(rows[19], "  20             1-3                    13        ( CＶａｎｔｒｅｌ-CプログラムC )");
    // The No is queued and used up before the Yes, so the first click must leave the dialog open
    // and only the second starts the batch.
    Ui().PushAnswer(ui::kIdNo);
    d.Click(kJwcBatchStart);
    EXPECT_TRUE(d.open());
    Ui().PushAnswer(ui::kIdYes);
    d.Click(kJwcBatchStart);
  });
  // Starting sets the mode to 0, and no file appears, since a batch step only settles the options.
  EXPECT_EQ(QxBatchFlags.QxBatchSettingsMode, 0);
  EXPECT_FALSE(plat::fs::IsFile(files_ / "plan.jwc"));
}

TEST_F(JwOutputDialogsTest, FileNameButtonsFollowTheNamingRules) {
  LoadDrawing();
  std::strcpy(ProgramSettings.s1FNB, "#");
  RunJwc([&](DialogDriver& d) {
    auto& dlg = static_cast<CJwOutputDlgBase&>(d.dialog());
    // The names for modes 0 to 4 and then mode 0 again. In mode 4 the four letters of plan are
    // filled up to eight characters, three $ signs and the number 1.
    const std::vector<std::string> names = {"plan.jwc", "#plan.jwc", "plan$.jwc", "plan$1.jwc",
                                            "plan$$$1.jwc", "plan.jwc"};
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(d.dialog().ItemText(kJwcFileBox), files_ / names[i]) << i;
      if (i == 1) {
        // The count covers the stem with its prefix but not the extension: # and plan make 5.
        EXPECT_EQ(Utf8(dlg.naming_line()), "前に # を付ける         (文字数=5 \"#plan\")");
        EXPECT_EQ(Utf8(dlg.panel()[0]), "<< 前に # を付ける･････Mirk.dxf→#Mirk.jwc >>");
      }
      // No click after the last name, so six names take five presses and the mode ends at 0.
      if (i + 1 < names.size()) d.Click(kJwcNaming);
    }
    EXPECT_EQ(ProgramSettings.s1FNM, 0);
    // "？" runs the naming dialog; the new prefix shows at once.
    ProgramSettings.s1FNM = 1;
    dialogs_.Expect(198, [](DialogDriver& n) {
      n.Click(kNamingPrefixNext);  // # -> $
      n.Click(ui::kIdOk);
    });
    d.Click(kJwcNamingHelp);
    EXPECT_EQ(d.dialog().ItemText(kJwcFileBox), files_ / "$plan.jwc");
    // The folder button shows the JWC row only.
    dialogs_.Expect(132, [](DialogDriver& f) {
      EXPECT_TRUE(f.dialog().IsItemVisible(kFolderJwcCheck));
      EXPECT_FALSE(f.dialog().IsItemVisible(kFolderDxfCheck));
      f.Click(ui::kIdCancel);
    });
    d.Click(kJwcFolder);
    // A name chosen by hand takes the JWC extension; its folder becomes NWJC.
    dialogs_.AnswerFileDialog({files_ / "sub/other.dwg"});
    d.Click(kJwcManual);
    EXPECT_EQ(d.dialog().ItemText(kJwcFileBox), files_ / "sub/other.JWC");
    // A name chosen by hand follows no rule, so the line that explains the rule is emptied.
    EXPECT_EQ(dlg.naming_line(), "");
    d.Click(ui::kIdCancel);
  });
  // The setting receives only the folder, while the output path below keeps the whole name.
  EXPECT_EQ(std::string(ProgramSettings.sNWJC), files_ / "sub");
  EXPECT_STREQ(QxOutputTarget.QxOutputPath, (files_ / "sub/other.JWC").c_str());
}

TEST_F(JwOutputDialogsTest, ExplanationsAnswerTheToolTip) {
  LoadDrawing();
  RunJwc([&](DialogDriver& d) {
    auto& dlg = static_cast<CJwOutputDlgBase&>(d.dialog());
    EXPECT_EQ(d.Hover(kJwcHatchPitch), "?");
    EXPECT_EQ(Utf8(dlg.panel()[0]), "<<<< ハッチングピッチ >>>>");
    // The tool tip answer is the same with or without an explanation, so only the panel text tells
    // the two cases apart.
    EXPECT_EQ(d.Hover(kJwcHatchFills), "?");  // no explanation of its own: the panel stays
    EXPECT_EQ(Utf8(dlg.panel()[0]), "<<<< ハッチングピッチ >>>>");
    plat::gdi::RecordingDevice device;
    d.Paint(kExplanationArea, device);
    EXPECT_NE(device.Text().find("TextOut"), std::string::npos);
    // With this setting at 0 the hover still answers, but nothing is drawn in the panel.
    ProgramSettings.sKJNP = 0;
    // The device keeps every call since its creation; without clearing it, the text of the first
    // paint would be found again.
    device.Clear();
    EXPECT_EQ(d.Hover(kJwcHatchPitch), "?");
    d.Paint(kExplanationArea, device);
    EXPECT_EQ(device.Text().find("TextOut"), std::string::npos);
    d.Click(ui::kIdCancel);
  });
}

TEST_F(JwOutputDialogsTest, JwwOpensOnTheEditedColourMapOnce) {
  LoadDrawing();
  // Simulates a colour map edited beforehand: the dialog must open on the version that can carry
  // it, choice 4, and then take the flag back.
  QxColourMapFlags.JwwColorMapEdited = 1;
  RunJww([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(kJwwVersion420Ac), 1);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(QxJwOutputOptions.JwwVersion, 4);
  EXPECT_EQ(QxColourMapFlags.JwwColorMapEdited, 0);
  // The flag is 0 by now, so the same version can only come from the stored option.
  RunJww([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(kJwwVersion420Ac), 1);
    d.Click(kJwwVersion351);
    // The colour conversion editor needs the 255-colour version.
    const size_t shown = Ui().shown().size();
    d.Click(kJwwColourConversion);
    EXPECT_EQ(Ui().shown().size(), shown + 1);
    d.Click(ui::kIdCancel);
  });
  // Cancel stores the version chosen last, and 3.51 is choice 2.
  EXPECT_EQ(QxJwOutputOptions.JwwVersion, 2);
}

TEST_F(JwOutputDialogsTest, JwwDimensionChoiceFollowsTheDimensionDisplay) {
  LoadDrawing();
  // With the display setting at 0 the choice is disabled and a note explains why; with 2 the
  // choice is enabled and the note gone.
  for (int vddm : {0, 2}) {
    ProgramSettings.sVDDM = vddm;
    RunJww([&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().IsItemEnabled(kJwwDimensions), vddm != 0);
      EXPECT_EQ(d.dialog().IsItemVisible(kJwwDimensionsUnavailable), vddm == 0);
      d.Click(ui::kIdCancel);
    });
  }
}

TEST_F(JwOutputDialogsTest, JwwDecimalsAreStoredAsANumber) {
  LoadDrawing();
  // A text without digits is stored as 0, and all of these are stored although the dialog is
  // cancelled.
  for (const auto& [text, stored] : {std::pair{"7", 7}, std::pair{"x", 0}, std::pair{"12", 12}}) {
    // The init-capture is needed because a lambda could not capture a structured binding by name
    // before C++20.
    RunJww([&, text = text](DialogDriver& d) {
      d.Type(kJwwDecimals, text);
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(ProgramSettings.s7WEK, stored) << text;
  }
}

TEST_F(JwOutputDialogsTest, JwwOkWritesAFileOurReaderTakes) {
  LoadDrawing();
  RunJww([&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kJwwFileBox), files_ / "plan.jww");
    EXPECT_EQ(d.dialog().ItemText(kJwwScale), "100");
    d.Click(kJwwVersion420);
    d.Type(kJwwFont, "IPAGothic");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(Ui().shown().back().text, files_ / "plan.jww" + "の名前で保存しました");
  EXPECT_EQ(QxJwOutputOptions.JwwVersion, 3);
  EXPECT_STREQ(ProgramSettings.sNWJF, "IPAGothic");
  // Reads the written file back as the current drawing, so the header and records checked from
  // here on come from the file.
  ASSERT_EQ(set_jww((files_ / "plan.jww").c_str()), 0);
  EXPECT_EQ(QxRecordBuffers.header.jww_version, 420);
  // Both lines came back, the hidden layer's too (hidden layers are written by default).
  DrawingFile f;
  QxDrawingHeader h;
  ASSERT_EQ(f.Open(DrawingFilePath(), "rb", &h), DrawingFile::kOk);
  int lines = 0;
  // The lines are known by their end points, so neither their order nor a changed layer or colour
  // number matters.
  for (int64_t i = 0; i < f.records(QxSection::kEnt); ++i) {
    QxEntityRecord r;
    ASSERT_EQ(f.Read(QxSection::kEnt, i, &r), 0);
    if (r.type == kEntLine && ((r.x2 == 3000 && r.y2 == 4000) || (r.x2 == 500 && r.y2 == 500))) ++lines;
  }
  EXPECT_EQ(lines, 2);
  // The count of all records catches additions, such as frame lines, which the search by end
  // points would pass over.
  EXPECT_EQ(f.records(QxSection::kEnt), 2) << "nothing but the drawing's own lines";
}

TEST_F(JwOutputDialogsTest, JwwBatchStepWritesNothingAndGoesOn) {
  LoadDrawing();
  QxBatchFlags.QxBatchSettingsMode = 1;
  RunJww([&](DialogDriver& d) {
    // Unlike the JWC dialog, this one still shows the file box in a batch and hides only the
    // buttons that would change the name.
    EXPECT_TRUE(d.dialog().IsItemVisible(kJwwFileBox));
    for (int id : {kJwwFolder, kJwwNaming, kJwwNamingHelp, kJwwManual}) {
      EXPECT_FALSE(d.dialog().IsItemVisible(id));
    }
    EXPECT_EQ(d.dialog().ItemCount(kLayerPreviewList), 20);
    d.Click(ui::kIdOk);
  });
  // OK sets the mode to 0 to let the batch go on, but the file named in the box is not written.
  EXPECT_EQ(QxBatchFlags.QxBatchSettingsMode, 0);
  EXPECT_FALSE(plat::fs::IsFile(files_ / "plan.jww"));
  // A manual name takes the JWW extension.
  QxBatchFlags.QxBatchSettingsMode = 0;
  dialogs_.AnswerFileDialog({files_ / "x.dwg"});
  RunJww([&](DialogDriver& d) {
    d.Click(kJwwManual);
    EXPECT_EQ(d.dialog().ItemText(kJwwFileBox), files_ / "x.jww");
    d.Click(ui::kIdCancel);
  });
}

TEST_F(JwOutputDialogsTest, PdfOkWritesADocumentQpdfAccepts) {
  LoadDrawing();
  ProgramSettings.sPARI = 1;
  // A settings file exists already (a first write would start from the defaults).
  WriteSettings(1);
  const int result = RunPdf([&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kPdfFileBox), files_ / "plan.pdf");
    // Above the limit on purpose: 250 is stored as 100, and no message is shown for it.
    d.Type(kPdfBrightness, "250");
    d.Type(kPdfAuthor, "設計部");
    d.Click(kPdfAuxiliaryLeftOut);  // 1 -> 0
    d.Click(kPdfSfcColours);        // 0 -> 1
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(result, ui::kIdOk);
  // The two options the writer does not read yet are stored all the same, into the file too.
  EXPECT_EQ(ProgramSettings.sPHOJ, 0);
  EXPECT_EQ(ProgramSettings.sPSFC, 1);
  const std::string cfg = plat::testing::ReadFileOrEmpty(work_ / "Mirk.CFG");
  // The line break before the key and the blank after the value make the match exact: a longer key
  // ending in PHOJ or a value beginning with 0 would not do.
  EXPECT_NE(cfg.find("\nPHOJ=0 "), std::string::npos);
  EXPECT_NE(cfg.find("\nPSFC=1 "), std::string::npos);
  EXPECT_EQ(ProgramSettings.sVMEX, 100);  // bounded without a message
  EXPECT_EQ(Utf8(ProgramSettings.sPDAU), "設計部");
  EXPECT_EQ(Ui().shown().back().text, files_ / "plan.pdf" + "の名前で保存しました");
  // The settings file was written.
  EXPECT_TRUE(plat::fs::IsFile(work_ / "Mirk.CFG"));
  // Placed after the checks that need no tool, so these run on a machine without qpdf as well.
  if (!plat::fs::IsFile("/usr/bin/qpdf")) GTEST_SKIP() << "no qpdf";
  int code = -1;
  // The 0 says only that the tool could be started and waited for; its verdict on the document is
  // the exit code in code.
  ASSERT_EQ(plat::sys::RunAndWait({"/usr/bin/qpdf", "--check", files_ / "plan.pdf"}, {}, &code), 0);
  EXPECT_EQ(code, 0);
}

TEST_F(JwOutputDialogsTest, PdfAtOnceChecksSurviveCancelAndCouplingsHold) {
  LoadDrawing();
  // Opens without colour, which is why the colour-dependent pen option is disabled until the
  // colour check is set.
  ProgramSettings.sPCOL = 0;
  RunPdf([&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_FALSE(g.IsItemEnabled(kPdfGreyProtected));
    EXPECT_FALSE(g.IsItemEnabled(kPdfJwwPens));
    d.Click(kPdfColour);
    EXPECT_TRUE(g.IsItemEnabled(kPdfJwwPens));
    d.Click(kPdfPickRange);  // 1 -> 0, stored at once
    d.Click(kPdfJwwPens);
    // The protected-layer option needs the stroke font: setting it sets the font, and clearing the
    // font clears it again.
    d.Click(kPdfStrokeProtected);
    EXPECT_EQ(g.Check(kPdfStrokeFont), 1);
    d.Click(kPdfStrokeFont);
    EXPECT_EQ(g.Check(kPdfStrokeProtected), 0);
    d.Click(kPdfDocumentInfo);
    EXPECT_FALSE(g.IsItemEnabled(kPdfAuthor));
    // Leaving the width and point edits keeps them in range, with a message each.
    struct Case {
      int edit;
      const char* typed;
      const char* kept;
      const char* message;
    };
    // Values just outside the upper limits and at or below zero: each is replaced by the nearest
    // allowed one, 201 by 200 and -3 by 1. The last case lies inside the range and stays as typed.
    const Case cases[] = {{kPdfLineWidth, "0", "1", "線の太さは\n１以上の数値を指定します"},
                          {kPdfLineWidth, "201", "200", "線の太さは\n２００以下の数値を指定します"},
                          {kPdfPointSize, "-3", "1", "点の大きさは\n１以上の数値を指定します"},
                          {kPdfPointSize, "401", "400", "点の大きさは\n４００以下の数値を指定します"},
                          {kPdfPointSize, "55", "55", nullptr}};
    for (const Case& c : cases) {
      const size_t shown = Ui().shown().size();
      d.Type(c.edit, c.typed);
      // The correction happens when the edit loses the focus, not while typing, so the step has to
      // leave the field explicitly.
      d.FocusOut(c.edit);
      EXPECT_EQ(g.ItemText(c.edit), c.kept);
      if (c.message) {
        ASSERT_EQ(Ui().shown().size(), shown + 1);
        EXPECT_EQ(Ui().shown().back().text, c.message);
      }
    }
    d.Click(kPdfLineWidthDefault);
    EXPECT_EQ(g.ItemText(kPdfLineWidth), "20");
    // The naming button steps the modes and comes back after five presses.
    for (int i = 0; i < 5; ++i) d.Click(kPdfNaming);
    EXPECT_EQ(g.ItemText(kPdfFileBox), files_ / "plan.pdf");
    d.Click(ui::kIdCancel);
  });
  // The first two were stored by their clicks and keep the change. The colour check waits for OK,
  // so Cancel leaves it at the 0 set at the start.
  EXPECT_EQ(ProgramSettings.sPARI, 0);
  EXPECT_EQ(ProgramSettings.sPJPR, 0);
  EXPECT_EQ(ProgramSettings.sPCOL, 0);   // not stored on Cancel
  EXPECT_EQ(ProgramSettings.sVSTL, 0);
  EXPECT_FALSE(plat::fs::IsFile(files_ / "plan.pdf"));
}

TEST_F(JwOutputDialogsTest, PdfManualNameAndBatchStep) {
  LoadDrawing();
  // The capital extension shows that the PDF dialog puts its own lower-case one in its place.
  dialogs_.AnswerFileDialog({files_ / "out/plan.PDF"});
  RunPdf([&](DialogDriver& d) {
    d.Click(kPdfManual);
    EXPECT_EQ(d.dialog().ItemText(kPdfFileBox), files_ / "out/plan.pdf");
    EXPECT_EQ(static_cast<COutputSettingsDlgBase&>(d.dialog()).naming_line(), "");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(std::string(ProgramSettings.sNWPD), files_ / "out");

  // In a batch: OK stores and asks nothing, writes no PDF; Cancel abandons.
  QxBatchFlags.QxBatchSettingsMode = 1;
  EXPECT_EQ(RunPdf([&](DialogDriver& d) {
              // The PDF dialog disables these controls in a batch, where the JWC dialog hides its
              // file box.
              EXPECT_FALSE(d.dialog().IsItemEnabled(kPdfFileBox));
              EXPECT_FALSE(d.dialog().IsItemEnabled(kPdfPickRange));
              d.Click(ui::kIdCancel);
            }),
            ui::kIdCancel);
  const size_t shown = Ui().shown().size();
  // Works as a second batch step because the cancelled run left the batch mode on.
  EXPECT_EQ(RunPdf([&](DialogDriver& d) {
              d.Click(kPdfColour);
              d.Click(ui::kIdOk);
            }),
            ui::kIdOk);
  // A normal OK ends with a message about the saved file; the unchanged count shows that the batch
  // step skips it.
  EXPECT_EQ(Ui().shown().size(), shown);
  EXPECT_EQ(ProgramSettings.sPCOL, 1);
  EXPECT_FALSE(plat::fs::IsFile(files_ / "out/plan.pdf"));
}

// The buttons that run other dialogs, and what comes back from them.
TEST_F(JwOutputDialogsTest, SubDialogButtonsRunTheirDialogs) {
  LoadDrawing();
  auto cancel = [](DialogDriver& d) { d.CloseBox(); };
  RunJwc([&](DialogDriver& d) {
    // The inner dialog has to be registered before the click, since the click returns only after
    // that dialog has closed.
    dialogs_.Expect(182, cancel);
    d.Click(kJwcColourFixSettings);
    d.Click(ui::kIdCancel);
  });
  RunJww([&](DialogDriver& d) {
    dialogs_.Expect(182, cancel);
    d.Click(kJwwColourFixSettings);
    dialogs_.Expect(212, [](DialogDriver& t) { t.Click(ui::kIdOk); });  // it has no Cancel
    d.Click(kJwwPens);
    // The text types dialog edits 7WWS too: the check goes in and comes back.
    d.Click(kJwwTextTypeSizes);
    dialogs_.Expect(232, [](DialogDriver& t) {
      EXPECT_EQ(ProgramSettings.s7WWS, 1);
      ProgramSettings.s7WWS = 0;
      // Closed with Cancel, yet the outer check must be cleared: it is read back from the setting
      // whatever the inner dialog returned.
      t.Click(ui::kIdCancel);
    });
    d.Click(kJwwTextTypes);
    EXPECT_EQ(d.dialog().Check(kJwwTextTypeSizes), 0);
    // The scale shown follows the drawing's scale after the scale dialog.
    dialogs_.Expect(164, [](DialogDriver& t) {
      // Stands in for a change made in the scale dialog; the outer dialog must read the header
      // again, since it opened with 100.
      QxRecordBuffers.header.scale = 50;
      t.Click(ui::kIdCancel);
    });
    d.Click(kJwwScaleChange);
    EXPECT_EQ(d.dialog().ItemText(kJwwScale), "50");
    // The colour conversion editor with the 255-colour version.
    d.Click(kJwwVersion420Ac);
    dialogs_.Expect(237, cancel);
    d.Click(kJwwColourConversion);
    d.Click(ui::kIdCancel);
  });
  // A starting colour away from the first, so the palette has to be given the stored value to open
  // on 8.
  ProgramSettings.s6LGV = 8;
  RunPdf([&](DialogDriver& d) {
    dialogs_.Expect(247, cancel);
    d.Click(kPdfPrinterPens);
    // The palette offers the nine pen colours; the colour it closes with is taken.
    dialogs_.Expect(220, [](DialogDriver& t) {
      EXPECT_EQ(QxPalette.PaletteNineColorsOnly, 1);
      EXPECT_EQ(QxPalette.PaletteColor, 8);
      // The radios are consecutive from colour 1, so the third one is colour 3.
      t.Click(kPaletteFirstRadio + 2);  // pen colour 3
      t.Click(ui::kIdOk);
    });
    d.Click(kPdfProtectedColourButton);
    // The restriction to nine colours holds for this one run; left on, it would limit the palette
    // wherever it is opened next.
    EXPECT_EQ(QxPalette.PaletteNineColorsOnly, 0);
    EXPECT_EQ(ProgramSettings.s6LGV, 3);
    d.Click(ui::kIdCancel);
  });
}

// A file chosen in a folder that does not exist: the write fails and says so, and the dialog
// stays so that another place can be chosen (it does not close as if it had written).
TEST_F(JwOutputDialogsTest, FailedWriteKeepsTheDialogOpen) {
  LoadDrawing();
  struct Case {
    int idd;
    int manual;
    const char* name;
  };
  // One case for each dialog; the spelling of the extension follows what each dialog puts on a
  // name chosen by hand.
  const Case cases[] = {{169, kJwcManual, "plan.JWC"}, {202, kJwwManual, "plan.jww"}, {214, kPdfManual, "plan.pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idd);
    const std::string target = files_ / (std::string("missing/") + c.name);
    dialogs_.AnswerFileDialog({target});
    const size_t shown = Ui().shown().size();
    auto step = [&](DialogDriver& d) {
      // The chosen path becomes the output path before OK, so the write itself is what fails, on a
      // folder that was never created.
      d.Click(c.manual);
      d.Click(ui::kIdOk);
      EXPECT_TRUE(d.open());
      EXPECT_GT(Ui().shown().size(), shown) << "the failure was told";
      d.Click(ui::kIdCancel);
    };
    const int result = c.idd == 169 ? RunJwc(step) : c.idd == 202 ? RunJww(step) : RunPdf(step);
    // The result is Cancel because the failed OK did not end the dialog and the later click did.
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_FALSE(plat::fs::Exists(target));
  }
}

}  // namespace
