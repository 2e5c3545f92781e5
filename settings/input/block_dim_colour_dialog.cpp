/*
 * Lets the user pick one colour for block figures and one for dimension figures, each from eight
 * radio buttons. The constructor loads both choices from ProgramSettings, data exchange moves them
 * between the buttons and the members, and OK writes them back. A button's position in its group
 * is the stored value itself, so no translation table is needed. The swatches are painted from the
 * same dialog unit figures that place the radio buttons.
 */
#include "settings/input/block_dim_colour_dialog.h"

#include <vector>

#include "core/settings.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "settings/input/colour_swatches.h"

namespace {

namespace ui = plat::ui;

constexpr int kBlockSwatches = 1207;
constexpr int kDimensionSwatches = 1208;

// A settings value of 0-7; anything else counts as none.
int RadioIndex(int value) { return value >= 0 && value <= 7 ? value : 0; }

// One group: "指定しない", then the seven colour radios under their swatches.
void AddGroup(std::vector<ui::Control>* c, const char* title, int top, int none_id, int first_colour_id,
              int group, int swatches_id) {
  c->push_back(ui::GroupBox(title, {7, top, 196, 44}));
  c->push_back(ui::Label(ui::kStaticId, "指定しない", {11, top + 26, 39, 10}));
  // The none button has to be added before the colours, as it stands for index 0.
  c->push_back(ui::Radio(none_id, "", {52, top + 25, 10, 10}, group));
  for (int i = 0; i < 7; ++i) {
    c->push_back(ui::Radio(first_colour_id + i, "", {71 + i * 18, top + 25, 10, 10}, group));
  }
  c->push_back(ui::OwnerDrawn(swatches_id, {68, top + 11, 130, 12}));
}

ui::DialogTemplate BlockDimTemplate() {
  std::vector<ui::Control> c;
  AddGroup(&c, "ブロック図形の統一色", 6, kBlockColourNone, 1192, 1, kBlockSwatches);
  // Here the none button has id 1206 and the colours 1199-1205, so the index follows the order in
  // which the buttons are added, not their ids.
  AddGroup(&c, "寸法図形の統一色", 56, kDimensionColourNone, 1199, 2, kDimensionSwatches);
  c.push_back(ui::Label(ui::kStaticId,
                        "ブロック図形・寸法図形として読み込んだ図面だけに有効です。"
                        "ＪＷＣファイルやブロックを分解した図面には効きません。"
                        "一度指定すると解除するまで有効です。",
                        {210, 10, 86, 70}));
  c.push_back(ui::Button(ui::kIdOk, "Ｏ　Ｋ", {210, 86, 42, 14}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {256, 86, 42, 14}));
  return {181, "ブロック図形・寸法図形の色指定", 304, 108, {"ＭＳ Ｐゴシック", 9}, std::move(c)};
}

}  // namespace

CBlockDimColorDlg::CBlockDimColorDlg(ui::Dialog* parent)
    : Dialog(BlockDimTemplate(), parent),
      block_(RadioIndex(ProgramSettings.s6SCB)),
      dimension_(RadioIndex(ProgramSettings.s6SCD)) {}

void CBlockDimColorDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxRadio(dx, kBlockColourNone, block_);
  ui::DdxRadio(dx, kDimensionColourNone, dimension_);
}

void CBlockDimColorDlg::OnOK() {
  if (!UpdateData(true)) return;
  // RadioIndex runs again on the way out, so an index outside 0-7, such as -1, is stored as 0.
  ProgramSettings.s6SCB = RadioIndex(block_);
  ProgramSettings.s6SCD = RadioIndex(dimension_);
  EndDialog(ui::kIdOk);
}

void CBlockDimColorDlg::OnPaint(int id, plat::gdi::Device& device) {
  if (id != kBlockSwatches && id != kDimensionSwatches) return;
  const ui::BaseUnits base = ui::BaseUnitsOf(dialog_template().font);
  const ui::PixelRect area = ui::ToPixels(FindControl(id)->rect, base);
  // Each swatch stands over its radio button (18 units apart, from unit 71).
  for (int i = 0; i < 7; ++i) {
    // For i = 2 the swatch starts one pixel left of unit 71 + 36 = 107 and shows colour 3. Only
    // the y position differs between the two groups.
    PaintBasicSwatch(device, ui::DuToPixelsX(71 + i * 18, base) - 1, area.y, i + 1);
  }
}
