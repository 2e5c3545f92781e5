#include "core/font_choice.h"

#include <cstring>

#include "core/folders.h"
#include "core/messages.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"

const char* const kFixedFontNames[kFixedFontCount] = {
    "ＭＳ ゴシック",     "ＭＳ Ｐゴシック",   "ＭＳ 明朝",         "ＭＳ Ｐ明朝",
    "MS UI Gothic",      "HGｺﾞｼｯｸE",          "HGPｺﾞｼｯｸE",         "HGSｺﾞｼｯｸE",
    "HG丸ｺﾞｼｯｸM-PRO",    "HG創英角ｺﾞｼｯｸUB",   "HGP創英角ｺﾞｼｯｸUB", "HGS創英角ｺﾞｼｯｸUB",
    "HG創英角ﾎﾟｯﾌﾟ体",   "HGP創英角ﾎﾟｯﾌﾟ体",  "HGS創英角ﾎﾟｯﾌﾟ体",  "HG正楷書体-PRO",
};

FontListState QxFontList;

void ResetFontListState() { QxFontList = FontListState(); }

namespace {

std::string FontListPath() {
  char path[kMaxPath];
  WorkFolderPath(path, kFontListFileName);
  return path;
}

bool WriteRecord(FILE* f, const std::string& cp932) {
  char record[kFontRecordSize] = {};
  std::memcpy(record, cp932.data(), std::min(cp932.size(), kFontRecordSize - 1));
  return std::fwrite(record, 1, kFontRecordSize, f) == kFontRecordSize;
}

// Writes the list file whole from `names` (CP932); false, with the message, when it cannot
// be created. A write that fails later leaves no list file (an old one stays as it was).
bool WriteList(const std::string& path, const std::vector<std::string>& names) {
  plat::fs::ReplacementFile out;
  if (!out.Open(path, "w+b")) {
    ShowErrorBox("%s をオープンできない", path.c_str());
    return false;
  }
  for (const std::string& name : names) {
    if (!WriteRecord(out.get(), name)) return true;
  }
  out.Commit();
  return true;
}

// The installed Japanese families as list records: no vertical ("@") forms, none without
// a CP932 form or too long for a record, and no more than the run's allowance.
std::vector<std::string> EnumeratedNames() {
  std::vector<std::string> names;
  for (const std::string& family : plat::ui::JapaneseFontFamilies()) {
    if (QxFontList.FontListAppended >= kMaxEnumeratedFonts) break;
    if (family.empty() || family[0] == '@') continue;
    plat::text::Converted cp932 = plat::text::Utf8ToCp932(family);
    if (!cp932.ok() || cp932.text.size() >= kFontRecordSize) continue;
    names.push_back(cp932.text);
    ++QxFontList.FontListAppended;
  }
  return names;
}

}  // namespace

void WriteFontTable() {
  std::vector<std::string> names;
  for (const char* name : kFixedFontNames) names.push_back(plat::text::Cp932Literal(name));
  WriteList(FontListPath(), names);
}

std::vector<std::string> LoadFontList() {
  const std::string path = FontListPath();
  if (PathExists(path.c_str()) != 0 && !WriteList(path, EnumeratedNames())) return {};
  std::vector<std::string> names;
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  if (!in) {
    for (const char* name : kFixedFontNames) names.push_back(plat::text::Cp932Literal(name));
    return names;
  }
  char record[kFontRecordSize];
  while (std::fread(record, 1, kFontRecordSize, in.get()) == kFontRecordSize) {
    names.emplace_back(record, strnlen(record, kFontRecordSize));
  }
  return names;
}
