// Writes a PNG of every dialog of the suite built so far into the folder given on the
// command line, each filled with sample content, so that a person can check the layouts.
// Runs without a display (Qt's offscreen platform).
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis_editor/about_dialog.h"
#include "analysis_editor/analysis_settings_dialog.h"
#include "analysis_editor/editor_settings.h"
#include "analysis_editor/output_name_dialog.h"
#include "app/commands/about_dialog.h"
#include "app/output_settings/dxf_write_settings_dialog.h"
#include "app/commands/batch_conversion.h"
#include "app/commands/batch_convert_dialog.h"
#include "app/reports/block_tally_dialog.h"
#include "app/commands/easy_save_dialog.h"
#include "app/commands/maintenance.h"
#include "app/convert/shell_state.h"
#include "app/reports/solid_area_dialog.h"
#include "app/output_settings/jwc_write_dialog.h"
#include "app/output_settings/jww_write_dialog.h"
#include "app/output_settings/pdf_write_dialog.h"
#include "core/batch_flags.h"
#include "app/convert/oda_converter_dialog.h"
#include "app/convert/history_work_dialogs.h"
#include "app/commands/layer_settings_dialog.h"
#include "app/commands/open_dialogs.h"
#include "app/start/shell_dialogs.h"
#include "app/commands/text_style_dialogs.h"
#include "core/folders.h"
#include "core/font_name_dialog.h"
#include "core/oda_detection.h"
#include "core/progress_dialog.h"
#include "core/settings.h"
#include "core/text_dialogs.h"
#include "export/metafile_dialogs.h"
#include "export/metafile_output.h"
#include "view/view_state.h"
#include "installer/installer_state.h"
#include "installer/setup_wizard.h"
#include "jwcad/jw_text_type_dialog.h"
#include "launcher/launcher.h"
#include "installer/uninstaller.h"
#include "platform/headless/dialog_driver.h"
#include "platform/headless/headless_ui.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/qt/qt_ui_dialog_shot.h"
#include "platform/qt/qt_ui_dialogs.h"
#include "platform/text/cp932.h"
#include "platform/headless/dialog_driver.h"
#include "settings/input/base_scale_dialog.h"
#include "settings/input/basic_settings_dialog.h"
#include "settings/input/jw_pen_set_dialog.h"
#include "settings/input/layer_settings_file.h"
#include "app/output_settings/jw_pen_output_dialog.h"
#include "settings/input/block_dim_colour_dialog.h"
#include "settings/input/bylayer_all_dialog.h"
#include "settings/input/colour_conversion_dialog.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/input/dxf_read_settings_dialog.h"
#include "settings/input/jw_layer_dialog.h"
#include "settings/input/jw_print_pen_dialog.h"
#include "settings/output/output_option_record.h"
#include "store/output_target.h"
#include "store/section_files.h"
#include "store/store_state.h"
#include "settings/input/paper_size_dialog.h"
#include "settings/input/read_line_colour_dialog.h"
#include "settings/input/save_colour_fix_dialog.h"
#include "settings/input/scale_dialogs.h"
#include "settings/output/template_store.h"
#include "core/batch_flags.h"
#include "settings/output/output_option_record.h"
#include "app/output_settings/dxf_line_type_dialog.h"
#include "app/output_settings/jwc_text_dialog.h"
#include "app/output_settings/line_pattern_dialog.h"
#include "app/output_settings/text_style_names_dialog.h"
#include "settings/output/output_naming_dialogs.h"
#include "store/jw_read_options.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

using plat::text::Cp932Literal;

// One picture to make. main joins `file` to the output folder and hands `save` the full path;
// `save` builds its dialog inside that call, so the dialog sees the globals as they stand when its
// turn comes and not as they stood when the list was built. false marks the picture as failed.
struct Shot {
  // Keep a four-character extension such as ".png": WithMessage cuts the last four characters off
  // the path to name its second picture.
  const char* file;
  std::function<bool(const std::string& path)> save;
};

// The saver for a dialog that needs no preparation of its own. D must be default constructible,
// and what it shows comes from the sample globals plus whatever the entries before it in the list
// have left set.
template <typename D>
std::function<bool(const std::string&)> Plain() {
  return [](const std::string& path) {
    D dialog;
    return plat::qt::SaveDialogShot(dialog, path);
  };
}

// Dialog 167 in DXF or DWG mode, as a save or as a batch's settings step, with the
// explanation of control `hover` in its panel.
std::function<bool(const std::string&)> DxfWriteShot(int dwg, int batch, int hover) {
  // The numbers are captured by value because the returned function is run by main long after this
  // call has ended.
  return [dwg, batch, hover](const std::string& path) {
    // Both modes are set before the dialog is constructed and go back to 0 after the shot, because
    // other entries build dialogs from the same globals. The result is held in `ok` so that the
    // reset happens on failure too.
    QxTemplateStore.DwgOutputMode = dwg;
    QxBatchFlags.QxBatchSettingsMode = static_cast<uint8_t>(batch);
    // Unlike the two modes this stays at 1 afterwards; the layer settings and batch conversion
    // entries set the same value for themselves.
    ProgramSettings.sKJNP = 1;
    CDxfWriteSetDlg dialog;
    // The hover is handed over as a callback, so that it acts on the dialog during the shot and
    // not before it.
    const bool ok = plat::qt::SaveDialogShot(dialog, path, [&] {
      plat::headless::DialogDriver(dialog).Hover(hover);
    });
    QxTemplateStore.DwgOutputMode = 0;
    QxBatchFlags.QxBatchSettingsMode = 0;
    return ok;
  };
}

// Dialog D after `gestures` that end in a message box, and that box as <name>_message.png.
template <typename D>
std::function<bool(const std::string&)> WithMessage(
    std::function<void(plat::headless::DialogDriver&)> gestures) {
  return [gestures](const std::string& path) {
    D dialog;
    // Collects the message boxes that the gestures raise, so that the last one can be drawn
    // afterwards. SetBackend gets the address of this local, which is why nullptr is set again
    // before the function returns.
    plat::headless::HeadlessUi boxes;
    plat::ui::SetBackend(&boxes);
    const bool ok = plat::qt::SaveDialogShot(dialog, path, [&] {
      plat::headless::DialogDriver driver(dialog);
      gestures(driver);
    });
    plat::ui::SetBackend(nullptr);
    // A run without any message box counts as failed even when the dialog's own picture was
    // written: the entry exists to show the box, and gestures that no longer provoke it should
    // turn up in the report.
    if (!ok || boxes.shown().empty()) return false;
    // Takes ".png" off and adds the new ending: "236_enlarge_reduce_failed.png" gives
    // "236_enlarge_reduce_failed_message.png". main prints the first of the two names.
    const std::string box = path.substr(0, path.size() - 4) + "_message.png";
    // With several boxes raised, the last one is pictured.
    return plat::qt::SaveMessageBoxShot(boxes.shown().back(), box);
  };
}

// Sets the globals that the dialogs read, so it has to run before the first shot. Japanese text is
// stored as CP932 bytes, hence Cp932Literal around it; plain ASCII such as "A3" has the same bytes
// in both encodings and is copied directly. The header fields set here are completed by
// FillLayerSamples, which works on the same header.
void FillSamples() {
  QxTextDialogs.LongMessageText = Cp932Literal(
      "　　　　　Ordavinのストロークフォントとは\r\n\r\n"
      "文字を直線の集まりに分解して出力します。出力後は文字として\r\n"
      "編集できませんが、文字化けは起こりません。\r\n\r\n"
      "■用途\r\n"
      "　海外へ送る図面、文字の大きさを正確に保ちたい図面など。\r\n");
  QxTextDialogs.PropertyReportText = Cp932Literal(
      "ファイル名　　: sample.jww\r\n用紙サイズ　　: A3 横\r\n縮尺　　　　　: 1/100\r\n"
      "線　　　　　　: 1234\r\n文字　　　　　: 56\r\n");
  std::strcpy(QxTextDialogs.TextInputPrompt, Cp932Literal("新しいテンプレート名を入力").c_str());
  std::strcpy(QxTextDialogs.TextInputValue, "QOV01");
  QxTextDialogs.TextInputMaxLength = 20;
  std::strcpy(ProgramSettings.sNWJF, Cp932Literal("ＭＳ ゴシック").c_str());
  std::strcpy(QxRecordBuffers.header.paper_name, "A3");
  QxRecordBuffers.header.scale = 100;
  const char* const groups[] = {"平面図", "立面図", "断面図", "詳細図"};
  for (int g = 0; g < kJwReadGroups; ++g) {
    // Groups 0 to 3 alternate between 100 / 1 = 100 and 100 / 2 = 50. A group from 4 on gets scale
    // 1, and its name is left as it was, since `groups` has four names.
    QxJwRead.JwwGroupScales[g] = g < 4 ? 100.0 / (g % 2 + 1) : 1;
    if (g < 4) std::strcpy(QxJwRead.JwwGroupNames[g], Cp932Literal(groups[g]).c_str());
  }
  QxRecordBuffers.header.portrait = 0;
}

// The installer's state for its pages: the staged suite's title and a read-me beside it.
void FillInstallerSamples(const std::string& scratch) {
  QxInstaller.Title = "Ordavin";
  QxInstaller.Folder = "Ordavin";
  QxInstaller.InstallerName = "warnel";
  // `scratch` comes without a final slash, while this field is a prefix that ends in one, as
  // InstallFolder below does.
  QxInstaller.InstallerFolder = scratch + "/";
  QxInstaller.InstallFolder = "/home/user/.local/share/Ordavin/";
  QxInstaller.FileEntryCount = 5;
  // The pictures show the windows as they open; the work they start is not run.
  QxInstaller.RunLater = [](std::function<void()>) {};
  // Binary mode keeps the CP932 bytes and the \r\n line ends as written. When the file cannot be
  // created the step is passed over, and the pages are pictured without the text.
  if (FILE* f = std::fopen((scratch + "/ReadMe.txt").c_str(), "wb")) {
    std::string text = Cp932Literal(
        "Ordavin　Jw_cadとAutoCADの図面交換ソフト\r\n１、今回の変更内容\r\n◆このパッケージについて\r\n"
        "本体Kelvora（表示と変換）と、ほかの同梱プログラムをインストールします。\r\n"
        "２、運用に必要な環境\r\n");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

// The saver for one page of the setup wizard, chosen by its number: the list uses 100, 107 and
// 103. `done` turns the page into its finished look and is used with 103.
std::function<bool(const std::string&)> WizardPage(int page, bool done = false) {
  return [page, done](const std::string& path) {
    CSetupWizard dialog;
    return plat::qt::SaveDialogShot(dialog, path, [&] {
      // The page is shown first, so that nothing set up on the change of page can undo the changes
      // made to its controls below.
      dialog.ShowPage(page);
      // FillInstallerSamples has replaced RunLater by an empty function, so no copying moves this
      // control. It is put at 4 by hand to look like work under way; with `done` it is put at 0
      // and then hidden.
      if (page == 103) dialog.SetPos(1003, done ? 0 : 4);
      if (done) {
        // The end of an installation is staged here: the progress control goes, the closing text
        // and control 1012 appear, and the finish button is enabled. Nothing has been installed.
        dialog.ShowItem(1003, false);
        dialog.SetItemText(1008, "インストールが完了しました。");
        dialog.ShowItem(1012, true);
        dialog.EnableItem(kIdWizardFinish, true);
      }
    });
  };
}

// A drawing read from Jw_cad in the scratch program folder, with its thumbnail copy: layer
// groups 0 "平面図" and 2 "設備", a few layers each, for the layer dialogs.
void FillLayerSamples(const std::string& scratch) {
  // main has already stored the same folder; setting it here keeps this function complete in
  // itself. The section files and the assembled drawing must land in `scratch`, because the copy
  // at the end looks for the drawing there.
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s/", scratch.c_str());
  struct Sample {
    const char* name;  // UTF-8
    // Counted in CP932 bytes, from the group digit up to and including the layer digit: "0平面図-0"
    // is 1 + 3 x 2 + 1 + 1 = 9 and "2設備-0" is 1 + 2 x 2 + 1 + 1 = 7. The UTF-8 literals in the
    // table are longer, since these characters take three bytes there, so do not count from them.
    int16_t prefix;
    int32_t flags;
    int32_t colour;
  };
  const Sample samples[] = {
      {"0平面図-0通り芯", 9, 0, 1}, {"0平面図-1壁", 9, 0, 7}, {"0平面図-2建具", 9, 4, 3},
      {"0平面図-3寸法", 9, 1, 5}, {"2設備-0給水", 7, 0, 4}, {"2設備-1排水", 7, 0, 6},
  };
  std::string layers;
  for (const Sample& sample : samples) {
    QxLayerRecord r = {};
    const std::string name = Cp932Literal(sample.name);
    // One byte less than the field is copied at most, and the record starts zeroed, so the name
    // stays terminated. A longer name would be cut by bytes, possibly in the middle of a two-byte
    // character.
    std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name - 1));
    std::strcpy(r.linetype_name, "CONTINUOUS");
    r.group_prefix_len = sample.prefix;
    r.flags = sample.flags;
    r.colour = sample.colour;
    r.linetype = 1;
    r.use_count = 1;
    // The position in this string is the record's index. The layer settings entry asks for record
    // 2, which is the third sample, "0平面図-2建具"; reordering the samples changes the layer in that
    // picture.
    layers.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  QxEntityRecord line = {};
  line.type = kEntLine;
  line.layer = 1;
  line.colour = 7;
  line.linetype = 1;
  // The record starts zeroed, so the line runs from (0, 0) to (100, 100).
  line.x2 = line.y2 = 100;
  QxDrawingHeader& h = QxRecordBuffers.header;
  // The sample counts as read from a JWW file. The JWC and JWW write entries exchange this kind
  // for kSourceDxf during their shots and then put it back.
  h.source_kind = kSourceJww;
  h.scale = 100;
  // The counts have to agree with the records written to the section files below. The layer count
  // follows the table by itself; the entity count is fixed at 1 for the single line and needs
  // changing if more entities are added.
  h.layer_count = int32_t(std::size(samples));
  h.entity_count = 1;
  h.jw_write_group = 0;
  // The two indexes set here, 0 and 2, are the group digits that the sample layer names begin
  // with.
  h.jw_group_state[0] = 2;
  h.jw_group_state[2] = 1;
  std::snprintf(h.source_path, sizeof h.source_path, "/home/user/plan.jww");
  QxReadingExtents.QxExtentsVarCount = 10;
  // A file is opened for each of the seven sections, although data goes into the layer and entity
  // ones alone. The other five are left empty, so that the assembly finds a file for each section
  // named here.
  for (QxSection section : {QxSection::kStr, QxSection::kLay, QxSection::kLin, QxSection::kBro,
                            QxSection::kBda, QxSection::kEnt, QxSection::kDim}) {
    plat::fs::File f = OpenSectionFile(section, "wb");
    if (section == QxSection::kLay) std::fwrite(layers.data(), 1, layers.size(), f.get());
    if (section == QxSection::kEnt) std::fwrite(&line, 1, sizeof line, f.get());
    // Closing flushes the buffered records to disk before AssembleDrawingFile gets to the files.
    f.Close();
  }
  // After a failed assembly there is no thumbnail copy. Nothing is reported here, but the layer
  // settings entry then cannot open that copy and returns false, so the trouble appears as its
  // FAILED line.
  if (AssembleDrawingFile(1) != 0) return;
  // The layer settings entry opens the drawing under the thumbnail name, so the same bytes are
  // needed under both names.
  std::filesystem::copy_file(scratch + "/" + kDrawingFileName, scratch + "/" + kThumbnailFileName,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// Exit status: 2 for a wrong command line, 1 when the preparation or at least one picture fails, 0
// when all pictures were written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_shots <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // The error code is not looked at. The test that follows decides instead, because a folder that
  // exists already is as good as a new one.
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "dialog_shots: cannot make the folder %s\n", argv[1]);
    return 1;
  }
  // Qt needs its application object before the first widget is made, so this comes ahead of the
  // dialog backend and of all the shots.
  if (!plat::qt::EnsureApplication()) return 1;
  // Handed over by address, so it has to live as long as dialogs are used; it is taken out again
  // at the end of main, before this local goes away.
  plat::qt::QtDialogBackend backend;
  plat::ui::SetDialogBackend(&backend);

  // The font name dialog keeps its list file in the work folder: a scratch one here.
  char scratch[] = "/tmp/dialog-shots-XXXXXX";
  // mkdtemp replaces the six X characters in the array itself, which is why `scratch` is a
  // writable array. From here on it holds the name of a new, empty folder.
  if (!mkdtemp(scratch)) return 1;
  // Work and program folder share the scratch folder. The slash is added because file names are
  // joined directly behind it, as in "%splan.jww" further down.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s/", scratch);
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s/", scratch);
  // The fills run before any dialog exists. FillLayerSamples comes after FillSamples because it
  // assembles the drawing from the shared header, whose paper name and orientation FillSamples has
  // set.
  FillSamples();
  FillInstallerSamples(scratch);
  FillLayerSamples(scratch);
  // Taldrin keeps its settings in the configuration folder: a scratch one here.
  setenv("XDG_CONFIG_HOME", scratch, 1);
  // Runs after the configuration folder has been redirected, so that a look into that folder from
  // here on ends in the scratch one and not in the user's own settings.
  SetDefaultEditorSettings();

  // The order of the entries matters. They share the global settings and many leave their values
  // in place for those that follow; a value that would spoil a later picture is put back by its
  // own entry. Some also use files made earlier, such as the drawings folder that the batch
  // conversion entry creates first. The [&] lambdas refer to `scratch`, which works because main
  // runs them before it returns.
  const std::vector<Shot> shots = {
      {"203_long_message.png", Plain<CLongMessageDlg>()},
      {"243_property_report.png", Plain<CPropertyReportDlg>()},
      {"168_text_input.png", Plain<CTextInputDlg>()},
      {"230_font_name.png", Plain<CFontNameDlg>()},
      {"165_paper_size.png", Plain<CPaperSizeDlg>()},
      {"164_scale.png", Plain<CScaleDlg>()},
      {"236_enlarge_reduce.png", Plain<CDrawingScaleDlg>()},
      {"236_enlarge_reduce_failed.png",
       WithMessage<CDrawingScaleDlg>([](plat::headless::DialogDriver& d) {
         // No central file to scale.
         char program[kMaxPath];
         // The whole folder buffer is kept and put back within the gesture, because later entries
         // still need the scratch folder. In between, the program folder names a place without a
         // central file, so pressing OK ends in the message box that WithMessage waits for.
         std::memcpy(program, QxFolders.ProgramFolder, kMaxPath);
         std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", "/nonexistent/");
         d.Type(1638, "2");
         d.Click(plat::ui::kIdOk);
         std::memcpy(QxFolders.ProgramFolder, program, kMaxPath);
       })},
      {"186_dwg_open_panel.png", Plain<CDwgOpenSet>()},
      {"187_dxf_open_panel.png", Plain<CDxfOpenSet1>()},
      {"224_read_line_types.png", Plain<CReadLineTypeDlg>()},
      {"245_small_circle.png", Plain<CSmallCircleDlg>()},
      {"184_jw_open_panel.png",
       [](const std::string& path) {
         std::strcpy(ProgramSettings.sNRJH, Cp932Literal("/home/user/jw/環境.jwf").c_str());
         CJwcOpenSet dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"130_history.png",
       [&](const std::string& path) {
         // The first line is the number of entries, 3, followed by that many lines; adding a line
         // means changing the number as well. Each entry line holds the time, the padded file name
         // and the folder in parentheses.
         if (FILE* f = std::fopen((std::string(scratch) + "/MirkInd.QOV").c_str(), "wb")) {
           std::fputs(Cp932Literal("3\r\n12/17 10:02 平面図.jww        (/home/user/図面/)\r\n"
                                   "12/16 18:40 sample.dxf       (/home/user/samples/)\r\n"
                                   "12/15 09:12 plan_1F_v2.dxf   (/home/user/my_work/)\r\n").c_str(), f);
           std::fclose(f);
         }
         CHistoryOpenDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"226_work_folder.png", Plain<CWorkDirDlg>()},
      {"248_base_scale.png", Plain<CBaseScaleDlg>()},
      {"179_dxf_read_settings.png", Plain<CDxfReadSetDlg>()},
      {"209_jw_layers.png", Plain<CJwLayerDlg>()},
      {"212_jw_pen_output.png", Plain<CJwPenOutputDlg>()},
      {"223_bylayer_all.png", Plain<CByLayerAllDlg>()},
      {"174_jw_pen_set.png",
       [](const std::string& path) {
         // The JWW form of the dialog. The next entry shows the JWC form with 0 and then returns
         // to the 1 set here.
         QxJwRead.QxJwOpenIsJww = 1;
         ProgramSettings.s7LW[0] = 9;
         CJwPenSetDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"174_jw_pen_set_jwc.png",
       [](const std::string& path) {
         QxJwRead.QxJwOpenIsJww = 0;
         CJwPenSetDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxJwRead.QxJwOpenIsJww = 1;
         return ok;
       }},
      {"171_layer_settings.png",
       [](const std::string& path) {
         // Layer 2 of the sample drawing, the grid shown and a hint in the panel.
         ProgramSettings.sKJNP = 1;
         DrawingFile file;
         QxDrawingHeader header;
         if (file.Open(DrawingFilePath(kThumbnailFileName), "rb", &header) != DrawingFile::kOk) return false;
         // The dialog learns its layer from the byte offset of a record in the thumbnail copy, not
         // from an index, so the offset is computed by the opened copy itself. Records count from
         // 0, and 2 is "0平面図-2建具".
         QxLayerDialog.CurrentLayerRecordOffset = file.RecordOffset(QxSection::kLay, 2);
         // The file was needed for the offset alone and is closed before the dialog is built.
         file.Close();
         CLayerSetDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path, [&] {
           plat::headless::DialogDriver driver(dialog);
           driver.Click(1033);
           // The point is (68, 203): 3 pixels into column 5, counted from 0, with columns 11
           // pixels wide that start at x 10, and 3 pixels below y 200. The hover follows as the
           // last gesture, so that its hint is the one in the panel when the picture is taken.
           driver.LeftClickAt(10 + 11 * 5 + 3, 200 + 3);
           driver.Hover(1025);
         });
       }},
      {"138_basic_settings_display.png", Plain<CBasicSettingsDlg>()},
      {"138_basic_settings_mouse.png",
       [](const std::string& path) {
         CBasicSettingsDlg dialog;
         // A page is reached by clicking the control kBasicTabFirst plus its index: 1 here and 2
         // in the next entry. The entry before this one takes the dialog as it opens.
         return plat::qt::SaveDialogShot(dialog, path, [&] { plat::headless::DialogDriver(dialog).Click(kBasicTabFirst + 1); });
       }},
      {"138_basic_settings_other.png",
       [](const std::string& path) {
         // These three settings are filled in before the dialog is constructed and stay set. sNAPF
         // is replaced later by the save folder notice entry, which stores its own folder.
         ProgramSettings.sNAPG = 1;
         std::strcpy(ProgramSettings.sNAPP, "/usr/local/bin/cad-viewer");
         std::strcpy(ProgramSettings.sNAPF, "/home/user/converted/");
         CBasicSettingsDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path, [&] { plat::headless::DialogDriver(dialog).Click(kBasicTabFirst + 2); });
       }},
      {"241_oda_converter.png",
       [](const std::string& path) {
         // Mode and path are put in by hand and no detection is called here, so the converter
         // shown need not be installed on the machine that makes the pictures.
         ProgramSettings.sNEDW = 3;
         QxOdaDetection.OdaConverterMode = kOdaNew;
         std::strcpy(ProgramSettings.sNTFC, "/usr/bin/ODAFileConverter_25.6.0.0/ODAFileConverter");
         COdaConverterDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"241_oda_converter_missing.png",
       [](const std::string& path) {
         // The counterpart of the entry before: all three values are written again, since that
         // entry leaves a found converter behind.
         ProgramSettings.sNEDW = 0;
         QxOdaDetection.OdaConverterMode = kOdaNothing;
         ProgramSettings.sNTFC[0] = '\0';
         COdaConverterDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"100_about.png", Plain<CAboutDlg>()},
      {"238_emf_write.png",
       [](const std::string& path) {
         std::strcpy(QxRecordBuffers.header.source_path, Cp932Literal("/home/user/図面/plan.dxf").c_str());
         // The ratio is about 1.333. It is written with decimals because 800 / 600 in integers
         // would give 1.
         CEmfWriteSetDlg dialog(800.0 / 600.0);
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"238_emf_write_batch.png",
       [](const std::string& path) {
         // Both values are needed for the batch form and go back to 0, so that the same dialog
         // would open in its ordinary form again. `ok` carries the result past the reset.
         QxMetafileDialogs.QxBatchDialogMode = 1;
         ProgramSettings.sVMCM = 1;
         CEmfWriteSetDlg dialog(800.0 / 600.0);
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxMetafileDialogs.QxBatchDialogMode = 0;
         ProgramSettings.sVMCM = 0;
         return ok;
       }},
      {"219_clip_copy_colour.png",
       [](const std::string& path) {
         QxMetafile.QxMetafileColor = 1;
         CClipCopyDlg dialog(800.0 / 600.0);
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"219_clip_copy_mono_file.png",
       [](const std::string& path) {
         // The colour choice is not put back; each of the two clip entries sets its own. sVMEF is
         // put back, because it was raised for this picture alone.
         QxMetafile.QxMetafileColor = 0;
         ProgramSettings.sVMEF = 1;
         CClipCopyDlg dialog(800.0 / 600.0);
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         ProgramSettings.sVMEF = 0;
         return ok;
       }},
      {"132_output_folders.png",
       [](const std::string& path) {
         ProgramSettings.s7GNM = 1;
         std::strcpy(ProgramSettings.sNWJW, Cp932Literal("/home/user/図面/jww").c_str());
         ProgramSettings.sPFNM = 1;
         std::strcpy(ProgramSettings.sNWPD, "/home/user/pdf");
         // The rows to show are a global that this entry and the later 132_output_folders_batch
         // entry each set for themselves, so neither depends on the other.
         QxOutputNaming.QxOutputFolderRows = kFolderRowsAll;
         COutputFolderDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"198_output_naming.png", Plain<COutputNameRuleDlg>()},
      // The Jw_cad dialogs from the save commands, for the sample drawing read from a DXF
      // (a JWW source would first show the JWW => JWW notice).
      {"169_jwc_write_settings.png",
       [](const std::string& path) {
         // std::exchange stores the DXF kind and returns the old one in a single step. The old
         // kind goes back after the shot, whether or not the shot succeeded, since the header is
         // shared by the entries that follow.
         const int32_t kind = std::exchange(QxRecordBuffers.header.source_kind, kSourceDxf);
         CJwcWriteSetDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxRecordBuffers.header.source_kind = kind;
         return ok;
       }},
      {"202_jww_write_settings.png",
       [](const std::string& path) {
         const int32_t kind = std::exchange(QxRecordBuffers.header.source_kind, kSourceDxf);
         // The output path is made for JWW before the dialog is constructed. The batch entry for
         // the same dialog further down writes QxOutputPath itself instead.
         RebuildOutputPath("JWW");
         CJwwWriteSetDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxRecordBuffers.header.source_kind = kind;
         return ok;
       }},
      // The Jw_cad dialogs as a batch's settings step: the preview shows the sample layers
      // and needs no drawing.
      {"169_jwc_write_settings_batch.png",
       [](const std::string& path) {
         QxBatchFlags.QxBatchSettingsMode = 1;
         CJwcWriteSetDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxBatchFlags.QxBatchSettingsMode = 0;
         return ok;
       }},
      {"202_jww_write_settings_batch.png",
       [](const std::string& path) {
         QxBatchFlags.QxBatchSettingsMode = 1;
         // snprintf returns the length the full text would have, so a result of kMaxPath or more
         // means that the path was cut. The entry then fails and does not picture a shortened
         // path.
         if (std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%splan.jww",
                           QxFolders.WorkFolder) >= static_cast<int>(kMaxPath)) {
           return false;
         }
         CJwwWriteSetDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxBatchFlags.QxBatchSettingsMode = 0;
         return ok;
       }},
      {"214_pdf_write_settings.png",
       [](const std::string& path) {
         // Replaces the source path in the shared header by a name in the work folder, for this
         // shot and for those after it. A path that does not fit makes the entry fail, as in the
         // JWW batch entry.
         if (std::snprintf(QxRecordBuffers.header.source_path, kMaxPath, "%splan.dxf",
                           QxFolders.WorkFolder) >= static_cast<int>(kMaxPath)) {
           return false;
         }
         CPdfWriteSetDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"225_text_colour.png",
       [](const std::string& path) {
         ProgramSettings.s6SCS = 3;
         CTextColorDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"189_text_size.png",
       [](const std::string& path) {
         // The factor 1.5 matches the "150%" of the first sample text. The second text has a blank
         // in front of "85%" so that the percentages line up.
         QxDrawingMode.QxTextSizeFactor = 1.5;
         std::strcpy(ProgramSettings.s6SI9, Cp932Literal("150% 平面図.jww").c_str());
         std::strcpy(ProgramSettings.s6SI0, Cp932Literal(" 85% sample.dxf").c_str());
         ProgramSettings.s6SIN = 9;
         CTextSizeDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      // Colour dialogs; the owner-drawn ones with a pick made, as a click makes it.
      {"220_colour_palette.png",
       [](const std::string& path) {
         QxPalette.PaletteColor = 30;
         CColorPaletteDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path, [&] {
           plat::headless::DialogDriver(dialog).LeftClickAt(32, 141);
         });
       }},
      {"220_colour_palette_nine.png",
       [](const std::string& path) {
         QxPalette.PaletteColor = 3;
         // The restriction to nine colours is lifted again after the shot, because the palette's
         // other users read the same global. The click goes to the third radio button, counted
         // from kPaletteFirstRadio.
         QxPalette.PaletteNineColorsOnly = 1;
         CColorPaletteDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path, [&] {
           plat::headless::DialogDriver(dialog).Click(kPaletteFirstRadio + 2);
         });
         QxPalette.PaletteNineColorsOnly = 0;
         return ok;
       }},
      {"237_colour_conversion.png",
       [](const std::string& path) {
         ProgramSettings.ColorDialogDirection = 0;
         CColorConvDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path, [&] {
           // The cell's place is asked from AciCellRect, so the click follows when the layout
           // changes. The offset of 5 pixels from the corner puts it inside the cell and off the
           // border line.
           const plat::gdi::Rect r = AciCellRect(20);
           plat::headless::DialogDriver(dialog).LeftClickAt(r.left + 5, r.top + 5);
         });
       }},
      {"237_colour_conversion_to_dxf.png",
       [](const std::string& path) {
         // Direction 1 shows the conversion the other way round, which is why the click takes its
         // cell from JwCellRect here. The direction returns to 0, the value that the entry before
         // works with.
         ProgramSettings.ColorDialogDirection = 1;
         CColorConvDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path, [&] {
           const plat::gdi::Rect r = JwCellRect(3);
           plat::headless::DialogDriver(dialog).LeftClickAt(r.left + 5, r.top + 5);
         });
         ProgramSettings.ColorDialogDirection = 0;
         return ok;
       }},
      {"182_save_colour_fix.png",
       [](const std::string& path) {
         ProgramSettings.s75C[2] = 5;
         CSaveColorFixDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"182_save_colour_fix_pens.png",
       [](const std::string& path) {
         // The same dialog as in the entry before, with s75CM raised for this one shot. The
         // s75C[2] value set there still holds.
         ProgramSettings.s75CM = 1;
         CSaveColorFixDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         ProgramSettings.s75CM = 0;
         return ok;
       }},
      {"181_block_dim_colour.png",
       [](const std::string& path) {
         ProgramSettings.s6SCB = 3;
         CBlockDimColorDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"216_read_line_colour.png", Plain<CReadLineColorDlg>()},
      {"232_jw_text_types.png", Plain<CJwTextTypeDlg>()},
      {"232_jw_text_types_jwk.png",
       [](const std::string& path) {
         // Raised for this shot and cleared afterwards, so that the dialog opens in its ordinary
         // form again; the folder in sNRJK stays.
         QxJwTextTypeDialog.JwkTextTypeMode = 1;
         std::strcpy(ProgramSettings.sNRJK, "/home/user/jwk/parts");
         CJwTextTypeDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxJwTextTypeDialog.JwkTextTypeMode = 0;
         return ok;
       }},
      {"247_jw_print_pens.png", Plain<CJwPrintPenDlg>()},
      {"105_batch_progress.png",
       [](const std::string& path) {
         CBatchProgressDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path, [&] {
           // No conversion runs: title, status and position are put in by hand. File 3 of 7 is
           // 42.9 percent, hence the position 43. SetStatus is given CP932 bytes, while
           // SetWindowText takes the text as it stands in the source.
           dialog.SetWindowText("一括変換実行中");
           dialog.SetStatus(Cp932Literal("◇◇読込中◇◇3/7( 平面図.jww )"));
           dialog.SetPos(43);
         });
       }},
      {"170_batch_convert.png",
       [&](const std::string& path) {
         // A folder of drawings to list, some of them chosen.
         const std::string folder = std::string(scratch) + "/drawings/";
         // Creates the folder that the easy save entry and the file dialog entries use again, so
         // those belong after this one.
         std::filesystem::create_directories(folder);
         for (const char* name : {"平面図.dxf", "立面図.dxf", "断面図.DXF", "配置図.dxf", "詳細図-1.dxf",
                                  "詳細図-2.dxf", "設備図.dxf"}) {
           // Empty files are enough, because the picture needs their names and not their contents.
           if (FILE* f = std::fopen((folder + name).c_str(), "w")) std::fclose(f);
         }
         // The setting holds the folder in CP932, while the files themselves were made under the
         // names as they stand in the source.
         std::snprintf(ProgramSettings.sNRDX, kMaxPath, "%s", Cp932Literal(folder).c_str());
         std::strcpy(ProgramSettings.s1FNB, "_");
         ProgramSettings.sKJNP = 1;
         QxJwOutputOptions.QxBatchInputKind = 1;
         QxJwOutputOptions.QxBatchFormat = 2;
         QxBatch.SaveEmf = SaveEmfForBatch;  // as the program sets it: EMF offered
         CBatchConvertDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"192_easy_save.png",
       [&](const std::string& path) {
         // Names one of the files that the batch conversion entry has made, so this entry should
         // stay behind it.
         std::snprintf(QxShell.QxSourcePath, kMaxPath, "%s",
                       Cp932Literal(std::string(scratch) + "/drawings/平面図.dxf").c_str());
         CEasySaveDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"100_setup_folder.png", WizardPage(100)},
      {"100_setup_options.png", WizardPage(107)},
      {"100_setup_copy.png", WizardPage(103)},
      {"100_setup_done.png", WizardPage(103, true)},
      {"101_uninstall.png",
       [](const std::string& path) {
         CUninstallDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"101_uninstall_done.png",
       [](const std::string& path) {
         CUninstallDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path, [&] {
           // The end of an uninstall is staged: the closing text is set and the button enabled by
           // hand, and the entry itself asks for no removal.
           dialog.SetItemText(1010, "Ordavinは正常に削除されました。");
           dialog.EnableItem(plat::ui::kIdCancel, true);
         });
       }},
      {"111_delete_confirm.png",
       [](const std::string& path) {
         CDeleteConfirmDlg dialog(Cp932Literal(
             "/home/user/.local/share/Ordavin/notes.txt - このファイルを削除してもいいですか？"));
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"129_analysis_settings.png",
       [](const std::string& path) {
         CAnalysisSetDlg dialog(Cp932Literal("/home/user/図面/plan.dxf"));
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"129_analysis_settings_items.png",
       [](const std::string& path) {
         // Raised for this picture alone; the entry before shows the same dialog and the same path
         // with the value as it was.
         EditorSettings.KKS = 1;
         CAnalysisSetDlg dialog(Cp932Literal("/home/user/図面/plan.dxf"));
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         EditorSettings.KKS = 0;
         return ok;
       }},
      {"132_output_dxf_name.png",
       [](const std::string& path) {
         CDxfNameDlg dialog(2, Cp932Literal("/home/user/図面/plan.dxf"), Cp932Literal("/home/user/図面/"));
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"134_edit_palette.png", Plain<CEditPaletteDlg>()},
      {"167_dxf_write_settings.png", DxfWriteShot(0, 0, 1020)},
      {"167_dwg_write_settings.png", DxfWriteShot(1, 0, 1134)},
      {"167_dxf_write_settings_batch.png", DxfWriteShot(0, 1, 1006)},
      {"167_dxf_write_settings_text_shift.png",
       WithMessage<CDxfWriteSetDlg>([](plat::headless::DialogDriver& d) {
         // There is no click on OK here: the box has to come from typing -150 and then leaving the
         // field, so without the FocusOut the entry could end without a message and fail.
         d.Type(dxfdlg::kShiftX, "-150");
         d.FocusOut(dxfdlg::kShiftX);
       })},
      {"206_dxf_line_type_names.png", Plain<CDxfLineTypeDlg>()},
      {"239_text_style_names.png", Plain<CTextStyleDlg>()},
      {"180_line_pattern.png", Plain<CLinePatternDlg>()},
      {"166_jwc_text_sizes.png", Plain<CJwcTextDlg>()},
      {"166_jwc_text_sizes_bound_refused.png",
       WithMessage<CJwcTextDlg>([](plat::headless::DialogDriver& d) {
         // Index 2 is the third row. The bound of 5000 is refused when OK is pressed, and the box
         // raised by that refusal becomes the second picture.
         d.Type(kJwcTextRows[2].upper, "5000");
         d.Click(plat::ui::kIdOk);
       })},
      {"166_jwc_text_sizes_screen_mode.png",
       [](const std::string& path) {
         // Set for this shot and cleared again, since the two other entries with this dialog show
         // it in mode 0.
         QxJwOutputOptions.JwcTextSizeMode = 1;
         CJwcTextDlg dialog;
         const bool ok = plat::qt::SaveDialogShot(dialog, path);
         QxJwOutputOptions.JwcTextSizeMode = 0;
         return ok;
       }},
      {"100_taldrin_about.png", Plain<CTaldrinAboutDlg>()},
      {"213_save_folder_notice.png",
       [](const std::string& path) {
         std::snprintf(ProgramSettings.sNAPF, sizeof ProgramSettings.sNAPF, "%s",
                       Cp932Literal("/home/user/ドキュメント/Ordavin出力/").c_str());
         CSaveFolderNoticeDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"244_launcher_info.png", Plain<CLauncherInfoDlg>()},
      {"215_latest_version.png", Plain<CLatestVersionDlg>()},
      {"129_pennrow_open_panel.png",
       [&](const std::string& path) {
         Launcher launcher(LauncherPlaces{std::string(scratch) + "/", "/home/user/Documents/",
                                          "kelvora", "", ""});
         // The launcher is prepared before the dialog is built on it. The dialog gets its address,
         // so the launcher has to be declared first and thereby outlive it.
         launcher.Prepare();
         CDwgopen dialog(&launcher);
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"pennrow_open_dialog.png",
       [&](const std::string& path) {
         // The launcher's open dialog on a folder of drawings, its option panel below.
         const std::string folder = std::string(scratch) + "/drawings/";
         std::filesystem::create_directories(folder);
         // One of the names has no drawing extension, so the picture also shows what the request's
         // filter does with such a file.
         for (const char* name : {"plan.jww", "section.dxf", "site.jwc", "notes.txt"}) {
           std::FILE* f = std::fopen((folder + name).c_str(), "wb");
           if (f) std::fclose(f);
         }
         Launcher launcher(LauncherPlaces{std::string(scratch) + "/", "/home/user/Documents/",
                                          "kelvora", "", ""});
         launcher.Prepare();
         CDwgopen panel(&launcher);
         // The request comes from the launcher itself, so the picture shows its own settings; the
         // folder and the panel alone are replaced. The panel is passed by address and must exist
         // until the shot is done.
         plat::ui::FileDialogRequest request = launcher.OpenRequest();
         request.folder = folder;
         request.panel = &panel;
         return plat::qt::SaveFileDialogShot(request, path);
       }},
      // The main program's open dialog for DXF files, its read options below the list, on
      // a folder of drawings; the save dialog of a report; the batch's one-row output
      // folders.
      {"187_dxf_open_dialog.png",
       [&](const std::string& path) {
         // The folder still holds the files of the batch conversion and launcher entries. Four of
         // the names below exist there already and three are new, so the dialog can list more DXF
         // files than this loop names.
         const std::string folder = std::string(scratch) + "/drawings/";
         std::filesystem::create_directories(folder);
         for (const char* name : {"平面図.dxf", "立面図.dxf", "断面図.DXF", "配置図.dxf", "plan_1F.dxf",
                                  "plan_2F.dxf", "site_v2.dxf"}) {
           if (FILE* f = std::fopen((folder + name).c_str(), "w")) std::fclose(f);
         }
         CDxfOpenSet1 panel;
         plat::ui::FileDialogRequest request;
         // Label and pattern alternate between single bars and a double bar ends the list: two
         // choices here, DXF files and all files.
         request.filter = "DXFﾌｧｲﾙ(*.DXF)|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||";
         request.folder = Cp932Literal(folder);
         request.panel = &panel;
         return plat::qt::SaveFileDialogShot(request, path);
       }},
      {"qt_save_dialog.png",
       [&](const std::string& path) {
         plat::ui::FileDialogRequest request;
         request.save = true;
         request.title = "保存するCSVファイルを入力します";
         request.filter = "CSVﾌｧｲﾙ(*.CSV)|*.CSV||";
         // Folder and file name are passed in CP932, while title and filter above are given as
         // they stand in the source.
         request.folder = Cp932Literal(std::string(scratch) + "/drawings/");
         request.file_name = Cp932Literal("文字集計.CSV");
         return plat::qt::SaveFileDialogShot(request, path);
       }},
      {"132_output_folders_batch.png",
       [](const std::string& path) {
         QxOutputNaming.QxOutputFolderRows = kFolderRowsJww;
         COutputFolderDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"201_block_tally.png",
       [&](const std::string& path) {
         const std::string dxf = std::string(scratch) + "/parts.dxf";
         if (FILE* f = std::fopen(dxf.c_str(), "wb")) {
           // A small DXF text with group codes and values on alternate lines. Besides *Model_Space
           // it defines DOOR with two attribute definitions, WINDOW with one and TREE with none.
           // The inserts use DOOR twice, WINDOW once and TREE not at all, so the tally has a
           // repeated, a single and an unused block to deal with.
           std::fputs("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n*Model_Space\n0\nENDBLK\n"
                      "0\nBLOCK\n2\nDOOR\n0\nATTDEF\n1\nD-01\n2\nNO\n0\nATTDEF\n1\n800\n2\nWIDTH\n0\nENDBLK\n"
                      "0\nBLOCK\n2\nWINDOW\n0\nATTDEF\n1\nW-01\n2\nNO\n0\nENDBLK\n"
                      "0\nBLOCK\n2\nTREE\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                      "0\nINSERT\n2\nDOOR\n0\nINSERT\n2\nDOOR\n0\nINSERT\n2\nWINDOW\n0\nENDSEC\n0\nEOF\n", f);
           std::fclose(f);
         }
         CBlockTallyDlg dialog(dxf, dxf);
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"240_solid_area.png",
       [](const std::string& path) {
         ProgramSettings.sNRSK = 102;
         ProgramSettings.sNRSL = 1;
         std::strcpy(ProgramSettings.sNRSO, "/home/user/solids/");
         // The limit of 7 allows six characters and the terminator; the longest name, "JW-47",
         // needs five. These names count from 0, JW-0 to JW-47, while the ones below count from 1,
         // AC-1 to AC-9.
         for (int i = 0; i < 48; ++i) std::snprintf(ProgramSettings.sNJ[i], 7, "JW-%d", i);
         for (int i = 0; i < 9; ++i) std::snprintf(ProgramSettings.sNA[i], 7, "AC-%d", i + 1);
         CSolidAreaDlg dialog;
         return plat::qt::SaveDialogShot(dialog, path);
       }},
      {"204_admin_password.png", Plain<CAdminPassDlg>()},
      {"207_maintenance.png", Plain<CMaintenanceDlg>()},
      {"130_pennrow_about.png",
       [](const std::string& path) {
         LauncherPlaces places;
         // ORDAVIN_SOURCE_DIR has to be defined by the build as a string literal, which the
         // compiler joins to the rest of the path. The text is therefore read from the source
         // tree, and that tree must be there when the tool runs.
         places.readme = ORDAVIN_SOURCE_DIR "/launcher/ReadMeL.txt";
         CAbout dialog(places);
         return plat::qt::SaveDialogShot(dialog, path);
       }},
  };
  int failures = 0;
  // A failed shot is printed and counted, and the loop goes on, so a single run names all the
  // pictures that failed.
  for (const Shot& shot : shots) {
    std::string path = (out / shot.file).string();
    bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    failures += !ok;
  }
  // Takes away all that the entries have written to the scratch folder. The form with an error
  // code does not throw, so a failed clean-up leaves the exit status alone.
  std::filesystem::remove_all(scratch, ec);
  plat::ui::SetDialogBackend(nullptr);
  // The count itself is not returned: an exit status keeps eight bits, so 256 failures would read
  // as 0, a success.
  return failures == 0 ? 0 : 1;
}
