// Dialog 239 "文字スタイル名の変更": the text style names of DXF output (settings 6STA
// vertical, 6SDI dimension values, 6SGT and 6STG the MS Gothic forms; the standard style
// is always "STANDARD"). OK stores them and rewrites the header template files, whose STYLE
// tables carry them; Cancel stores nothing. Opened by the DXF/DWG write settings dialog.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

inline constexpr int kStyleStandardEdit = 1676;  // read-only "STANDARD"
inline constexpr int kStyleVerticalEdit = 1677;  // 6STA
inline constexpr int kStyleGothicEdit = 1678;    // 6SGT
inline constexpr int kStyleVerticalGothicEdit = 1679;  // 6STG
inline constexpr int kStyleDimensionEdit = 1680;       // 6SDI
inline constexpr int kStyleNamesReset = 1119;
inline constexpr size_t kStyleNameMaxBytes = 31;

class CTextStyleDlg : public plat::ui::Dialog {
 public:
  explicit CTextStyleDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  std::string standard_ = "STANDARD";
  std::string vertical_, gothic_, vertical_gothic_, dimension_;  // CP932
};
