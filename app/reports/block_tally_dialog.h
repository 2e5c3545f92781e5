// Dialog 201 "ブロックデータの解析": runs the block tally of the chosen drawing when it
// opens, shows the report and the CSV, and saves the CSV under the path in its edit field
// (by default the drawing's path with the extension ".CSV"); and the command that chooses
// the drawing (main-menu command 32900).
#pragma once

#include <string>

#include "app/reports/block_tally.h"
#include "platform/ui/dialog.h"

class CBlockTallyDlg : public plat::ui::Dialog {
 public:
  // `chosen`: the drawing the user chose; `analysed`: the file to tally (the chosen JWW or
  // SFC, already loaded into the central file, or a DXF, or the DXF made from a DWG, which
  // is deleted when the dialog closes). CP932 paths.
  CBlockTallyDlg(std::string chosen, std::string analysed, plat::ui::Dialog* parent = nullptr);

  const BlockTally& tally() const { return tally_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  std::string chosen_;
  std::string analysed_;
  std::string csv_path_;
  bool from_dwg_ = false;
  BlockTally tally_;
};

inline constexpr int kBlockTallyReport = 1248;
inline constexpr int kBlockTallyCsvPath = 1117;

// Command 32900: asks for the drawing, prepares it (a JWW or SFC is loaded, a DWG converted
// into a DXF of the work folder) and runs dialog 201. -1 when the choice was cancelled or
// the drawing could not be prepared.
int RunBlockTallyCommand();
