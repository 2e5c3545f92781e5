// Dialog 206 "ＤＸＦ保存時の線種名": the names DXF output gives the nine line types of the
// drawing (settings 6LN0-6LN8). The names typed are kept however the dialog closes; OK also
// rewrites the header template files, whose LTYPE tables carry the names. Opened by the DXF/DWG
// write settings dialog.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

inline constexpr int kLineTypeNameCount = 9;
// The edits of 6LN0-6LN8 in order, and the button "初期値に戻す".
inline constexpr int kLineTypeNameEdits[kLineTypeNameCount] = {1286, 1010, 1011, 1012, 1013,
                                                               1014, 1015, 1016, 1017};
inline constexpr int kLineTypeNamesReset = 1119;
// The DXF writer's name table holds 25 bytes a name.
inline constexpr size_t kLineTypeNameMaxBytes = 25;

class CDxfLineTypeDlg : public plat::ui::Dialog {
 public:
  explicit CDxfLineTypeDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnEditChange(int id) override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  void StoreNames();
  std::string names_[kLineTypeNameCount];  // CP932
};
