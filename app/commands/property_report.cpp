/*
 * Builds the property report of the current drawing in two forms side by side, an aligned display
 * text and a CSV text. The header in the record buffers and the tallies of the drawing walk supply
 * the upper part, and the layer records are read back from the drawing file. The source kind
 * decides which lines and layer columns appear. The builder takes the tallies as they stand, so
 * the command first leaves the thumbnails and has an untallied drawing walked.
 */
#include "app/commands/property_report.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "app/commands/view_commands.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/text_dialogs.h"
#include "core/text_lines.h"
#include "dxf/reader_state.h"
#include "platform/text/cp932.h"
#include "store/drawing_reader.h"
#include "store/layer_record.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/view_state.h"

namespace {

using plat::text::Cp932Literal;

// Bounds one formatting call, which is one report line, and not the whole text.
constexpr size_t kLineLimit = 4096;

// A CP932 text from a UTF-8 format and CP932 arguments.
std::string Fmt(const char* format, ...) ORDAVIN_PRINTF(1, 2);
std::string Fmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out;
  FormatCp932(&out, kLineLimit, format, args);
  va_end(args);
  return out;
}

// The layer's line type as the display text (CP932) and as the CSV text (UTF-8).
const char* DisplayLinetype(int code) {
  static const char* const kTexts[] = {"Cont", "点  ", "破1 ", "破2 ", "鎖1 ",
                                       "鎖2 ", "2鎖1", "2鎖2", "非表"};
  // Codes count from 1, so 9 picks the last entry. An unknown code gives four blanks, the CP932
  // width of the other texts, which keeps the layer columns aligned.
  return code >= 1 && code <= 9 ? kTexts[code - 1] : "    ";
}
const char* CsvLinetype(int code) {
  static const char* const kTexts[] = {
      "CONTINUOU――――――――――", "DOT・　・　・　・　・　・　・", "DASHED(1)- - - - - - - - - - ",
      "DASHED(2)―  ―  ―  ―  ―  ", "CENTER(1)―・―・―・―・―・", "CENTER(2)― - ― - ― - ― - ",
      "PHANTO(1)―・・―・・―・・―", "PHANTO(2)― - - ― - - ― - -"};
  // Code 9 has a display text but no entry here, so it leaves the CSV field empty, as an unknown
  // code does.
  return code >= 1 && code <= 8 ? kTexts[code - 1] : "";
}

// The CSV name of a layer: "_" appended to a name of digits only; "_" for an empty one.
std::string CsvLayerName(const char* name) {
  std::string n(name);
  // Starting from true is what gives an empty name its "_", since the loop then never runs; "12"
  // becomes "12_" and "A1" stays as it is.
  bool digits = true;
  for (char c : n) digits = digits && c >= '0' && c <= '9';
  if (digits) n += '_';
  return n;
}

// One figure line for both outputs. The display format carries its own label and padding, while
// the CSV label is kept apart to be quoted. A row with neither flag set appears for each source
// kind.
struct FigureRow {
  const char* display;  // the display line's format
  const char* label;    // the CSV label
  int count;
  bool dxf_only;        // shown for DXF and DWG sources only
  bool jw_only;         // shown for JWC and JWW sources only
};

}  // namespace

// Replaces the contents of both strings. The header and the tallies must already describe the
// drawing to be reported.
void BuildPropertyReport(std::string* text, std::string* csv) {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const int32_t* n = QxWalk.QxEntityTally;
  const bool dxf = h.source_kind == kSourceDxf || h.source_kind == kSourceDwg;
  const bool jw = h.source_kind == kSourceJwc || h.source_kind == kSourceJww;

  char file[kMaxPath] = {};
  std::memcpy(file, h.source_path, strnlen(h.source_path, sizeof h.source_path));
  StripDirectory(file);
  std::string version;
  if (h.source_kind == kSourceJww) version = Fmt("JWW Ver %d", int(h.jww_version));
  // A JWC source leaves the version empty, but its line is still written.
  if (dxf) version = QxDxfReader.DxfVersionText;
  // The header texts are fixed-size fields, so the length is capped at the field and a text that
  // fills it needs no terminator.
  const std::string paper(h.paper_name, strnlen(h.paper_name, sizeof h.paper_name));
  const std::string memo1(h.jw_memo1, strnlen(h.jw_memo1, sizeof h.jw_memo1));
  const std::string memo2(h.jw_memo2, strnlen(h.jw_memo2, sizeof h.jw_memo2));
  int total = 0;
  // Types 12, 14 and 19 stay out of the total. The source kind plays no part here, so a type whose
  // row is hidden below still counts.
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 17, 18, 20, 21}) total += n[type];

  std::string& t = *text;
  std::string& c = *csv;
  t = Fmt("-----------------------プロパティ-----------------------");
  c.clear();
  t += Fmt("\r\nファイル名･････････････%s", file);
  // The trailing commas pad the row to six fields, the number a layer row has further down, so the
  // CSV keeps one column count across its tables.
  c += Fmt("\"ファイル名\",\"%s\",,,,\n", file);
  t += Fmt("\r\nバージョン･････････････%s", version.c_str());
  c += Fmt("\"バージョン\",\"%s\",,,,\n", version.c_str());
  t += Fmt("\r\n基準スケール･･･････････S=1/%0.0f", h.scale);
  c += Fmt("\"基準スケール\",\"S=1/%0.0f\",,,,\n", h.scale);
  t += Fmt("\r\n用紙名･････････････････%s", paper.c_str());
  c += Fmt("\"用紙名\",\"%s\",,,,\n", paper.c_str());
  if (jw) {
    t += Fmt("\r\nJw_cadコメント(1)･･････%s", memo1.c_str());
    c += Fmt("\"Jw_cadコメント(1)\",\"%s\",,,,\n", memo1.c_str());
    t += Fmt("\r\nJw_cadコメント(2)･･････%s", memo2.c_str());
    c += Fmt("\"Jw_cadコメント(2)\",\"%s\",,,,\n", memo2.c_str());
  }
  t += Fmt("\r\n用紙の横サイズ･････････%10.0f", h.paper_width);
  c += Fmt("\"用紙の横サイズ\",\"%0.0f\",,,,\n", h.paper_width);
  t += Fmt("\r\n用紙の縦サイズ･････････%10.0f", h.paper_height);
  c += Fmt("\"用紙の縦サイズ\",\"%0.0f\",,,,\n", h.paper_height);
  if (dxf) {
    t += Fmt("\r\nペーパー空間(有=1)･････%10d", int(h.has_paper_space));
    c += Fmt("\"ペーパー空間(有=1)\",%d,,,,\n", int(h.has_paper_space));
  }
  t += Fmt("\r\n用紙方向(縦=1)･････････%10d", int(h.portrait));
  c += Fmt("\"用紙方向(縦=1)\",%d,,,,\n", int(h.portrait));
  t += Fmt("\r\n図面範囲(x1)･･･････････%10.0f", h.ext_min_x);
  c += Fmt("\"図面範囲(x1)\",\"%0.0f\",,,,\n", h.ext_min_x);
  t += Fmt("\r\n図面範囲(y1)･･･････････%10.0f", h.ext_min_y);
  c += Fmt("\"図面範囲(y1)\",\"%0.0f\",,,,\n", h.ext_min_y);
  t += Fmt("\r\n図面範囲(x2)･･･････････%10.0f", h.ext_max_x);
  c += Fmt("\"図面範囲(x2)\",\"%0.0f\",,,,\n", h.ext_max_x);
  t += Fmt("\r\n図面範囲(y2)･･･････････%10.0f", h.ext_max_y);
  c += Fmt("\"図面範囲(y2)\",\"%0.0f\",,,,\n", h.ext_max_y);
  t += Fmt("\r\n図形合計数･････････････  %8d", total);
  c += Fmt("\"図形合計数\",%d,,,,\n", total);
  c += "\n";
  c += Fmt("\"図形名\",\"図形数\",,,,\n");

  // Table order is output order. Some rows merge types, such as 5, 9, 10 and 11 for text. Together
  // the rows use each type of the total exactly once, so a type added to one place must be added
  // to the other.
  const FigureRow rows[] = {
      {"\r\n      直線･････････････  %8d", "直線", n[1], false, false},
      {"\r\n      スプライン･･･････  %8d", "スプライン", n[13], true, false},
      {"\r\n      構築線･･･････････  %8d", "構築線", n[18], true, false},
      {"\r\n      円弧･････････････  %8d", "円弧", n[2], false, false},
      {"\r\n      点･･･････････････  %8d", "点", n[3], false, false},
      {"\r\n      引出線･･･････････  %8d", "引出線", n[4], true, false},
      {"\r\n      文字･････････････  %8d", "文字", n[5] + n[9] + n[10] + n[11], false, false},
      {"\r\n      ブロック･････････  %8d", "ブロック", n[6], false, false},
      {"\r\n      寸法図形･････････  %8d", "寸法図形", n[7] + n[20], false, false},
      {"\r\n      寸法図形用文字列･  %8d", "寸法図形用文字列", n[21], false, false},
      {"\r\n      ソリッド･････････  %8d", "ソリッド", n[8] + n[17], false, false},
      {"\r\n      JPG画像･･････････  %8d", "JPG画像", n[15], false, true},
      {"\r\n      JPG以外の画像････  %8d", "JPG以外の画像", n[16], false, true},
  };
  for (const FigureRow& r : rows) {
    // A row that does not suit the source is dropped from both outputs, even when its count is not
    // zero.
    if ((r.dxf_only && !dxf) || (r.jw_only && !jw)) continue;
    t += Fmt(r.display, r.count);
    // Fmt converts only its format, so a label passed as an argument has to be turned into CP932
    // first.
    c += Fmt("\"%s\",%d,,,,\n", Cp932Literal(r.label).c_str(), r.count);
  }
  t += Fmt("\r\nレイヤー数･････････････%10d", int(h.layer_count));
  c += Fmt("\"レイヤー数\",%d,,,,\n", int(h.layer_count));
  c += "\n";
  c += dxf ? Fmt("\"レイヤー名\",\"図形数\",,,\"Color\",\"Line\"\n")
           : Fmt("\"レイヤー名\",\"図形数\",,,,\n");

  DrawingFile f;
  QxDrawingHeader stored;
  // When the file cannot be opened, the report simply has no layer rows; the notes still follow.
  if (f.Open(DrawingFilePath(), "rb", &stored) == DrawingFile::kOk) {
    QxLayerRecord layer;
    // The smaller of the header's count and the file's record count ends the loop. A failed read
    // also ends it, keeping the rows already written.
    for (int64_t i = 0; i < h.layer_count && i < f.records(QxSection::kLay); ++i) {
      if (f.Read(QxSection::kLay, i, &layer) != 0) break;
      // The name is printed with %s below, so it is cut at its last byte in case the record fills
      // the field.
      layer.name[sizeof layer.name - 1] = '\0';
      // Bit 0 means hidden and bit 2 locked, so flags of 5 show both words. Four blanks stand in
      // for a missing word to hold the columns.
      const char* hidden = (layer.flags & 1) != 0 ? "Hide" : "    ";
      const char* locked = (layer.flags & 4) != 0 ? "Lock" : "    ";
      if (dxf) {
        t += Fmt("\r\n%s %s Color=%-3d Line=%s %-26s %6d", hidden, locked, int(layer.colour),
                 Cp932Literal(DisplayLinetype(layer.linetype)).c_str(), layer.name,
                 int(layer.use_count));
        c += Fmt("\"%s\",%d,\"%s\",\"%s\",%d,\"%s\"\n", CsvLayerName(layer.name).c_str(),
                 int(layer.use_count), hidden, locked, int(layer.colour),
                 Cp932Literal(CsvLinetype(layer.linetype)).c_str());
      } else {
        // Colour and line type are left out for these sources; the CSV row keeps their two fields
        // empty and so still has six.
        t += Fmt("\r\n%s %s %-30s %6d", hidden, locked, layer.name, int(layer.use_count));
        c += Fmt("\"%s\",%d,\"%s\",\"%s\",,\n", CsvLayerName(layer.name).c_str(),
                 int(layer.use_count), hidden, locked);
      }
    }
  }

  // The display notes break long sentences over several lines, while the CSV notes further down
  // keep each sentence whole.
  const char* notes[] = {"（図形数は参考数値です。）", "・図形別カウント",
                         "　　　ブロック・寸法図形は各１ステップとして扱います。",
                         "　　　ブロックの中に円が100ケあってもカウント結果は", "　　　ブロック:1、円:0となります。",
                         "・レイヤー別カウント", "　　　各レイヤーに描画された全図形をカウントするため。",
                         "　　　図形別カウントより数値が大きくなります。"};
  // Each note brings its own leading line break, so this one leaves an empty line after the
  // layers.
  t += "\r\n";
  for (const char* note : notes) t += "\r\n" + Cp932Literal(note);
  t += "\r\n";
  const char* csv_notes[] = {
      "（図形数は参考数値です。）", "・図形別カウント", "　　　ブロック・寸法図形は各１ステップとして扱います。",
      "　　　ブロックの中に円が100ケあってもカウント結果はブロック:1、円:0となります。", "・レイヤー別カウント",
      "　　　各レイヤーに描画された全図形をカウントするため。図形別カウントより数値が大きくなります。"};
  for (const char* note : csv_notes) c += "\n" + Cp932Literal(note);
  c += "\n";
}

void OnPropertyReport(CQxView& view) {
  // The layer thumbnails show a sheet of cells with its own scale, extents and labels: the
  // report is made of the drawing, from the standard display.
  if (QxDrawingMode.QxDisplayMode == 1) RunViewCommand(view, 32780);
  // The counts are those of the drawing shown: a drawing not walked yet is walked first.
  if (QxWalk.QxTallyDone == 0) view.RedrawAll(0);
  // The dialog is given no arguments, so both shared texts must be filled before it runs.
  BuildPropertyReport(&QxTextDialogs.PropertyReportText, &QxTextDialogs.PropertyReportCsv);
  CPropertyReportDlg dialog;
  dialog.DoModal();
}
