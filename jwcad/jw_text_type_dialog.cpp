/*
 * Edits the ten text types of the settings through rows_, a copy in millimetres that the data
 * exchange moves to and from the controls. The constructor fills the copy, OnInitDialog shows the
 * controls of the current mode, and StoreToTable writes the copy back as tenths when the user
 * accepts. A typed height bound, a reference file and the reset skip that last step and change the
 * table directly, so Cancel does not undo them. The mode is a global that is read again at each
 * use, so it has to be set before the dialog opens and kept until it closes.
 */
#include "jwcad/jw_text_type_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "core/text_dialogs.h"
#include "jwcad/jwc_reference_header.h"
#include "jwcad/jww_header.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/scale_dialogs.h"
#include "store/record_buffers.h"

JwTextTypeDialogState QxJwTextTypeDialog;

void ResetJwTextTypeDialogState() { QxJwTextTypeDialog = JwTextTypeDialogState{}; }

// 2.55 mm gives 25.5 and is stored as 25; -2.55 gives -25. The 1e-9, added away from zero, lets a
// product that falls a rounding error short of a whole tenth still count as that tenth. The cast
// does not check the range, so callers keep mm within the two limits first: 3276.7 gives 32767,
// the largest value that fits.
int16_t TextTypeTenths(double mm) {
  return static_cast<int16_t>(std::trunc(mm * 10.0 + (mm >= 0 ? 1e-9 : -1e-9)));
}

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

// Entries are indexed by type number. The dialog works on 1-10 and leaves entry 0 alone.
int16_t* Table(JwTextTypeRow row) { return ProgramSettings.JwTextTypeTable[row]; }

// One line per row, in the field order of TextTypeRowIds: width, height, spacing, colour, lower,
// upper, tilde. The ids do not follow a formula (row 8 starts at 1579, row 9 at 1595), so an id
// cannot be computed from the row number.
constexpr int kRowIds[kTextTypeRows][7] = {
    {1537, 1538, 1539, 1542, 1540, 1541, 1605}, {1543, 1544, 1545, 1548, 1546, 1547, 1606},
    {1549, 1550, 1551, 1554, 1552, 1553, 1607}, {1555, 1556, 1557, 1560, 1558, 1559, 1608},
    {1561, 1562, 1563, 1566, 1564, 1565, 1609}, {1567, 1568, 1569, 1572, 1570, 1571, 1610},
    {1573, 1574, 1575, 1578, 1576, 1577, 1611}, {1579, 1580, 1581, 1584, 1582, 1583, 1612},
    {1595, 1586, 1587, 1590, 1588, 1589, 1613}, {1597, 1598, 1599, 1602, 1600, 1601, 1614},
};

// Holds the controls of both modes at once. Some share a place, such as OK and the JWK start
// button at (256, 164), and rely on OnInitDialog to hide the one that does not belong to the mode.
ui::DialogTemplate TextTypeTemplate() {
  std::vector<ui::Control> c = {
      ui::Label(ui::kStaticId, "幅", {46, 8, 26, 9}, ui::kCenter),
      ui::Label(ui::kStaticId, "高さ", {79, 8, 26, 9}, ui::kCenter),
      ui::Label(ui::kStaticId, "間隔", {112, 8, 26, 9}, ui::kCenter),
      ui::Label(ui::kStaticId, "色", {142, 8, 22, 9}, ui::kCenter),
      ui::Label(kTextTypeRangeHeading, "高さ範囲", {172, 8, 74, 9}, ui::kCenter),
      ui::Label(ui::kStaticId, "(mm)", {4, 8, 40, 9}),
  };
  for (int n = 1; n <= kTextTypeRows; ++n) {
    const TextTypeRowIds id = TextTypeRow(n);
    // Rows are 14 units apart, from 19 for row 1 to 145 for row 10.
    const int y = 19 + 14 * (n - 1);
    c.push_back(ui::Label(ui::kStaticId, n < 10 ? "文字種" + std::to_string(n) : "文字種10", {4, y + 2, 40, 9}));
    c.push_back(ui::Edit(id.width, {46, y, 28, 12}, ui::kRight));
    c.push_back(ui::Edit(id.height, {79, y, 28, 12}, ui::kRight));
    c.push_back(ui::Edit(id.spacing, {112, y, 28, 12}, ui::kRight));
    c.push_back(ui::Edit(id.colour, {144, y, 20, 12}, ui::kCenter));
    // Read-only because it follows from the upper bound of the row before.
    c.push_back(ui::Edit(id.lower, {172, y, 32, 12}, ui::kRight | ui::kReadOnly));
    c.push_back(ui::Label(id.tilde, "～", {206, y + 2, 8, 9}));
    // The bound of type 10 is never used.
    c.push_back(ui::Edit(id.upper, {214, y, 32, 12}, n == 10 ? ui::kRight | ui::kHidden : ui::kRight));
  }
  const std::vector<ui::Control> rest = {
      ui::Button(kTextTypeExplain, "Jw_cadの文字種別設定とは", {256, 6, 150, 14}),
      ui::Button(kTextTypeExplainRange, "高さ範囲とは", {256, 22, 150, 14}),
      ui::Label(kTextTypeScaleLabel, "現在の縮尺値　　S=1/", {256, 43, 84, 9}),
      ui::Edit(kTextTypeScaleEdit, {340, 41, 28, 12}, ui::kReadOnly | ui::kRight),
      ui::Button(kTextTypeChangeScale, "縮尺変更", {370, 40, 36, 14}),
      ui::Button(kTextTypeReadJww, "基準ＪＷＷファイル読込み", {256, 60, 110, 14}),
      ui::Button(kTextTypeReadJwwNote, "←解説", {370, 60, 36, 14}),
      ui::Button(kTextTypeReadJwc, "基準ＪＷCファイル読込み", {256, 78, 110, 14}),
      ui::Button(kTextTypeReset, "文字種別設定を初期設定値に戻す", {256, 96, 150, 14}),
      ui::CheckBox(kTextTypeOutputCheck, "文字サイズを設定文字種で出力", {258, 116, 148, 10}),
      ui::Label(kTextTypeJwkNote, "JWKファイルをフォルダ単位で読み込みます。", {256, 114, 150, 9}),
      ui::Label(kTextTypeJwkFolder, "読み込みフォルダ", {256, 126, 150, 18}),
      ui::Button(kTextTypeJwkExplain, "JWK読込の解説", {256, 146, 70, 14}),
      ui::Button(kTextTypeStartJwk, "JWKファイル読込開始", {256, 164, 80, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdOk, "OK", {256, 164, 70, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {340, 164, 66, 14}),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return {232, "Jw_cadの文字種別設定", 412, 184, {"ＭＳ Ｐゴシック", 9}, std::move(c)};
}

// The folder part of a CP932 path, with its final '/'.
std::string FolderOf(const std::string& path) {
  // A byte search is enough in CP932: '/' (0x2F) is never the second byte of a double-byte
  // character. A path without '/' gives an empty folder.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The text reaches the dialog through a global, so it is set before DoModal.
void ShowLongText(const char* utf8) {
  QxTextDialogs.LongMessageText = Cp932Literal(utf8);
  CLongMessageDlg dialog;
  dialog.DoModal();
}

constexpr const char* kRangeText =
    "高さ範囲は、印刷したときの文字の高さ(mm)でどの文字種に振り分けるかを決めます。\r\n"
    "例えば縮尺S=1/100の図面で高さ500mmの文字は、印刷すると5mmです。\r\n"
    "図面の縮尺と違う縮尺でJWW保存すると振り分けの精度が下がりますので、\r\n"
    "必要なら縮尺を変更してください。\r\n";

}  // namespace

// The mode is set before DoModal because OnInitDialog chooses the visible controls by it. The
// former value is put back instead of 0, so a caller that was already in JWK mode stays in it.
int RunJwkTextTypeDialog() {
  const int32_t saved = QxJwTextTypeDialog.JwkTextTypeMode;
  QxJwTextTypeDialog.JwkTextTypeMode = 1;
  CJwTextTypeDlg dialog;
  const int result = dialog.DoModal();
  QxJwTextTypeDialog.JwkTextTypeMode = saved;
  return result;
}

// n must be 1-10; it is not checked. The ids are passed on by position, so the columns of kRowIds
// and the fields of the struct have to keep the same order.
TextTypeRowIds TextTypeRow(int n) {
  const int* r = kRowIds[n - 1];
  return {r[0], r[1], r[2], r[3], r[4], r[5], r[6]};
}

CJwTextTypeDlg::CJwTextTypeDlg(ui::Dialog* parent) : Dialog(TextTypeTemplate(), parent) {
  LoadRows();
  // Any nonzero setting shows as a checked box.
  output_check_ = ProgramSettings.s7WWS != 0 ? 1 : 0;
  scale_ = QxRecordBuffers.header.scale;
  // The setting may fill its array without a terminating zero; strnlen keeps the read inside the
  // array.
  folder_ = plat::text::DisplayText(std::string(ProgramSettings.sNRJK, strnlen(ProgramSettings.sNRJK, sizeof ProgramSettings.sNRJK)));
}

void CJwTextTypeDlg::LoadRows() {
  for (int n = 1; n <= kTextTypeRows; ++n) {
    Row& r = rows_[n];
    r.width = Table(kJwTextWidth)[n] / 10.0;
    r.height = Table(kJwTextHeight)[n] / 10.0;
    r.spacing = Table(kJwTextSpacing)[n] / 10.0;
    r.colour = Table(kJwTextPen)[n];
    r.upper = Table(kJwTextReadSize)[n] / 10.0;
    // For display only, never stored: an upper bound of 2.0 in one row gives 2.01 in the next, and
    // row 1 starts at 0.
    r.lower = n == 1 ? 0 : Table(kJwTextReadSize)[n - 1] / 10.0 + 0.01;
  }
}

// The limits on sizes and bounds are what TextTypeTenths needs to fit its result into 16 bits, and
// 32767 does the same for the colour. The lower bound has no limits because it is not stored.
// Hidden fields are exchanged too, among them the upper bound of row 10.
void CJwTextTypeDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int n = 1; n <= kTextTypeRows; ++n) {
    const TextTypeRowIds id = TextTypeRow(n);
    Row& r = rows_[n];
    ui::DdxDouble(dx, id.width, r.width, kTextTypeSmallestMm, kTextTypeLargestMm);
    ui::DdxDouble(dx, id.height, r.height, kTextTypeSmallestMm, kTextTypeLargestMm);
    ui::DdxDouble(dx, id.spacing, r.spacing, kTextTypeSmallestMm, kTextTypeLargestMm);
    ui::DdxInt(dx, id.colour, r.colour, 0, 32767);
    ui::DdxDouble(dx, id.lower, r.lower);
    ui::DdxDouble(dx, id.upper, r.upper, kTextTypeSmallestMm, kTextTypeLargestMm);
  }
  ui::DdxCheck(dx, kTextTypeOutputCheck, output_check_);
  ui::DdxDouble(dx, kTextTypeScaleEdit, scale_);
  ui::DdxText(dx, kTextTypeJwkFolder, folder_);
}

bool CJwTextTypeDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  const bool jwk = JwkMode();
  for (int id : {kTextTypeJwkExplain, kTextTypeStartJwk, kTextTypeJwkNote, kTextTypeReadJwc, kTextTypeJwkFolder}) {
    ShowItem(id, jwk);
  }
  // Controls in neither list, such as Cancel, the reset and the JWW file button, stay visible in
  // both modes.
  for (int id : {static_cast<int>(ui::kIdOk), kTextTypeOutputCheck, kTextTypeScaleEdit, kTextTypeScaleLabel,
                 kTextTypeChangeScale, kTextTypeExplain, kTextTypeExplainRange, kTextTypeRangeHeading}) {
    ShowItem(id, !jwk);
  }
  for (int n = 1; n <= kTextTypeRows; ++n) {
    const TextTypeRowIds id = TextTypeRow(n);
    ShowItem(id.lower, !jwk);
    ShowItem(id.tilde, !jwk);
    // Without the test for n, normal mode would show the bound of row 10 that the template hides.
    ShowItem(id.upper, !jwk && n < 10);
  }
  return true;
}

// Makes each type's height its upper bound, replacing bounds typed before, then refills the rows
// and the controls. Heights of 2.0 and 2.5 give type 2 the range 2.01 to 2.5. The bounds must be
// written before LoadRows, which reads them. Typed values not yet stored are lost, since the rows
// come from the table.
void CJwTextTypeDlg::LoadFromTable() {
  int16_t* bound = Table(kJwTextReadSize);
  for (int n = 1; n <= kTextTypeRows; ++n) bound[n] = Table(kJwTextHeight)[n];
  LoadRows();
  UpdateData(false);
}

// The controls are read and checked before the first write, so a refused field returns false with
// no row stored.
bool CJwTextTypeDlg::StoreToTable() {
  if (!UpdateData(true)) return false;
  for (int n = 1; n <= kTextTypeRows; ++n) {
    const Row& r = rows_[n];
    Table(kJwTextPen)[n] = static_cast<int16_t>(r.colour);
    Table(kJwTextHeight)[n] = TextTypeTenths(r.height);
    Table(kJwTextSpacing)[n] = TextTypeTenths(r.spacing);
    Table(kJwTextWidth)[n] = TextTypeTenths(r.width);
    Table(kJwTextReadSize)[n] = TextTypeTenths(r.upper);
  }
  return true;
}

// A refused field keeps the dialog open. JWK mode hides the check box and the scale, so it leaves
// both settings as they were. A scale that is not positive does not replace the one in the header.
void CJwTextTypeDlg::OnOK() {
  if (!StoreToTable()) return;
  if (!JwkMode()) {
    ProgramSettings.s7WWS = output_check_;
    if (scale_ > 0) QxRecordBuffers.header.scale = scale_;
  }
  EndDialog(ui::kIdOk);
}

void CJwTextTypeDlg::OnEditChange(int id) {
  // Stops at row 9, because TakeUpperBound also writes to row n + 1 and rows_ ends at 10.
  for (int n = 1; n < kTextTypeRows; ++n) {
    if (id == TextTypeRow(n).upper) TakeUpperBound(n);
  }
}

// A bound typed for row n goes into the table as it is typed, and becomes, plus 0.01 mm,
// the lower bound shown for row n + 1. Text that is no number (yet) changes nothing.
void CJwTextTypeDlg::TakeUpperBound(int n) {
  double mm = 0;
  if (!ui::ParseDouble(ItemText(TextTypeRow(n).upper), &mm)) return;
  // Typing does not pass through the limits of DoDataExchange, so the range is checked here before
  // the cast to 16 bits.
  if (mm < kTextTypeSmallestMm || mm > kTextTypeLargestMm) return;
  rows_[n].upper = mm;
  Table(kJwTextReadSize)[n] = TextTypeTenths(mm);
  // Taken from the stored tenths, not from mm, so that it shows where the table really divides:
  // 2.78 is stored as 27 and gives 2.71.
  rows_[n + 1].lower = Table(kJwTextReadSize)[n] / 10.0 + 0.01;
  // Sets this one control; a full UpdateData(false) would overwrite what is being typed in the
  // others.
  SetItemText(TextTypeRow(n + 1).lower, ui::FormatDouble(rows_[n + 1].lower));
}

void CJwTextTypeDlg::ReadReferenceJww() {
  ui::FileDialogRequest request;
  request.title = "文字種情報を読み取るＪＷＷファイルを指定します";
  request.filter = "JWWﾌｧｲﾙ(*.JWW)|*.JWW||";
  request.folder = ProgramSettings.sNRWW;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  const std::string& path = result.paths.front();
  const std::string folder = FolderOf(path);
  // Strictly less, which leaves room for the terminating zero. A folder that is too long is not
  // remembered, but the file is still read.
  if (folder.size() < sizeof ProgramSettings.sNRWW) {
    std::memcpy(ProgramSettings.sNRWW, folder.c_str(), folder.size() + 1);
  }
  ReadJwwHeader(path.c_str(), 1);
  // Runs whether or not the file could be read. After a failed read the types are the old ones,
  // yet the bounds still become the heights.
  LoadFromTable();
}

void CJwTextTypeDlg::OnCommand(int id) {
  switch (id) {
    case kTextTypeStartJwk:
      // Closes without OnOK, so the check and the scale are not stored; the result is kIdOk all
      // the same, which tells the caller of RunJwkTextTypeDialog that the types were confirmed.
      if (StoreToTable()) EndDialog(ui::kIdOk);
      return;
    case ui::kIdOk:
      // The OK button is hidden in JWK mode, but a kIdOk that still arrives counts as the start
      // button. In normal mode it goes on to the base class below.
      if (JwkMode()) {
        OnCommand(kTextTypeStartJwk);
        return;
      }
      break;
    case kTextTypeReadJww:
      ReadReferenceJww();
      return;
    case kTextTypeReadJwwNote:
      ShowInfoBox("既存のＪＷＷファイルにセットされている\n文字種情報を読み取ります。\nこれにより一括して設定値を変更できます。");
      return;
    case kTextTypeReadJwc:
      ChooseJwcReferenceFile();
      LoadFromTable();
      return;
    case kTextTypeReset:
      if (AskYesNo("登録データを初期化しますか？") != ui::kIdYes) return;
      SetDefaultTextTypes();
      LoadFromTable();
      return;
    case kTextTypeChangeScale: {
      CScaleDlg dialog(this);
      dialog.DoModal();
      // The scale dialog changes the header itself. Without fetching the new value, a later OK
      // would write the old scale_ back over it.
      scale_ = QxRecordBuffers.header.scale;
      UpdateData(false);
      return;
    }
    case kTextTypeExplain:
      ShowLongText(
          "　　　　Jw_cadの文字種別設定とは\r\n"
          "////////////////////////////////////////////////////////\r\n"
          "Jw_cadの文字は、文字列ごとに大きさを決める自由文字と、あらかじめ決めた\r\n"
          "10種類の文字種のどちらかで設定されます。\r\n"
          "Ordavinは通常、自由文字で出力します。「文字サイズを設定文字種で出力」を\r\n"
          "チェックすると文字種で出力します。\r\n"
          "////////////////////////////////////////////////////////\r\n"
          "JWW保存では、各文字は文字種の幅・高さ・間隔に近似され、色は文字種の色に\r\n"
          "なります。文字種は小さいものから大きさの順に並べてください。\r\n"
          "////////////////////////////////////////////////////////\r\n"
          "　　　　　　　文字高さ範囲とは\r\n"
          "高さ範囲は、印刷したときの文字の高さ(mm)でどの文字種に振り分けるかを決めます。\r\n"
          "例えば縮尺S=1/100の図面で高さ500mmの文字は、印刷すると5mmです。\r\n"
          "図面の縮尺と違う縮尺でJWW保存すると振り分けの精度が下がりますので、\r\n"
          "必要なら縮尺を変更してください。\r\n"
          "////////////////////////////////////////////////////////\r\n");
      return;
    case kTextTypeExplainRange:
      // Passed as an argument, so a percent sign in the text could not be taken for a format.
      ShowInfoBox("%s", (Cp932Literal("　　　　　　　文字高さ範囲とは\n\n") + Cp932Literal(kRangeText)).c_str());
      return;
    case kTextTypeJwkExplain:
      ShowLongText(
          "　　　＜＜　ＪＷＫ読込みはどんな機能？　＞＞\r\n\r\n"
          "フォルダ内のＪＷＫファイルをまとめて、１枚のカタログ図面として読み込みます。\r\n"
          "50の枠の表にフォルダ名を表題として付け、各ＪＷＫファイルをブロックとして定義し、\r\n"
          "ファイル名を添えて枠に合わせて配置します。\r\n"
          "ＤＸＦやＤＷＧで保存すると、このブロック構成がそのまま引き継がれます。\r\n\r\n"
          "ＪＷＫファイルは文字種の番号だけを持っていますので、そのファイルを作成した\r\n"
          "Jw_cadの文字種をここで設定しておく必要があります。\r\n\r\n"
          "初期の文字種(幅・高さ・間隔・色)\r\n"
          "　文字種１　 2.0　 2.0　0.0　1\r\n　文字種２　 2.5　 2.5　0.0　1\r\n"
          "　文字種３　 3.0　 3.0　0.5　2\r\n　文字種４　 4.0　 4.0　0.5　2\r\n"
          "　文字種５　 5.0　 5.0　0.5　3\r\n　文字種６　 6.0　 6.0　1.0　3\r\n"
          "　文字種７　 7.0　 7.0　1.0　4\r\n　文字種８　 8.0　 8.0　1.0　4\r\n"
          "　文字種９　 9.0　 9.0　1.0　5\r\n　文字種10　10.0　10.0　1.0　5\r\n\r\n"
          "Jw_cadの初期の色　1:水　2:白　3:緑　4:黄　5:紫　6:青\r\n\r\n"
          "基準ＪＷＷファイル・基準ＪＷＣファイルの読込みで文字種を取り込むことをお勧めします。\r\n");
      return;
    default:
      break;
  }
  Dialog::OnCommand(id);
}
