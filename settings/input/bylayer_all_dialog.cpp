/*
 * Writes one set of ByLayer choices into every layer record of two drawing files. OK moves the
 * buttons' state into the members and passes them to SetByLayerOfAllLayers, which opens both
 * files, rewrites the records in place and closes the files. Its result decides whether the dialog
 * ends or stays open.
 */
#include "settings/input/bylayer_all_dialog.h"

#include <algorithm>
#include <string>

#include "core/messages.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/layer_settings_file.h"
#include "store/drawing_reader.h"
#include "store/layer_record.h"

namespace {

namespace ui = plat::ui;

// The three ids from here, and the three from kLinetypeFirst, are consecutive. The position within
// the three, 0 to 2, is the value written to the records.
constexpr int kColourFirst = 1467;
constexpr int kTextColourCheck = 1470;
constexpr int kLinetypeFirst = 1471;
constexpr int kJwfButton = 1474;
constexpr int kExplain = 1475;
constexpr int kJwfHelp = 1476;

ui::DialogTemplate ByLayerAllTemplate() {
  return {223, "全レイヤを一括ByLayer設定", 200, 150, {}, {
      ui::GroupBox("色のByLayer", {8, 6, 90, 70}),
      ui::Radio(kColourFirst, "使用しない", {14, 18, 80, 10}, 1),
      ui::Radio(kColourFirst + 1, "同一色をByLayer", {14, 32, 80, 10}, 1),
      ui::Radio(kColourFirst + 2, "全てByLayer", {14, 46, 80, 10}, 1),
      ui::CheckBox(kTextColourCheck, "文字色は外す", {14, 60, 80, 10}),
      ui::GroupBox("線種のByLayer", {104, 6, 90, 70}),
      ui::Radio(kLinetypeFirst, "使用しない", {110, 18, 80, 10}, 2),
      ui::Radio(kLinetypeFirst + 1, "同一線をByLaer", {110, 32, 80, 10}, 2),
      ui::Radio(kLinetypeFirst + 2, "全てByLayer", {110, 46, 80, 10}, 2),
      ui::Button(kExplain, "？全レイヤをByLayerとは？", {8, 84, 120, 15}),
      ui::Button(kJwfButton, "ＪＷＦファイル読み込み", {8, 104, 100, 15}, ui::kHidden),
      ui::Button(kJwfHelp, "？", {112, 104, 16, 15}, ui::kHidden),
      ui::Button(ui::kIdOk, "OK", {140, 84, 54, 15}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {140, 104, 54, 15}),
  }};
}

constexpr const char* kExplanation =
    "  <<<<  ＢｙＬａｙｅｒとは  >>>>　(ＤＸＦ・ＤＷＧ保存のみで有効)\n\n"
    "ＢｙＬａｙｅｒとは、図形の色や線種をレイヤーの設定値に従わせることです。\n\n"
    "レイヤーの色や線種を変更すると、そのレイヤーの全ての図形の色や線種が変わります。\n\n"
    "ＤＸＦ・ＤＷＧを読み込んだＣＡＤで、レイヤー単位に色や線種を変更できます。\n\n"
    "  <<<<  全レイヤをＢｙＬａｙｅｒとは  >>>>\n\n"
    "選択したレイヤーだけでなく、全てのレイヤーの色と線種をＢｙＬａｙｅｒにします。\n\n"
    "ＤＸＦ・ＤＷＧ保存のみで有効です。";

}  // namespace

int SetByLayerOfAllLayers(int colour_choice, int linetype_choice, int text_colour_excluded) {
  DrawingFile dat;
  DrawingFile sum;
  QxDrawingHeader dat_header;
  QxDrawingHeader sum_header;
  // Both files are opened before the first write, so a missing one leaves the other unchanged. The
  // two tags appear in the error text, for example "(LAY_fp2)".
  if (!OpenLayerFiles(&dat, &dat_header, "tmp_fp2", &sum, &sum_header, "LAY_fp2")) return -1;
  struct Target {
    DrawingFile* file;
    const QxDrawingHeader* header;
  };
  for (Target t : {Target{&dat, &dat_header}, Target{&sum, &sum_header}}) {
    // The header's count is limited to the records the file really has, and a negative count
    // becomes 0. With a count of 5 and 3 records, 3 are rewritten.
    const int64_t count =
        std::clamp<int64_t>(t.header->layer_count, 0, t.file->records(QxSection::kLay));
    for (int64_t i = 0; i < count; ++i) {
      QxLayerRecord r;
      // The whole record is read first, so that writing it back keeps the fields other than the
      // three ByLayer ones.
      if (t.file->Read(QxSection::kLay, i, &r) != 0) break;
      r.bylayer_colour = int16_t(colour_choice);
      r.bylayer_linetype = int16_t(linetype_choice);
      r.bylayer_text_colour = text_colour_excluded;
      if (t.file->Write(QxSection::kLay, i, &r) != 0) break;
    }
  }
  // A failed close counts as a failure of the whole operation: the caller gets -1 and OnOK keeps
  // the dialog open.
  if (dat.Close() != 0 || sum.Close() != 0) {
    ShowErrorBox("%s をオープンできない(tmp_fp2)", DrawingFilePath(kDrawingFileName).c_str());
    return -1;
  }
  return 0;
}

CByLayerAllDlg::CByLayerAllDlg(ui::Dialog* parent) : Dialog(ByLayerAllTemplate(), parent) {}

void CByLayerAllDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxRadio(dx, kColourFirst, colour_choice_);
  ui::DdxCheck(dx, kTextColourCheck, text_colour_excluded_);
  ui::DdxRadio(dx, kLinetypeFirst, linetype_choice_);
}

void CByLayerAllDlg::OnCommand(int id) {
  if (id == kExplain) {
    // The text goes in as an argument of "%s", so it is never read as a format itself.
    ShowInfoBox("%s", plat::text::Cp932Literal(kExplanation).c_str());
    return;
  }
  Dialog::OnCommand(id);
}

void CByLayerAllDlg::OnOK() {
  if (!UpdateData(true)) return;
  // A write that failed keeps the dialog open: the caller takes OK as done.
  if (SetByLayerOfAllLayers(colour_choice_, linetype_choice_, text_colour_excluded_) != 0) return;
  EndDialog(ui::kIdOk);
}
