// Dialog 240 "ソリッド図形を色別に面積計算する": the drawings of a solid-area tally, the
// tally folder, the unit and decimals of the areas, whether hidden layers count and the
// names of the colours. Its start button stores the settings, writes the file list and
// ends with kIdOk, upon which the command (view command 32951) runs the tally.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

inline constexpr int kSolidFolderButton = 1684;
inline constexpr int kSolidFolderEdit = 1688;
inline constexpr int kSolidFileList = 1689;
inline constexpr int kSolidKindJww = 1686;  // the radio group's first: JWW 0, DXF 1, DWG 2
inline constexpr int kSolidKindDxf = 1685;
inline constexpr int kSolidKindDwg = 1687;
inline constexpr int kSolidOpenButton = 1752;
inline constexpr int kSolidAllFilesButton = 1753;
inline constexpr int kSolidDeleteLine = 1121;
inline constexpr int kSolidDeleteAll = 1754;
inline constexpr int kSolidUnitM = 1690;
inline constexpr int kSolidUnitMm = 1691;
inline constexpr int kSolidDecimals = 1692;
inline constexpr int kSolidHiddenCheck = 1020;
inline constexpr int kSolidFirstJwName = 1693;   // 1693-1740: NJ00-NJ47
inline constexpr int kSolidFirstAcName = 1741;   // 1741-1749: NA01-NA09
inline constexpr int kSolidJwHelp = 1119;
inline constexpr int kSolidAcHelp = 1120;
inline constexpr int kSolidWebButton = 1751;
inline constexpr int kSolidApply = 1750;

class CSolidAreaDlg : public plat::ui::Dialog {
 public:
  explicit CSolidAreaDlg(plat::ui::Dialog* parent = nullptr);

  // The drawings listed (CP932 paths).
  const std::vector<std::string>& files() const { return files_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnDoubleClick(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  // Takes the controls into the members, with the decimals brought into 0-12.
  bool TakeData();
  void StoreSettings();
  void ShowFiles(int selection);
  void OpenFiles();
  void AddFolderFiles();

  std::vector<std::string> files_;
  int kind_ = 0;
  std::string folder_;
  int unit_ = -1;
  int decimals_ = 0;
  std::string names_[57];
  int leave_out_hidden_ = 0;
};

// View command 32951: dialog 240, then the tally when it ends with its start button.
void RunSolidAreaCommand(class CQxView& view);
