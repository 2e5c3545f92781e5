// Dialog 169: the last step before a drawing is written as a JWC file. It edits the Jw_cad
// output options (record 301) and the JWC settings, previews the layer names, and its OK
// writes the file with WriteJwc. As the settings step of a batch (QxBatchSettingsMode) its
// batch-start button clears the flag instead. Whatever the way out, the options are stored.
#pragma once

#include <string>

#include "app/output_settings/jw_output_dialog.h"

// Identifiers of dialog 169.
inline constexpr int kJwcBatchStart = 3;
inline constexpr int kJwcRecommended = 1119;
inline constexpr int kJwcTextSettings = 1120;
inline constexpr int kJwcFolder = 1128;
inline constexpr int kJwcFileBox = 1129;
inline constexpr int kJwcSplitGroup = 1130;
inline constexpr int kJwcHalfWidth = 1131;
inline constexpr int kJwcUnique = 1132;
inline constexpr int kJwcSerialOnly = 1133;
inline constexpr int kJwcHiddenLeftOut = 1134;
inline constexpr int kJwcNaming = 1136;
inline constexpr int kJwcManual = 1137;
inline constexpr int kJwcHatchFills = 1138;
inline constexpr int kJwcHalfToFull = 1139;
inline constexpr int kJwcComment = 1140;
inline constexpr int kJwcColourFix = 1141;
inline constexpr int kJwcJwf = 1142;
inline constexpr int kJwcFullToHalf = 1143;
inline constexpr int kJwcDustBox = 1144;
inline constexpr int kJwcStrokeFont = 1145;
inline constexpr int kJwcStrokeProtected = 1146;
inline constexpr int kJwcFileLabel = 1149;
inline constexpr int kJwcBatchHeading = 1150;
inline constexpr int kJwcSampleNote = 1151;
inline constexpr int kJwcLayerNotes = 1152;
inline constexpr int kJwcSizeFromDrawing = 1158;  // radios 1158-1160
inline constexpr int kJwcColourFixSettings = 1199;
inline constexpr int kJwcBatchView = 1200;
inline constexpr int kJwcReadReference = 1201;
inline constexpr int kJwcResetReference = 1202;
inline constexpr int kJwcNamingHelp = 1229;
inline constexpr int kJwcHatchColour = 1391;
inline constexpr int kJwcHatchPitch = 1392;
inline constexpr int kJwcJwfNote = 1395;
inline constexpr int kJwcJwfExplanation = 1396;
inline constexpr int kJwcStrokeExplanation = 1397;
inline constexpr int kJwcApply = 1800;

class CJwcWriteSetDlg : public CJwOutputDlgBase {
 public:
  explicit CJwcWriteSetDlg(plat::ui::Dialog* parent = nullptr);

  // The hatch colour names of the combo and the 6HCO value of a name (-1 for any other).
  static int HatchColourOf(const std::string& utf8_name);
  static std::string HatchColourName(int aci);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnDestroy() override;
  void StoreControls() override;
  void ShowOptions() override;

 private:
  // Takes the controls into the members; false (after the range message) when one is bad.
  bool TakeControls();
  void CopyMembersToOptions();
  // The option values and 75CF into the members.
  void CopyOptionsToMembers();
  void ShowNameOptions();
  void Recommend();
  void BatchStart();

  int unique_ = 0;
  int split_group_ = 0;
  int serial_only_ = 0;
  int half_width_ = 0;
  int text_types_unscaled_ = 0;
  int hidden_left_out_ = 0;
  int text_size_mode_ = 0;
  int hatch_fills_ = 0;
  int half_to_full_ = 0;
  int comment_ = 0;
  int colour_fix_ = 0;
  int hatch_pitch_ = 100;
  std::string hatch_colour_;  // UTF-8 name
  int full_to_half_ = 0;
  int jwf_ = 0;
  int dust_box_ = 0;
  int stroke_font_ = 0;
  int stroke_protected_ = 0;
};
