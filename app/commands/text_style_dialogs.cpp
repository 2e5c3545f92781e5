/*
 * Lets the user force one colour on all text and correct the size of the displayed text by a
 * percentage. Each dialog is built from a template in code and works on its own member until it is
 * confirmed: OK stores the colour in ProgramSettings and the size, as a factor, in QxDrawingMode.
 * In the size dialog the buttons, the wheel and the history list all go through ShowPercent, which
 * keeps the member and the edit field equal.
 */
#include "app/commands/text_style_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

namespace ui = plat::ui;

// The swatches above the colour radios, by their picture numbers, left to right, with
// their colours (0x00BBGGRR): red, yellow, green, cyan, blue, magenta, light grey.
struct Swatch {
  int id;
  plat::gdi::ColorRef colour;
};
// The order here is the order on screen, not that of the ids: entry i stands above radio
// kTextColourFirstRadio + 1 + i.
constexpr Swatch kSwatches[] = {{143, 0x0000FF}, {146, 0x00FFFF}, {144, 0x00FF00}, {147, 0xFFFF00},
                                {145, 0xFF0000}, {148, 0xFF00FF}, {149, 0xC0C0C0}};

ui::DialogTemplate TextColourTemplate() {
  std::vector<ui::Control> c = {
      ui::GroupBox("文字色を強制的に統一します", {7, 7, 222, 46}),
      ui::Label(ui::kStaticId, "指定しない", {11, 33, 39, 10}),
      ui::Radio(kTextColourFirstRadio, "", {52, 32, 10, 10}, 1),
  };
  // The radios of a group stand together in the table; the swatches follow them.
  for (int i = 0; i < 7; ++i) {
    c.push_back(ui::Radio(kTextColourFirstRadio + 1 + i, "", {71 + i * 22, 32, 10, 10}, 1));
  }
  // Radios and swatches share the step of 22 units, so each pair stays aligned: for i = 2 the
  // radio is at x 115 and its swatch at 114.
  for (int i = 0; i < 7; ++i) c.push_back(ui::OwnerDrawn(kSwatches[i].id, {70 + i * 22, 19, 12, 11}));
  c.push_back(ui::Button(ui::kIdOk, "OK", {112, 60, 54, 14}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {172, 60, 54, 14}));
  return {225, "文字色の指定", 236, 81, {"ＭＳ Ｐゴシック", 9}, std::move(c)};
}

ui::DialogTemplate TextSizeTemplate() {
  return {189, "文字サイズの補正", 236, 176, {"ＭＳ ゴシック", 9}, {
      ui::Label(ui::kStaticId, "現在表示されている文字の\nサイズを補正します。", {8, 8, 120, 18}),
      ui::Button(kTextSizeReset, "100%", {150, 8, 44, 14}),
      ui::Button(kTextSizeUp, "▲", {8, 32, 18, 14}),
      ui::Edit(kTextSizeEdit, {30, 32, 40, 14}, ui::kCenter),
      ui::Label(ui::kStaticId, "％", {73, 35, 12, 10}),
      ui::Button(kTextSizeDown, "▼", {88, 32, 18, 14}),
      ui::Label(ui::kStaticId, "マウスホイールを操作すれば％の数値を変更できます。",
                {8, 52, 220, 10}, ui::kCenter),
      ui::Label(ui::kStaticId, "過去１０件の文字サイズ補正で使用した数値", {8, 68, 220, 10}),
      ui::List(kTextSizeList, {8, 80, 220, 70}, ui::kNotify | ui::kVScroll),
      ui::Button(ui::kIdOk, "OK", {120, 156, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {178, 156, 50, 14}),
  }};
}

// Lets the ten separate settings fields be used as an array. The index must be 0 to 9, as it is
// not checked here. The pointer leads into ProgramSettings itself, so writing through it would
// change the setting.
char* HistoryEntry(int index) {
  ProgramSettingsState& s = ProgramSettings;
  char* entries[] = {s.s6SI0, s.s6SI1, s.s6SI2, s.s6SI3, s.s6SI4,
                     s.s6SI5, s.s6SI6, s.s6SI7, s.s6SI8, s.s6SI9};
  return entries[index];
}

}  // namespace

// --- CTextColorDlg

CTextColorDlg::CTextColorDlg(ui::Dialog* parent)
    : Dialog(TextColourTemplate(), parent), colour(ProgramSettings.s6SCS) {}

void CTextColorDlg::DoDataExchange(ui::DataExchange& dx) { ui::DdxRadio(dx, kTextColourFirstRadio, colour); }

void CTextColorDlg::OnOK() {
  // Text that fails the exchange keeps the dialog open and the setting unchanged.
  if (!UpdateData(true)) return;
  ProgramSettings.s6SCS = colour;
  EndDialog(ui::kIdOk);
}

void CTextColorDlg::OnPaint(int id, plat::gdi::Device& device) {
  const ui::Control* area = FindControl(id);
  if (area == nullptr) return;
  // The swatch picture is 17 x 16 pixels, at the top left of its area (dialog pixels).
  const ui::PixelRect r = ui::ToPixels(area->rect, ui::BaseUnitsOf(dialog_template().font));
  // An id that is not in the table paints nothing.
  for (const Swatch& s : kSwatches) {
    if (s.id == id) device.FillRect({r.x, r.y, r.x + 17, r.y + 16}, s.colour);
  }
}

// --- CTextSizeDlg

CTextSizeDlg::CTextSizeDlg(ui::Dialog* parent) : Dialog(TextSizeTemplate(), parent) {}

void CTextSizeDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxInt(dx, kTextSizeEdit, percent, 1, 999);
}

bool CTextSizeDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  AddString(kTextSizeList, "100%");
  // The history is a ring that starts at s6SIN: with 7 the entries are listed as 7, 8, 9, 0 and so
  // on to 6. A start outside 0 to 9 counts as 0.
  int index = ProgramSettings.s6SIN;
  if (index < 0 || index > 9) index = 0;
  for (int n = 0; n < 10; ++n) {
    // At most 64 bytes of an entry are read, even if no terminator is found among them.
    const char* entry = HistoryEntry((index + n) % 10);
    AddString(kTextSizeList, plat::text::DisplayText(std::string(entry, strnlen(entry, 64))));
  }
  ShowPercent(int(QxDrawingMode.QxTextSizeFactor * 100.0));
  return true;
}

// Reads the field as it stands, so a number just typed counts before any data exchange. Text that
// is not a number gives 0.
int CTextSizeDlg::EditPercent() const {
  int value = 0;
  if (!ui::ParseInt(ItemText(kTextSizeEdit), &value)) return 0;
  return value;
}

void CTextSizeDlg::ShowPercent(int value) {
  percent = value;
  SetItemText(kTextSizeEdit, std::to_string(value));
}

void CTextSizeDlg::OnSelChange(int id) {
  if (id != kTextSizeList) return;
  const int sel = Selection(kTextSizeList);
  if (sel < 0) return;
  // The first three characters as a decimal number, leading blanks allowed.
  const std::string text = ItemString(kTextSizeList, sel).substr(0, 3);
  ShowPercent(std::atoi(text.c_str()));
}

void CTextSizeDlg::OnCommand(int id) {
  switch (id) {
    case kTextSizeUp: {
      // Counting up wraps round, from 999 to 1, while counting down stops at 1. From unreadable
      // text, read as 0, both arrive at 1.
      int value = EditPercent() + 1;
      if (value >= 1000) value = 1;
      ShowPercent(value);
      return;
    }
    case kTextSizeDown: {
      int value = EditPercent() - 1;
      if (value < 1) value = 1;
      ShowPercent(value);
      return;
    }
    case kTextSizeReset:
      // Takes effect and closes at once, without a data exchange, so unusable text in the edit
      // field does not hold it up.
      QxDrawingMode.QxTextSizeFactor = 1.0;
      EndDialog(ui::kIdOk);
      return;
    default:
      Dialog::OnCommand(id);
  }
}

void CTextSizeDlg::OnMouse(const ui::MouseEvent& event) {
  if (event.action != ui::MouseAction::kWheel) return;
  // Each wheel event moves the value by one, however large its delta: 100 becomes 101 on an upward
  // turn.
  int value = EditPercent();
  if (event.wheel_delta > 0 && value < 999) ++value;
  if (event.wheel_delta < 0 && value > 2) --value;
  ShowPercent(value);
}

void CTextSizeDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The exchange has filled percent from the field by now; 125 is stored as 1.25. At 100 the
  // caption call is left out.
  QxDrawingMode.QxTextSizeFactor = percent / 100.0;
  if (percent != 100) {
    FormatZoomCaption(QxDrawingMode.QxTextSizeFactor, QxRecordBuffers.header.source_path);
  }
  EndDialog(ui::kIdOk);
}
