// Dialog 214: how the current drawing is written as PDF. It edits the PDF settings, shows
// the output name with its naming line, and its OK writes the settings file and then the
// PDF with SavePdf. As the settings step of a batch (QxBatchSettingsMode) OK only confirms
// the options, and Cancel abandons the batch. The range, JWW pen and display-only layer
// colour choices are stored at once; the rest on OK or "適用".
#pragma once

#include <string>

#include "app/output_settings/jw_output_dialog.h"

// Identifiers of dialog 214.
inline constexpr int kPdfAuthor = 1117;
inline constexpr int kPdfSubtitle = 1118;
inline constexpr int kPdfLineWidthDefault = 1119;
inline constexpr int kPdfTitle = 1120;
inline constexpr int kPdfStrokeExplanation = 1121;
inline constexpr int kPdfPointSizeDefault = 1122;
inline constexpr int kPdfColour = 1020;
inline constexpr int kPdfHandheld = 1021;
inline constexpr int kPdfPickRange = 1022;
inline constexpr int kPdfJwwPens = 1023;
inline constexpr int kPdfGreyProtected = 1024;
inline constexpr int kPdfAuxiliaryLeftOut = 1025;
inline constexpr int kPdfStrokeFont = 1026;
inline constexpr int kPdfAuxiliarySolids = 1027;
inline constexpr int kPdfStrokeProtected = 1028;
inline constexpr int kPdfBlackTexts = 1029;
inline constexpr int kPdfDocumentInfo = 1030;
inline constexpr int kPdfDxfWidths = 1031;
inline constexpr int kPdfSfcColours = 1032;
inline constexpr int kPdfLinePatterns = 1190;
inline constexpr int kPdfPrinterPens = 1191;
inline constexpr int kPdfDxfWidthsExplanation = 1192;
inline constexpr int kPdfFileLabel = 1262;
inline constexpr int kPdfFolder = 1366;
inline constexpr int kPdfNaming = 1367;
inline constexpr int kPdfNamingHelp = 1368;
inline constexpr int kPdfManual = 1369;
inline constexpr int kPdfFileBox = 1370;
inline constexpr int kPdfLineWidth = 1371;
inline constexpr int kPdfLineWidthSpin = 1372;
inline constexpr int kPdfPaperFromDrawing = 1373;  // radios 1373-1375
inline constexpr int kPdfFontPGothic = 1376;       // radios 1376-1379
inline constexpr int kPdfAnalyse = 1380;
inline constexpr int kPdfPointSize = 1381;
inline constexpr int kPdfPointSizeSpin = 1382;
inline constexpr int kPdfBrightness = 1451;
inline constexpr int kPdfBrightnessSpin = 1453;
inline constexpr int kPdfFontCombo = 1675;
inline constexpr int kPdfProtectedColour = 1678;
inline constexpr int kPdfProtectedColourButton = 1679;
inline constexpr int kPdfApply = 1800;

class CPdfWriteSetDlg : public COutputSettingsDlgBase {
 public:
  explicit CPdfWriteSetDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnFocusChange(int id, bool gained) override;
  void OnOK() override;

 private:
  // Steps 1 to 3 of OK: the controls, the overwrite question (outside a batch), the
  // settings. False when the user keeps the dialog open.
  bool TakeAndStore();
  // Keeps the line width and point size edits within their ranges, with the messages.
  void CheckLineWidth();
  void CheckPointSize();
  void EnableColourChecks();
  void EnableDocumentInfo();

  int line_width_ = 20;
  int point_size_ = 40;
  int colour_ = 0;
  int brightness_ = 66;
  int sfc_colours_ = 0;
  int grey_protected_ = 0;
  int protected_colour_ = 0;
  int handheld_ = 0;
  int paper_ = 2;
  int font_ = 1;
  int pick_range_ = 1;
  int jww_pens_ = 1;
  int dxf_widths_ = 1;
  int auxiliary_left_out_ = 1;
  int auxiliary_solids_ = 0;
  int stroke_font_ = 0;
  int stroke_protected_ = 0;
  int black_texts_ = 1;
  int document_info_ = 1;
  std::string author_;    // CP932
  std::string subtitle_;  // CP932
  std::string title_;     // CP932, shown only
  std::string font_name_;  // UTF-8, the hidden combo
};
