/*
 * Reads a list of drawing paths, loads each drawing into the central file, sums its solids per
 * colour and writes the sums as rows of one CSV report. RunSolidAreaTally drives this: ReadList
 * gives the paths, TallySolids fills the slots after each load, and SolidAreaRow turns a slot into
 * text. The rows gather in memory and reach the report in a single write at the end. Unit,
 * decimals, report folder and colour names come from ProgramSettings, so these must be stored
 * before the run starts. TallySolids also overwrites the shared entity and layer buffers in
 * QxRecordBuffers.
 */
#include "app/reports/solid_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/convert/load_drawing.h"
#include "app/reports/report_csv.h"
#include "core/batch_flags.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/progress_dialog.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/drawing_reader.h"
#include "store/entity_record.h"
#include "store/layer_record.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"

namespace {

using plat::text::Cp932Literal;

constexpr uint32_t Rgb(uint32_t rrggbb) {
  // Red and blue change places and green stays: 0xFF8040 becomes 0x4080FF, the byte order in which
  // the tallied colours are compared.
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// The area of a triangle from the cross product of two of its sides: the same as Heron's
// formula, without its loss of digits for long thin triangles (a product of differences
// of nearly equal sides), so the rounded areas of a report hold to their last decimal.
double TriangleAreaExact(double x1, double y1, double x2, double y2, double x3, double y3) {
  // The absolute value makes the result independent of the order of the corners. (0,0), (4,0),
  // (0,3) gives |4*3 - 0*0| / 2 = 6.
  return std::fabs((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / 2.0;
}

// Bytes of a layer name kept in a row.
constexpr size_t kLayerNameBytes = 30;

std::string ListPath() {
  char path[kMaxPath];
  WorkFolderPath(path, kSolidAreaListName);
  return path;
}

// The decimals of the areas (NRSK mod 100 when 0-12, else 2) and whether they are m².
int Decimals() {
  // One number carries both unit and decimals: 3 means m² with 3 decimals, 103 means mm² with 3. A
  // remainder such as 50, or a negative one, falls back to 2.
  const int d = ProgramSettings.sNRSK % 100;
  return d >= 0 && d <= 12 ? d : 2;
}
bool SquareMetres() { return ProgramSettings.sNRSK < 100; }

std::string ReportPath() {
  std::string folder = ProgramSettings.sNRSO;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + Cp932Literal("Qov求積.csv");
}

std::string ReportHead() {
  static const char* const kLines[] = {
      "　　　　■■Ordavinソリッド求積■■",
      "　集計処理に次の制限がありますので留意してください。",
      "・色の処理可能数は1ファイル当たり256までです。1つのファイルに",
      "　256以上の色数を使用している場合は正しい集計ができません。",
      "・重なったソリッドをチェックしていません。(面積が大きくなります)",
      "・円関連のソリッドは面積計算から除外されます。",
      "・ブロック図形内のソリッドは面積計算から除外されます。",
      "・色とレイヤーを個別識別しません。(複数のレイヤーで同一色を使用",
      "　している場合は、最後に使用しているレイヤー名で集計します。)",
      "・レイヤー名は半角30文字まで読取りします。31文字以降は切り捨てます。",
      "・計算結果は自己責任でご利用ください。",
  };
  std::string head;
  for (const char* line : kLines) head += Cp932Literal(line) + "\r\n";
  head += Cp932Literal(SquareMetres()
                           ? "\"ファイル名\",\"レイヤー名\",\"色名\",\"色番号(RGB)\",\"面積(㎡)\""
                           : "\"ファイル名\",\"レイヤー名\",\"色名\",\"色番号(RGB)\",\"面積(mm2)\"") +
          "\r\n";
  return head;
}

std::string FileNameOf(const char* path, size_t size) {
  const std::string p(path, strnlen(path, size));
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is taken as the
  // name.
  return p.substr(p.rfind('/') + 1);
}

// Reads the list file: the paths, or false after its message.
bool ReadList(std::vector<std::string>* paths, const char* which) {
  const std::string list = ListPath();
  std::string bytes;
  plat::fs::File f = plat::fs::File::Open(list, "rb");
  if (f) {
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.append(buffer, n);
  }
  // The first record holds the count, so a file shorter than one record cannot be a list.
  if (!f || bytes.size() < kSolidAreaListRecord) {
    ShowErrorBox("ファイルを開けない(%s)%s", list.c_str(), which);
    return false;
  }
  int32_t count = 0;
  std::memcpy(&count, bytes.data(), sizeof count);
  // A count beyond what the file holds takes only the paths that are there.
  const int64_t held = static_cast<int64_t>(bytes.size() / kSolidAreaListRecord) - 1;
  // The first record is not a path: 780 bytes make three records and hold two paths, so a count of
  // 5 becomes 2. A negative count becomes 0.
  count = static_cast<int32_t>(std::clamp<int64_t>(count, 0, held));
  for (int32_t k = 1; k <= count; ++k) {
    const char* record = bytes.data() + kSolidAreaListRecord * k;
    paths->emplace_back(record, strnlen(record, kSolidAreaListRecord - 1));
  }
  return true;
}

}  // namespace

// The two ranges share colours, for example Rgb(0xFF0000) at 8 and at 48, so a search has to stay
// inside the range of its drawing kind. The order is also that of the name settings: entry i
// belongs to sNJ[i] below 48 and to sNA[i - 48] from 48 to 56.
const uint32_t kSolidPaletteTable[58] = {
    Rgb(0xFF8080), Rgb(0xFFFF80), Rgb(0x80FF80), Rgb(0x00FF80), Rgb(0x80FFFF), Rgb(0x0080FF),
    Rgb(0xFF80C0), Rgb(0xFF80FF), Rgb(0xFF0000), Rgb(0xFFFF00), Rgb(0x80FF00), Rgb(0x00FF40),
    Rgb(0x00FFFF), Rgb(0x0080C0), Rgb(0x8080C0), Rgb(0xFF00FF), Rgb(0x804040), Rgb(0xFF8040),
    Rgb(0x00FF00), Rgb(0x008080), Rgb(0x004080), Rgb(0x8080FF), Rgb(0x800040), Rgb(0xFF0080),
    Rgb(0x800000), Rgb(0xFF8000), Rgb(0x008000), Rgb(0x008040), Rgb(0x0000FF), Rgb(0x0000A0),
    Rgb(0x800080), Rgb(0x8000FF), Rgb(0x400000), Rgb(0x804000), Rgb(0x004000), Rgb(0x004040),
    Rgb(0x000080), Rgb(0x000040), Rgb(0x400040), Rgb(0x400080), Rgb(0x000000), Rgb(0x808000),
    Rgb(0x808040), Rgb(0x808080), Rgb(0x408080), Rgb(0xC0C0C0), Rgb(0x300030), Rgb(0xFFFFFF),
    Rgb(0xFF0000), Rgb(0xFFFF00), Rgb(0x00FF00), Rgb(0x00FFFF), Rgb(0x0000FF), Rgb(0xFF00FF),
    Rgb(0x909090), Rgb(0xDCDCDC), Rgb(0xC8C8C8), Rgb(0x000000),
};

int WriteSolidAreaFileList(const std::vector<std::string>& paths) {
  // The zero fill supplies the NUL after each path and the unused bytes of the first record. Two
  // paths need 3 * 260 = 780 bytes.
  std::string bytes(kSolidAreaListRecord * (paths.size() + 1), '\0');
  const int32_t count = static_cast<int32_t>(paths.size());
  std::memcpy(bytes.data(), &count, sizeof count);
  for (size_t k = 0; k < paths.size(); ++k) {
    // A path may have at most 259 bytes, which leaves room for its NUL. One that is longer fails
    // the whole list before anything is written.
    if (paths[k].size() >= kSolidAreaListRecord) return -1;
    std::memcpy(bytes.data() + kSolidAreaListRecord * (k + 1), paths[k].data(), paths[k].size());
  }
  return WriteReportFile(ListPath(), bytes);
}

int TallySolids(CQxView& view, std::vector<SolidSlot>* slots) {
  slots->clear();
  DrawingFile file;
  QxDrawingHeader header;
  if (file.Open(DrawingFilePath(), "rb", &header) != DrawingFile::kOk) return -1;
  const bool jww = header.source_kind == kSourceJww;
  QxEntityRecord& e = QxRecordBuffers.entity;
  QxLayerRecord& layer = QxRecordBuffers.layer;
  const int64_t entities = file.records(QxSection::kEnt);
  for (int64_t i = 0; i < entities; ++i) {
    if (file.Read(QxSection::kEnt, i, &e) != 0) break;
    if (e.type != kEntSolid) continue;
    // Cleared for each solid, so that one without a layer number does not take over the name and
    // flags of the layer read before it. Layer numbers start at 1 and records at 0, hence the - 1
    // in the read.
    layer = {};
    if (e.layer >= 1) file.Read(QxSection::kLay, e.layer - 1, &layer);
    if (ProgramSettings.sNRSL == 1 && TestFlagBit(static_cast<uint32_t>(layer.flags), kLayerHiddenBit)) continue;
    // For a solid the align_v field carries the colour. The mask drops the top byte, which would
    // otherwise keep equal colours apart in the slot search and the palette lookup.
    uint32_t colour = static_cast<uint32_t>(e.align_v) & 0xFFFFFF;
    // In a JWW drawing a pen from 1 to 9 decides the colour through the view's colour table, and
    // the solid's own colour counts only for other pens.
    if (jww && e.jw_pen >= 1 && e.jw_pen <= 9) colour = view.ColorIndexToRgb(e.jw_pen) & 0xFFFFFF;
    auto slot = std::find_if(slots->begin(), slots->end(), [&](const SolidSlot& s) { return s.colour == colour; });
    if (slot == slots->end()) {
      slots->push_back({colour, 0.0, {}});
      // push_back may move the vector's storage, so the iterator has to be taken anew.
      slot = slots->end() - 1;
    }
    slot->area += TriangleAreaExact(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
    // A solid has four corners and is split along the diagonal from corner 1 to corner 3. When
    // corners 3 and 4 coincide it is a triangle and the first area is all of it. The square (0,0),
    // (2,0), (2,2), (0,2) gives 2 + 2 = 4.
    if (e.x3 != e.x4 || e.y3 != e.y4) slot->area += TriangleAreaExact(e.x1, e.y1, e.x3, e.y3, e.x4, e.y4);
    const std::string name(layer.name, strnlen(layer.name, sizeof layer.name));
    slot->layer = name.substr(0, plat::text::SafeCutLength(name, kLayerNameBytes));
  }
  return 0;
}

std::string SolidColourName(uint32_t colour, int32_t source_kind) {
  const ProgramSettingsState& s = ProgramSettings;
  // The name fields have 7 bytes, and strnlen stops at the field's end even if no NUL is found.
  auto field = [](const char (&name)[7]) { return std::string(name, strnlen(name, sizeof name)); };
  if (source_kind == kSourceJww) {
    for (int i = 0; i < 48; ++i) {
      if (kSolidPaletteTable[i] == colour) return field(s.sNJ[i]);
    }
    return {};
  }
  // White has no entry in the range searched below, so it is answered first.
  if (colour == 0xFFFFFF) return "WHITE";
  for (int i = 48; i < 58; ++i) {
    // Entry 57 is black, one past the nine sNA names, so it must not be used as an index into
    // them.
    if (kSolidPaletteTable[i] == colour) return i < 57 ? field(s.sNA[i - 48]) : std::string();
  }
  return {};
}

std::string SolidAreaRow(const std::string& file_name, const SolidSlot& slot, int32_t source_kind) {
  // One m² is 1,000,000 mm²: a sum of 2,500,000 is printed as 2.50 with two decimals.
  const double area = SquareMetres() ? slot.area / 1000000.0 : slot.area;
  // Red is in the lowest byte, so the bytes are printed from low to high: 0x4080FF gives
  // RGB=FF8040.
  return CsvField(file_name) + "," + CsvField(slot.layer) + "," +
         CsvField(SolidColourName(slot.colour, source_kind)) + "," +
         FormatText("\"RGB=%02X%02X%02X\",%0.*f", slot.colour & 0xFF, (slot.colour >> 8) & 0xFF,
                    (slot.colour >> 16) & 0xFF, Decimals(), area) +
         "\r\n";
}

void RunSolidAreaTally(CQxView& view) {
  std::vector<std::string> paths;
  if (!ReadList(&paths, "read_1")) return;
  if (paths.empty()) {
    ShowInfoBox("ファイルが選択されていません");
    return;
  }
  // Cleared first, so that a cancel left from an earlier batch does not end this one after its
  // first drawing.
  QxBatchFlags.QxBatchCancel = 0;
  CBatchProgressDlg progress;
  progress.Create();
  progress.SetWindowText("ソリッド求積実行中");
  progress.SetPos(0);
  const double step = 100.0 / static_cast<double>(paths.size());

  const std::string report_path = ReportPath();
  plat::fs::ReplacementFile report;
  // Opened before the first drawing is loaded, so an unwritable report ends the run before the
  // long work and before the central file changes.
  if (!report.Open(report_path, "wb")) {
    ShowErrorBox("ファイルを作成できません(%s)\nファイルを別のソフトで使用していませんか？", report_path.c_str());
    progress.DestroyWindow();
    return;
  }
  std::string text = ReportHead();
  std::vector<SolidSlot> slots;
  for (size_t z = 0; z < paths.size(); ++z) {
    std::string path = paths[z];
    const std::string file_name = path.substr(path.rfind('/') + 1);
    // The bar shows the share of drawings already finished: with four files the step is 25, and
    // the third (z = 2) starts at 50.
    progress.SetPos(std::clamp(static_cast<int>(static_cast<double>(z) * step), 0, 100));
    progress.SetStatus(FormatText(Cp932Literal("◇◇読込中◇◇%d/%d( %s )").c_str(), static_cast<int>(z + 1),
                                  static_cast<int>(paths.size()), file_name.c_str()));
    char buffer[kMaxPath];
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    if (LoadDrawing(0, buffer) != 0) {
      // Its rows would be those of the drawing loaded before it: it is left out.
      ShowInfoBox("%sの読み込み処理を失敗しました。", file_name.c_str());
    } else if (TallySolids(view, &slots) != 0) {
      ShowInfoBox("%s\nをオープンできない", DrawingFilePath().c_str());
      // Ends the loop but not the function: the rows gathered so far are still written.
      break;
    } else {
      const QxDrawingHeader& h = QxRecordBuffers.header;
      const std::string name = FileNameOf(h.source_path, sizeof h.source_path);
      for (const SolidSlot& slot : slots) text += SolidAreaRow(name, slot, h.source_kind);
    }
    // A cancel takes effect between drawings. The rows of the current one are already in the text,
    // and the report is still written with them.
    if (QxBatchFlags.QxBatchCancel != 0) break;
  }
  QxBatchFlags.QxBatchCancel = 0;
  // The order of the && matters: after a short write Commit is not called.
  const bool written = std::fwrite(text.data(), 1, text.size(), report.get()) == text.size() &&
                       report.Commit() == 0;
  // The central file now holds a drawing from the list instead of the one the user had open, so
  // the display state is reset before the view is redrawn.
  QxDrawingMode.QxDisplayMode = 0;
  QxDrawingMode.QxFreshDrawing = 1;
  QxDrawingMode.QxFitPending = 1;
  progress.DestroyWindow();
  view.RedrawAll(0);
  plat::fs::Remove(ListPath());
  if (!written) {
    ShowErrorBox("ファイルを作成できません(%s)\nファイルを別のソフトで使用していませんか？", report_path.c_str());
    return;
  }
  // The question comes last, when the report is committed and the view and the list file are
  // already dealt with.
  if (AskYesNo("ソリッド求積を終了しました。\n\n%sを\n\nメモ帳で開きますか？", report_path.c_str()) ==
      plat::ui::kIdYes) {
    ShowReportFile(report_path);
  } else {
    ShowInfoBox("%s\nを保存しました。", report_path.c_str());
  }
}
