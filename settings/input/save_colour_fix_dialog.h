// Dialog 182 "保存時の線色の補正": for each Jw_cad pen 1-8 and the auxiliary line (pen 9),
// the pen its lines are written with when the save-time correction (75CF) is on: the table
// 75C1-75C9 (SaveColorFixTable), shown as colour bars or as pen numbers (75CM). The step
// buttons, "一括変換", "初期値に戻す" and the mode buttons change the settings at once;
// numbers typed into the boxes are stored by OK and by "色で表示".
#pragma once

#include <array>
#include <string>

#include "platform/ui/dialog.h"

inline constexpr int kSaveFixHeader = 1117;
inline constexpr int kSaveFixFirstStep = 1119;  // 1119-1126 "変更1".."変更8", 1127 "補助線"
inline constexpr int kSaveFixByColour = 1257;
inline constexpr int kSaveFixByPen = 1258;
inline constexpr int kSaveFixAllAtOnce = 1128;
inline constexpr int kSaveFixDefaults = 1129;
inline constexpr int kSaveFixReadColours = 1130;
inline constexpr int kSaveFixArea = 1131;  // the painted colour bars
// The number box of pen n (1-9): 1259 for pen 1, then 1010-1017.
int SaveFixEditId(int pen);

class CSaveColorFixDlg : public plat::ui::Dialog {
 public:
  explicit CSaveColorFixDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  bool ApplyMode();
  bool StoreBoxes();
  void ReloadTargets();

  std::array<int, 9> targets_ = {};
  int mode_ = 0;  // 0 by colour, 1 by pen number
  std::string header_;
};
