#include "jwcad/ref_variables.h"

#include <cstring>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/settings_jw_environment.h"
#include "platform/text/cp932.h"
#include "store/text_variables.h"

RefVariableState QxRefVariables;

void ResetRefVariableState() {
  QxRefVariables.lookup.Close();
  QxRefVariables = RefVariableState{};
}

namespace {

std::string TablePath() {
  char path[kMaxPath];
  RunFilePath(path, kRefVariableFileName);
  return path;
}

// The reference file's path: a name without a folder lies in NRWW. A folder written with
// backslashes (as Jw_cad writes it) takes '/'.
std::string ReferencePath() {
  std::string path = QxJwEnvironment.RefFilePath;
  bool has_folder = false;
  for (size_t i = 0; i < path.size(); ++i) {
    if (plat::text::IsLeadByte(path[i]) && i + 1 < path.size()) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/') {
      path[i] = '/';
      has_folder = true;
    }
  }
  if (has_folder) return path;
  std::string folder = ProgramSettings.sNRWW;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + path;
}

// The next line of the reference file, cut to kRefLineLimit bytes on a character boundary.
// Lines end at LF, CR or NUL; false at the end of the file (an unterminated last line is
// not a line).
bool NextLine(FILE* f, std::string* line) {
  line->clear();
  for (;;) {
    const int c = std::getc(f);
    if (c == EOF) return false;
    if (c == '\n' || c == '\r' || c == '\0') break;
    line->push_back(static_cast<char>(c));
  }
  line->resize(plat::text::SafeCutLength(*line, kRefLineLimit));
  return true;
}

// Copies a text into a fixed field, cut on a character boundary to leave its terminator.
void PutField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), plat::text::SafeCutLength(text, size - 1));
}

}  // namespace

int WriteRefFile() {
  RefVariableState& r = QxRefVariables;
  if (r.QxJwfInUse == 1) r.lookup.Close();
  r.QxJwfInUse = 0;
  plat::fs::File source = plat::fs::File::Open(ReferencePath(), "rt");
  if (!source) return -1;
  const std::string table_path = TablePath();
  plat::fs::Remove(table_path);
  plat::fs::File table = plat::fs::File::Open(table_path, "wb");
  if (!table) {
    ShowInfoBox("%sを開けない\nin WriteRefFile", table_path.c_str());
    return -1;
  }
  char record[kRefRecordSize] = {};
  bool written = std::fwrite(record, 1, sizeof record, table.get()) == sizeof record;
  int32_t count = 0;
  std::string line;
  while (NextLine(source.get(), &line)) {
    if (line.compare(0, 2, "%%") != 0) continue;
    const size_t first_tab = line.find('\t');
    if (first_tab == std::string::npos) continue;
    const size_t last_tab = line.rfind('\t');
    PutField(record, kRefNameSize, line.substr(0, first_tab));
    PutField(record + kRefNameSize, kRefValueSize, line.substr(last_tab + 1));
    written = written && std::fwrite(record, 1, sizeof record, table.get()) == sizeof record;
    ++count;
  }
  if (count == 0) return 0;
  written = written && std::fseek(table.get(), 0, SEEK_SET) == 0 &&
            std::fwrite(&count, sizeof count, 1, table.get()) == 1;
  if (table.Close() != 0 || !written) {
    ShowInfoBox("%sを開けない\nin WriteRefFile", table_path.c_str());
    return -1;
  }
  r.QxRefTableLoaded = 1;
  QxTextVariableHooks.LookupRefVariable = LookupRefVariable;
  QxTextVariableHooks.CloseRefVariableLookup = CloseRefVariableLookup;
  return ReadRefFile() == 0 ? count : -1;
}

int ReadRefFile() {
  RefVariableState& r = QxRefVariables;
  if (r.QxJwfInUse == 1) return 0;
  const std::string path = TablePath();
  r.lookup = plat::fs::File::Open(path, "rb");
  if (!r.lookup) {
    ShowInfoBox("%sを開けない\nin ReadRefFile", path.c_str());
    return -1;
  }
  r.QxJwfInUse = 1;
  return 0;
}

int LookupRefVariable(std::string* text) {
  RefVariableState& r = QxRefVariables;
  if (r.QxRefTableLoaded == 0 || ProgramSettings.sNRAH == 0) return 0;
  if (r.QxJwfInUse == 0 && ReadRefFile() != 0) return 0;
  // Names are at most 255 bytes: a longer text is no name (and is left whole).
  if (text->size() <= 2 || text->size() >= kRefNameSize) return 0;
  FILE* f = r.lookup.get();
  int32_t count = 0;
  if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(&count, sizeof count, 1, f) != 1 ||
      count < 1 || count > kMaxRefVariables) {
    ShowInfoBox("REf_fileの読込みに失敗しました\n(%X)", static_cast<unsigned>(count));
    r.QxRefTableLoaded = 0;
    return 0;
  }
  char record[kRefRecordSize];
  for (int32_t n = 1; n <= count; ++n) {
    if (std::fseek(f, static_cast<long>(n * kRefRecordSize), SEEK_SET) != 0 ||
        std::fread(record, 1, sizeof record, f) != sizeof record) {
      return 0;
    }
    record[kRefNameSize - 1] = '\0';
    record[kRefRecordSize - 1] = '\0';
    if (*text == record) {
      *text = record + kRefNameSize;
      return n;
    }
  }
  return 0;
}

void CloseRefVariableLookup() {
  QxRefVariables.lookup.Close();
  QxRefVariables.QxJwfInUse = 0;
}
