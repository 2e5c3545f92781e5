/*
 * Lets the user view and edit two colour maps, from AutoCAD colours to Jw colour codes and back,
 * one direction at a time. A click on the painted area goes through ColourConvHitTest to PickAci
 * or PickJw: the source colour is picked first, then the target, and Register stores the pair in
 * the map. Selection, frames and update marks live in the global QxColourConvEditor, which the
 * painting and the list text read. Each change to a map therefore ends with rebuilding the list or
 * repainting. The settings file is written only by the close button, if something was changed.
 */
#include "settings/input/colour_conversion_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/text_dialogs.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "settings/input/colour_swatches.h"

// The state is kept outside the dialog object and survives its closing. OnInitDialog clears the
// frames, blocks and update marks that an earlier opening may have left.
ColourConvEditorState QxColourConvEditor;

void ResetColourConvEditor() { QxColourConvEditor = ColourConvEditorState{}; }

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;
using plat::text::Cp932Literal;

constexpr gdi::ColorRef kBlack = gdi::Rgb(0, 0, 0);
constexpr gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);
constexpr gdi::ColorRef kDarkGrey = gdi::Rgb(64, 64, 64);
constexpr gdi::ColorRef kArrowGrey = gdi::Rgb(168, 168, 168);

// Painted positions, client pixels.
constexpr int kAciBarX = 20;
constexpr int kJwBarX = 310;
// The grid tops are shared by the hit test and the cell rectangles, but the hit test holds the
// column and bar edges as plain numbers. Moving a grid or a bar means changing both places.
constexpr int kAciGridTop = 260;
constexpr int kJwGridTop = 245;
constexpr int kJwShift = 290;  // the Jw grid stands this far right of the AutoCAD grid
constexpr int kAciBlockX = 562;
constexpr int kJwBlockX = 702;
constexpr int kLabelX = 800;
constexpr int kToJwwLabelY = 550;
constexpr int kToDxfLabelY = 580;

ColourConvEditorState& E() { return QxColourConvEditor; }

// Client pixels to dialog units of the dialog's font ("ＭＳ ゴシック" 10 pt: 6 x 13 pixels).
constexpr ui::DuRect Px(int x, int y, int w, int h) {
  // Integer division rounds down: Px(8, 20, 208, 176) gives {5, 12, 138, 108}.
  return {x * 2 / 3, y * 8 / 13, w * 2 / 3, h * 8 / 13};
}

ui::DialogTemplate ConversionTemplate() {
  return {237, "DXF･DWG <=> JWW変換時の色変換設定", 613, 400, {"ＭＳ ゴシック", 10}, {
      // First, so that the other controls lie over it.
      ui::OwnerDrawn(kColourConvArea, {0, 0, 613, 400}),
      ui::GroupBox("ＤＷＧ・ＤＸＦ基本色", Px(8, 20, 208, 176)),
      ui::GroupBox("ＪＷＷ基本色", Px(298, 20, 232, 176)),
      ui::GroupBox("ＤＷＧ・ＤＸＦ色", Px(8, 212, 208, 428)),
      ui::GroupBox("ＪＷＷ拡張色(SXF)", Px(298, 212, 232, 428)),
      ui::Button(kColourConvHelpAci, "?", Px(180, 0, 30, 20)),
      ui::Button(kColourConvHelpJw, "?", Px(494, 0, 30, 20)),
      ui::Edit(kColourConvDirectionText, Px(224, 292, 72, 124),
               ui::kReadOnly | ui::kMultiLine | ui::kCenter),
      ui::Button(kColourConvRegister, "登録(&W)", Px(222, 432, 76, 30), ui::kDisabled),
      ui::Edit(kColourConvList, Px(545, 8, 368, 414), ui::kReadOnly | ui::kMultiLine | ui::kVScroll),
      ui::GroupBox("初期化", Px(545, 428, 250, 100), 1808),
      ui::Button(kColourConvAll, "全色", Px(555, 452, 54, 28)),
      ui::Button(kColourConv25, "25色", Px(613, 452, 54, 28)),
      ui::Button(kColourConv9, "9色", Px(671, 452, 54, 28)),
      ui::Button(kColourConvLegacy, "旧設定", Px(729, 452, 58, 28)),
      ui::Button(kColourConvHelpPresets, "?", Px(555, 488, 54, 28)),
      ui::Button(kColourConvHelpLegacy, "?", Px(729, 488, 58, 28)),
      ui::Button(kColourConvWebPage, "？解説", Px(805, 440, 108, 30)),
      ui::Button(kColourConvClose, "閉じる", Px(805, 488, 108, 36)),
      ui::GroupBox("選択した線色", Px(554, 538, 240, 104)),
      ui::Label(ui::kStaticId, "DWG･DXF==>JWW", Px(803, 555, 99, 18), ui::kCenter),
      ui::Label(ui::kStaticId, "DWG･DXF<==JWW", Px(803, 585, 99, 18), ui::kCenter),
  }};
}

// --- texts

std::string Printf(const char* format, int a, int b = 0, int c = 0) {
  // The longest text made here is three numbers with commas or a short caption, well within the
  // buffer. Formats with fewer than three fields ignore the extra arguments.
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

std::string RgbText(gdi::ColorRef rgb) {
  // Red is in the lowest byte of a ColorRef, so Rgb(255, 128, 0) becomes "255,128,  0".
  return Printf("%3d,%3d,%3d", static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                static_cast<int>(rgb >> 16 & 0xFF));
}

// The name of ACI 1-9, else "RGB(r,g,b)" of its palette entry.
std::string AciText(int aci) {
  const std::string text = PaletteEntryText(aci);
  return aci >= 1 && aci <= 9 ? text : "RGB(" + text + ")";
}

// The English name of a pen or SXF standard colour, from 117 the RGB of ACI code - 100.
std::string CodeText(int code) {
  return code <= 116 ? ColourName(code) : "RGB(" + PaletteEntryText(code - 100) + ")";
}

// What a Jw colour code looks like: the pen and SXF tables up to 116, then the palette.
gdi::ColorRef JwColour(int code) {
  // Code 117 takes the colour of ACI 17 and code 355 that of ACI 255.
  return code <= 116 ? PaletteEntryRgbValue(code) : AciToRgb(code - 100);
}


void AppendLine(std::string* out, const std::string& line) {
  *out += line;
  *out += "\r\n";
}

void AppendParagraph(std::string* out, const char* text) {
  AppendLine(out, text);
  AppendLine(out, "");
}

void AppendIntroduction(std::string* out, int direction) {
  AppendLine(out, "");
  AppendParagraph(out,
                  "AutoCADは255の線色を扱います。Jw_cadは基本色9色+拡張(SXF)16色+ユーザ設定拡張(SXF)色を"
                  "扱います。この２つのCADソフトウエアの線色変換についてOrdavinの初期設定を変更する時に"
                  "使用ください。");
  if (direction == 0) {
    AppendLine(out, std::string(50, '/'));
    AppendLine(out, " // ＤＷＧ・ＤＸＦ => ＪＷＷ変換時の線色変換設定 //");
    AppendLine(out, std::string(50, '/'));
    AppendLine(out, "");
    AppendParagraph(out,
                    "【重要】この設定は[JWWファイル出力設定]画面でJWWバージョンを\"Ver4.20～(255色)\"に"
                    "指定した時のみ有効です。");
  } else {
    AppendLine(out, std::string(50, '*'));
    AppendLine(out, " ** ＪＷＷ => ＤＷＧ・ＤＸＦ変換時の線色変換設定 **");
    AppendLine(out, std::string(50, '*'));
    AppendLine(out, "");
    AppendParagraph(out,
                    "【重要】この設定は[DXF･DWGファイル出力設定]画面で表示色を\"255色\"に指定した時のみ"
                    "有効です。");
  }
  AppendParagraph(out,
                  "・線色変換の仕組みは以前の版で作り直されました。それより前に独自に設定した線色変換は"
                  "設定し直す必要がある場合があります。");
  AppendLine(out,
             "・[旧設定]ボタンで以前の設定を一定の範囲で読み込めます。");
  AppendLine(out, "・旧設定を読込可能線色");
  AppendLine(out, "　　　　　JWW　 線色:101～355(基本色1～9は読込不可)");
  AppendLine(out, "　　　　DWG・DXF線色:  8～255(基本色1～7は読込不可)");
  AppendLine(out, "");
  AppendParagraph(out, "・それ以外の線色は、この画面で改めて登録してください。");
  AppendParagraph(out,
                  "・右下の[DWG･DXF==>JWW]と[DWG･DXF<==JWW]をクリックすると変換の向きが切り替わります。");
  AppendParagraph(out, "・この画面は図面上の右クリックメニュー「(Ｎew)色変換設定」からも開けます。");
  AppendParagraph(out,
                  "・変換元の色を選ぶと現在の変換先が表示されます。変換先の色を選んで[登録(&W)]を押すと"
                  "登録されます。[初期化]の各ボタンは変換表全体を初期値に戻します。");
  AppendParagraph(out, "・下の一覧で行頭に\"UpDate\"とある行は、この画面で登録した色です。");
  AppendParagraph(out,
                  "・一覧の番号はDWG･DXF側がAutoCADのインデックスカラー番号、JWW側がOrdavinのJw色番号"
                  "です。");
  AppendParagraph(out, "・\"RGB(***,***,***)\"は赤・緑・青の値(0～255)です。");
  AppendParagraph(out, "・この説明の最後に、上級者向けに設定ファイルを直接編集する方法を記しています。");
}

void AppendMapList(std::string* out, int direction) {
  const ColourConvEditorState& e = E();
  // The index is an AutoCAD colour in direction 0 and a slot of the other map in direction 1. Both
  // results are six characters wide, which keeps the columns aligned.
  auto mark = [&](int index) { return e.updated[static_cast<size_t>(index)] != 0 ? "UpDate" : "      "; };
  char line[160];
  if (direction == 0) {
    AppendLine(out, "  ------------------紐付け設定リスト-------------");
    AppendLine(out, "      ＤＷＧ･ＤＸＦ   ＝≫＝≫＝≫   ＪＷＷ");
    AppendLine(out, "  -----------------------------------------------");
    for (int aci = 1; aci <= 255; ++aci) {
      // The target is looked up in the live map, so a list built after a registration shows the
      // new pair.
      const int code = AciToColourCode(aci);
      std::snprintf(line, sizeof line, "%s %3d_%-16s ＝≫ %3d_%-12s", mark(aci), aci,
                    AciText(aci).c_str(), code, CodeText(code).c_str());
      AppendLine(out, line);
      if (aci % 5 == 0) AppendLine(out, "");
    }
  } else {
    AppendLine(out, "  ******************紐付け設定リスト*************");
    AppendLine(out, "      ＤＷＧ･ＤＸＦ   ≪＝≪＝≪＝   ＪＷＷ");
    AppendLine(out, "  ***********************************************");
    // This map is walked by slot, not by code, because the Jw codes have a gap between 9 and the
    // extended colours. The grey slot has no AutoCAD partner and gets a fixed line instead of a
    // lookup.
    for (int slot = 1; slot < kJwwToDxfEntries; ++slot) {
      const int code = JwCodeOfSlot(slot);
      if (slot == kJwwToDxfGreySlot) {
        std::snprintf(line, sizeof line, "                            ≪＝ %3d    欠番   ", code);
      } else {
        const int aci = ColourCodeToAci(code);
        std::snprintf(line, sizeof line, "%s %3d_%-16s ≪＝ %3d_%-12s", mark(slot), aci,
                      AciText(aci).c_str(), code, CodeText(code).c_str());
      }
      AppendLine(out, line);
      if (slot % 5 == 0) AppendLine(out, "");
    }
  }
}

void AppendBulkEditing(std::string* out) {
  AppendLine(out, "");
  AppendLine(out, std::string(50, '='));
  AppendLine(out, "　上級者向け：設定ファイルの直接編集による一括変更");
  AppendLine(out, std::string(50, '='));
  AppendParagraph(out, "・設定ファイルはメニューの「設定ファイルを開く」から開けます。");
  AppendParagraph(out,
                  "・【注意】書き換えを誤ると線色が正しく変換されなくなります。Ordavinを終了してから"
                  "編集してください。");
  AppendParagraph(out,
                  "・\"2001\"～\"2255\"の行はAutoCADの色1～255をJw色番号に対応させる値、\"3001\"～\"3009\"と"
                  "\"3101\"～\"3355\"の行はJw色番号をAutoCADの色に対応させる値です。\"=\"の後の数値だけが"
                  "読み込まれます。");
  AppendParagraph(out, "・数値の後ろの説明文は編集する必要はありません。次の保存時に書き直されます。");
  AppendParagraph(out,
                  "・編集前には設定ファイルの控えを取ってください。[初期化]のボタンで戻すか、設定ファイルを"
                  "削除すると初期値に戻ります。");
  AppendParagraph(out, "・扱えるのはインデックスカラーだけです。トゥルーカラーやカラーブックは扱えません。");
  AppendParagraph(out,
                  "・Jw色番号101～355はSXFの色番号に100を足した番号です。Jw_cadは117以降をAutoCADの色17"
                  "以降のRGBで表示します。");
  AppendParagraph(out, "・各行は桁がそろっているので、表計算ソフトに固定長で読み込むと編集しやすくなります。");
}

// --- painting

void SetTextFont(gdi::Device& d) {
  gdi::Font font;
  font.face = Cp932Literal("ＭＳ ゴシック");
  font.height = 14;
  d.SetFont(font);
  // With a transparent background the captions do not paint boxes over what is already drawn. The
  // positions passed to Text are the top left corner of the string.
  d.SetBkMode(gdi::BkMode::kTransparent);
  d.SetTextColor(kBlack);
  d.SetTextAlign(gdi::kAlignLeft | gdi::kAlignTop);
}

void Text(gdi::Device& d, int x, int y, const std::string& utf8) { d.TextOut(x, y, Cp932Literal(utf8)); }

// A frame of w x h at (x, y): its outline in `first`, a two-pixel top and left edge in
// `second` one pixel outside, and a one-pixel right and bottom edge in `first` outside.
void Frame(gdi::Device& d, int x, int y, int w, int h, gdi::ColorRef first, gdi::ColorRef second) {
  d.FillRect({x, y, x + w, y + 1}, first);
  d.FillRect({x, y + h - 1, x + w, y + h}, first);
  d.FillRect({x, y, x + 1, y + h}, first);
  d.FillRect({x + w - 1, y, x + w, y + h}, first);
  d.FillRect({x - 2, y - 2, x + w, y}, second);
  d.FillRect({x - 2, y - 2, x, y + h}, second);
  d.FillRect({x + w, y - 1, x + w + 1, y + h + 1}, first);
  d.FillRect({x - 1, y + h, x + w + 1, y + h + 1}, first);
}

// A block arrow: shaft from `tail` to `neck` between shaft_top and shaft_bottom, head from
// `neck` to the tip at (tip, mid) between head_top and head_bottom.
void Arrow(gdi::Device& d, int tail, int neck, int tip, int shaft_top, int shaft_bottom,
           int head_top, int head_bottom) {
  // The tip is at half the head's height: 132 and 272 give 202. With a tip left of the neck the
  // same points make an arrow to the left. The first point is repeated at the end, because a
  // polyline does not close itself.
  const int mid = (head_top + head_bottom) / 2;
  const gdi::Point points[] = {{tail, shaft_top},   {neck, shaft_top},    {neck, head_top},
                               {tip, mid},          {neck, head_bottom},  {neck, shaft_bottom},
                               {tail, shaft_bottom}, {tail, shaft_top}};
  d.SetPen({gdi::PenStyle::kSolid, 3, kArrowGrey});
  d.Polyline(points);
}

void Bar(gdi::Device& d, int x, int y, gdi::ColorRef colour, bool black_left) {
  d.FillRect({x, y, x + 70, y + 9}, colour);
  // Used for the colour that appears black or white depending on the background: the left half is
  // black and the right half keeps the given colour.
  if (black_left) d.FillRect({x, y, x + 35, y + 9}, kBlack);
}

void SelectionFrame(gdi::Device& d, const gdi::Rect& cell, bool bar) {
  if (bar) {
    // A bar's frame also takes in the name beside it. For ACI 1, whose bar starts at (20, 55), the
    // frame starts at (16, 52) and is 195 pixels wide.
    Frame(d, cell.left - 4, cell.top - 3, 195, 15, kWhite, kDarkGrey);
  } else {
    Frame(d, cell.left - 1, cell.top - 1, 13, 13, kBlack, kBlack);
  }
}

// Column of a unit digit in a grid whose odd block starts at `left`: 9, 7, 5, 3, 1 from
// `left`, then 0, 2, 4, 6, 8 from left + 100.
int GridColumnX(int left, int unit) {
  // The gap of 100 pixels between the blocks leaves room for the row captions. Unit 7 is at left +
  // 15, unit 1 at left + 60 and unit 4 at left + 130.
  return unit % 2 == 1 ? left + 15 * ((9 - unit) / 2) : left + 100 + 15 * (unit / 2);
}

// The same order as in GridColumnX. If one changes without the other, a click picks a different
// colour from the one painted under it.
constexpr int kUnitsOdd[5] = {9, 7, 5, 3, 1};
constexpr int kUnitsEven[5] = {0, 2, 4, 6, 8};

// The unit digit under x in a grid: odd block [odd_left, odd_right], even block likewise;
// -1 outside both.
int GridUnit(int x, int odd_left, int odd_right, int even_left, int even_right) {
  // A column is 15 pixels wide including the gap after the cell, so a click in the gap counts for
  // the cell on its left. The widest block passed in gives 74 / 15 = 4; the limit keeps the index
  // inside the array if a block is made wider.
  if (x >= odd_left && x <= odd_right) return kUnitsOdd[std::min((x - odd_left) / 15, 4)];
  if (x >= even_left && x <= even_right) return kUnitsEven[std::min((x - even_left) / 15, 4)];
  return -1;
}

}  // namespace

ColourConvHit ColourConvHitTest(int x, int y) {
  // The same 104 x 23 area that PaintDirection frames around the active label.
  if (x >= kLabelX && x <= kLabelX + 104) {
    if (y >= kToJwwLabelY && y <= kToJwwLabelY + 23) return {ColourConvHit::kDirectionToJww, 0};
    if (y >= kToDxfLabelY && y <= kToDxfLabelY + 23) return {ColourConvHit::kDirectionToDxf, 0};
  }
  // The nine bars are 15 pixels apart, and the area reaches far enough right to include their
  // names. At y 183 the result is 129 / 15 + 1 = 9, so the value cannot exceed 9.
  if (x >= 20 && x <= 210 && y >= 54 && y <= 183) return {ColourConvHit::kAci, (y - 54) / 15 + 1};
  if (y >= kAciGridTop && y <= 630) {
    const int unit = GridUnit(x, 30, 100, 128, 200);
    if (unit >= 0) {
      // A click at (50, 300) gives unit 7 and row 40 / 15 = 2, so 20 + 10 + 7 = 37.
      // AciCellRect(37) starts at (45, 290) and contains that point.
      const int aci = 10 * ((y - kAciGridTop) / 15) + 10 + unit;
      // The last row would run to 259, but the colours end at 255. The four empty places answer
      // with a sound instead of a pick.
      return aci <= 255 ? ColourConvHit{ColourConvHit::kAci, aci} : ColourConvHit{ColourConvHit::kBeep, aci};
    }
  }
  if (x >= 310 && x <= 526 && y >= 54 && y <= 187) return {ColourConvHit::kJw, (y - 54) / 15 + 1};
  if (x >= 310 && x <= 526 && y >= 243 && y <= 630) {
    // The shift moves the Jw grid's left edge from 320 to 65, to which the block limits in the
    // next line refer.
    const int shifted = x - 255;
    const int unit = GridUnit(shifted, 65, 138, 165, 239);
    if (unit >= 0) {
      // The clickable band begins at 243, two pixels above the grid, and these pixels still count
      // as the first row.
      const int row = std::max(0, (y - kJwGridTop) / 15);
      // A click at (337, 262) is shifted to 82, which gives unit 7, and row 17 / 15 = 1, so the
      // code is 100 + 10 + 7 = 117.
      const int code = 100 + 10 * row + unit;
      // The place of code 100 is the crossed-out cell, and 356-359 would lie in the last row
      // behind the final colour.
      if (code == 100 || code > 355) return {ColourConvHit::kBeep, code};
      return {ColourConvHit::kJw, code};
    }
  }
  return {};
}

gdi::Rect AciCellRect(int aci) {
  if (aci >= 1 && aci <= 9) return {kAciBarX, 15 * aci + 40, kAciBarX + 70, 15 * aci + 49};
  // Numbers outside 1-255 get an empty rectangle, so callers that draw around the cell have to
  // check the number first.
  if (aci < 10 || aci > 255) return {};
  const int x = GridColumnX(30, aci % 10);
  const int y = kAciGridTop + 15 * ((aci - 10) / 10);
  return {x, y, x + 12, y + 12};
}

gdi::Rect JwCellRect(int code) {
  if (code >= 1 && code <= 9) return {kJwBarX, 15 * code + 40, kJwBarX + 70, 15 * code + 49};
  // Code 100 has a cell although it is no colour, because PaintPanels needs its place for the
  // cross. Codes 10-99 have none.
  if (code < 100 || code > 355) return {};
  const int x = GridColumnX(30 + kJwShift, code % 10);
  const int y = kJwGridTop + 15 * ((code - 100) / 10);
  return {x, y, x + 12, y + 12};
}

std::string ColourConvListText() {
  // A stored direction other than 0 counts as 1, the same reading as in Direction().
  const int direction = ProgramSettings.ColorDialogDirection != 0 ? 1 : 0;
  std::string text;
  AppendIntroduction(&text, direction);
  AppendMapList(&text, direction);
  AppendBulkEditing(&text);
  return text;
}

CColorConvDlg::CColorConvDlg(ui::Dialog* parent) : Dialog(ConversionTemplate(), parent) {}

int CColorConvDlg::Direction() const { return ProgramSettings.ColorDialogDirection != 0 ? 1 : 0; }

bool CColorConvDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  ColourConvEditorState& e = E();
  e.selected_jw = 0;
  e.aci_framed = e.jw_framed = false;
  e.aci_block = e.jw_block = false;
  e.updated.fill(0);
  EnableItem(kColourConvRegister, false);
  // The presets with 25 and 9 colours exist only for the map towards JWW.
  EnableItem(kColourConv25, Direction() == 0);
  EnableItem(kColourConv9, Direction() == 0);
  Rebuild();
  ShowDirection();
  return true;
}

// The text is made from the maps, not from the selection, so a pair that has been picked but not
// registered does not appear in it.
void CColorConvDlg::Rebuild() { SetItemText(kColourConvList, ColourConvListText()); }

void CColorConvDlg::ShowDirection() {
  SetItemText(kColourConvDirectionText, Direction() == 0
                                            ? "ＤＷＧ\r\nＤＸＦ\r\n\r\n↓↓↓\r\n\r\nＪＷＷ"
                                            : " ＪＷＷ\r\n\r\n ↓↓↓\r\n\r\n ＤＷＧ\r\n ＤＸＦ");
  Invalidate(kColourConvArea);
}

void CColorConvDlg::SetDirection(int direction) {
  ColourConvEditorState& e = E();
  // Stored first, because Rebuild and ShowDirection read the direction back from the settings.
  ProgramSettings.ColorDialogDirection = static_cast<int8_t>(direction);
  e.aci_block = e.jw_block = false;
  EnableItem(kColourConv25, direction == 0);
  EnableItem(kColourConv9, direction == 0);
  e.aci_framed = e.jw_framed = false;
  // The marks are indexed by AutoCAD colour in one direction and by slot in the other, so they
  // would mark the wrong lines after a switch.
  e.updated.fill(0);
  // A pair picked for the other map is no longer shown: it can no longer be registered.
  EnableItem(kColourConvRegister, false);
  Rebuild();
  ShowDirection();
}

void CColorConvDlg::PickAci(int aci) {
  ColourConvEditorState& e = E();
  e.selected_aci = aci;
  e.aci_framed = e.aci_block = true;
  e.aci_block_pen = false;
  // In direction 0 the AutoCAD colour is the source: its present target is looked up and shown,
  // and Register stays disabled until a Jw colour is picked. In direction 1 it is the target, so
  // the Jw source stays selected and the pair can be registered.
  if (Direction() == 0) {
    e.selected_jw = AciToColourCode(aci);
    e.jw_framed = e.jw_block = true;
    EnableItem(kColourConvRegister, false);
  } else {
    EnableItem(kColourConvRegister, true);
  }
  Invalidate(kColourConvArea);
}

void CColorConvDlg::PickJw(int code) {
  ColourConvEditorState& e = E();
  e.selected_jw = code;
  e.jw_framed = e.jw_block = true;
  // The mirror image of PickAci: in direction 1 the Jw code is the source and replaces the AutoCAD
  // selection, while in direction 0 it completes the pair.
  if (Direction() == 1) {
    e.selected_aci = ColourCodeToAci(code);
    e.aci_framed = e.aci_block = true;
    // For the pens 1-9 the AutoCAD block shows the screen colour instead of the palette colour.
    // PickAci switches this off again.
    e.aci_block_pen = code <= 9;
    EnableItem(kColourConvRegister, false);
  } else {
    EnableItem(kColourConvRegister, true);
  }
  Invalidate(kColourConvArea);
}

void CColorConvDlg::Register() {
  ColourConvEditorState& e = E();
  if (Direction() == 0) {
    // A pair the map does not accept leaves the button enabled and sets neither an update mark nor
    // the changed flag.
    if (!SetAciToColourCode(e.selected_aci, e.selected_jw)) return;
    e.updated[static_cast<size_t>(e.selected_aci)] = 1;
  } else {
    if (!SetColourCodeToAci(e.selected_jw, e.selected_aci)) return;
    // The code itself cannot be the index, since the marks follow the map's slots, as in the list.
    e.updated[static_cast<size_t>(JwwToDxfSlot(e.selected_jw))] = 1;
  }
  EnableItem(kColourConvRegister, false);
  // The map in memory is already changed at this point. The flag makes the close button write the
  // settings file.
  e.changed = 1;
  Rebuild();
  ui::PlaySound(ui::Sound::kAsterisk);
}

void CColorConvDlg::ApplyWholeMap(int id) {
  const bool to_jww = Direction() == 0;
  const char* question = nullptr;
  const char* message = nullptr;
  // The map towards DXF has only the full reset; its other two buttons are disabled, and their ids
  // are ignored here as well.
  if (!to_jww && id != kColourConvAll) return;
  switch (id) {
    case kColourConvAll:
      question = to_jww ? "　DWG･DXF線色=>JWW線色設定を\n\r\n\rOrdavinの初期値にしますか？"
                        : "JWW線色=>DWG･DXF線色設定を\n\r\n\rOrdavinの初期値にしますか？";
      message = to_jww ? "DWG･DXF線色=>JWW線色(256色)設定を初期化しました"
                       : "JWW線色=>DWG･DXF線色(255色)設定を初期化しました";
      break;
    case kColourConv25:
      question = "　DWG･DXF線色=>JWW線色設定を\n\r\n\rOrdavinの25色初期値にしますか？";
      message = "DWG･DXF線色=>JWW線色(25色)設定を初期化しました";
      break;
    // OnCommand passes three ids only, so this is the preset with 9 colours.
    default:
      question = "　DWG･DXF線色=>JWW線色設定を\n\r\n\rOrdavinの9色初期値にしますか？";
      message = "DWG･DXF線色=>JWW線色(9色)設定を初期化しました";
      break;
  }
  // Any answer but yes leaves the map, the marks and the selection as they were.
  if (AskYesNo("%s", Cp932Literal(question).c_str()) != ui::kIdYes) return;
  if (!to_jww) {
    ResetJwwToDxfMap();
  } else if (id == kColourConvAll) {
    ApplyDxfToJwwPreset(DxfToJwwPreset::kAllColours);
  } else {
    ApplyDxfToJwwPreset(id == kColourConv25 ? DxfToJwwPreset::kColours25 : DxfToJwwPreset::kColours9);
  }
  ColourConvEditorState& e = E();
  e.aci_framed = e.jw_framed = false;
  // The whole map has been replaced, so marks for single registered entries no longer apply. They
  // must be cleared before Rebuild, which prints them.
  e.updated.fill(0);
  Rebuild();
  e.aci_block = e.jw_block = false;
  EnableItem(kColourConvRegister, false);
  ShowDirection();
  ShowInfoBox("%s", Cp932Literal(message).c_str());
  e.changed = 1;
}

void CColorConvDlg::LoadLegacy() {
  const bool to_jww = Direction() == 0;
  const char* question = to_jww ? "Ordavin Ver3.13p以前の\n\n旧DXF=>JWW色変換設定を読込みますか？"
                                : "Ordavin Ver3.13p以前の\n\n旧JWW=>DXF色変換初期設定値を読込みますか？";
  if (AskYesNo("%s", Cp932Literal(question).c_str()) != ui::kIdYes) return;
  // Each direction has its own loader, and the one for the direction on display runs. The other
  // map keeps its entries.
  if (to_jww) {
    LoadLegacyDxfToJww();
  } else {
    LoadLegacyJwwToDxf();
  }
  ColourConvEditorState& e = E();
  e.updated.fill(0);
  Rebuild();
  e.aci_block = e.jw_block = false;
  EnableItem(kColourConvRegister, false);
  ShowDirection();
  e.changed = 1;
  ShowInfoBox("%s", Cp932Literal(to_jww ? "DWG･DXF線色=>JWW線色_旧色変換設定を呼び込みました"
                                        : "JWW線色=>DWG･DXF線色_旧色変換設定を呼び込みました")
                        .c_str());
}

// The base class is not called, so Enter does not close the dialog, whether or not it registers a
// pair.
void CColorConvDlg::OnOK() {
  // Enter registers while "登録(&W)" is enabled; the dialog has no OK of its own.
  if (IsItemEnabled(kColourConvRegister)) Register();
}

void CColorConvDlg::OnCommand(int id) {
  switch (id) {
    case kColourConvRegister:
      Register();
      return;
    case kColourConvAll:
    case kColourConv25:
    case kColourConv9:
      ApplyWholeMap(id);
      return;
    case kColourConvLegacy:
      LoadLegacy();
      return;
    case kColourConvHelpAci:
    case kColourConvHelpJw:
    case kColourConvHelpPresets:
    case kColourConvHelpLegacy:
      ShowHelp(id);
      return;
    case kColourConvWebPage:
      OpenWebPage(ProductPageAddress("_qov_color_conv.html").c_str());
      return;
    case kColourConvClose:
      // The result is kIdCancel even after changes, so a caller cannot tell from it whether a map
      // was edited.
      EndDialog(ui::kIdCancel);
      if (E().changed != 0) WriteSettings(0);
      return;
    default:
      Dialog::OnCommand(id);
  }
}

void CColorConvDlg::OnMouse(const ui::MouseEvent& event) {
  // Only the release of the left button acts; presses and moves are ignored.
  if (event.action != ui::MouseAction::kUp || event.button != ui::MouseButton::kLeft) return;
  const ColourConvHit hit = ColourConvHitTest(event.x, event.y);
  const bool to_jww = Direction() == 0;
  switch (hit.kind) {
    case ColourConvHit::kDirectionToJww:
      SetDirection(0);
      return;
    case ColourConvHit::kDirectionToDxf:
      SetDirection(1);
      return;
    case ColourConvHit::kAci:
      // In direction 1 an AutoCAD colour is a target and needs a framed Jw source first. Without
      // one the click only makes a sound, as there would be no pair to register.
      if (to_jww || E().jw_framed) {
        PickAci(hit.value);
      } else {
        ui::PlaySound(ui::Sound::kAsterisk);
      }
      return;
    case ColourConvHit::kJw:
      // The same rule for direction 0, where the Jw colour is the target and the AutoCAD colour
      // has to be framed.
      if (!to_jww || E().aci_framed) {
        PickJw(hit.value);
      } else {
        ui::PlaySound(ui::Sound::kAsterisk);
      }
      return;
    case ColourConvHit::kBeep:
      ui::PlaySound(ui::Sound::kAsterisk);
      return;
    case ColourConvHit::kNothing:
      return;
  }
}

void CColorConvDlg::OnPaint(int id, gdi::Device& device) {
  if (id != kColourConvArea) return;
  // The font and text modes have to be set before the painting methods, which rely on them. Later
  // steps draw over earlier ones, so the selection frames come last and lie on top of the cells.
  SetTextFont(device);
  PaintPanels(device);
  PaintDirection(device);
  PaintSelection(device);
}

void CColorConvDlg::PaintPanels(gdi::Device& d) const {
  static const char* const kAciNames[9] = {" 1 (Red)",  " 2 (Yellow)",      " 3 (Green)",
                                           " 4 (Cyan)", " 5 (Blue)",        " 6 (Magenta)",
                                           " 7 (Black/White)", " 8 (DarkGray)", " 9 (LightGray)"};
  static const char* const kPenNames[9] = {" 1 (Cyan)",    " 2 (Black/White)", " 3 (Green)",
                                           " 4 (Yellow)",  " 5 (Magenta)",     " 6 (Blue)",
                                           " 7 (DarkGreen)", " 8 (LightRed)",  " 9 (AuxLine)"};
  for (int n = 1; n <= 9; ++n) {
    // The same formula as in AciCellRect and JwCellRect for 1-9, so frames and clicks meet the
    // bars: n = 1 gives 55.
    const int y = 15 * n + 40;
    Bar(d, kAciBarX, y, AciToRgb(n), n == 7);
    Text(d, kAciBarX + 75, y - 2, kAciNames[n - 1]);
    Bar(d, kJwBarX, y, PaletteEntryRgbValue(n), n == 2);
    Text(d, kJwBarX + 75, y - 2, kPenNames[n - 1]);
  }
  // Column captions one row above each grid, row captions between the two blocks.
  for (int unit : {9, 7, 5, 3, 1, 0, 2, 4, 6, 8}) {
    Text(d, GridColumnX(30, unit) + 3, kAciGridTop - 15, std::to_string(unit));
    Text(d, GridColumnX(30 + kJwShift, unit) + 3, kJwGridTop - 15, std::to_string(unit));
  }
  // The caption is the number without its last digit: the first AutoCAD row, 10-19, reads "01*",
  // and the first Jw row, 100-109, reads "10*".
  for (int row = 0; row <= 24; ++row) Text(d, 108, kAciGridTop + 15 * row - 1, Printf("%02d*", row + 1));
  for (int row = 0; row <= 25; ++row) {
    Text(d, 108 + kJwShift, kJwGridTop + 15 * row - 1, Printf("%02d*", row + 10));
  }
  for (int aci = 10; aci <= 255; ++aci) {
    const gdi::Rect r = AciCellRect(aci);
    d.FillRect(r, AciToRgb(aci));
  }
  for (int code = 101; code <= 355; ++code) {
    const gdi::Rect r = JwCellRect(code);
    d.FillRect(r, JwColour(code));
  }
  // Code 100 is no colour: a crossed-out cell.
  const gdi::Rect none = JwCellRect(100);
  d.SetPen({gdi::PenStyle::kSolid, 1, kBlack});
  d.MoveTo(none.left, none.top);
  d.LineTo(none.left + 13, none.top + 13);
  d.MoveTo(none.left + 12, none.top);
  d.LineTo(none.left - 1, none.top + 13);
}

void CColorConvDlg::PaintDirection(gdi::Device& d) const {
  const bool right = Direction() == 0;
  if (right) {
    // The large arrow stands between the colour panels, the small one between the two blocks of
    // the selected pair. For the other direction both are drawn with the tip on the left.
    Arrow(d, 222, 280, 300, 152, 252, 132, 272);
    Arrow(d, 651, 681, 691, 568, 618, 558, 628);
  } else {
    Arrow(d, 298, 240, 220, 152, 252, 132, 272);
    Arrow(d, 691, 661, 651, 568, 618, 558, 628);
  }
  Frame(d, kLabelX, right ? kToJwwLabelY : kToDxfLabelY, 104, 23, kWhite, kDarkGrey);
}

void CColorConvDlg::PaintSelection(gdi::Device& d) const {
  const ColourConvEditorState& e = E();
  // The number is checked as well as the flag, because an invalid one has an empty cell rectangle
  // and its frame would land in the window's corner.
  if (e.aci_framed && IsAciColour(e.selected_aci)) {
    SelectionFrame(d, AciCellRect(e.selected_aci), e.selected_aci <= 9);
  }
  if (e.jw_framed && IsJwColourCode(e.selected_jw)) {
    SelectionFrame(d, JwCellRect(e.selected_jw), e.selected_jw <= 9);
  }
  // Captions and numbers are centred in an 87-pixel column; captions 8 pixels further left.
  auto centred = [](const std::string& cp932) {
    // CP932 takes one byte for a half-width and two for a full-width character, so bytes times 7
    // pixels is the width in this fixed-pitch font. "DWG/DXF" has 7 bytes and gets (87 - 49) / 2 =
    // 19; a text too wide for the column starts at 2.
    return std::max(2, (87 - 7 * static_cast<int>(cp932.size())) / 2);
  };
  auto block = [&](int x, const std::string& caption_utf8, gdi::ColorRef swatch, int number,
                   gdi::ColorRef rgb) {
    const std::string caption = Cp932Literal(caption_utf8);
    d.TextOut(x + centred(caption) - 8, 558, caption);
    d.FillRect({x + 1, 578, x + 81, 593}, swatch);
    // Pure white gets a black left part, to be seen on the face; SXF white 108 does not.
    if (swatch == kWhite && e.selected_jw != 108) d.FillRect({x + 1, 578, x + 42, 593}, kBlack);
    const std::string digits = Printf("%3d", number);
    d.TextOut(x + centred(digits), 595, digits);
    d.TextOut(x, 616, RgbText(rgb));
  };
  if (e.aci_block && IsAciColour(e.selected_aci)) {
    const gdi::ColorRef palette = AciToRgb(e.selected_aci);
    // The swatch may show the screen colour of a pen, but the RGB text below it still gives the
    // palette value.
    block(kAciBlockX, "DWG/DXF", e.aci_block_pen ? AciScreenColour(e.selected_aci) : palette,
          e.selected_aci, palette);
  }
  if (e.jw_block && IsJwColourCode(e.selected_jw)) {
    const gdi::ColorRef colour = JwColour(e.selected_jw);
    block(kJwBlockX, e.selected_jw <= 116 ? "  　JWW  " : "JWW(拡張)", colour, e.selected_jw,
          colour);
  }
}

void CColorConvDlg::ShowHelp(int id) {
  std::string text;
  const std::string slashes(61, '/');
  auto framed = [&](const std::string& border, const char* title) {
    AppendLine(&text, border);
    AppendLine(&text, title);
    AppendLine(&text, border);
    AppendLine(&text, "");
  };
  switch (id) {
    case kColourConvHelpAci:
      framed(slashes, "//                   DWG･DXFの色について                     //");
      AppendParagraph(&text, "・AutoCADのインデックスカラー001～255だけを扱います。トゥルーカラーやカラーブックは扱えません。");
      AppendParagraph(&text, "・AutoCADとJw_cadの間で図面をやり取りする場合は[9色]の初期化をお勧めします。");
      AppendParagraph(&text, "・[全色]ではJw_cadで255色を表示・印刷できますが編集には制約があるため、一方向の受け渡しにお勧めします。");
      AppendParagraph(&text, "・色7は白い背景では黒、黒い背景では白で表示されます。");
      AppendParagraph(&text, "・Jw_cadには印刷しない線の設定がないため、印刷しない線には9番(AuxLine、補助線)を使います。");
      AppendParagraph(&text, "・色10以降には名前がありません。奇数番号は明るい色、偶数番号は暗い色です。");
      AppendParagraph(&text, "・色250～255は明るさ51(DarkGray)、91、132、173、214、255(White)の灰色です。");
      break;
    case kColourConvHelpJw: {
      framed(slashes, "//                   JWWの色について                         //");
      AppendParagraph(&text, "・OrdavinのJw色番号は001～355です(010～100は欠番)。101～355はSXFの色番号に100を足した番号です。");
      AppendParagraph(&text, "・AutoCADとやり取りする図面には[9色]の初期化をお勧めします。");
      AppendParagraph(&text, "・2番は背景により黒または白です。9番(補助線)は表示されますが印刷されません。DWG･DXF出力時にはJWWの補助線を非表示のレイヤにまとめることができます。");
      AppendParagraph(&text, "・1～8番が通常使う色、101～116はSXFの固定色です。117以降はJw_cadがAutoCADの色17以降のRGBで表示します。");
      AppendParagraph(&text, "・初期化には[全色]、[25色]、[9色]の3種類があります。");
      AppendLine(&text, "■JWWの線色(先頭のカッコ内数字はOrdavinの管理番号です)");
      // The two loops leave out 10-100, which are not colours.
      for (int code = 1; code <= 9; ++code) {
        AppendLine(&text, Printf("(%03d) ", code) + CodeText(code) + " " + FormatPaletteRgb(code));
      }
      for (int code = 101; code <= 116; ++code) {
        AppendLine(&text, Printf("(%03d) ", code) + CodeText(code) + " " + FormatPaletteRgb(code));
      }
      for (int code = 117; code <= 355; ++code) {
        // Of the many codes from 117 only 117-119 and 353-355 are listed, with a single line of
        // dots printed at 120 in place of the rest.
        if (code == 120) AppendLine(&text, "      ・・・　中略　・・・");
        if (code >= 120 && code < 353) continue;
        AppendLine(&text, Printf("(%03d) ", code) + FormatPaletteRgb(code));
      }
      break;
    }
    case kColourConvHelpPresets:
      framed(slashes, "//                     保存時の色変換初期化                  //");
      AppendLine(&text, "■DWG･DXF=>JWW");
      AppendParagraph(&text, "【 全色 】AutoCADの255色をJw_cadの基本色とSXF色にそのまま対応させます。");
      AppendParagraph(&text, "【２５色】Jw_cadの基本色1～8とSXF標準色16色に近い色でまとめます。");
      AppendParagraph(&text, "【 ９色 】Jw_cadの基本色1～8にまとめます。補助線(9番)は使いません。");
      AppendParagraph(&text, "【旧設定】以前の版の色変換を読み込みます。");
      AppendLine(&text, "■JWW=>DWG･DXF");
      AppendParagraph(&text, "【 全色 】Ordavinの初期値に戻します。");
      AppendParagraph(&text, "【旧設定】以前の版の色変換を読み込みます。");
      break;
    // The help for the old settings is the one text here that depends on the direction.
    default: {
      const bool to_jww = Direction() == 0;
      if (to_jww) {
        framed(slashes, "//           (DWG･DXF=>JWW)旧色変換設定を読み込む            //");
      } else {
        framed(std::string(61, '*'), "**            (JWW=>DWG･DXF)旧色変換設定を読み込む           **");
      }
      AppendParagraph(&text, "・表示される番号はOrdavin独自の色番号です。");
      AppendParagraph(&text, "・色変換の仕組みは以前の版で作り直されました。");
      AppendParagraph(&text, to_jww ? "・このボタンはAutoCADの色8～255について以前の版の変換を読み込みます。"
                                    : "・このボタンはJw_cadの基本色1～9とSXF色101～116について以前の版の変換を読み込みます。");
      AppendParagraph(&text, "・もう一方の向きの旧設定は、右下の向きの表示をクリックして切り替えてから読み込んでください。");
      break;
    }
  }
  // The message dialog takes its text from this global, so it has to be filled before the dialog
  // runs.
  QxTextDialogs.LongMessageText = Cp932Literal(text);
  CLongMessageDlg dialog;
  dialog.DoModal();
}
