/*
 * Edits the Jw_cad screen and printer pens held in ProgramSettings and writes them out as a Jw_cad
 * environment file. LoadFromSettings fills the dialog members, UpdateData moves them to and from
 * the controls through DoDataExchange, and ApplyToSettings stores them again; a colour is one
 * packed number in the settings and three in the dialog. OnCommand leads each button to its
 * handler. Not everything waits for OK: a picked colour, the reset, the automatic reference and
 * the file output change settings at once. FormatJwEnvironmentFile sees only settings and the
 * parsed S_COMM_2 numbers, so dialog values must be applied before it runs.
 */
#include "app/output_settings/jw_pen_output_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/settings_jw_environment.h"
#include "jwcad/jw_environment.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"

// Outlives the dialog: ReferenceJwWin stores its result here and AskToOpenJwWin later picks its
// question from it without looking at the file again.
JwPenOutputState QxJwPenOutput;
void ResetJwPenOutputState() { QxJwPenOutput = JwPenOutputState(); }

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

// Controls of the printer block (pen n = 1..8; row 8 is grey).
int PrinterButton(int row) { return row < 8 ? 1119 + row : 1127; }
int PrinterRed(int row) { return row < 8 ? 1347 + row : 1355; }
// Each pen takes four ids in a row: green, blue, width, radius. Row 0 has 1010 to 1013 and row 7
// has 1038 to 1041; grey has only 1042 and 1043, because it has neither width nor radius. The reds
// lie apart, from 1347.
int PrinterGreen(int row) { return row < 8 ? 1010 + 4 * row : 1042; }
int PrinterBlue(int row) { return row < 8 ? 1011 + 4 * row : 1043; }
// Valid for rows 0 to 7 only. For row 8 the result would be 1044, which is already the green field
// of screen row 0.
int PrinterWidth(int row) { return 1012 + 4 * row; }
int PrinterRadius(int row) { return 1013 + 4 * row; }
// Controls of the screen block (row 8 grey, row 9 background).
int ScreenButton(int row) { return 1128 + row; }
int ScreenRed(int row) { return 1360 + row; }
// Rows 0 to 7 step by four as in the printer block, but grey and background are packed in pairs:
// 1076 and 1077, then 1078 and 1079. The plain formula would give 1080 for row 9, hence the
// separate case.
int ScreenGreen(int row) { return row < 8 ? 1044 + 4 * row : (row == 8 ? 1076 : 1078); }
int ScreenBlue(int row) { return row < 8 ? 1045 + 4 * row : (row == 8 ? 1077 : 1079); }
int ScreenWidth(int row) { return 1046 + 4 * row; }

// Id 2 is the standard Windows cancel id, so Esc ends up at this explanation instead of closing
// the dialog.
constexpr int kExplainCancel = 2;
constexpr int kHiddenCancel = 3;
constexpr int kReset = 4;
constexpr int kExplainAuto = 5;
constexpr int kExplainResult = 6;
constexpr int kReadJwf = 1356;
constexpr int kWriteJwf = 1357;
constexpr int kExplainRead = 1358;
constexpr int kExplainWrite = 1359;
constexpr int kExplainSComm = 1370;
constexpr int kBlackPreset = 1393;
constexpr int kWhitePreset = 1394;
constexpr int kSCommEdit = 1406;
constexpr int kMillimetreCheck = 1407;
constexpr int kPointCheck = 1408;
constexpr int kAutoCheck = 1622;

// Settings entry of a screen row (row 9 is the background, entry 0) and of a printer row.
int ScreenEntry(int row) { return row == 9 ? 0 : row + 1; }
// The settings keep pens 1-8 at entries 1-8 and grey at entry 9, so a row is always one below its
// entry. Printer entry 0 has no row.
int PrinterEntry(int row) { return row + 1; }

constexpr const char* kRowNames[10] = {"線色１", "線色２", "線色３", "線色４", "線色５",
                                       "線色６", "線色７", "線色８", "グレー", "背景色"};

// Builds the layout in code, since the ids come from the row functions above. A row is 14 units
// high from y = 28, so row 9 stands at y = 154.
ui::DialogTemplate PenOutputTemplate() {
  std::vector<ui::Control> c;
  constexpr int kTop = 28;
  constexpr int kPitch = 14;
  c.push_back(ui::GroupBox("画面", {4, 4, 200, 176}));
  c.push_back(ui::GroupBox("プリンタ", {208, 4, 230, 176}));
  // The left edges of the two red columns; green, blue and width follow at steps of 28, matching
  // the x values of the edit fields below.
  for (int x : {58, 262}) {
    c.push_back(ui::Label(ui::kStaticId, "赤", {x, 16, 24, 9}, ui::kCenter));
    c.push_back(ui::Label(ui::kStaticId, "緑", {x + 28, 16, 24, 9}, ui::kCenter));
    c.push_back(ui::Label(ui::kStaticId, "青", {x + 56, 16, 24, 9}, ui::kCenter));
    c.push_back(ui::Label(ui::kStaticId, "線幅", {x + 84, 16, 24, 9}, ui::kCenter));
  }
  c.push_back(ui::Label(ui::kStaticId, "点半径", {402, 16, 30, 9}, ui::kCenter));
  for (int row = 0; row < 10; ++row) {
    const int y = kTop + kPitch * row;
    c.push_back(ui::Label(ui::kStaticId, kRowNames[row], {10, y + 2, 30, 9}));
    c.push_back(ui::Button(ScreenButton(row), "*", {42, y, 12, 12}));
    c.push_back(ui::Edit(ScreenRed(row), {58, y, 24, 12}, ui::kRight));
    c.push_back(ui::Edit(ScreenGreen(row), {86, y, 24, 12}, ui::kRight));
    c.push_back(ui::Edit(ScreenBlue(row), {114, y, 24, 12}, ui::kRight));
    if (row < 8) c.push_back(ui::Edit(ScreenWidth(row), {142, y, 24, 12}, ui::kRight));
    // The background has no printer counterpart. The place this leaves free on the right, below
    // grey, is taken by the 1/100 mm check box at y = 160.
    if (row > 8) continue;
    c.push_back(ui::Label(ui::kStaticId, kRowNames[row], {214, y + 2, 30, 9}));
    c.push_back(ui::Button(PrinterButton(row), "*", {246, y, 12, 12}));
    c.push_back(ui::Edit(PrinterRed(row), {262, y, 24, 12}, ui::kRight));
    c.push_back(ui::Edit(PrinterGreen(row), {290, y, 24, 12}, ui::kRight));
    c.push_back(ui::Edit(PrinterBlue(row), {318, y, 24, 12}, ui::kRight));
    if (row < 8) {
      c.push_back(ui::Edit(PrinterWidth(row), {346, y, 24, 12}, ui::kRight));
      c.push_back(ui::Edit(PrinterRadius(row), {402, y, 30, 12}, ui::kRight));
    }
  }
  c.push_back(ui::Button(kBlackPreset, "背景「黒」モード", {10, 184, 92, 14}));
  c.push_back(ui::Button(kWhitePreset, "背景「白」モード", {106, 184, 92, 14}));
  c.push_back(ui::CheckBox(kMillimetreCheck, "線幅を1/100mm単位にする", {214, 160, 110, 10}));
  c.push_back(ui::CheckBox(kPointCheck, "実点を指定半径(mm)でプリンタ出力", {214, 184, 150, 10}));
  c.push_back(ui::GroupBox("ＪＷＦファイル中のS_COMM_2", {4, 202, 330, 32}));
  // Read-only, because the line comes from the settings or from Jw_win.jwf; DoDataExchange
  // accordingly only writes to this field.
  c.push_back(ui::Edit(kSCommEdit, {10, 214, 260, 13}, ui::kReadOnly | ui::kAutoHScroll));
  c.push_back(ui::Button(kExplainSComm, "解説→", {274, 214, 54, 13}));
  c.push_back(ui::CheckBox(kAutoCheck, "Jw_win.jwfを自動参照する", {10, 240, 110, 10}));
  c.push_back(ui::Button(kExplainAuto, "解説→", {122, 238, 40, 13}));
  c.push_back(ui::Button(kExplainResult, "←解説", {166, 238, 40, 13}));
  c.push_back(ui::Button(kReadJwf, "ＪＷＦ読込み", {340, 202, 96, 14}));
  c.push_back(ui::Button(kExplainRead, "↓解説↓", {340, 217, 96, 12}));
  c.push_back(ui::Button(kWriteJwf, "ＪＷＦ生成", {340, 234, 96, 14}));
  c.push_back(ui::Button(kExplainWrite, "↓解説↓", {340, 249, 96, 12}));
  c.push_back(ui::Button(kReset, "設定値を初期化する", {10, 258, 110, 15}));
  c.push_back(ui::Button(kExplainCancel, "現在の設定を有効にするには・・・", {124, 258, 150, 15}));
  c.push_back(ui::Button(kHiddenCancel, "Cancel", {280, 266, 40, 15}, ui::kHidden));
  c.push_back(ui::Button(ui::kIdOk, "OK", {340, 266, 96, 15}, ui::kDefaultButton));
  return {212, "ＪＷＷ画面・プリンタ線色出力設定", 442, 286, {}, std::move(c)};
}

// Wraps any typed number into 0 to 255 instead of rejecting it: 300 gives 44. The second modulo is
// for negatives, since % keeps the sign in C++: -1 gives -1, then 255.
int Channel(int value) { return ((value % 256) + 256) % 256; }
// Red goes into the lowest byte and blue into the third, the order of a Windows COLORREF. Red 153,
// green 102, blue 51 become 0x336699.
int32_t PackRgb(const int rgb[3]) {
  return Channel(rgb[0]) + Channel(rgb[1]) * 256 + Channel(rgb[2]) * 65536;
}
void UnpackRgb(int32_t colour, int rgb[3]) {
  rgb[0] = colour & 0xFF;
  rgb[1] = (colour >> 8) & 0xFF;
  rgb[2] = (colour >> 16) & 0xFF;
}

// The attribute lets the compiler check the arguments against the format, which a plain variadic
// function would not get.
void Append(std::string* out, const char* format_utf8, ...) __attribute__((format(printf, 2, 3)));
// Formats in UTF-8 first and converts the finished line to CP932 afterwards. Testing single bytes
// for a line feed works there because the second byte of a CP932 character is never below 0x40. A
// formatted line longer than 255 bytes is cut, so longer text needs a larger buffer.
void Append(std::string* out, const char* format_utf8, ...) {
  char line[256];
  va_list args;
  va_start(args, format_utf8);
  std::vsnprintf(line, sizeof line, format_utf8, args);
  va_end(args);
  for (char ch : Cp932Literal(line)) {
    if (ch == '\n') *out += '\r';
    *out += ch;
  }
}

// The screen pens of the two background presets, as rows 0-9 (pens 1-8, grey, background).
constexpr int kBlackRows[10][3] = {{0, 255, 255}, {255, 255, 255}, {0, 255, 0},  {255, 255, 0},
                                   {255, 0, 255}, {0, 0, 255},     {0, 128, 128}, {255, 0, 128},
                                   {64, 64, 64},  {0, 0, 0}};
// Same row order as the black table. Pen 2 turns from white to black and the brighter pens drop
// from 255 to 192, so that they stay visible on white.
constexpr int kWhiteRows[10][3] = {{0, 192, 192}, {0, 0, 0},     {0, 192, 0},   {192, 192, 0},
                                   {192, 0, 192}, {0, 0, 255},   {0, 128, 128}, {255, 0, 255},
                                   {192, 192, 192}, {255, 255, 255}};

}  // namespace

// Entries are written in file order, not storage order: pens 1-8, then grey from entry 9, and for
// the screen also the background from entry 0.
std::string FormatJwEnvironmentFile() {
  const ProgramSettingsState& s = ProgramSettings;
  const int32_t* v = QxJwEnvironment.SComm2Values;
  std::string out;
  Append(&out, "#Ordavinが生成したＪＷＦファイル\n");
  Append(&out, "#線色要素を読み込む                              ↓\n");
  // A fixed line. The second number from the end is 1, the value the dialog's own help names as
  // the way to make Jw_cad take over these pens.
  Append(&out, "S_COMM_1 =    30    0    0    0    0    0    0    1    1 \n");
  Append(&out, "#線描画の最大幅（1～100）or 線の幅の単位 1/N mm(-1～-100)\n");
  // Uses the parsed numbers, not the held text of the line, so a click on the 1/100 mm box, which
  // sets the second number to -100 or 100, shows up here.
  Append(&out, "S_COMM_2=  %d  %d  %d  %d  %d  %d  %d  %d  %d\n", v[0], v[1], v[2], v[3], v[4],
         v[5], v[6], v[7], v[8]);
  Append(&out, "#画面線色要素設定（0～255)と線幅（1～16)を記述\n");
  Append(&out, "#             赤   緑   青  線幅\n");
  int rgb[3];
  for (int n = 1; n <= 8; ++n) {
    UnpackRgb(s.s7DC[n], rgb);
    Append(&out, "LCOLLOR_%d =  %3d  %3d  %3d   %2d\n", n, rgb[0], rgb[1], rgb[2], s.s7DW[n]);
  }
  Append(&out, "#  グレー\n");
  UnpackRgb(s.s7DC[9], rgb);
  Append(&out, "LCOLLOR_G =  %3d  %3d  %3d\n", rgb[0], rgb[1], rgb[2]);
  Append(&out, "#  背景色\n");
  UnpackRgb(s.s7DC[0], rgb);
  Append(&out, "LCOLLOR_B =  %3d  %3d  %3d\n", rgb[0], rgb[1], rgb[2]);
  Append(&out, "#\n");
  Append(&out, "#プリンタ出力の線色要素設定(0～255)、線幅(1～64)及び実点半径(0.1～10.0)\n");
  Append(&out, "#            赤   緑   青  線幅  実点半径\n");
  for (int n = 1; n <= 8; ++n) {
    UnpackRgb(s.s7WC[n], rgb);
    // Radii get one decimal, so finer values are rounded in the file while the setting keeps them.
    Append(&out, "PCOLLOR_%d = %3d  %3d  %3d   %2d     %0.1f \n", n, rgb[0], rgb[1], rgb[2],
           s.s7WW[n], s.s7WP[n]);
  }
  Append(&out, "#  グレー\n");
  UnpackRgb(s.s7WC[9], rgb);
  Append(&out, "PCOLLOR_G = %3d  %3d  %3d \n", rgb[0], rgb[1], rgb[2]);
  return out;
}

CJwPenOutputDlg::CJwPenOutputDlg(ui::Dialog* parent) : Dialog(PenOutputTemplate(), parent) {
  // There is no window yet, so this fills the members only; the controls get them when the dialog
  // is created. The two options below are set here because LoadFromSettings leaves them alone.
  LoadFromSettings();
  millimetre_check_ = ProgramSettings.s7WWM != 0 ? 1 : 0;
  point_check_ = ProgramSettings.s7WWP != 0 ? 1 : 0;
}

void CJwPenOutputDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int row = 0; row < 9; ++row) {
    ui::DdxInt(dx, PrinterRed(row), printer_rgb_[row][0]);
    ui::DdxInt(dx, PrinterGreen(row), printer_rgb_[row][1]);
    ui::DdxInt(dx, PrinterBlue(row), printer_rgb_[row][2]);
    if (row < 8) {
      ui::DdxInt(dx, PrinterWidth(row), printer_width_[row]);
      ui::DdxDouble(dx, PrinterRadius(row), printer_radius_[row]);
    }
  }
  for (int row = 0; row < 10; ++row) {
    ui::DdxInt(dx, ScreenRed(row), screen_rgb_[row][0]);
    ui::DdxInt(dx, ScreenGreen(row), screen_rgb_[row][1]);
    ui::DdxInt(dx, ScreenBlue(row), screen_rgb_[row][2]);
    if (row < 8) ui::DdxInt(dx, ScreenWidth(row), screen_width_[row]);
  }
  // Outward only: the field is read-only, and reading it back would add nothing.
  if (!dx.saving()) dx.dialog().SetItemText(kSCommEdit, scomm_text_);
  ui::DdxCheck(dx, kMillimetreCheck, millimetre_check_);
  ui::DdxCheck(dx, kPointCheck, point_check_);
  ui::DdxCheck(dx, kAutoCheck, auto_check_);
}

// Leaves the 1/100 mm and point radius options as they are in the dialog, so a reset or a JWF read
// does not switch them.
void CJwPenOutputDlg::LoadFromSettings() {
  const ProgramSettingsState& s = ProgramSettings;
  for (int row = 0; row < 9; ++row) UnpackRgb(s.s7WC[PrinterEntry(row)], printer_rgb_[row]);
  for (int row = 0; row < 8; ++row) {
    printer_width_[row] = s.s7WW[row + 1];
    printer_radius_[row] = s.s7WP[row + 1];
    screen_width_[row] = s.s7DW[row + 1];
  }
  for (int row = 0; row < 10; ++row) UnpackRgb(s.s7DC[ScreenEntry(row)], screen_rgb_[row]);
  scomm_text_ = plat::text::DisplayText(s.s7COM);
  auto_check_ = s.s7PSC != 0 ? 1 : 0;
  // The constructor calls this before a window exists, when there are no controls to refresh.
  if (HasWindow()) UpdateData(false);
}

// The fields are read before the first setting is written, so a field that fails to parse leaves
// all settings untouched. Without a window the members are taken as they stand.
bool CJwPenOutputDlg::ApplyToSettings() {
  if (HasWindow() && !UpdateData(true)) return false;
  ProgramSettingsState& s = ProgramSettings;
  s.s7WWM = millimetre_check_;
  s.s7WWP = point_check_;
  s.s7PSC = auto_check_;
  for (int row = 0; row < 10; ++row) s.s7DC[ScreenEntry(row)] = PackRgb(screen_rgb_[row]);
  for (int row = 0; row < 8; ++row) {
    const int w = screen_width_[row];
    // A screen width outside 1 to 5 is stored as 1, not as the nearest limit: 9 becomes 1. Printer
    // widths and radii further down are stored as typed.
    s.s7DW[row + 1] = w >= 1 && w <= 5 ? w : 1;
  }
  for (int row = 0; row < 9; ++row) s.s7WC[PrinterEntry(row)] = PackRgb(printer_rgb_[row]);
  for (int row = 0; row < 8; ++row) {
    s.s7WW[row + 1] = printer_width_[row];
    s.s7WP[row + 1] = printer_radius_[row];
  }
  return true;
}

void CJwPenOutputDlg::EnableRadii() {
  for (int row = 0; row < 8; ++row) EnableItem(PrinterRadius(row), point_check_ != 0);
}

bool CJwPenOutputDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // Does nothing unless the automatic reference is on. When it is on, FollowAutomaticReference
  // below looks a second time, so widths pass the conversion twice.
  ReferenceJwWin();
  if (ProgramSettings.s7PSC != 1) ShowItem(kExplainResult, false);
  EnableRadii();
  FollowAutomaticReference();
  return true;
}

// With the automatic reference on, Jw_win.jwf decides the width unit: the values it gives
// are in force at once, even when the dialog is left without OK.
void CJwPenOutputDlg::FollowAutomaticReference() {
  const bool on = auto_check_ != 0;
  ShowItem(kExplainResult, on);
  // With the reference on the unit belongs to Jw_win.jwf, so the user must not switch it by hand.
  EnableItem(kMillimetreCheck, !on);
  // Switching off only frees the controls; the unit, the widths and the held line stay as the last
  // look left them.
  if (!on) return;
  ReferenceJwWin();
  ApplyToSettings();
}

// Looks up Jw_cad's S_COMM_2 line and brings the width unit and printer widths into line with it.
// It ends by overwriting the controls, so a caller with typed values must take them in first.
void CJwPenOutputDlg::ReferenceJwWin() {
  if (auto_check_ != 1) return;
  const bool shown = ProgramSettings.s7PSC == 1;
  ShowItem(kSCommEdit, shown);
  ShowItem(kExplainSComm, shown);
  // Serves both ways: it carries the folder into the lookup and comes back with the line found or
  // a message to show.
  char buffer[kJwWinLineSize] = {};
  GetJwCadFolder(buffer);
  int result = -1;
  if (buffer[0] == '\0') {
    // No Jw_cad in the registry: nothing to look up.
    std::snprintf(buffer, sizeof buffer, "%s",
                  Cp932Literal("Jw_win.jwfが無いか、S_COMM_2が未定義です。").c_str());
  } else {
    result = ReadJwWinTextTypes(buffer);
  }
  QxJwPenOutput.JwWinReference = result;
  if (result >= 0) {
    // The line found becomes the held S_COMM_2 line; its numbers are parsed at once.
    std::snprintf(ProgramSettings.s7COM, sizeof ProgramSettings.s7COM, "%s", buffer);
    NormaliseTextTypesLine();
    // Taken from the setting after the call above, so the field shows the line in the form that is
    // kept.
    scomm_text_ = plat::text::DisplayText(ProgramSettings.s7COM);
  } else {
    // A failure is shown, never kept as the setting.
    scomm_text_ = plat::text::DisplayText(buffer);
  }
  // A failed lookup counts like a positive number: the unit is the plain one. Widths above 9 are
  // taken for 1/100 mm values and divided, 150 giving 15, while 9 stays.
  if (result < 1) {
    ProgramSettings.s7WWM = 0;
    millimetre_check_ = 0;
    for (int& w : printer_width_) {
      if (w > 9) w /= 10;
    }
    EnableItem(kMillimetreCheck, false);
  } else {
    ProgramSettings.s7WWM = 1;
    millimetre_check_ = 1;
    // Only widths below 10 are scaled, so 5 becomes 50 and a second look leaves 50 alone.
    for (int& w : printer_width_) {
      if (w < 10) w *= 10;
    }
  }
  UpdateData(false);
}

// Writes the chosen colour straight into the settings, without waiting for OK. The button id is
// searched in both blocks; an id that belongs to neither changes nothing.
void CJwPenOutputDlg::PickColour(int id) {
  int32_t* setting = nullptr;
  int* rgb = nullptr;
  for (int row = 0; row < 9; ++row) {
    if (id == PrinterButton(row)) {
      setting = &ProgramSettings.s7WC[PrinterEntry(row)];
      rgb = printer_rgb_[row];
    }
  }
  for (int row = 0; row < 10; ++row) {
    if (id == ScreenButton(row)) {
      setting = &ProgramSettings.s7DC[ScreenEntry(row)];
      rgb = screen_rgb_[row];
    }
  }
  if (setting == nullptr) return;
  // The dialog starts from the stored colour, not from numbers typed into the row but not yet
  // applied.
  uint32_t colour = uint32_t(*setting) & 0xFFFFFF;
  ui::ChooseColour(&colour);  // Cancel leaves the start colour, which is stored as well
  // Takes in what was typed elsewhere before the refresh below would overwrite it. It must come
  // before UnpackRgb, as it also reloads this row from its old fields.
  UpdateData(true);
  *setting = int32_t(colour & 0xFFFFFF);
  UnpackRgb(*setting, rgb);
  UpdateData(false);
}

// Changes only the colours in the dialog; widths stay, and the settings follow with the next
// ApplyToSettings.
void CJwPenOutputDlg::SetScreenPreset(bool white) {
  UpdateData(true);
  for (int row = 0; row < 10; ++row) {
    for (int k = 0; k < 3; ++k) screen_rgb_[row][k] = white ? kWhiteRows[row][k] : kBlackRows[row][k];
  }
  UpdateData(false);
}

void CJwPenOutputDlg::Reset() {
  if (AskYesNo("Ordavinの初期設定に書き換えします。\nよろしいですか？") != ui::kIdYes) return;
  // Needed before the loop, which picks the printer width by the current state of the 1/100 mm
  // box.
  if (!UpdateData(true)) return;
  ProgramSettingsState& s = ProgramSettings;
  s.s7WWM = 0;
  for (int i = 0; i < 10; ++i) {
    s.s7DC[i] = kDefaultScreenPenColours[i];
    s.s7DW[i] = 1;
    s.s7WC[i] = kDefaultPrinterPenColours[i];
    // The same width in either unit: 20 with the 1/100 mm box on, 2 with it off.
    s.s7WW[i] = millimetre_check_ != 0 ? 20 : 2;
    s.s7WP[i] = i < 9 ? 0.5 : 0.2;
  }
  LoadFromSettings();
  ApplyToSettings();
}

void CJwPenOutputDlg::ReadJwf() {
  auto_check_ = 0;
  // Cleared before LoadFromSettings, which would otherwise set the check again from this setting.
  ProgramSettings.s7PSC = 0;
  UpdateData(false);
  // A result of 0 means the settings hold newly read values; on any other the pens in the dialog
  // stay as they were.
  if (GetCfg(2) == 0) LoadFromSettings();
  NormaliseTextTypesLine();
  scomm_text_ = plat::text::DisplayText(ProgramSettings.s7COM);
  UpdateData(false);
}

void CJwPenOutputDlg::WriteEnvironmentFile() {
  char path[kMaxPath];
  WorkFolderPath(path, kJwEnvironmentFileName);
  plat::fs::ReplacementFile out;
  // Opened before the values are applied, so a path that cannot be written is reported with the
  // settings still unchanged.
  if (!out.Open(path)) {
    ShowInfoBox("%sを作成できません", path);
    return;
  }
  // The text is built from the settings, so the dialog values go there first and stay there even
  // if the write then fails. A field that is not a number ends the attempt before anything is
  // committed.
  if (!ApplyToSettings()) return;
  const std::string text = FormatJwEnvironmentFile();
  // A short write skips Commit, and a failing Commit gives the same message, so success is
  // reported only for a complete file.
  if (std::fwrite(text.data(), 1, text.size(), out.get()) != text.size() || out.Commit() != 0) {
    ShowInfoBox("%sを作成できません", path);
    return;
  }
  if (AskYesNo("%sを作成しました\nメモ帳で内容を表示しますか？", path) == ui::kIdYes) {
    OpenWithDesktopHandler(path);
  }
}

// The question depends on the last stored lookup: negative offers the sample file, 0 and 1 offer
// Jw_win.JWF with advice on changing the sign of the second number.
void CJwPenOutputDlg::AskToOpenJwWin(bool from_button_6) {
  const int result = QxJwPenOutput.JwWinReference;
  if (result < 0) {
    const char* text = from_button_6
        ? "Jw_win.JWFが見つからないか、S_COMM_2が無効です。\n"
          "線幅を1/100mm単位にするには、Jw_win.JWFへの記述が必要です。\n\n"
          "Sample.JWFをメモ帳で開きますか？"
        : "Jw_win.JWFが見つからないか、S_COMM_2が無効です。\n\n"
          "Sample.JWFをメモ帳で開きますか？";
    if (AskYesNo("%s", Cp932Literal(text).c_str()) == ui::kIdYes) OpenInNotepad("Sample.JWF");
  } else if (result == 0) {
    if (from_button_6 && auto_check_ == 0) return;
    if (AskYesNo("%s", Cp932Literal("Jw_win.JWFのS_COMM_2の２番目の値が正の数です。\n"
                                    "線幅を1/100mm単位にするには負の数にしてください。\n\n"
                                    "Jw_win.JWFをメモ帳で開きますか？").c_str()) == ui::kIdYes) {
      OpenInNotepad("Jw_win.JWF");
    }
  } else if (AskYesNo("%s", Cp932Literal("Jw_win.JWFで線幅が1/100mm単位に設定されています。\n"
                                         "元に戻すにはS_COMM_2の２番目の値を正の数にしてください。\n\n"
                                         "Jw_win.JWFをメモ帳で開きますか？").c_str()) == ui::kIdYes) {
    OpenInNotepad("Jw_win.JWF");
  }
}

void CJwPenOutputDlg::OnCommand(int id) {
  // The printer buttons 1119-1127 and the screen buttons 1128-1137 form one unbroken range, which
  // PickColour splits up again.
  if ((id >= 1119 && id <= 1137)) {
    PickColour(id);
    return;
  }
  switch (id) {
    case kBlackPreset: SetScreenPreset(false); return;
    case kWhitePreset: SetScreenPreset(true); return;
    case kMillimetreCheck:
      if (!UpdateData(true)) return;
      if (millimetre_check_ != 0) {
        // Set at once, not on OK. A negative second number means a unit of 1/N mm, here 1/100.
        QxJwEnvironment.SComm2Values[1] = -100;
        for (int& w : printer_width_) {
          // Widths from 150 up are taken to be in 1/100 mm already: 3 becomes 30, 150 stays.
          // Switching off divides everything above 9, so 150 then becomes 15 and not the value
          // before.
          if (w < 150) w *= 10;
        }
      } else {
        QxJwEnvironment.SComm2Values[1] = 100;
        for (int& w : printer_width_) {
          if (w > 9) w /= 10;
        }
      }
      UpdateData(false);
      return;
    case kAutoCheck:
      if (!UpdateData(true)) return;
      // Stored before the call below, because ReferenceJwWin decides by this setting whether to
      // show the S_COMM_2 field.
      ProgramSettings.s7PSC = auto_check_;
      FollowAutomaticReference();
      return;
    case kPointCheck:
      if (!UpdateData(true)) return;
      EnableRadii();
      UpdateData(false);
      return;
    case kReset: Reset(); return;
    case kReadJwf: ReadJwf(); return;
    case kWriteJwf: WriteEnvironmentFile(); return;
    case kExplainWrite: {
      char path[kMaxPath];
      WorkFolderPath(path, kJwEnvironmentFileName);
      ShowInfoBox("%sを作成します。\n%s", path,
                  Cp932Literal("現在の画面とプリンタの出力設定値を書き込んだ\n"
                               "JW_CADの環境設定ファイル(Qov.jwf)を作ります。\n"
                               "JW_CADでこのファイルを読み込むと、\n"
                               "画面とプリンタの線色・線幅・点半径が\n"
                               "ここでの設定値になります。").c_str());
      return;
    }
    case kExplainRead:
      ShowInfoBox("%s", Cp932Literal("JW_CADの環境設定ファイル(*.jwf)を指定して読み込みます。\n"
                                     "ファイルの中に画面やプリンタの設定があれば、\n"
                                     "現在の設定値をその値に置き換えます。\n"
                                     "設定のない項目は今の値のままです。\n"
                                     "読み込んだ値はＯＫで確定します。").c_str());
      return;
    case kExplainCancel:
      ShowInfoBox("%s", Cp932Literal(
          "現在の設定値をJW_WIN上で利用できるようにするには\n"
          "次の３つの方法があります。ＯＫだけではJW_CADに反映されません。\n\n"
          "１．(おすすめ) jw_win.jwfのS_COMM_1の最後から２番目の値を１にします。\n"
          "　　変更前 \"S_COMM_1 = 30 0 0 0 0 0 0 0 1 \"\n"
          "　　変更後 \"S_COMM_1 = 30 0 0 0 0 0 0 1 1 \"\n\n"
          "２．JW_CADの基本設定で、線色要素・線種パターン・点半径を\n"
          "　　読み込む設定にしてから、このプログラムで保存したJWWを読み込みます。\n\n"
          "３．「ＪＷＦ生成」を押して作ったQov.jwfを、JW_CADの\n"
          "　　環境設定ファイルの読込みで読み込みます。").c_str());
      return;
    case kExplainAuto:
      ShowInfoBox("%s", Cp932Literal(
          "　　　　＜＜Jw_win.JWFを参照する＞＞\n\n"
          "この画面を開く前に、Jw_win.JWFのS_COMM_2の２番目の値を調べ、\n"
          "設定値を補正します。\n"
          "負の数のときは、プリンタの線幅を1/100mm単位として扱います。").c_str());
      return;
    case kExplainSComm: AskToOpenJwWin(false); return;
    case kExplainResult: AskToOpenJwWin(true); return;
    case kHiddenCancel: OnOK(); return;
    default: Dialog::OnCommand(id);
  }
}

void CJwPenOutputDlg::OnOK() {
  // A field that is not a number keeps the dialog open, so that the entry can be corrected.
  if (!ApplyToSettings()) return;
  EndDialog(ui::kIdOk);
}
