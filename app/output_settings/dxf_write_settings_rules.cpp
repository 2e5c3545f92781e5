// Dialog 167: the presets of the DXF style radios, the rules that keep the options
// consistent while the user edits them, the DWG version radios and the buttons other than
// "変換実行", "一括変換開始" and Cancel.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/output_settings/dxf_write_settings_dialog.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/text_dialogs.h"
#include "jwcad/jw_environment.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "settings/input/colour_conversion_dialog.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"
#include "app/output_settings/dxf_line_type_dialog.h"
#include "app/output_settings/line_pattern_dialog.h"
#include "app/output_settings/text_style_names_dialog.h"
#include "store/drawing_file.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

namespace ui = plat::ui;
using namespace dxfdlg;

// Where the ExtFont2.shx font is offered.
constexpr const char* kExtFontPage = "https://www.aug-jp.com/";

// The check boxes of the text-font group: one of them at a time, or none.
constexpr int kTextFontGroup[] = {1027, 1030, 1046, 1048, 1052, 1053, 1054};

// The preset columns of the DXF style radios: generic, R12, R13/R14, 2000; -1 unchanged.
struct Preset {
  // Control identifier of a check box. FlagOf must know it, because ApplyStylePreset writes
  // through the pointer it returns.
  int id;
  // Indexed by the position of the style radio in kStyleRadioIds.
  int values[4];
};
// For example, the R12 radio has index 1, so it sets 1021 to 1 and 1032 to 0. The single -1
// belongs to 1187 in the 2000 column: the other styles clear that option, while 2000 keeps the
// user's choice.
constexpr Preset kPresets[] = {
    {1020, {1, 0, 0, 0}}, {1029, {1, 0, 0, 0}}, {1050, {0, 0, 0, 0}}, {1024, {0, 0, 0, 0}},
    {1022, {0, 0, 1, 1}}, {1023, {0, 0, 1, 1}}, {1028, {1, 0, 0, 0}}, {1021, {0, 1, 0, 0}},
    {1032, {0, 0, 1, 1}}, {1033, {0, 0, 1, 1}}, {1034, {0, 1, 1, 1}}, {1035, {0, 0, 0, 0}},
    {1031, {1, 1, 1, 1}}, {1026, {0, 1, 1, 1}}, {1036, {0, 1, 1, 1}}, {1185, {0, 0, 0, 0}},
    {1186, {0, 0, 0, 1}}, {1187, {0, 0, 0, -1}}, {1055, {0, 1, 1, 0}}};
// The position is the value kept in dxf_style_, and ApplyRule compares that with the kDxfStyle
// constants. The order must therefore agree with them and with the preset columns.
constexpr int kStyleRadioIds[4] = {kStyleGeneric, kStyleR12, kStyleR13, kStyle2000};
// The position is the DWG version number, 0 for R12 up to 3 for 2000, and also picks the texts in
// RunDwgVersion.
constexpr int kDwgRadioIds[4] = {kDwgR12, kDwgR13, kDwgR14, kDwg2000};

// Gives the position of the id or -1, so it serves both as a lookup and as a membership test.
int IdIndex(const int* ids, int count, int id) {
  for (int i = 0; i < count; ++i) {
    if (ids[i] == id) return i;
  }
  return -1;
}

// Layer names that programs without Japanese read: half-width letters and digits, at most
// 31 bytes (the R12 radio and the overseas button).
void SetAsciiLayerNames(DxfTemplateRecord& t) {
  // Only the record in memory changes; the callers show the result with Reload(false).
  t.layer_names_ascii_only = 1;
  t.layer_names_kana_to_full = 0;
  t.layer_names_cut_symbols = 0;
  t.layer_names_max31 = 1;
  t.layer_names_serial_only = 0;
}

}  // namespace

// The id must be one of the four style radios, since the index is used without a check. The
// controls are read first, so that edits to options outside the preset survive the
// UpdateData(false) at the end.
void CDxfWriteSetDlg::ApplyStylePreset(int id) {
  const int style = IdIndex(kStyleRadioIds, 4, id);
  UpdateData(true);
  dxf_style_ = style;
  for (const Preset& p : kPresets) {
    if (p.values[style] >= 0) *FlagOf(p.id) = p.values[style];
  }
  six_colours_ = style == 0 ? 1 : 0;
  if (style == 0) {
    // Only filled circles (1) go back to points; a choice of 2 stays in the generic style. The
    // other styles always set filled circles.
    if (points_ == 1) points_ = 0;
  } else {
    points_ = 1;
  }
  UpdateData(false);
}

// Applies the rule that belongs to a control after it was clicked and returns false when it has
// none. Some cases work on the fields between UpdateData(true) and UpdateData(false), others
// directly on the controls; a change to a field is not visible until it is written back.
bool CDxfWriteSetDlg::ApplyRule(int id) {
  if (IdIndex(kStyleRadioIds, 4, id) >= 0) {
    ApplyStylePreset(id);
    return true;
  }
  if (IdIndex(kDwgRadioIds, 4, id) >= 0) {
    RunDwgVersion(id);
    return true;
  }
  auto flag = [this](int fid) -> int& { return *FlagOf(fid); };
  switch (id) {
    case 1185:
    case 1186:
    case 1187: {
      UpdateData(true);
      // In DWG mode the style is taken from the template in memory, in DXF mode from the radios
      // just read.
      const int style = DwgMode() ? QxTemplateStore.CurrentDxfTemplate.dxf_style : dxf_style_;
      // Switching an option off is not refused in any style. With R13 chosen, a click that
      // switches 1186 on is undone here; with 2000 the next branches only settle the conflict
      // between 1185 and 1186, and 1187 has no partner.
      if (flag(id) != 0 && style != kDxfStyle2000) {
        ShowInfoBox("ＤＸＦスタイルを「AutoCAD2000～」に\nしないと設定ができません。");
        flag(id) = 0;
      } else if (id == 1186 && flag(1186) != 0 && flag(1185) != 0) {
        ShowInfoBox("「ＪＷＣのペン別線太さを出力する」\nと同時選択はできません。");
        flag(1185) = 0;
      } else if (id == 1185 && flag(1185) != 0 && flag(1186) != 0) {
        ShowInfoBox("「レイヤー別の線太さを出力する」\nと同時選択はできません。");
        flag(1186) = 0;
      }
      UpdateData(false);
      return true;
    }
    case 1035:
      // The boxes are hidden, not cleared, so their values are still there when they are shown
      // again.
      for (int other : {1021, 1031, 1032, 1033}) ShowItem(other, Check(1035) == 0);
      return true;
    case 1021:
      for (int other : {1031, 1032, 1033}) ShowItem(other, Check(1021) == 0);
      return true;
    case 1037:
    case 1047:
      // Clearing one of the two does not set the other, so both may be off, which is the plain
      // points mode.
      if (Check(id) != 0) SetCheck(id == 1037 ? 1047 : 1037, 0);
      return true;
    case 1022:
      // Goes by the template's place in the list, not by the style chosen: indexes 0 to 2 are
      // templates 1 to 3. The test for 0 leaves out the case of no selection.
      if (Check(1022) != 0 && !DwgMode() && Selection(kDxfList) >= 0 && Selection(kDxfList) <= 2) {
        ShowInfoBox("         「記号文字等はマルチテキストで出力」\nR13以下のモードでこの機能を利用しないでください");
        SetCheck(1022, 0);
      }
      return true;
    case 1044: {
      UpdateData(true);
      const int style = DwgMode() ? QxTemplateStore.CurrentDxfTemplate.dxf_style : dxf_style_;
      if (flag(1044) != 0) {
        if (style == kDxfStyleGeneric) {
          ShowInfoBox("汎用モードでは寸法図形を出力できません");
          flag(1044) = 0;
        } else if (style == kDxfStyleR12) {
          ShowInfoBox("R12(LTR2)モードでは寸法図形を出力できません");
          flag(1044) = 0;
        } else if (style == kDxfStyleR13) {
          // Only a recommendation: unlike the two styles above, the option stays on. Style 2000
          // passes without a message.
          ShowInfoBox("変換後に利用されるAutoCADのバージョンが\n2000以上の場合は変換のモードを2000\n"
                      "にすることをお勧めします。\n現在のモード(%s)",
                      plat::text::Cp932Literal("R13･R14(LT95･97･98)").c_str());
        }
      }
      UpdateData(false);
      // Uses the flag after the checks above, so a refused 1044 also hides 1049.
      ShowItem(1049, flag(1044) != 0 && ProgramSettings.sVDST != 0);
      return true;
    }
    case 1045:
      if (Check(1045) != 0) {
        // A warning only; the option stays as the user set it.
        ShowInfoBox("＜＜＜＜　ご注意　＞＞＞＞\n\nJw_cadのファイルで、異なるグループレイヤーに同じ名前の"
                    "レイヤーがある場合は、\n受け側のＣＡＤで同じレイヤー名が複数回宣言されることになります。");
      }
      return true;
    case kDecimalsJwcOnly:
      for (int other : {kDecimalsEdit, kDecimalsSpin, kDecimalsLabel}) {
        EnableItem(other, Check(kDecimalsJwcOnly) == 0);
      }
      return true;
    case kLockedColourCheck:
      // This goes straight into the program settings and is not kept in the template by this step.
      ProgramSettings.s6LGM = Check(kLockedColourCheck);
      return true;
    case 1026:
      UpdateData(true);
      UpdateData(false);
      return true;
    default:
      break;
  }
  // The 7 is the length of kTextFontGroup and must follow it. Clearing a box leaves the others
  // alone, so the group may be empty.
  if (IdIndex(kTextFontGroup, 7, id) >= 0) {
    if (Check(id) != 0) {
      for (int other : kTextFontGroup) {
        if (other != id) SetCheck(other, 0);
      }
    }
    return true;
  }
  return false;
}

void CDxfWriteSetDlg::RunDwgVersion(int id) {
  const int version = IdIndex(kDwgRadioIds, 4, id);
  const char* const heads[4] = {"<<<< AutoCAD R12(LTR2) >>>>", "<<<< AutoCAD R13(LT95) >>>>",
                                "<<<< AutoCAD R14(LT97 LT98) >>>>", "<<<< AutoCAD2000(LT2000) >>>>"};
  const char* const seconds[4] = {"Ordavinの初期値(R12用)にする時は", "Ordavinの初期値(R13用)にする時は",
                                   "Ordavinの初期値(R14用)にする時は", "Ordavinの初期値(2000用)にする時は"};
  ShowExplanation(heads[version], "現在表示されているテンプレートの全設定値を", seconds[version],
                  "「初期化」ボタンを押してください。", "(他のテンプレートは更新されません)");
  UpdateData(true);
  dwg_version_ = version;
  // The question about layer names concerns R12 only. The other versions end with the explanation
  // shown and the new version in its field.
  if (version != 0) return;
  // Answering No keeps R12 chosen and leaves the layer name options as they are.
  if (AskYesNo("レイヤー名補正を最適化します。\r\n\r\nR12のレイヤー名は半角英数字に限定されます。\r\n\r\n"
               "全角文字等の使用できないレイヤー名を出力した\r\n\r\n場合はAutoCADが読込みを停止してしまいます。"
               "\r\n\r\nこのような障害を防止するため、レイヤー名の\r\n\r\n補正が必要です。\r\n\r\n"
               "レイヤー名の補正を行ないますか？\r\n") != ui::kIdYes) {
    return;
  }
  DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  SetAsciiLayerNames(t);
  // Must be set in the record as well as in dwg_version_: Reload shows the record again and would
  // otherwise bring back the version it held before.
  t.dwg_version = 0;
  t.block_names_max31 = 1;
  Reload(false);
}

// The dialog shows the template in memory again (from_store: loaded first from the store as
// the list's selection).
void CDxfWriteSetDlg::Reload(bool from_store) {
  // When the store is not open nothing is loaded, and the template in memory is simply shown
  // again.
  if (from_store && store_open_) {
    // The index is set before the load, because the load goes by CurrentIndex().
    SetCurrentIndex(Selection(ListId()));
    LoadDxfTemplate(CurrentIndex());
  }
  ShowTemplate();
  UpdateData(false);
  // The sample is owner-drawn and has to be painted again for the template now shown.
  Invalidate(kPatternSample);
}

void CDxfWriteSetDlg::Rename(bool check_number) {
  const int selection = Selection(ListId());
  if (!store_open_ || selection < 0) return;
  // DWG templates follow the 100 DXF ones: row 0 of the DWG list becomes index 100. The check for
  // fixed names below therefore catches rows of the DXF list only.
  const int index = selection + (DwgMode() ? 100 : 0);
  if (check_number && index <= 11) {
    ShowErrorBox("登録番号1～11までは名前変更できません。");
    return;
  }
  // Makes the selected row the current index, which both the load here and the save after the
  // input go by.
  StoreControls(true);
  LoadDxfTemplate(CurrentIndex());
  const std::string old_name = TemplateName(QxTemplateStore.CurrentDxfTemplate);
  TextDialogState& input = QxTextDialogs;
  std::snprintf(input.TextInputPrompt, sizeof input.TextInputPrompt, "%s",
                plat::text::Cp932Literal("新しいテンプレート名を入力").c_str());
  std::snprintf(input.TextInputValue, sizeof input.TextInputValue, "%s", old_name.c_str());
  input.TextInputMaxLength = static_cast<int32_t>(kTemplateNameMaxBytes);
  // Cancel leaves the name in the record and in the store as it was.
  if (CTextInputDlg(this).DoModal() != ui::kIdOk) return;
  // The input buffer is read up to its terminator or its full size, whichever comes first.
  SetTemplateName(&QxTemplateStore.CurrentDxfTemplate,
                  std::string(input.TextInputValue, strnlen(input.TextInputValue, sizeof input.TextInputValue)));
  SaveDxfTemplate(CurrentIndex());
  // Comes after the save, so that the list shows the new name.
  FillLists();
}

// Returns true for each button it knows, also when the user answered No or the action was refused;
// false means only that the id is none of its buttons.
bool CDxfWriteSetDlg::RunButton(int id) {
  switch (id) {
    case kDxfReset:
      if (AskYesNo("1～11までの設定値を初期化しますか？\n\n12～100でのユーザエリアは変更しません。") ==
          ui::kIdYes) {
        // The selected template may be one of those just rewritten, so it is loaded again from the
        // store.
        WriteBuiltinDxfTemplates();
        Reload(true);
      }
      // No leaves the template and the edits as they are.
      return true;
    case kDwgReset:
      if (AskYesNo("現在選択しているテンプレート設定値のみを\n\nOrdavinの初期設定値に初期化します。\n\n"
                   "初期化してよろしいですか？") == ui::kIdYes) {
        // Reads the version radio first, as dwg_version_ decides which initial values are taken.
        UpdateData(true);
        QxTemplateStore.CurrentDxfTemplate = DwgTemplateInitialValues(dwg_version_);
        SetCurrentIndex(Selection(kDwgList));
        Reload(false);
        // Unlike the overseas button, which changes only the template in memory, this reset goes
        // to the store at once.
        if (store_open_) SaveDxfTemplate(CurrentIndex());
      }
      return true;
    case kOverseas:
      if (AskYesNo("現在選択している設定値を日本語が利用できない\nCAD用に再設定します。読込みを中止するレイヤー名を\n"
                   "半角英数字として、文字化けする半角カタカナ・全角文字\nを直線に分割したストロークフォントで出力します。"
                   "\n\n現在選択中のテンプレートのみを\n海外CAD用に設定変更してよろしいですか？\n") == ui::kIdYes) {
        DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
        SetAsciiLayerNames(t);
        // From here on the button does more than the R12 radio, which sets only names: multi-line
        // texts are switched off and katakana texts are put out as strokes.
        t.layer_names_spaces_to_under = 1;
        t.symbol_texts_as_mtext = 0;
        t.spread_texts_as_mtext = 0;
        t.correct_text_size = 1;
        t.stroke_mode = kStrokeKanaTexts;
        Reload(false);
      }
      return true;
    case kRename:
    case kRenameHidden:
      // Only the visible button checks the template number; the hidden one may rename the fixed
      // templates too.
      Rename(id == kRename);
      return true;
    case kCopy:
      // A result of 0 means success, so Paste stays disabled until a copy has worked.
      if (CopyTemplateToClipboard() == 0) EnableItem(kPaste, true);
      return true;
    case kPaste: {
      const int selection = Selection(ListId());
      if (!store_open_ || selection < 0) return true;
      // Gets the row within the list shown, without the offset of 100 that Rename adds. On failure
      // the dialog stays as it is.
      if (PasteTemplateFromClipboard(selection) == 0) {
        SetCurrentIndex(selection);
        ShowTemplate();
        FillLists();
        UpdateData(false);
      }
      return true;
    }
    case kFolder:
      if (QxDxfWriteDialogHooks.OutputFolder) QxDxfWriteDialogHooks.OutputFolder(this);
      UpdateData(true);
      RebuildOutputPath();
      return true;
    case kNaming:
      // Runs from 0 to 4 and starts over. A stored value outside that range, such as -1 or 7, also
      // goes to 0.
      ProgramSettings.s1FNM = ProgramSettings.s1FNM >= 4 || ProgramSettings.s1FNM < 0 ? 0 : ProgramSettings.s1FNM + 1;
      RebuildOutputPath();
      return true;
    case kNamingHelp:
      if (QxDxfWriteDialogHooks.OutputNaming) QxDxfWriteDialogHooks.OutputNaming(this);
      RebuildOutputPath();
      return true;
    case kManual: {
      const bool dwg = DwgMode();
      ui::FileDialogRequest request;
      request.title = dwg ? "保存するＤＷＧファイルを入力します" : "保存するＤＸＦファイルを入力します";
      request.filter = dwg ? "DWGﾌｧｲﾙ(*.DWG)|*.DWG||" : "DXFﾌｧｲﾙ(*.DXF)|*.DXF||";
      request.default_ext = dwg ? "dwg" : "dxf";
      request.folder = ProgramSettings.sNWDX;
      ui::FileDialogResult result;
      if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return true;
      UpdateData(true);
      plat::fs::PathParts parts = plat::fs::SplitPath(result.paths[0]);
      // The extension follows the mode whatever the user entered: plan.txt becomes plan.DWG in DWG
      // mode.
      parts.ext = dwg ? ".DWG" : ".DXF";
      const std::string path = plat::fs::JoinPath(parts);
      // A path that would not fit with its terminator is dropped here, before any setting has
      // changed, since snprintf would cut it short.
      if (path.size() >= kMaxPath) return true;
      std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", path.c_str());
      output_ = path;
      std::string folder = parts.folder;
      // "/out/" becomes "/out", but the root "/" keeps its slash because of the length test.
      if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      std::snprintf(ProgramSettings.sNWDX, sizeof ProgramSettings.sNWDX, "%s", folder.c_str());
      // The name was now chosen by hand, so the naming line is painted again with this flag set.
      naming_blank_ = true;
      UpdateData(false);
      Invalidate(kNamingLine);
      return true;
    }
    case 1190:
      CLinePatternDlg(this).DoModal();
      ShowScale();
      return true;
    case 1285:
      CDxfLineTypeDlg(this).DoModal();
      return true;
    case 1263:
      CTextStyleDlg(this).DoModal();
      return true;
    case 1199:
      if (Check(kColours6) != 0) {
        ShowInfoBox("表示色が１６色モードでは利用できません。\r\n\r\n２５５色モードに切り替えてから利用ください。");
        return true;
      }
      // Set before the dialog is built, because the direction is handed over through the settings
      // and not as an argument.
      ProgramSettings.ColorDialogDirection = 1;  // JWW => DWG/DXF
      CColorConvDlg(this).DoModal();
      return true;
    case kLockedColourButton:
      // After Cancel the palette hands the entry value back.
      QxPalette.PaletteColor = ProgramSettings.s6LGC;
      CColorPaletteDlg(this).DoModal();
      ProgramSettings.s6LGC = QxPalette.PaletteColor;
      return true;
    case 1260:
      ShowInfoBox("　　　　　お　こ　と　わ　り\n　Jw_cadのペン別線太さ出力設定は\n「JWW･JWC読込み前に設定します」\n"
                  "従って、今回設定されたペン太さは次回\n　JWW･JWC読込み時より反映されます。");
      if (QxDxfWriteDialogHooks.PensBeforeRead) QxDxfWriteDialogHooks.PensBeforeRead(this);
      return true;
    case 1206: {
      const int32_t kind = QxRecordBuffers.header.source_kind;
      // Thumbnail mode is tested before the source, so its message comes first when both
      // conditions fail.
      if (QxDrawingMode.QxDisplayMode == 1) {
        ShowInfoBox("ＪＷＦファイルからのレイヤ別表示色と線種取得は\n\nレイヤサムネイルモードでは利用できません。");
      } else if (kind != kSourceJwc && kind != kSourceJww) {
        ShowInfoBox("ＪＷＦファイルからのレイヤ別表示色と線種取得は\n\nＪＷＣ・ＪＷＷデータを読み込んだ時しか"
                    "利用できません。");
      } else {
        GetCfg(0);
      }
      return true;
    }
    case kApply:
      StoreControls(true);
      return true;
    case 1442:
      OpenWebPage(kExtFontPage);
      return true;
    case kReport:
      WriteSettingsReport();
      return true;
    default:
      return false;
  }
}
