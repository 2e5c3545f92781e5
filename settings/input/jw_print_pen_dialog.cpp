/*
 * Lets the user edit the printer colours, widths and point radii kept in ProgramSettings, with a
 * painted preview of the bars. The constructor copies the settings into pens_, DoDataExchange
 * moves pens_ to and from the edits, and OnOK writes pens_ back. A picked colour takes a shorter
 * way: OnCommand stores it in the settings at once and also updates pens_ and the hidden edits, so
 * that a later OK writes the same colour again. OnPaint draws from pens_ alone.
 */
#include "settings/input/jw_print_pen_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/gdi/device.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;

// Client pixels to dialog units of "ＭＳ Ｐゴシック" 9 pt (1.5 pixels a unit).
constexpr ui::DuRect Px(int x, int y, int w, int h) { return {x * 2 / 3, y * 2 / 3, w * 2 / 3, h * 2 / 3}; }

// Bar positions are in client pixels and serve both the template, through Px, and OnPaint, so
// moving them here keeps the bars level with their rows.
constexpr int kBarX = 105;
constexpr int kBarLength = 100;
constexpr int kGreyBarY = 255;

// Rows are 25 pixels apart: pen 1 starts at 55 and pen 8 at 230. A bar is at most 9 pixels high,
// so neighbours never touch and pen 8 ends at 239, above the grey bar at 255.
int BarTop(int n) { return 55 + 25 * (n - 1); }

ui::DialogTemplate PrintPenTemplate() {
  std::vector<ui::Control> c = {
      ui::OwnerDrawn(kPrintPenPreview, Px(kBarX - 2, 40, kBarLength + 4, 230)),
      ui::Label(ui::kStaticId, "Set", Px(64, 28, 28, 16), ui::kCenter),
      ui::Label(ui::kStaticId, "線幅", Px(214, 28, 44, 16), ui::kCenter),
      ui::Label(ui::kStaticId, "点半径", Px(262, 28, 52, 16), ui::kCenter),
  };
  for (int n = 1; n <= 9; ++n) {
    const int y = n <= 8 ? BarTop(n) - 6 : kGreyBarY - 10;
    c.push_back(ui::Label(ui::kStaticId, n <= 8 ? "線色" + std::to_string(n) : "グレー", Px(10, y + 3, 52, 16)));
    c.push_back(ui::Button(PrintPenColourButton(n), "*", Px(64, y, 28, 21)));
    // The channels are chosen through the colour chooser only; their edits stay hidden.
    c.push_back(ui::Edit(PrintPenRedEdit(n), Px(0, 0, 30, 20), ui::kHidden));
    // Though hidden, these edits are needed: the data exchange carries the channels through them,
    // and OnOK takes the colour from there.
    c.push_back(ui::Edit(PrintPenGreenEdit(n), Px(0, 0, 30, 20), ui::kHidden));
    c.push_back(ui::Edit(PrintPenBlueEdit(n), Px(0, 0, 30, 20), ui::kHidden));
    if (n <= 8) {
      c.push_back(ui::Edit(PrintPenWidthEdit(n), Px(214, y, 44, 21), ui::kRight));
      c.push_back(ui::Edit(PrintPenRadiusEdit(n), Px(262, y, 52, 21), ui::kRight));
    }
  }
  const std::vector<ui::Control> rest = {
      ui::CheckBox(1407, "線幅を1/100mm単位にする", Px(10, 280, 200, 16), ui::kHidden),
      ui::CheckBox(1408, "実点を指定半径(mm)でプリンタ出力", Px(10, 300, 200, 16), ui::kHidden),
      ui::Button(6, "←解説", Px(220, 280, 50, 20), ui::kHidden),
      ui::Button(ui::kIdOk, "OK", Px(150, 284, 78, 26), ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "ｷｬﾝｾﾙ", Px(236, 284, 78, 26)),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return {247, "JWW・JWC印刷時の線色・線幅の設定", Px(0, 0, 324, 320).w, Px(0, 0, 324, 320).h,
          {"ＭＳ Ｐゴシック", 9}, std::move(c)};
}

// Returns a reference, so assigning to Colour(n) changes the setting itself. Valid for n from 1 to
// 9.
int32_t& Colour(int n) { return ProgramSettings.s7WC[n]; }

}  // namespace

int PrintPenColourButton(int n) { return n <= 8 ? 1118 + n : 1127; }
int PrintPenRedEdit(int n) { return n <= 8 ? 1346 + n : 1355; }
// Green, blue, width and radius take four ids in a row per pen: 1010 to 1013 for pen 1, 1038 to
// 1041 for pen 8. Grey has just 1042 and 1043 of its group.
int PrintPenGreenEdit(int n) { return n <= 8 ? 1006 + 4 * n : 1042; }
int PrintPenBlueEdit(int n) { return n <= 8 ? 1007 + 4 * n : 1043; }
int PrintPenWidthEdit(int n) { return 1008 + 4 * n; }
int PrintPenRadiusEdit(int n) { return 1009 + 4 * n; }

CJwPrintPenDlg::CJwPrintPenDlg(ui::Dialog* parent) : Dialog(PrintPenTemplate(), parent) {
  for (int n = 1; n <= 9; ++n) {
    Pen& p = pens_[n];
    // A colour is held as 0x00BBGGRR: 0x00336699 splits into red 153, green 102 and blue 51.
    const uint32_t c = static_cast<uint32_t>(Colour(n));
    p.red = static_cast<int>(c & 0xFF);
    p.green = static_cast<int>(c >> 8 & 0xFF);
    p.blue = static_cast<int>(c >> 16 & 0xFF);
    if (n <= 8) {
      p.width = ProgramSettings.s7WW[n];
      p.radius = ProgramSettings.s7WP[n];
    }
  }
}

void CJwPrintPenDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int n = 1; n <= 9; ++n) {
    Pen& p = pens_[n];
    ui::DdxInt(dx, PrintPenRedEdit(n), p.red);
    ui::DdxInt(dx, PrintPenGreenEdit(n), p.green);
    ui::DdxInt(dx, PrintPenBlueEdit(n), p.blue);
    if (n <= 8) {
      ui::DdxInt(dx, PrintPenWidthEdit(n), p.width);
      ui::DdxDouble(dx, PrintPenRadiusEdit(n), p.radius);
    }
  }
}

bool CJwPrintPenDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  UpdateData(true);
  // Widths are shown in the 0-9 range of this dialog; others (widths in 1/100 mm) become 2.
  for (int n = 1; n <= 8; ++n) {
    // Only pens_ and the shown text change here; a stored width of 20 appears as 2 but stays 20 in
    // the settings unless OK is clicked.
    if (pens_[n].width < 0 || pens_[n].width > 9) pens_[n].width = 2;
  }
  UpdateData(false);
  return true;
}

// Handles the nine colour buttons and passes other ids on to the base class, without which OK and
// Cancel would not be handled.
void CJwPrintPenDlg::OnCommand(int id) {
  for (int n = 1; n <= 9; ++n) {
    if (id != PrintPenColourButton(n)) continue;
    uint32_t colour = static_cast<uint32_t>(Colour(n));
    // A cancelled chooser leaves `colour` as it was passed in, so the lines below then store the
    // same value again and need no check.
    ui::ChooseColour(&colour);
    Colour(n) = static_cast<int32_t>(colour);
    // pens_ feeds the repaint and the edits feed OnOK, so both must follow the new colour; with
    // stale edits, OK would put the old colour back.
    Pen& p = pens_[n];
    p.red = static_cast<int>(colour & 0xFF);
    p.green = static_cast<int>(colour >> 8 & 0xFF);
    p.blue = static_cast<int>(colour >> 16 & 0xFF);
    // Only the row's channels: widths typed meanwhile stay as they are.
    SetItemText(PrintPenRedEdit(n), std::to_string(p.red));
    SetItemText(PrintPenGreenEdit(n), std::to_string(p.green));
    SetItemText(PrintPenBlueEdit(n), std::to_string(p.blue));
    Invalidate(kPrintPenPreview);
    return;
  }
  Dialog::OnCommand(id);
}

void CJwPrintPenDlg::OnOK() {
  // When an edit's text cannot be converted, the exchange fails and the dialog stays open, with
  // nothing stored from this click.
  if (!UpdateData(true)) return;
  for (int n = 1; n <= 9; ++n) {
    const Pen& p = pens_[n];
    // The inverse of the split in the constructor: 153, 102 and 51 give 0x00336699. The masks keep
    // each channel within its own byte.
    const uint32_t c = static_cast<uint32_t>(p.red & 0xFF) | static_cast<uint32_t>(p.green & 0xFF) << 8 |
                       static_cast<uint32_t>(p.blue & 0xFF) << 16;
    Colour(n) = static_cast<int32_t>(c);
    if (n <= 8) {
      ProgramSettings.s7WW[n] = p.width;
      ProgramSettings.s7WP[n] = p.radius;
    }
  }
  EndDialog(ui::kIdOk);
}

void CJwPrintPenDlg::OnPaint(int id, gdi::Device& device) {
  if (id != kPrintPenPreview) return;
  // Each pen's bar is as high as its width, in its printer colour; the grey pen two pixels.
  for (int n = 1; n <= 9; ++n) {
    const Pen& p = pens_[n];
    const gdi::ColorRef colour = gdi::Rgb(static_cast<uint8_t>(p.red), static_cast<uint8_t>(p.green),
                                          static_cast<uint8_t>(p.blue));
    const int top = n <= 8 ? BarTop(n) : kGreyBarY;
    // The clamp keeps a width of 0 visible as a one-pixel bar and stops larger values at 9 pixels,
    // short of the next row.
    const int height = n <= 8 ? std::clamp(p.width, 1, 9) : 2;
    device.FillRect({kBarX, top, kBarX + kBarLength, top + height}, colour);
  }
}
