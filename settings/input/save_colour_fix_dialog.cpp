/*
 * Edits the table in ProgramSettings that gives each Jw pen 1 to 9 its replacement on saving,
 * shown either as colour bars or as boxes with pen numbers. The step buttons, the change of all
 * rows and the defaults write the settings first and then refill targets_ and the controls from
 * them. Typed numbers go the other way, through StoreBoxes, on OK or on leaving the pen-number
 * display. ApplyMode switches the display, and OnPaint draws the bars straight from the settings.
 */
#include "settings/input/save_colour_fix_dialog.h"

#include <string>
#include <vector>

#include "core/colour_maps.h"
#include "core/settings.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/colour_swatches.h"
#include "settings/input/read_line_colour_dialog.h"

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;

constexpr int kSourceBarX = 15;
// The target bar is 70 pixels wide and covers 170 to 240, the same place as the box at 168 to 242
// that replaces it in pen-number mode.
constexpr int kTargetBarX = 170;

// Rows count from 0: row 0 is at 52 and row 8 at 284, inside the painted area, which ends at 314.
// Labels, boxes and step buttons are placed from the same value.
int BarTop(int row) { return 29 * row + 52; }

// Client pixels to dialog units of "ＭＳ Ｐゴシック" 9 pt (6 x 12 pixels: 1.5 pixels a unit).
constexpr ui::DuRect Px(int x, int y, int w, int h) { return {x * 2 / 3, y * 2 / 3, w * 2 / 3, h * 2 / 3}; }

ui::DialogTemplate SaveFixTemplate() {
  std::vector<ui::Control> c = {
      ui::OwnerDrawn(kSaveFixArea, Px(8, 44, 240, 270)),
      ui::Label(ui::kStaticId, "元の線色", Px(12, 22, 80, 16)),
      ui::Label(ui::kStaticId, "線色番号", Px(92, 22, 66, 16)),
      ui::Edit(kSaveFixHeader, Px(152, 18, 104, 21), ui::kReadOnly | ui::kCenter),
  };
  const char* const kSteps[9] = {"変更1", "変更2", "変更3", "変更4", "変更5",
                                 "変更6", "変更7", "変更8", "補助線"};
  for (int row = 0; row < 9; ++row) {
    const int y = BarTop(row);
    c.push_back(ui::Label(ui::kStaticId, row < 8 ? std::to_string(row + 1) : "補助", Px(100, y - 7, 28, 16),
                          ui::kCenter));
    c.push_back(ui::Label(ui::kStaticId, "⇒⇒", Px(130, y - 7, 32, 16)));
    // Boxes start hidden; ApplyMode shows them when the pen-number mode is on.
    c.push_back(ui::Edit(SaveFixEditId(row + 1), Px(168, y - 10, 74, 21), ui::kCenter | ui::kHidden));
    // The ids run on from kSaveFixFirstStep in row order, since OnCommand gets the pen back by
    // subtraction.
    c.push_back(ui::Button(kSaveFixFirstStep + row, kSteps[row], Px(256, y - 11, 62, 22)));
  }
  const std::vector<ui::Control> rest = {
      ui::GroupBox("表示モードの変更", Px(336, 12, 236, 76)),
      ui::Radio(kSaveFixByColour, "色で表示", Px(350, 36, 200, 18), 1),
      ui::Radio(kSaveFixByPen, "Pen番号で表示", Px(350, 60, 200, 18), 1),
      ui::Button(kSaveFixAllAtOnce, "一括変換", Px(336, 100, 114, 26)),
      ui::Button(kSaveFixDefaults, "初期値に戻す", Px(458, 100, 114, 26)),
      ui::Button(kSaveFixReadColours, "JWW・JWC読込時の線色補正", Px(336, 134, 236, 26)),
      ui::Label(ui::kStaticId, "色で表示：保存時に表示画面と異なる線色で出力する場合に使用します。",
                Px(336, 170, 236, 44)),
      ui::Label(ui::kStaticId,
                "Ｐｅｎ番号で表示：ＪＷＦファイルで独自の線色を使用されている場合に使用します。",
                Px(336, 216, 236, 44)),
      ui::Button(ui::kIdOk, "OK", Px(336, 276, 114, 28), ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", Px(458, 276, 114, 28)),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return {182, "保存時の線色の補正", Px(0, 0, 584, 318).w, Px(0, 0, 584, 318).h, {"ＭＳ Ｐゴシック", 9},
          std::move(c)};
}

// Pens count from 1 and the array from 0, so pen must be 1 to 9. The reference lets callers write
// the setting directly.
int& Target(int pen) { return ProgramSettings.s75C[pen - 1]; }

// The screen colour of Jw pen `pen` by its AutoCAD colour in the colour map.
gdi::ColorRef PenColour(int pen) { return AciScreenColour(ColourCodeToAci(pen)); }

}  // namespace

// Pen 1 stands apart at 1259; pens 2 to 9 give 1010 to 1017.
int SaveFixEditId(int pen) { return pen == 1 ? 1259 : 1008 + pen; }

CSaveColorFixDlg::CSaveColorFixDlg(ui::Dialog* parent) : Dialog(SaveFixTemplate(), parent) {
  for (int pen = 1; pen <= 9; ++pen) targets_[pen - 1] = Target(pen);
  // mode_ is the index of the radio button, so any non-zero setting is brought to 1.
  mode_ = ProgramSettings.s75CM != 0 ? 1 : 0;
  header_ = "変更後の線色";
}

void CSaveColorFixDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kSaveFixHeader, header_);
  // Pen numbers are what the table's users expect: 1-9.
  for (int pen = 1; pen <= 9; ++pen) ui::DdxInt(dx, SaveFixEditId(pen), targets_[pen - 1], 1, 9);
  ui::DdxRadio(dx, kSaveFixByColour, mode_);
}

bool CSaveColorFixDlg::OnInitDialog() {
  // The base call comes first because ApplyMode begins by reading the controls back into the
  // members.
  Dialog::OnInitDialog();
  ApplyMode();
  return true;
}

void CSaveColorFixDlg::ReloadTargets() {
  for (int pen = 1; pen <= 9; ++pen) targets_[pen - 1] = Target(pen);
}

bool CSaveColorFixDlg::ApplyMode() {
  // Reads the chosen radio button together with the boxes, so a box outside 1 to 9 makes the whole
  // switch fail, and the caller then keeps the old mode setting.
  if (!UpdateData(true)) return false;
  const bool by_pen = mode_ == 1;
  if (by_pen) ReloadTargets();
  for (int pen = 1; pen <= 9; ++pen) ShowItem(SaveFixEditId(pen), by_pen);
  header_ = by_pen ? "対応するPen番号" : "変更後の線色";
  UpdateData(false);
  Invalidate(kSaveFixArea);
  return true;
}

bool CSaveColorFixDlg::StoreBoxes() {
  // The settings are touched after the whole read has succeeded, so one bad box leaves the old
  // values of the other pens in place too.
  if (!UpdateData(true)) return false;
  for (int pen = 1; pen <= 9; ++pen) Target(pen) = targets_[pen - 1];
  return true;
}

void CSaveColorFixDlg::OnOK() {
  if (!StoreBoxes()) return;
  EndDialog(ui::kIdOk);
}

void CSaveColorFixDlg::OnCommand(int id) {
  if (id >= kSaveFixFirstStep && id < kSaveFixFirstStep + 9) {
    int& target = Target(id - kSaveFixFirstStep + 1);
    // 8 steps to 9, 9 goes round to 1, and a value out of range, such as 0, also becomes 1.
    target = target >= 1 && target < 9 ? target + 1 : 1;
    ReloadTargets();
    UpdateData(false);
    Invalidate(kSaveFixArea);
    return;
  }
  switch (id) {
    case kSaveFixAllAtOnce: {
      // Row 1 decides for every row: if it holds 3, all pens get 4; if it holds 9 or less than 1,
      // all get 1.
      const int v = targets_[0] + 1 > 9 || targets_[0] < 1 ? 1 : targets_[0] + 1;
      for (int pen = 1; pen <= 9; ++pen) Target(pen) = v;
      ReloadTargets();
      UpdateData(false);
      Invalidate(kSaveFixArea);
      return;
    }
    case kSaveFixDefaults:
      // By default each pen is its own replacement.
      for (int pen = 1; pen <= 9; ++pen) Target(pen) = pen;
      ReloadTargets();
      UpdateData(false);
      Invalidate(kSaveFixArea);
      return;
    case kSaveFixByColour:
      // The boxes are stored before the switch hides them, and s75CM changes once they have been
      // accepted.
      if (!StoreBoxes()) {
        // A box that holds no pen number keeps the pen-number mode.
        CheckRadioButton(kSaveFixByColour, kSaveFixByPen, kSaveFixByPen);
        return;
      }
      ProgramSettings.s75CM = 0;
      ApplyMode();
      return;
    case kSaveFixByPen:
      // The setting follows a successful switch, so a failed one leaves the stored mode as it was.
      if (ApplyMode()) ProgramSettings.s75CM = 1;
      return;
    case kSaveFixReadColours: {
      CReadLineColorDlg dialog(this);
      dialog.DoModal();
      // The bars take their colours from the colour map, which that dialog may have changed, so
      // they are painted again however it ended.
      Invalidate(kSaveFixArea);
      return;
    }
    default:
      Dialog::OnCommand(id);
  }
}

void CSaveColorFixDlg::OnPaint(int id, gdi::Device& device) {
  if (id != kSaveFixArea) return;
  for (int row = 0; row < 9; ++row) {
    const int y = BarTop(row);
    device.FillRect({kSourceBarX, y, kSourceBarX + 70, y + 3}, PenColour(row + 1));
    // In pen-number mode the boxes stand here, so the target bar is left out.
    if (mode_ == 0) {
      const int target = Target(row + 1);
      // A target outside 1 to 9 is painted as no change: with 0 stored for pen 5, its target bar
      // has pen 5's own colour.
      device.FillRect({kTargetBarX, y, kTargetBarX + 70, y + 3}, PenColour(target >= 1 && target <= 9 ? target : row + 1));
    }
  }
}
