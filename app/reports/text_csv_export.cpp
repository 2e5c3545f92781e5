/*
 * Turns the text records of the central drawing file into a CSV file. The questions about blocks,
 * target and overwriting come first, and declining one ends the export with 0 before any file is
 * opened. The rows are then built in memory, each text record joined with its layer record and its
 * characters from the text store. Only the finished text is written, through a replacement file
 * that takes the target's place on Commit.
 */
#include "app/reports/text_csv_export.h"

#include <cstdio>
#include <string>

#include "app/reports/report_csv.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "store/drawing_reader.h"
#include "store/entity_record.h"
#include "store/layer_record.h"
#include "store/record_buffers.h"

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

// The read folder of the drawing's source kind, where the save dialog starts.
std::string StartFolder(int32_t kind) {
  const ProgramSettingsState& s = ProgramSettings;
  switch (kind) {
    case kSourceJwc: return s.sNRJC;
    case kSourceDxf: return s.sNRDX;
    case kSourceDwg: return s.sNRDW;
    case kSourceJwk: return s.sNRJK;
    case kSourceSfc: return s.sNRJS;
    case kSourceJww: return s.sNRWW;
    default: {
      char folder[kMaxPath];
      ProgramFolderPath(folder, "");
      return folder;
    }
  }
}

}  // namespace

int ExportTextsToCsv() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  if (h.block_count != 0) {
    const std::string source(h.source_path, strnlen(h.source_path, sizeof h.source_path));
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
    // No CP932 trail byte equals '/' or '.', so searching by bytes cannot split a character.
    const std::string name = source.substr(source.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    if (AskYesNo("%s%s\nにはブロック図形が存在します。\nブロック内の文字列は集計されません。\n実行してよろしいですか？",
                 stem.c_str(), ext.c_str()) != ui::kIdYes) {
      return 0;
    }
  }
  ui::FileDialogRequest request;
  request.save = true;
  request.title = "保存するCSVファイルを入力します";
  request.filter = "CSVﾌｧｲﾙ(*.CSV)|*.CSV||";
  request.default_ext = "CSV";
  request.file_name = Cp932Literal("文字集計");
  request.folder = StartFolder(h.source_kind);
  ui::FileDialogResult chosen;
  if (ui::RunFileDialog(request, &chosen) != ui::kIdOk) return 0;
  const std::string path = chosen.paths.empty() ? std::string() : chosen.paths.front();
  if (path.empty() || path.size() >= kMaxPath) {
    ShowInfoBox("保存するファイル名の指定がおかしいです。\n%s\nもう一度やり直してください。", path.c_str());
    return 0;
  }
  if (ConfirmOverwrite(path.c_str()) != 0) return 0;

  const std::string central = DrawingFilePath();
  DrawingFile file;
  QxDrawingHeader header;
  // Opened before the target, so a missing drawing file leaves no output behind.
  if (file.Open(central, "rb", &header) != DrawingFile::kOk) {
    ShowInfoBox("%s\nをオープンできない", central.c_str());
    return -1;
  }
  plat::fs::ReplacementFile out;
  if (!out.Open(path, "wb")) {
    ShowInfoBox("%s\nをオープンできない", path.c_str());
    return -1;
  }
  std::string csv = Cp932Literal("\"表示属性\",\"レイヤーNo\",\"レイヤー名\",\"文字列\"") + "\r\n";
  const std::string shown = Cp932Literal("表示");
  const std::string hidden = Cp932Literal("非表示");
  int rows = 0;
  QxEntityRecord e;
  QxLayerRecord layer;
  std::string text;
  const int64_t entities = file.records(QxSection::kEnt);
  for (int64_t i = 0; i < entities; ++i) {
    if (file.Read(QxSection::kEnt, i, &e) != 0) break;
    if (e.type != kEntText) continue;
    std::string layer_name;
    bool layer_hidden = false;
    // Layer numbers start at 1 and records at 0: layer 5 is record 4. With number 0 or a failed
    // read the text keeps its row, with an empty layer name and marked as shown.
    if (e.layer >= 1 && file.Read(QxSection::kLay, e.layer - 1, &layer) == 0) {
      layer_name.assign(layer.name, strnlen(layer.name, sizeof layer.name));
      layer_hidden = TestFlagBit(static_cast<uint32_t>(layer.flags), kLayerHiddenBit) != 0;
    }
    text.clear();
    if (e.text_len > 0 && file.ReadText(e.text_offset, e.text_len, &text) != 0) text.clear();
    csv += "\"" + (layer_hidden ? hidden : shown) + "\"," + std::to_string(e.layer) + "," +
           CsvField(layer_name) + "," + CsvField(text) + "\r\n";
    ++rows;
  }
  file.Close();
  // A short write skips Commit, so an incomplete file does not replace the target.
  if (std::fwrite(csv.data(), 1, csv.size(), out.get()) != csv.size() || out.Commit() != 0) {
    ShowInfoBox("%s\nをオープンできない", path.c_str());
    return -1;
  }
  if (AskYesNo("%d件の文字列を\n%s\n\nの名前で保存しました。メモ帳で開きますか？", rows, path.c_str()) ==
      ui::kIdYes) {
    ShowReportFile(path);
    return rows;
  }
  return 0;
}
