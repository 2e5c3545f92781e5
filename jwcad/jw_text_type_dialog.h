// Dialog 232 "Jw_cadの文字種別設定": the ten Jw_cad text types of JwTextTypeTable (width,
// height, spacing in mm, pen colour, and the height bound that sorts texts into types), in
// two modes: normal (from the JWW write settings, with the 7WWS check) and JWK (confirming
// the text types a folder of JWK files is read with). The height bounds, the reference
// files and the reset change the table at once; OK (or "JWKファイル読込開始") stores the rows.
//
// It lives with the Jw_cad formats because it reads the text types of a reference JWW or
// JWC file through their readers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

struct JwTextTypeDialogState {
  int32_t JwkTextTypeMode = 0;  // 0 normal, else JWK mode
};
extern JwTextTypeDialogState QxJwTextTypeDialog;
void ResetJwTextTypeDialogState();

// Runs the dialog in JWK mode (the symbol catalogue's question before it reads a folder of
// JWK files), the mode restored afterwards; the dialog's result.
int RunJwkTextTypeDialog();

// Sizes of the text type table are tenths of a millimetre in 16 bits.
inline constexpr double kTextTypeLargestMm = 3276.7;
inline constexpr double kTextTypeSmallestMm = -3276.8;
// Millimetres (within the two above) to the table's tenths, truncated toward zero.
int16_t TextTypeTenths(double mm);

inline constexpr int kTextTypeRows = 10;
// The controls of row n (1-10).
struct TextTypeRowIds {
  int width, height, spacing, colour, lower, upper, tilde;
};
TextTypeRowIds TextTypeRow(int n);

inline constexpr int kTextTypeExplain = 1119;
inline constexpr int kTextTypeExplainRange = 1120;
inline constexpr int kTextTypeScaleEdit = 1593;
inline constexpr int kTextTypeScaleLabel = 1596;
inline constexpr int kTextTypeChangeScale = 1121;
inline constexpr int kTextTypeReadJww = 1122;
inline constexpr int kTextTypeReadJwwNote = 1123;
inline constexpr int kTextTypeReadJwc = 1124;
inline constexpr int kTextTypeReset = 1125;
inline constexpr int kTextTypeOutputCheck = 1020;
inline constexpr int kTextTypeJwkExplain = 1616;
inline constexpr int kTextTypeJwkNote = 1603;
inline constexpr int kTextTypeJwkFolder = 1615;
inline constexpr int kTextTypeRangeHeading = 1604;
inline constexpr int kTextTypeStartJwk = 3;

class CJwTextTypeDlg : public plat::ui::Dialog {
 public:
  explicit CJwTextTypeDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnEditChange(int id) override;

 private:
  struct Row {
    double width = 0, height = 0, spacing = 0;
    int colour = 0;
    double lower = 0, upper = 0;
  };
  bool JwkMode() const { return QxJwTextTypeDialog.JwkTextTypeMode != 0; }
  void LoadRows();
  void LoadFromTable();
  bool StoreToTable();
  void TakeUpperBound(int n);
  void ReadReferenceJww();

  std::array<Row, kTextTypeRows + 1> rows_ = {};  // rows_[1..10]
  int output_check_ = 0;
  double scale_ = 1;
  std::string folder_;  // UTF-8
  int edited_bound_ = 0;  // the row whose upper bound was typed last (0: none)
};
