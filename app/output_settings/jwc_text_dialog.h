// Dialog 166 "ＪＷＣファイル生成時の文字サイズと文字色": the ten Jw_cad text types as JWC
// output uses them (JwTextTypeTable: pen, width, height and spacing, tenths of a millimetre)
// and the height ranges by which the drawing's texts are filed under them (75M2-75MA). OK
// stores the types and saves the JWC reference header JW_D_HED.DAT; an upper bound is stored
// as soon as its edit changes, and survives Cancel. Opened by the JWC write settings dialog.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"

inline constexpr int kJwcTextTypes = 10;
struct JwcTextRowIds {
  int colour, width, height, spacing;  // "変更" button and the three edits
  int lower, upper;                    // range edits (upper 0: the last type has none)
};
inline constexpr JwcTextRowIds kJwcTextRows[kJwcTextTypes] = {
    {1115, 1044, 1048, 1050, 1051, 1052}, {1116, 1046, 1054, 1056, 1057, 1059},
    {1117, 1058, 1061, 1063, 1064, 1066}, {1118, 1065, 1068, 1070, 1071, 1073},
    {1119, 1072, 1075, 1077, 1078, 1080}, {1120, 1079, 1082, 1084, 1086, 1087},
    {1121, 1085, 1088, 1090, 1091, 1093}, {1122, 1092, 1095, 1097, 1098, 1099},
    {1123, 1100, 1103, 1105, 1106, 1108}, {1124, 1107, 1110, 1112, 1113, 0}};
inline constexpr int kJwcTextReadReference = 3;  // "基準ＪＷＣ読取り"
inline constexpr int kJwcTextWhyUnused = 1160;   // "無効についての説明"
inline constexpr int kJwcTextModeLabel = 1162;
inline constexpr int kJwcTextSwatchFirst = 1171;  // owner-drawn swatch of type t: 1170 + t
inline constexpr int kJwcTextNotice = 1181;       // owner-drawn "現在のモードでは無効です"

class CJwcTextDlg : public plat::ui::Dialog {
 public:
  explicit CJwcTextDlg(plat::ui::Dialog* parent = nullptr);

  // The working copy of the pens of types 0-10, taken at every load, stored by OK.
  int16_t colour(int type) const { return colours_[type]; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnEditChange(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  void OnOK() override;

 private:
  void Load();

  int16_t colours_[kJwcTextTypes + 1] = {};
  double width_[kJwcTextTypes] = {}, height_[kJwcTextTypes] = {}, spacing_[kJwcTextTypes] = {};
  double upper_[kJwcTextTypes - 1] = {};
  double lower_[kJwcTextTypes] = {};
};
