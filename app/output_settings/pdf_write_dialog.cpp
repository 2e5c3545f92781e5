/*
 * Lets the user set how a drawing is exported to PDF and, on OK, writes the PDF. Values travel
 * from ProgramSettings into the dialog's members in the constructor, between members and controls
 * through DoDataExchange, and back into ProgramSettings in TakeAndStore, which both Apply and OK
 * go through. The output path is a second thread: changes of folder or naming rebuild it, and it
 * is checked for overwriting before settings are stored. In batch mode the same dialog only
 * collects settings, with its file controls disabled and no PDF written. Some buttons open further
 * dialogs that take their input from global state, which therefore has to be set before they are
 * constructed.
 */
#include "app/output_settings/pdf_write_dialog.h"

#include <algorithm>
#include <cstring>

#include "app/output_settings/edit_bounds.h"
#include "app/output_settings/naming_help.h"
#include "core/batch_flags.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "export/pdf_writer.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/input/jw_print_pen_dialog.h"
#include "settings/output/output_naming_dialogs.h"
#include "app/output_settings/line_pattern_dialog.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

namespace {

namespace ui = plat::ui;

// Each entry ties a control id to a heading and up to four lines of text, with nullptr filling the
// lines not used. Entries made with As put a shared explanation under this dialog's own id. The
// table is handed to the base class in the constructor, so a control with a new id needs its own
// row here to have a text.
constexpr ControlExplanation kExplanations[] = {
    {1020, "<<<< カラー出力する >>>>",
     {"線と文字をカラーで出力します。", "塗りつぶしは常にカラーで出力します。", nullptr, nullptr}},
    {1021, "<<<< ＰＤＡモードで出力する >>>>",
     {"携帯端末で見やすい形式で出力します。", "カラー出力がオンでもすべて白黒になります。", nullptr,
      nullptr}},
    {1023, "<<<< JWW印刷時の線色・線太さ >>>>",
     {"JWW・JWCの図面はJw_cadの印刷時の", "線色と線の太さで出力します。",
      "線の太さの値はその割合(％)になります。", nullptr}},
    {1191, "<<<< JWW印刷時の線色・線太さ >>>>",
     {"Jw_cadの印刷時の線色と線の太さを", "設定します。", nullptr, nullptr}},
    {1024, "<<<< Jw_cadの表示のみレイヤをグレイ出力する >>>>",
     {"Jw_cadの表示のみ(書込み禁止)レイヤーを", "グレイで出力します。", nullptr, nullptr}},
    {1025, "<<<< Jw_cad補助線種・補助色線は出力しない >>>>",
     {"Jw_cadの補助線種と補助線色の線を", "ＰＤＦに出力しません。", nullptr, nullptr}},
    As(1026, kStrokeFontExplanation),
    {1027, "<<<< Jw_cadの補助色ソリッドは必ず出力 >>>>",
     {"補助線色のソリッドも必ず出力します。", nullptr, nullptr, nullptr}},
    As(1028, kStrokeProtectedExplanation),
    {1029, "<<<< 文字をすべて黒で出力 >>>>",
     {"カラー出力でも文字はすべて黒で出力します。", nullptr, nullptr, nullptr}},
    {1031, "<<<< DXF･DWGデータは線太さで出力 >>>>",
     {"DXF・DWGファイルに記録された線の太さで", "出力します。線の太さの値はその割合(％)に",
      "なります。", nullptr}},
    {1032, "<<<< Jw_cadのSFCカラーの減色しない >>>>",
     {"Jw_cadのSFC色は明度補正をせず", "常に１００％で出力します。", nullptr, nullptr}},
    {1119, "<<<< 線の太さを標準に戻す >>>>",
     {"線の太さを標準の20(0.2mm)に戻します。", nullptr, nullptr, nullptr}},
    {1190, "<<<< ラインパターンの詳細設定 >>>>",
     {"破線や一点鎖線などのパターンの長さを", "線種ごとに設定します。", nullptr, nullptr}},
    As(1366, kFolderExplanation),
    As(1367, kNamingButtonExplanation),
    As(1369, kManualExplanation),
    As(1370, kFileBoxExplanation),
    {1371, "<<<< 線の太さ >>>>",
     {"線の太さを1/100mm単位で指定します。", "標準の20は0.2mmの線太さが基準となります。", nullptr,
      nullptr}},
    {1373, "<<<< 元の用紙サイズに順ずる >>>>",
     {"図面の用紙サイズのままで出力します。", nullptr, nullptr, nullptr}},
    {1374, "<<<< Ａ４サイズに補正(固定)する >>>>",
     {"図面の向きのままＡ４の用紙に合わせます。", nullptr, nullptr, nullptr}},
    {1375, "<<<< Ａ３サイズに補正(固定)する >>>>",
     {"図面の向きのままＡ３の用紙に合わせます。", nullptr, nullptr, nullptr}},
    {1376, "<<<< ＭＳＰゴシック >>>>", {"文字の書体をＭＳＰゴシックにします。", nullptr, nullptr, nullptr}},
    {1377, "<<<< ＭＳゴシック >>>>", {"文字の書体をＭＳゴシックにします。", nullptr, nullptr, nullptr}},
    {1378, "<<<< ＭＳＰ明朝 >>>>", {"文字の書体をＭＳＰ明朝にします。", nullptr, nullptr, nullptr}},
    {1379, "<<<< ＭＳ明朝 >>>>", {"文字の書体をＭＳ明朝にします。", nullptr, nullptr, nullptr}},
    {1451, "<<<< 明度補正 >>>>",
     {"白い紙に印刷するため淡い色を濃くします。", "塗りつぶしの色は補正しません。", nullptr, nullptr}},
};

// The ids of a radio group must run without gaps, because DoDataExchange names only the first one
// and the member holds the offset from it. For paper size, offset 0 follows the drawing, 1 is A4
// and 2 is A3; for fonts, offsets 0 to 3 follow the order of the four buttons below. Hidden
// controls are still real ones: the title box and the font list take part in the data exchange.
ui::DialogTemplate PdfTemplate() {
  return {214, "ＰＤＦの出力設定", 478, 298, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(kPdfFileLabel, "保存ファイル名", {7, 7, 80, 9}),
      ui::Edit(kPdfFileBox, {7, 17, 250, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(kPdfFolder, "フォルダ", {7, 31, 44, 13}),
      ui::Button(kPdfNaming, "名前設定", {54, 31, 44, 13}),
      ui::Button(kPdfNamingHelp, "？", {101, 31, 16, 13}),
      ui::Button(kPdfManual, "手動設定", {120, 31, 44, 13}),
      ui::OwnerDrawn(kNamingLineArea, {7, 47, 250, 10}),
      ui::Label(ui::kStaticId, "機能内容を知りたい項目の上にマウスを", {7, 60, 250, 9}),
      ui::Label(ui::kStaticId, "置くとこの場所に簡単な解説が表示されます。", {7, 69, 250, 9}),
      ui::OwnerDrawn(kExplanationArea, {7, 79, 250, 72}),
      ui::GroupBox("用紙サイズの補正", {7, 155, 250, 46}),
      ui::Radio(kPdfPaperFromDrawing, "元図面の用紙サイズに順ずる", {14, 166, 200, 10}, 1),
      ui::Radio(kPdfPaperFromDrawing + 1, "Ａ４に補正（固定）する", {14, 177, 200, 10}, 1),
      ui::Radio(kPdfPaperFromDrawing + 2, "Ａ３に補正（固定）する", {14, 188, 200, 10}, 1),
      ui::GroupBox("図面への埋め込み情報", {7, 205, 250, 56}),
      ui::CheckBox(kPdfDocumentInfo, "この機能を使用する", {14, 216, 100, 10}),
      ui::Label(ui::kStaticId, "作成者", {14, 231, 40, 9}),
      ui::Edit(kPdfAuthor, {60, 229, 190, 12}, ui::kAutoHScroll),
      ui::Label(ui::kStaticId, "サブタイトル", {14, 245, 44, 9}),
      ui::Edit(kPdfSubtitle, {60, 243, 190, 12}, ui::kAutoHScroll),
      ui::Label(ui::kStaticId, "タイトル", {14, 259, 40, 9}, ui::kHidden),
      ui::Edit(kPdfTitle, {60, 257, 190, 12}, ui::kAutoHScroll | ui::kHidden),
      ui::CheckBox(kPdfPickRange, "出力範囲をその都度指定する（次回より変更されます）", {7, 266, 250, 10}),
      ui::GroupBox("線の色・太さ・パターン、点の大きさ", {265, 7, 206, 181}),
      ui::Label(ui::kStaticId, "線の太さ(１～２００　標準は20)", {272, 19, 112, 9}),
      ui::Edit(kPdfLineWidth, {386, 17, 30, 12}, ui::kRight),
      ui::Spin(kPdfLineWidthSpin, {416, 17, 10, 12}, kPdfLineWidth),
      ui::Button(kPdfLineWidthDefault, "標準", {430, 17, 32, 12}),
      ui::Label(ui::kStaticId, "点の大きさ(１～４００標準は40)", {272, 33, 112, 9}),
      ui::Edit(kPdfPointSize, {386, 31, 30, 12}, ui::kRight),
      ui::Spin(kPdfPointSizeSpin, {416, 31, 10, 12}, kPdfPointSize),
      ui::Button(kPdfPointSizeDefault, "標準", {430, 31, 32, 12}),
      ui::CheckBox(kPdfJwwPens, "JWWデータは印刷時線色・線太さで出力", {272, 47, 160, 10}),
      ui::Button(kPdfPrinterPens, "設定", {434, 46, 28, 12}),
      ui::CheckBox(kPdfDxfWidths, "DXF･DWGデータは線太さで出力", {272, 59, 160, 10}),
      ui::Button(kPdfDxfWidthsExplanation, "解説", {434, 58, 28, 12}),
      ui::Button(kPdfLinePatterns, "ラインパターンの詳細設定", {272, 72, 110, 13}),
      ui::CheckBox(kPdfColour, "カラー出力する(塗りつぶしは常にカラー出力します)", {272, 88, 192, 10}),
      ui::Label(1450, "明度補正", {284, 102, 34, 9}),
      ui::Edit(kPdfBrightness, {320, 100, 24, 12}, ui::kRight),
      ui::Spin(kPdfBrightnessSpin, {344, 100, 10, 12}, kPdfBrightness),
      ui::Label(1452, "％（初期値は６６％）", {358, 102, 100, 9}),
      ui::CheckBox(kPdfSfcColours, "Jw_cadのSFC色は明度補正しない(常に１００％)", {272, 115, 192, 10}),
      ui::CheckBox(kPdfGreyProtected, "Jw_cadの表示のみレイヤーをグレイ出力する", {272, 127, 192, 10}),
      ui::CheckBox(kPdfHandheld, "ＰＤＡモードで出力する", {272, 139, 192, 10}),
      ui::CheckBox(kPdfProtectedColour, "Jw_cadの表示のみﾚｲﾔの色指定", {272, 151, 130, 10}),
      ui::Button(kPdfProtectedColourButton, "設定", {434, 150, 28, 12}),
      ui::CheckBox(kPdfAuxiliaryLeftOut, "Jw_cad補助線種・補助色線は出力しない", {272, 163, 192, 10}),
      ui::CheckBox(kPdfAuxiliarySolids, "Jw_cadの補助色ソリッドは必ず出力", {272, 175, 192, 10}),
      ui::GroupBox("フォント", {265, 192, 206, 36}),
      ui::Radio(kPdfFontPGothic, "ＭＳＰゴシック", {272, 203, 90, 10}, 2),
      ui::Radio(kPdfFontPGothic + 1, "ＭＳゴシック", {368, 203, 90, 10}, 2),
      ui::Radio(kPdfFontPGothic + 2, "ＭＳＰ明朝", {272, 215, 90, 10}, 2),
      ui::Radio(kPdfFontPGothic + 3, "ＭＳ明朝", {368, 215, 90, 10}, 2),
      ui::CheckBox(kPdfBlackTexts, "文字を黒で出力", {265, 232, 150, 10}),
      ui::CheckBox(kPdfStrokeFont, "ストロークフォントで出力", {265, 244, 130, 10}),
      ui::Button(kPdfStrokeExplanation, "解説", {400, 243, 28, 12}),
      ui::CheckBox(kPdfStrokeProtected, "保護(表示のみ)レイヤーだけをストロークフォントで出力", {265, 256, 206, 10}),
      ui::Combo(kPdfFontCombo, {7, 280, 100, 100}, ui::kDropDown | ui::kHidden),
      ui::Button(kPdfAnalyse, "ＰＤＦ解析", {112, 280, 50, 13}, ui::kHidden),
      ui::Button(kPdfApply, "適用", {311, 278, 50, 14}),
      ui::Button(ui::kIdOk, "OK", {366, 278, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {421, 278, 50, 14}),
  }};
}

// strnlen stops at the field's size, so a field filled to its last byte without a terminator is
// not read past its end.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Clears the whole field first, so no tail of a longer earlier text remains, and copies at most
// size - 1 bytes, so a terminating zero is left. A 10-byte text put into an 8-byte field keeps its
// first 7 bytes. The size must be at least 1, since size - 1 would otherwise wrap round.
void StoreField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

// Only fills members; the controls receive them later, when OnInitDialog calls UpdateData(false).
// A setting added here also needs its line in DoDataExchange and in TakeAndStore, or the user's
// change is lost.
CPdfWriteSetDlg::CPdfWriteSetDlg(ui::Dialog* parent)
    : COutputSettingsDlgBase(PdfTemplate(), ".pdf", kPdfFileBox, kExplanations, parent) {
  const ProgramSettingsState& s = ProgramSettings;
  line_width_ = s.sPLIW;
  point_size_ = s.sPPOW;
  colour_ = s.sPCOL;
  brightness_ = s.sVMEX;
  sfc_colours_ = s.sPSFC;
  grey_protected_ = s.sPCOG;
  protected_colour_ = s.s6LGN;
  handheld_ = s.sPPDA;
  // The stored number serves as a radio button offset, so one outside the group is replaced: a
  // paper value of 7 becomes 0, the drawing's own size, and a font value of 7 becomes 1, the
  // second font button.
  paper_ = s.sPPSI >= 0 && s.sPPSI <= 2 ? s.sPPSI : 0;
  font_ = s.sPFON >= 0 && s.sPFON <= 3 ? s.sPFON : 1;
  pick_range_ = s.sPARI;
  jww_pens_ = s.sPJPR;
  dxf_widths_ = s.sPDPR;
  auxiliary_left_out_ = s.sPHOJ;
  auxiliary_solids_ = s.sPHO2;
  stroke_font_ = s.sVSTP;
  stroke_protected_ = s.sVSTL;
  black_texts_ = s.sVMON;
  document_info_ = s.sPDUM;
  author_ = Field(s.sPDAU, sizeof s.sPDAU);
  subtitle_ = Field(s.sPDSU, sizeof s.sPDSU);
  // The face name is converted for display here and converted back in TakeAndStore, whereas author
  // and subtitle keep their stored bytes and leave conversion to DdxCp932.
  font_name_ = plat::text::DisplayText(Field(s.sNWJF, sizeof s.sNWJF));
  RebuildOutputPath("PDF");
}

// Serves both directions: UpdateData(false) sends members to the controls and UpdateData(true)
// reads the controls back. Until the latter runs, members may lag behind what is on screen, which
// is why the click handlers ask the controls directly with Check.
void CPdfWriteSetDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxInt(dx, kPdfLineWidth, line_width_);
  ui::DdxInt(dx, kPdfPointSize, point_size_);
  ui::DdxCheck(dx, kPdfColour, colour_);
  ui::DdxInt(dx, kPdfBrightness, brightness_);
  ui::DdxCheck(dx, kPdfSfcColours, sfc_colours_);
  ui::DdxCheck(dx, kPdfGreyProtected, grey_protected_);
  ui::DdxCheck(dx, kPdfProtectedColour, protected_colour_);
  ui::DdxCheck(dx, kPdfHandheld, handheld_);
  ui::DdxRadio(dx, kPdfPaperFromDrawing, paper_);
  ui::DdxRadio(dx, kPdfFontPGothic, font_);
  ui::DdxCheck(dx, kPdfPickRange, pick_range_);
  ui::DdxCheck(dx, kPdfJwwPens, jww_pens_);
  ui::DdxCheck(dx, kPdfDxfWidths, dxf_widths_);
  ui::DdxCheck(dx, kPdfAuxiliaryLeftOut, auxiliary_left_out_);
  ui::DdxCheck(dx, kPdfAuxiliarySolids, auxiliary_solids_);
  ui::DdxCheck(dx, kPdfStrokeFont, stroke_font_);
  ui::DdxCheck(dx, kPdfStrokeProtected, stroke_protected_);
  ui::DdxCheck(dx, kPdfBlackTexts, black_texts_);
  ui::DdxCheck(dx, kPdfDocumentInfo, document_info_);
  ui::DdxCp932(dx, kPdfAuthor, author_, 255);
  ui::DdxCp932(dx, kPdfSubtitle, subtitle_, 255);
  ui::DdxCp932(dx, kPdfTitle, title_, 255);
  ui::DdxText(dx, kPdfFontCombo, font_name_);
}

bool CPdfWriteSetDlg::OnInitDialog() {
  COutputSettingsDlgBase::OnInitDialog();
  SetLimitText(kPdfAuthor, 255);
  SetLimitText(kPdfSubtitle, 255);
  EnableDocumentInfo();
  if (QxBatchFlags.QxBatchSettingsMode != 0) {
    // A batch names its files itself.
    for (int id : {kPdfPickRange, kPdfFileLabel, kPdfNamingHelp, kPdfManual, kPdfNaming, kPdfFolder,
                   kPdfFileBox}) {
      EnableItem(id, false);
    }
  } else {
    // The title comes from the name of the source drawing each time the dialog opens, not from the
    // settings. It has to be set before UpdateData(false) below, which puts it into its box.
    title_ = plat::fs::SplitPath(Field(QxRecordBuffers.header.source_path, kMaxPath)).name;
  }
  EnableColourChecks();
  // The list is filled before UpdateData(false), so that the exchange places font_name_ in a combo
  // that already has its entries.
  FillFontCombo(*this, kPdfFontCombo);
  UpdateData(false);
  ShowOutputPath();
  return true;
}

// Reads the check box and not colour_, because a click arrives before the member is updated. Only
// the enabled state changes: the two dependent boxes keep their ticks and are still stored while
// greyed out.
void CPdfWriteSetDlg::EnableColourChecks() {
  const bool colour = Check(kPdfColour) != 0;
  EnableItem(kPdfGreyProtected, colour);
  EnableItem(kPdfJwwPens, colour);
}

void CPdfWriteSetDlg::EnableDocumentInfo() {
  const bool on = Check(kPdfDocumentInfo) != 0;
  for (int id : {kPdfSubtitle, kPdfAuthor, kPdfTitle}) EnableItem(id, on);
}

void CPdfWriteSetDlg::CheckLineWidth() {
  KeepEditInBounds(*this, kPdfLineWidth,
                   {1, 200, "線の太さは\n１以上の数値を指定します", "線の太さは\n２００以下の数値を指定します", true});
}

void CPdfWriteSetDlg::CheckPointSize() {
  KeepEditInBounds(*this, kPdfPointSize,
                   {1, 400, "点の大きさは\n１以上の数値を指定します", "点の大きさは\n４００以下の数値を指定します", true});
}

void CPdfWriteSetDlg::OnFocusChange(int id, bool gained) {
  if (gained) return;
  if (id == kPdfLineWidth) CheckLineWidth();
  if (id == kPdfPointSize) CheckPointSize();
}

// Most check boxes wait for TakeAndStore, but range picking, JWW pens and the protected layer
// colour are written to ProgramSettings at the click itself, without waiting for Apply or OK. Ids
// not handled here go on to the base class, so its buttons depend on the default branch.
void CPdfWriteSetDlg::OnCommand(int id) {
  ProgramSettingsState& s = ProgramSettings;
  switch (id) {
    case kPdfFolder:
      RunOutputFolderDialog(this, kFolderRowsPdf);
      UpdateData(true);
      RebuildOutputPath("PDF");
      ShowOutputPath();
      return;
    case kPdfNaming:
      NextNamingMode();
      RebuildOutputPath("PDF");
      ShowOutputPath();
      return;
    case kPdfNamingHelp:
      RunOutputNameRuleDialog(this);
      UpdateData(true);
      RebuildOutputPath("PDF");
      ShowOutputPath();
      return;
    case kPdfManual:
      // A path chosen by hand is shown as it is; calling RebuildOutputPath here, as the folder and
      // naming branches do, would derive it from the naming rules again.
      if (ChooseOutputFileByHand(this, "PDFﾌｧｲﾙ(*.PDF)|*.PDF||", "PDF", "保存するＰＤＦファイルを入力します",
                                 s.sNWPD, ".pdf")) {
        ShowOutputPath();
      }
      BlankNamingLine();
      return;
    case kPdfLineWidthDefault:
      SetItemText(kPdfLineWidth, "20");
      return;
    case kPdfPointSizeDefault:
      SetItemText(kPdfPointSize, "40");
      return;
    case kPdfPickRange:
      s.sPARI = Check(kPdfPickRange);
      return;
    case kPdfJwwPens:
      s.sPJPR = Check(kPdfJwwPens);
      return;
    case kPdfProtectedColour:
      s.s6LGN = Check(kPdfProtectedColour);
      return;
    case kPdfColour:
      EnableColourChecks();
      return;
    case kPdfDocumentInfo:
      EnableDocumentInfo();
      return;
    case kPdfStrokeFont:
      // This branch and the next keep one rule: stroke output for protected layers implies stroke
      // output as such. Clearing the general box clears the narrower one, and ticking the narrower
      // one ticks the general one.
      if (Check(kPdfStrokeFont) == 0) SetCheck(kPdfStrokeProtected, 0);
      return;
    case kPdfStrokeProtected:
      if (Check(kPdfStrokeProtected) != 0) SetCheck(kPdfStrokeFont, 1);
      return;
    case kPdfDxfWidthsExplanation:
      ShowInfoBox("読込みしたDXF･DWGファイル内に線の太さが記録されている場合のみ\r\rPDF出力する線の太さを可変にします。線太さが指定されていない場合\r\rは同一の線太さで出力します。");
      return;
    case kPdfStrokeExplanation:
      ShowStrokeFontExplanation(this, true);
      return;
    case kPdfLinePatterns: {
      // The mode is set before the dialog is constructed and reset once DoModal returns, so that
      // it holds only for this use of the dialog.
      QxLinePatternDlg.QxPdfLinePatternMode = 1;
      CLinePatternDlg dialog(this);
      dialog.DoModal();
      QxLinePatternDlg.QxPdfLinePatternMode = 0;
      return;
    }
    case kPdfPrinterPens: {
      CJwPrintPenDlg dialog(this);
      dialog.DoModal();
      return;
    }
    case kPdfProtectedColourButton: {
      QxPalette.PaletteNineColorsOnly = 1;
      // PaletteColor carries the colour both ways: the current setting goes in, and whatever it
      // holds after DoModal becomes the new setting. The dialog's result is not consulted.
      QxPalette.PaletteColor = s.s6LGV;
      CColorPaletteDlg dialog(this);
      dialog.DoModal();
      QxPalette.PaletteNineColorsOnly = 0;
      s.s6LGV = QxPalette.PaletteColor;
      return;
    }
    case kPdfApply:
      TakeAndStore();
      return;
    default:
      COutputSettingsDlgBase::OnCommand(id);
  }
}

// Returns false, with the settings below untouched, if a field cannot be read or the overwrite
// question ends in a refusal. OnOK then keeps the dialog open; Apply ignores the result, as it
// leaves the dialog open in either case.
bool CPdfWriteSetDlg::TakeAndStore() {
  // The bounds are checked before UpdateData(true), so that the members take the numbers as they
  // stand after the check.
  CheckLineWidth();
  CheckPointSize();
  // A field that holds no number is reported; the dialog stays so that it can be mended.
  if (!UpdateData(true)) return false;
  const bool batch = QxBatchFlags.QxBatchSettingsMode != 0;
  // A non-zero answer means the file must not be overwritten. A batch skips the question, since
  // the path in this dialog is not used for it.
  if (!batch && ConfirmOverwrite(QxOutputTarget.QxOutputPath) != 0) return false;
  ProgramSettingsState& s = ProgramSettings;
  s.sPPOW = point_size_;
  s.sPLIW = line_width_;
  s.sPCOL = colour_;
  s.sPPDA = handheld_;
  s.sPPSI = paper_;
  s.sPFON = font_;
  s.sPARI = pick_range_;
  s.sPJPR = jww_pens_;
  s.sPDPR = dxf_widths_;
  s.sPCOG = grey_protected_;
  s.sPHOJ = auxiliary_left_out_;
  s.sPHO2 = auxiliary_solids_;
  s.s6LGN = protected_colour_;
  s.sVSTP = stroke_font_;
  s.sVSTL = stroke_protected_;
  s.sVMON = black_texts_;
  s.sPDUM = document_info_;
  s.sPSFC = sfc_colours_;
  // Brightness has no bounds check of its own on leaving the box, so it is limited here: 0 is
  // stored as 1, 150 as 100, and 66 stays 66.
  s.sVMEX = std::clamp(brightness_, 1, 100);
  StoreField(s.sPDAU, sizeof s.sPDAU, author_);
  StoreField(s.sPDSU, sizeof s.sPDSU, subtitle_);
  std::string face;
  // If the name cannot be converted or is empty, the face stored earlier stays in force.
  if (plat::text::FromUserText(font_name_, &face) && !face.empty()) {
    StoreField(s.sNWJF, sizeof s.sNWJF, face);
  }
  return true;
}

// Settings are stored and written out before the export starts, so a failed export does not lose
// them. The handheld mode must be set before SavePdf for the writer to see it.
void CPdfWriteSetDlg::OnOK() {
  if (!TakeAndStore()) return;
  WriteSettings(1);
  if (Check(kPdfHandheld) != 0) QxPdfWriter.QxPdaMode = 1;
  // In batch mode the first condition fails, so SavePdf is not called and the dialog simply closes
  // with its settings stored.
  if (QxBatchFlags.QxBatchSettingsMode == 0 && SavePdf(1) != 0) {
    // The failure has been reported; the dialog stays with its settings stored.
    return;
  }
  EndDialog(ui::kIdOk);
}
