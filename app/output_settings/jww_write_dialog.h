// Dialog 202: the last step before a drawing is written as a JWW file. It edits the JWW
// version, the Jw_cad output options (record 301) and the JWW settings, previews the layer
// names, and its OK writes the file with SaveAsJww (in a batch's settings step it only
// clears QxBatchSettingsMode). Whatever the way out, the options are stored.
#pragma once

#include <string>

#include "app/output_settings/jw_output_dialog.h"

// Identifiers of dialog 202.
inline constexpr int kJwwRecommended = 1119;
inline constexpr int kJwwSplitGroup = 1130;
inline constexpr int kJwwHalfWidth = 1131;
inline constexpr int kJwwUnique = 1132;
inline constexpr int kJwwSerialOnly = 1133;
inline constexpr int kJwwHiddenLeftOut = 1134;
inline constexpr int kJwwHatchFills = 1138;
inline constexpr int kJwwHalfToFull = 1139;
inline constexpr int kJwwComment = 1140;
inline constexpr int kJwwColourFix = 1141;
inline constexpr int kJwwJwf = 1142;
inline constexpr int kJwwFullToHalf = 1143;
inline constexpr int kJwwDimensions = 1144;
inline constexpr int kJwwTextTypeSizes = 1145;
inline constexpr int kJwwCurves = 1146;
inline constexpr int kJwwStrokeFont = 1147;
inline constexpr int kJwwFileLabel = 1148;
inline constexpr int kJwwScaleLock = 1149;
inline constexpr int kJwwStrokeProtected = 1150;
inline constexpr int kJwwFillOutlines = 1151;
inline constexpr int kJwwColourFixSettings = 1199;
inline constexpr int kJwwFolder = 1249;
inline constexpr int kJwwNaming = 1250;
inline constexpr int kJwwNamingHelp = 1251;
inline constexpr int kJwwManual = 1252;
inline constexpr int kJwwFileBox = 1253;
inline constexpr int kJwwPens = 1357;
inline constexpr int kJwwDecimals = 1390;
inline constexpr int kJwwJwfNote = 1395;
inline constexpr int kJwwJwfExplanation = 1396;
inline constexpr int kJwwStrokeExplanation = 1397;
inline constexpr int kJwwFont = 1530;
inline constexpr int kJwwFontButton = 1532;
inline constexpr int kJwwTextTypes = 1533;
inline constexpr int kJwwScaleChange = 1585;
inline constexpr int kJwwScale = 1594;
inline constexpr int kJwwVersion230 = 1617;
inline constexpr int kJwwVersion300 = 1618;
inline constexpr int kJwwDimensionsUnavailable = 1621;
inline constexpr int kJwwVersion351 = 1620;
inline constexpr int kJwwVersion420 = 1622;
inline constexpr int kJwwVersion420Ac = 1623;
inline constexpr int kJwwVersion420Eight = 1624;
inline constexpr int kJwwColourConversion = 1658;
inline constexpr int kJwwApply = 1800;

class CJwwWriteSetDlg : public CJwOutputDlgBase {
 public:
  explicit CJwwWriteSetDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnDestroy() override;
  void StoreControls() override;
  void ShowOptions() override;
  // The option values and 75CF into the members.
  void CopyOptionsToMembers();

 private:
  void ShowNameChecks(bool show);
  void StoreDecimals();

  int unique_ = 0;
  int comment_ = 0;
  int split_group_ = 0;
  int serial_only_ = 0;
  int half_width_ = 0;
  int hidden_left_out_ = 0;
  int hatch_fills_ = 0;
  int colour_fix_ = 0;
  std::string decimals_;  // UTF-8
  int half_to_full_ = 0;
  int full_to_half_ = 0;
  int jwf_ = 0;
  int dimensions_ = 0;
  std::string font_;  // UTF-8
  int text_type_sizes_ = 0;
  double scale_ = 1;
  int version_ = 2;  // the radio index: 0 v2.30 ... 5 v4.20 with 8 colours
  int curves_ = 0;
  int stroke_font_ = 0;
  int scale_lock_ = 0;
  int stroke_protected_ = 0;
  int fill_outlines_ = 0;
};
