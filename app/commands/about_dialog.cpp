#include "app/commands/about_dialog.h"

#include "app/commands/window_startup_hooks.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

constexpr int kBannerEdit = 1009;
constexpr int kSecondEdit = 1010;
constexpr int kCheckButton = 1119;
// The painted title's area (the whole upper part of the dialog).
constexpr int kTitleArea = 1100;

// The system's button-face colour.
constexpr plat::gdi::ColorRef kButtonFace = 0xF0F0F0;

ui::DialogTemplate AboutTemplate() {
  return {100, "Ordavinのバージョン情報", 230, 118, {"ＭＳ Ｐゴシック", 9}, {
      ui::OwnerDrawn(kTitleArea, {0, 0, 230, 48}),
      ui::Edit(kBannerEdit, {10, 52, 210, 12}, ui::kReadOnly),
      ui::Edit(kSecondEdit, {10, 68, 210, 12}, ui::kReadOnly),
      ui::Button(kCheckButton, "最新バージョンチェック", {10, 96, 100, 14}),
      ui::Button(ui::kIdOk, "OK", {170, 96, 50, 14}, ui::kDefaultButton),
  }};
}

}  // namespace

CAboutDlg::CAboutDlg(ui::Dialog* parent) : Dialog(AboutTemplate(), parent) {
  // The version check comes with the network notices; until then its button is off.
  if (QxWindowStartupHooks.CheckForNewVersionNow == nullptr) EnableItem(kCheckButton, false);
}

void CAboutDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kBannerEdit, banner_);
  ui::DdxText(dx, kSecondEdit, second_);
}

void CAboutDlg::OnCommand(int id) {
  if (id == kCheckButton) {
    if (QxWindowStartupHooks.CheckForNewVersionNow) QxWindowStartupHooks.CheckForNewVersionNow();
    return;
  }
  Dialog::OnCommand(id);
}

void CAboutDlg::OnPaint(int id, plat::gdi::Device& device) {
  if (id != kTitleArea) return;
  device.SetBkMode(plat::gdi::BkMode::kTransparent);
  plat::gdi::Font font;
  font.face = Cp932Literal("ＭＳ Ｐゴシック");
  font.height = 48;
  font.weight = 900;
  font.italic = true;
  device.SetFont(font);
  const std::string title = Cp932Literal("Ｏrdavin");
  struct Layer {
    int dx;
    int dy;
    plat::gdi::ColorRef colour;
  };
  constexpr Layer kLayers[] = {
      {3, 3, 0x808080}, {1, 1, 0x404040}, {-1, -1, 0xFFFFFF}, {0, 0, kButtonFace}};
  // The system's face keeps room for accents above its letters within the height; the
  // face that stands in for it has none, so the title is put that room lower (its tops
  // were cut at the dialog's edge).
  constexpr int kRoomAbove = 6;
  for (const Layer& l : kLayers) {
    device.SetTextColor(l.colour);
    device.TextOut(35 + l.dx, kRoomAbove + l.dy, title);
  }
  // "Version" and the five characters after it in the banner.
  const std::string banner = kVersionBanner;
  const size_t at = banner.find("Version");
  const std::string number = at == std::string::npos ? std::string() : banner.substr(at + 7, 5);
  plat::gdi::Font small;
  small.face = Cp932Literal("ＭＳ Ｐゴシック");
  small.height = 16;
  device.SetFont(small);
  device.SetTextColor(0x505050);
  device.TextOut(150, 50, "Version" + number);
}
