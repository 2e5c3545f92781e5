// Dialog 138 "基本動作設定": the program's general behaviour on three pages, "表示" (page
// 140: background, drawing frame, dimension arrows, circle smoothness, the colour of locked
// layers, the main window's place and size), "マウス" (page 139: wheel and drag) and
// "その他" (page 211: extension case, the launch application, message log and maintainer
// log). The dialog layer has no tab control: the tabs are a row of radio buttons and each
// page's controls are numbered PageControl(page, id) after the page's own identifiers. A
// page takes the settings when it is first shown; every page shown stores its values and
// writes the settings file when the dialog closes, OK and Cancel alike. Some handlers
// change settings at once (the screen pen presets, the launch application and its folder
// and kind, KDLG, the placement reset).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

inline constexpr int kDisplayPage = 140;
inline constexpr int kMousePage = 139;
inline constexpr int kOtherPage = 211;
inline constexpr int PageControl(int page, int id) { return page * 1000 + id; }
inline constexpr int kBasicTabFirst = 1001;  // 1001 表示, 1002 マウス, 1003 その他

struct BasicSettingsState {
  // Set by the display page's reset: the main window does not store its placement when it
  // closes (SaveWindowPlacement clears it).
  int32_t PlacementResetPending = 0;
  // Asks the maintainer password that unlocks the log output; unset: refused.
  bool (*AskLogPassword)() = nullptr;
  // Width of the screen in pixels; unset or 0 (no screen known): 1920.
  int (*ScreenWidth)() = nullptr;
};
extern BasicSettingsState QxBasicSettings;
void ResetBasicSettingsState();

class CBasicSettingsDlg : public plat::ui::Dialog {
 public:
  explicit CBasicSettingsDlg(plat::ui::Dialog* parent = nullptr);

  int shown_page() const { return shown_; }

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  std::string OnToolTipText(int id) override;

 private:
  void ShowPage(int index);
  void InitDisplayPage();
  void InitMousePage();
  void InitOtherPage();
  bool DisplayCommand(int id);
  bool OtherCommand(int id);
  void ShowSaveFolder(bool show);
  void FillPage(int index);

  int shown_ = -1;
  bool page_made_[3] = {};
  int tab_ = 0;
  int exchange_only_ = -1;  // the one page DoDataExchange fills, -1 all shown pages

  // Page 140.
  int background_ = -1;
  int frame_ = 0;
  int arrow_angle_ = 0;
  int arrow_length_ = 0;
  int leader_arrow_ = 0;
  int smoothness_ = 0;
  int locked_colour_on_ = 0;
  int window_x_ = 0, window_y_ = 0, window_w_ = 0, window_h_ = 0;
  int placement_mode_ = 0;  // KDWM - 1
  int no_previous_ = 0;
  int draw_order_ = -1;
  int fixed_hidden_ = 0, remembered_hidden_ = 0;
  // Page 139.
  int wheel_ = 0;
  int drag_ = 0;
  // Page 211.
  int upper_case_ = 0;
  std::string application_;  // UTF-8
  int application_kind_ = 0;
  int application_on_ = 0;
  std::string save_folder_;  // UTF-8
  int save_folder_on_ = 0;
  int debug_ = 0;
  int log_ = 0;
};
