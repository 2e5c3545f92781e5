// Dialog 212 "ＪＷＷ画面・プリンタ線色出力設定": the Jw_cad pens the program hands to
// Jw_cad, screen pens (background, pens 1-8, grey; colour and, for pens 1-8, width 1-5)
// and printer pens (pens 1-8, grey; colour and, for pens 1-8, width and point radius), the
// held S_COMM_2 line and three options (7WWM, 7WWP, 7PSC). The values are the settings
// 7DC0-7DC9, 7DW0-7DW9, 7WC0-7WC9, 7WW0-7WW9, 7WP0-7WP9; the dialog writes no settings
// file. It can load the pens from a JWF, follow Jw_cad's own Jw_win.jwf, and write the
// Jw_cad environment file Qov.jwf into the work folder. It is left only through OK: Esc,
// the close box and the button that carries the Cancel id show how to bring the values
// into Jw_cad.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

inline constexpr const char* kJwEnvironmentFileName = "Qov.jwf";

// The result of the last look at Jw_win.jwf (-1 no file, no line or a second number 0;
// 0 positive; 1 negative), 0 until the first look after the program started.
struct JwPenOutputState {
  int JwWinReference = 0;
};
extern JwPenOutputState QxJwPenOutput;
void ResetJwPenOutputState();

// The 32 lines of Qov.jwf (CP932, CR LF) from the settings: the parsed S_COMM_2 numbers,
// the screen pens and the printer pens.
std::string FormatJwEnvironmentFile();

class CJwPenOutputDlg : public plat::ui::Dialog {
 public:
  explicit CJwPenOutputDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  // Dialog values into the settings; false (nothing applied) when a field is not a number.
  bool ApplyToSettings();
  void LoadFromSettings();
  void ReferenceJwWin();
  void FollowAutomaticReference();
  void WriteEnvironmentFile();
  void PickColour(int id);
  void SetScreenPreset(bool white);
  void Reset();
  void ReadJwf();
  void AskToOpenJwWin(bool from_button_6);
  void EnableRadii();

  // Printer rows 0-7 pens 1-8, row 8 grey; screen rows 0-7 pens 1-8, 8 grey, 9 background.
  int printer_rgb_[9][3] = {};
  int printer_width_[8] = {};
  double printer_radius_[8] = {};
  int screen_rgb_[10][3] = {};
  int screen_width_[8] = {};
  std::string scomm_text_;  // UTF-8
  int millimetre_check_ = 0;  // 1407
  int point_check_ = 0;       // 1408
  int auto_check_ = 0;        // 1622
};
