// Dialog 167 "ＤＸＦ・ＤＷＧファイル出力設定": the DXF and DWG output templates of the
// template store. The user picks a template of the store's DXF half (DXF mode) or DWG half
// (DWG mode, QxTemplateStore.DwgOutputMode), edits its options, and confirms:
// "変換実行" stores the template and writes the drawing (a DXF; or a staging DXF that the
// outside converter turns into the DWG), "一括変換開始" (the settings step of a batch) only
// stores it. Cancel and the close box store it as well and write nothing; the template is
// stored exactly once per opening.
//
// The option rules, presets and buttons live in dxf_write_settings_rules.cpp, the
// explanations in dxf_write_settings_texts.cpp, the settings report in
// dxf_template_report.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/dialog.h"
#include "settings/output/dxf_template_record.h"

struct DxfWriteDialogState {
  // The DWG version chosen when the dialog was confirmed (0 R12 ... 3 2000); the batch
  // conversion takes its converter option from it.
  int32_t DwgOutputVersion = 0;
};
extern DxfWriteDialogState QxDxfWriteDialog;
void ResetDxfWriteDialogState();

// The dialogs this one opens that other parts of the program provide; an unset hook leaves
// its button without effect.
struct DxfWriteDialogHooks {
  std::function<void(plat::ui::Dialog*)> PensBeforeRead;    // 1260, in output-settings mode
  std::function<void(plat::ui::Dialog*)> OutputFolder;      // 1120, the DXF/DWG row
  std::function<void(plat::ui::Dialog*)> OutputNaming;      // 1229
};
extern DxfWriteDialogHooks QxDxfWriteDialogHooks;

// Control identifiers used by the tests and the other dialog files.
namespace dxfdlg {
inline constexpr int kDxfList = 1116, kDwgList = 1134;
inline constexpr int kRename = 1127, kRenameHidden = 1135, kCopy = 1126, kPaste = 1121;
inline constexpr int kDxfReset = 1128, kDwgReset = 1443, kOverseas = 1444;
inline constexpr int kStyleGeneric = 1123, kStyleR12 = 1124, kStyleR13 = 1005, kStyle2000 = 1006;
inline constexpr int kDwgR12 = 1132, kDwgR13 = 1133, kDwgR14 = 1011, kDwg2000 = 1012;
inline constexpr int kColours255 = 1007, kColours6 = 1008;
inline constexpr int kPitchEdit = 1118, kPitchSlider = 1155;
inline constexpr int kTextWidth = 1129, kTextHeight = 1117, kShiftX = 1131, kShiftY = 1130;
inline constexpr int kPointDiameter = 1009, kLeaderDiameter = 1015;
inline constexpr int kDecimalsEdit = 1247, kDecimalsSpin = 1255, kDecimalsLabel = 1254;
inline constexpr int kDecimalsJwcOnly = 1635;
inline constexpr int kDimLength = 1013, kDimParallel = 1014, kDimStyleName = 1016;
inline constexpr int kDimLineColour = 1228, kStretchDecimals = 1230;
inline constexpr int kTextLineweight = 1231, kTextBasePoint = 1232;
inline constexpr int kLockedColourCheck = 1051, kLockedColourButton = 1200;
inline constexpr int kScaleText = 1261, kScaleNote = 1262;
inline constexpr int kFolder = 1120, kNaming = 1122, kNamingHelp = 1229, kManual = 1125;
inline constexpr int kOutputLabel = 1148, kOutputEdit = 1010;
inline constexpr int kExecute = 1, kBatchStart = 3, kApply = 1800, kReport = 1119;
inline constexpr int kBatchDisplay = 1207, kLineColourFix = 1346;
// Owner-drawn areas: the pattern sample, the naming line and the explanation panel.
inline constexpr int kPatternSample = 1901, kNamingLine = 1902, kExplanationPanel = 1903;
}  // namespace dxfdlg

class CDxfWriteSetDlg : public plat::ui::Dialog {
 public:
  explicit CDxfWriteSetDlg(plat::ui::Dialog* parent = nullptr);

  // The five lines of the explanation panel as last set (CP932).
  const std::array<std::string, 5>& explanation() const { return explanation_; }
  // The step of the pattern sample for a pitch in per cent (pixels between dash starts).
  static int PatternStep(int pitch);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnSelChange(int id) override;
  void OnEditChange(int id) override;
  void OnFocusChange(int id, bool gained) override;
  void OnScroll(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  std::string OnToolTipText(int id) override;
  void OnDestroy() override;

 private:
  // The record fields behind the controls, and back (the template in memory is
  // QxTemplateStore.CurrentDxfTemplate).
  void ShowTemplate();
  // `confirm`: the list selection becomes the current index and the controls are read first.
  void StoreControls(bool confirm);
  // Header, controls and template into the store (steps 1, 2 and 4 of OK). False when the
  // store is not open.
  bool StoreTemplate(bool force_layer_name_fixes);
  void SwitchTemplate();
  void SelectChoices(bool from_switch);
  void RebuildOutputPath();
  void FillLists();
  void ShowModeControls();
  void ShowScale();
  int ListId() const;
  int CurrentIndex() const;
  void SetCurrentIndex(int index);
  bool DwgMode() const;
  int* FlagOf(int id);
  void RunExecute();
  void RunBatchStart();

  // dxf_write_settings_rules.cpp
  void ApplyStylePreset(int id);
  bool ApplyRule(int id);
  bool RunButton(int id);
  void RunDwgVersion(int id);
  void Rename(bool check_number);
  void Reload(bool from_store);

  // dxf_write_settings_texts.cpp
  void ShowExplanation(const char* l1, const char* l2, const char* l3, const char* l4,
                       const char* l5);
  void ExplainControl(int id);
  bool RunNoteButton(int id);

  // dxf_template_report.cpp
  void WriteSettingsReport();

 public:
  static constexpr int kFlagCount = 33;

 private:
  int flags_[kFlagCount] = {};
  int points_ = 0;    // +19: 0 points, 1 filled circles (1037), 2 circles (1047)
  int stroke_ = 0;    // +1530: 1052 all texts, 1053 katakana texts
  int decimals_jwc_only_ = 0;
  int decimals_ = 2;
  int six_colours_ = 0;
  int dxf_style_ = 0;
  int dwg_version_ = 0;
  int dim_style_ = 0;
  int pitch_ = 100;
  int text_width_ = 100, text_height_ = 100;
  int shift_x_ = 0, shift_y_ = 0;
  double point_diameter_ = 0.4, leader_diameter_ = 0.4;
  int dim_colour_ = 0, stretch_decimals_ = 0, text_lineweight_ = 0, base_point_ = 0;
  uint8_t reserved_[4] = {};  // +7, +8, +9, +33: carried back unchanged
  int locked_colour_ = 0;
  int stroke_locked_only_ = 0;
  std::string dim_name_;  // CP932
  std::string output_;    // CP932, shown in 1010
  bool naming_blank_ = false;
  bool store_open_ = false;
  bool stored_ = false;
  std::array<std::string, 5> explanation_;

};

// The DXF or DWG save through the dialog, for the save commands: builds the output path,
// runs dialog 167 and returns 0 when it was confirmed, -1 otherwise.
int RunDxfWriteSettings(int dwg_mode);
