/*
 * Counts block inserts from one of two sources and turns the result into a report and a CSV. The
 * drawing-file path reads the block records first and then counts entities by block number. The
 * DXF path makes one pass over code and value line pairs, collecting blocks, attribute tags and
 * inserts by name, and matches the inserts to the blocks afterwards. Both finish in Compose, or in
 * NoBlocks when there is nothing to list, and both clear the caller's tally first.
 */
#include "app/reports/block_tally.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "app/reports/report_csv.h"
#include "core/messages.h"
#include "dxf/block_names.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/block_record.h"
#include "store/drawing_reader.h"
#include "store/entity_record.h"
#include "store/record_buffers.h"

namespace {

using plat::text::Cp932Literal;

// Longest DXF line taken whole; the rest of a longer line is dropped. Names and values
// are otherwise kept at the length they have.
constexpr size_t kMaxDxfLine = 65536;

const std::string& Rule() {
  static const std::string rule(68, '/');
  return rule;
}

std::string KindWord(int kind) {
  if (kind < 0) return Cp932Literal("ｼｽﾃﾑ");
  if (kind == 1) return Cp932Literal("寸法");
  return Cp932Literal("一般");
}

// Returns -1 so that callers can return its result directly. The blank lines and the 46 spaces
// move the message away from the report's top left corner, and the empty CSV is what the dialog's
// OK checks before saving.
int NoBlocks(BlockTally* tally) {
  ShowInfoBox("ブロックデータが存在しません");
  tally->report.clear();
  for (int i = 0; i < 8; ++i) tally->report += "\r\n";
  tally->report += std::string(46, ' ') + Cp932Literal("ブロックデータが存在しません");
  tally->csv.clear();
  return -1;
}

// The CSV lines of the general blocks (CR LF after each).
std::string CsvLines(const BlockTally& t) {
  // The attribute count and tag columns exist only when some block defined a tag. A zero count is
  // written as an empty field, and a block without attribute definitions ends after its count
  // column, so with two tags a block V inserted once gives "V",1, and no further commas.
  const bool tags = !t.tags.empty();
  std::string csv = Cp932Literal("\"ブロック名\",\"挿入数\"");
  if (tags) {
    csv += Cp932Literal(",\"属性数\"");
    for (const std::string& tag : t.tags) csv += "," + CsvField(tag);
  }
  csv += "\r\n";
  for (const TalliedBlock& b : t.blocks) {
    if (b.kind != 0) continue;
    std::string row = CsvField(b.name) + ",";
    if (b.inserts > 0) row += std::to_string(b.inserts);
    if (tags) {
      row += ",";
      if (b.attribute_definitions > 0) row += std::to_string(b.attribute_definitions);
    }
    if (b.attribute_definitions > 0) {
      for (size_t i = 0; i < t.tags.size(); ++i) {
        // A block's values reach only as far as the highest tag index it has a default for, so
        // later tags count as empty.
        const std::string& v = i < b.values.size() ? b.values[i] : std::string();
        row += v.empty() ? std::string(",") : "," + CsvField(v);
      }
    }
    csv += row + "\r\n";
  }
  return csv;
}

// The report text and the CSV of a finished tally.
void Compose(BlockTally* t) {
  // The CSV comes first because the report ends with a copy of it.
  t->csv = CsvLines(*t);
  std::string& r = t->report;
  r = FormatText(Cp932Literal("ブロックデータ %d件を解析しました。").c_str(),
                 static_cast<int>(t->blocks.size())) + "\r\n";
  if (t->from_dxf && !t->tags.empty()) {
    r += FormatText(Cp932Literal("解析データには %d項目のブロック属性が含まれています。").c_str(),
                    static_cast<int>(t->tags.size())) + "\r\n";
  }
  r += "\r\n" + Rule() + "\r\n";
  if (t->from_dxf) {
    r += Cp932Literal("番号 区分 ブロック名   挿入数 属性数 ");
    for (const std::string& tag : t->tags) r += ",\"" + tag + "\"";
  } else {
    r += Cp932Literal("番号 区分 ブロック名   挿入数");
  }
  r += "\r\n";
  int number = 0;
  for (const TalliedBlock& b : t->blocks) {
    ++number;
    const std::string kind = KindWord(b.kind);
    const char* name = b.name.c_str();
    // Each of the four layouts ends in 11 characters after the name, with blanks in place of a
    // zero count, which keeps the columns aligned. The name width is a minimum: the 13 characters
    // of _CLOSEDFILLED push the rest of that line one to the right.
    if (b.inserts > 0 && b.attribute_definitions > 0) {
      r += FormatText("%3d  %s %-12s %4d    %2d", number, kind.c_str(), name, b.inserts,
                      b.attribute_definitions);
    } else if (b.inserts > 0) {
      r += FormatText("%3d  %s %-12s %4d      ", number, kind.c_str(), name, b.inserts);
    } else if (b.attribute_definitions > 0) {
      r += FormatText("%3d  %s %-12s         %2d", number, kind.c_str(), name,
                      b.attribute_definitions);
    } else {
      r += FormatText("%3d  %s %-12s           ", number, kind.c_str(), name);
    }
    if (b.attribute_definitions > 0) {
      r += "    ";
      for (size_t i = 0; i < t->tags.size(); ++i) {
        const std::string& v = i < b.values.size() ? b.values[i] : std::string();
        r += v.empty() ? std::string(",") : ",\"" + v + "\"";
      }
    }
    r += "\r\n";
  }
  r += "\r\n" + Rule() + "\r\n";
  r += Cp932Literal("以下は実際に生成されるＣＳＶファイルの内容です。(区分が「一般」のものだけを出力)") +
       "\r\n\r\n";
  r += t->csv;
}

// Lines of a text file ended by CR LF, LF or CR alone, whichever the file uses.
class DxfLines {
 public:
  explicit DxfLines(FILE* f) : f_(f) {}
  // False only when no character is left, so a last line without a line end is still returned.
  // After a CR the next character is looked at: an LF is swallowed as part of the same line end,
  // anything else is put back. "A\r\nB\rC" thus gives A, B and C.
  bool Next(std::string* line) {
    line->clear();
    int c = std::getc(f_);
    if (c == EOF) return false;
    while (c != EOF && c != '\n' && c != '\r') {
      if (line->size() < kMaxDxfLine) line->push_back(static_cast<char>(c));
      c = std::getc(f_);
    }
    if (c == '\r') {
      const int after = std::getc(f_);
      if (after != '\n' && after != EOF) std::ungetc(after, f_);
    }
    return true;
  }

 private:
  FILE* f_;
};

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

int TallyBlocksFromDrawingFile(BlockTally* tally) {
  *tally = {};
  // The header already in memory answers the empty case without opening the file; the count used
  // below comes from the header read by Open.
  if (QxRecordBuffers.header.block_count <= 0) return NoBlocks(tally);
  const std::string path = DrawingFilePath();
  DrawingFile file;
  QxDrawingHeader header;
  if (file.Open(path, "rb", &header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(in ReadData", path.c_str());
    return -1;
  }
  // The smaller of the two counts is used, so a header that claims more blocks than the section
  // holds causes no read past its end.
  const int64_t blocks = std::min<int64_t>(header.block_count, file.records(QxSection::kBro));
  if (blocks <= 0) return NoBlocks(tally);
  QxBlockRecord block;
  for (int64_t k = 0; k < blocks; ++k) {
    if (file.Read(QxSection::kBro, k, &block) != 0) {
      ShowErrorBox("%s をオープンできない(in ReadData", path.c_str());
      return -1;
    }
    TalliedBlock b;
    b.name.assign(block.name, strnlen(block.name, sizeof block.name));
    b.kind = IsReservedBlockName(b.name.c_str());
    tally->blocks.push_back(std::move(b));
  }
  QxEntityRecord e;
  const int64_t entities = file.records(QxSection::kEnt);
  for (int64_t i = 0; i < entities; ++i) {
    if (file.Read(QxSection::kEnt, i, &e) != 0) break;
    if (e.type != kEntBlock && e.type != kEntDimBlock) continue;
    // Block numbers in entities start at 1: number 3 counts for blocks[2]. Zero and numbers beyond
    // the list are ignored.
    if (e.block >= 1 && e.block <= blocks) ++tally->blocks[static_cast<size_t>(e.block - 1)].inserts;
  }
  Compose(tally);
  return 0;
}

int TallyBlocksFromDxfText(const std::string& path, BlockTally* tally) {
  *tally = {};
  tally->from_dxf = true;
  // A pipe or device chosen under a DXF's name would stop the open or the read.
  plat::fs::File file =
      plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
  if (!file) {
    ShowErrorBox(" %s をオープンできない-1", path.c_str());
    return -1;
  }
  DxfLines lines(file.get());
  std::map<std::string, int> tag_index;
  // Inserts by block name (exact letter case), given to the first block of that name.
  std::map<std::string, int> inserts;
  std::string code_line, value;
  bool in_blocks = true;  // before the ENTITIES section
  int block = -1;         // index of the block being read
  bool want_block_name = false;
  bool in_attdef = false;
  bool want_insert_name = false;
  int attdef_tag = -1;
  std::string attdef_value;
  // A DXF is a sequence of line pairs, a group code and then its value; a code line without its
  // value ends the loop.
  while (lines.Next(&code_line) && lines.Next(&value)) {
    const std::string code_text = Trimmed(code_line);
    char* end = nullptr;
    const long code = std::strtol(code_text.c_str(), &end, 10);
    if (code_text.empty() || *end != '\0') continue;  // out of step: skip the pair
    const std::string word = Trimmed(value);
    if (code == 0) {
      // The attribute definition before this record ends here.
      if (in_attdef && block >= 0 && attdef_tag >= 0 && !attdef_value.empty()) {
        TalliedBlock& b = tally->blocks[static_cast<size_t>(block)];
        // Values are stored at the tag's index in the shared tag list. A first value for tag 2
        // grows the list to three entries, leaving 0 and 1 empty.
        if (b.values.size() <= static_cast<size_t>(attdef_tag)) b.values.resize(attdef_tag + 1);
        b.values[static_cast<size_t>(attdef_tag)] = attdef_value;
      }
      in_attdef = false;
      attdef_tag = -1;
      attdef_value.clear();
      // A DIMENSION names the block that holds its graphics under code 2, as an INSERT names its
      // block, so both are counted. This is set before the in_blocks test, so inserts nested in
      // block definitions count here too.
      want_insert_name = word == "INSERT" || word == "DIMENSION";
      if (!in_blocks) continue;
      if (word == "BLOCK") {
        tally->blocks.emplace_back();
        block = static_cast<int>(tally->blocks.size()) - 1;
        want_block_name = true;
      } else if (word == "ATTDEF" && block >= 0) {
        ++tally->blocks[static_cast<size_t>(block)].attribute_definitions;
        in_attdef = true;
      } else if (word == "ENDBLK") {
        block = -1;
        want_block_name = false;
      }
      continue;
    }
    // Code 2 means different things by record: the block of an insert, the name of a block, the
    // tag of an attribute definition or the name of a section. The flags set at the last code 0
    // decide, and each name flag is cleared once used so that a later code 2 is not taken for it.
    if (code == 2) {
      if (want_insert_name) {
        ++inserts[value];
        want_insert_name = false;
        continue;
      }
      if (in_blocks && want_block_name && block >= 0) {
        TalliedBlock& b = tally->blocks[static_cast<size_t>(block)];
        b.name = value;
        b.kind = IsReservedBlockName(value.c_str());
        want_block_name = false;
        continue;
      }
      if (in_blocks && in_attdef && attdef_tag < 0) {
        // A tag already met in another block keeps its first index, so equal tags share one
        // column.
        auto [it, added] = tag_index.emplace(value, static_cast<int>(tally->tags.size()));
        if (added) tally->tags.push_back(value);
        attdef_tag = it->second;
        continue;
      }
      if (word == "ENTITIES") {
        in_blocks = false;
        block = -1;
      }
      continue;
    }
    // Only remembered here, since the value may come before or after the tag; it is stored when
    // the next record starts.
    if (code == 1 && in_attdef) attdef_value = value;
  }
  file.Close();
  if (tally->blocks.empty()) return NoBlocks(tally);
  // Blocks left without a name by a damaged file still get their place in the list.
  std::map<std::string, size_t> first_of_name;
  // emplace keeps the first index for a repeated name. Matching waits until now because a block
  // may be inserted in a definition that precedes its own; inserts of unknown names are dropped.
  for (size_t i = 0; i < tally->blocks.size(); ++i) first_of_name.emplace(tally->blocks[i].name, i);
  for (const auto& [name, count] : inserts) {
    auto it = first_of_name.find(name);
    if (it != first_of_name.end()) tally->blocks[it->second].inserts += count;
  }
  Compose(tally);
  return 0;
}
