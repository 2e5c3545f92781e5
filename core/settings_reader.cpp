// ReadSettings: makes sure the work folder is usable, loads the defaults and then takes the
// key lines of Mirk.CFG into ProgramSettings, skipping every line it does not know.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/colour_maps.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_jw_environment.h"
#include "core/settings_keys.h"
#include "core/startup_state.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

namespace {

constexpr const char* kProfileKey = "Software\\Halvet\\Ordavin";
// Window size given to a stored KDWM of 0, by screen width.
constexpr int kNarrowScreenWidth = 1440;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

void CopyFolder(char* dst, const char* src) {
  const size_t n = plat::text::SafeCutLength(src, kMaxPath - 1);
  std::memmove(dst, src, n);
  dst[n] = '\0';
}

// Brings a value read from the file into the range of its use.
int64_t ClampToRow(const SettingRow& row, int64_t value) {
  if (!row.clamped) return value;
  return std::clamp<int64_t>(value, static_cast<int64_t>(row.low), static_cast<int64_t>(row.high));
}

// A value for ColorMapJwwToDxf entry `entry`: an AutoCAD colour 1-255, brought into that
// range; entry 10 (no colour) takes any value, since nothing looks a colour up with it.
uint16_t JwwToDxfValue(int entry, int32_t value) {
  if (entry == 10) return static_cast<uint16_t>(value);
  return static_cast<uint16_t>(std::clamp(value, 1, 255));
}

// Numbered line "0nnn": LegacyColorBytes.
void ApplyLegacyLine(std::string_view line) {
  const int32_t n = ParseSettingInt(line.substr(0, 4));
  if (n >= 1 && n <= kLegacyColorLines) {
    ProgramSettings.LegacyColorBytes[n] = static_cast<int8_t>(ReadSettingInt(line));
  }
}

// Numbered lines "2nnn" and "3nnn": the colour maps; n is formed by the leading digits of
// bytes 2 to 4.
void ApplyColourMapLine(std::string_view line) {
  int n = 0;
  for (size_t i = 1; i < 4 && IsDigit(line[i]); ++i) n = n * 10 + (line[i] - '0');
  ProgramSettingsState& s = ProgramSettings;
  const int32_t value = ReadSettingInt(line);
  if (line[0] == '2') {
    if (n == 0) {
      s.ColorDialogDirection = static_cast<int8_t>(value);
    } else if (n <= 255 && IsJwColourCode(value)) {
      // A value that is no Jw colour code is refused: the entry keeps its default.
      s.ColorMapDxfToJww[DxfToJwwSlot(n)] = static_cast<uint16_t>(value);
    }
  } else {
    // Only "3001"-"3009" and "3101"-"3355" name a slot.
    const int entry = JwwToDxfSlot(n);
    if (entry != 0) s.ColorMapJwwToDxf[entry] = JwwToDxfValue(entry, value);
  }
}

void ApplyKeyLine(const SettingRow& row, std::string_view line, int flag) {
  ProgramSettingsState* s = &ProgramSettings;
  switch (row.rule) {
    case SettingRule::kWorkFolderInfo:
      return;  // the work folder comes from WorkDir only
    case SettingRule::kRunState:
      if (flag != 1) return;
      break;
    case SettingRule::kWindowMode:
      if (ReadSettingInt(line) == 0) {
        s->sKDWM = 1;
        s->sKDWX = 50;
        s->sKDWY = 50;
        const bool narrow = ScreenWidthForSettings() < kNarrowScreenWidth;
        s->sKDWW = narrow ? 995 : 1230;
        s->sKDWH = narrow ? 725 : 891;
        return;
      }
      break;
    case SettingRule::kPen9Colour:
      s->ColorMapJwwToDxf[9] = 253;
      return;
    case SettingRule::kDustBox:
      s->s74UT = ReadSettingInt(line) == 1 ? 1 : 0;
      return;
    case SettingRule::kMapCell: {
      const int entry = static_cast<int>(
          (row.offset - offsetof(ProgramSettingsState, ColorMapJwwToDxf)) / sizeof(uint16_t));
      s->ColorMapJwwToDxf[entry] = JwwToDxfValue(entry, ReadSettingInt(line));
      return;
    }
    default:
      break;
  }

  if (row.type == SettingType::kText) {
    std::string text = ReadSettingText(line, static_cast<size_t>(row.text_max));
    if (row.rule == SettingRule::kDwgReadVersion && text.empty()) text = "ACAD13";
    SetSettingText(s, row, text);
    if (row.rule == SettingRule::kTextTypesLine) NormaliseTextTypesLine();
  } else if (IsRealSetting(row)) {
    SetSettingReal(s, row, ReadSettingDouble(line));
  } else {
    const int64_t value = ClampToRow(row, ReadSettingInt(line));
    SetSettingInt(s, row, value);
    if (row.rule == SettingRule::kTextTypeWidth) {
      // A width also sets the read size of its text type; a later 75M line decides.
      const size_t column = (row.offset - offsetof(ProgramSettingsState, JwTextTypeTable)) /
                            sizeof(int16_t) % kJwTextTypes;
      s->JwTextTypeTable[kJwTextReadSize][column] = static_cast<int16_t>(value);
    }
  }
}

// The settings that the file must not leave empty or out of range.
void FinishReading() {
  ProgramSettingsState& s = ProgramSettings;
  static constexpr const char* kNames[9] = {"CONTINUOUS", "DOT",      "DASHED",
                                            "DASHED2",    "CENTER",   "CENTER2",
                                            "PHANTOM",    "PHANTOM2", "HIDDEN"};
  for (int i = 0; i < 9; ++i) {
    if (s.s6LN[i][0] == '\0') std::snprintf(s.s6LN[i], sizeof s.s6LN[i], "%s", kNames[i]);
    if (s.s6LR[i][0] == '\0') std::snprintf(s.s6LR[i], sizeof s.s6LR[i], "%s", kNames[i]);
  }
  for (int16_t& pen : s.JwTextTypeTable[kJwTextPen]) pen = std::clamp<int16_t>(pen, 1, 7);
}

// Reads the lines of the settings file: a line ends at CR and the byte after the CR is
// dropped (CR LF files); a last line without a line end counts as well. Lines are cut to
// kSettingsLineMax bytes.
void ReadSettingsLines(FILE* f, int flag) {
  std::string line;
  line.reserve(kSettingsLineMax);
  bool pending = false;
  int c;
  while ((c = std::getc(f)) != EOF) {
    if (c == '\r') {
      std::getc(f);
      ApplySettingsLine(line, flag);
      line.clear();
      pending = false;
      continue;
    }
    pending = true;
    if (line.size() < kSettingsLineMax) line.push_back(static_cast<char>(c));
  }
  if (pending) ApplySettingsLine(line, flag);
}

}  // namespace

int32_t ParseSettingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, kLimit - 1));
}

double ParseSettingDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Only decimal text counts (from_chars would also take "inf" and "nan").
  if (i >= text.size() || !(IsDigit(text[i]) || text[i] == '.')) return 0.0;
  const char* first = text.data() + (text[start] == '+' ? start + 1 : start);
  double value = 0.0;
  const std::from_chars_result r =
      std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
  return r.ec == std::errc() ? value : 0.0;
}

std::string ReadSettingValue(std::string_view line) {
  std::string value;
  if (line.size() <= 5) return value;
  if (line[5] == '"') {
    for (size_t i = 6; i < line.size(); ++i) {
      if (line[i] == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          value += '"';
          ++i;
          continue;
        }
        break;
      }
      value += line[i];
    }
  } else {
    const std::string_view field = line.substr(5);
    value = std::string(field.substr(0, field.find(' ')));
  }
  if (value.size() > kSettingsValueMax) value.resize(kSettingsValueMax);
  return value;
}

int32_t ReadSettingInt(std::string_view line) {
  return ParseSettingInt(ReadSettingValue(line));
}

double ReadSettingDouble(std::string_view line) {
  return ParseSettingDouble(ReadSettingValue(line));
}

std::string ReadSettingText(std::string_view line, size_t max_bytes) {
  std::string value = ReadSettingValue(line);
  value.resize(plat::text::SafeCutLength(value, max_bytes));
  return value;
}

void ApplySettingsLine(std::string_view line, int flag) {
  if (line.size() < 5 || line[4] != '=') return;
  switch (line[0]) {
    case '0':
      ApplyLegacyLine(line);
      return;
    case '2':
    case '3':
      ApplyColourMapLine(line);
      return;
    case '1':
    case '6':
    case '7':
    case '8':
    case '9':
    case 'C':
    case 'K':
    case 'N':
    case 'P':
    case 'V': {
      const SettingRow* row = FindSettingRow(line.substr(0, 4));
      if (row != nullptr) ApplyKeyLine(*row, line, flag);
      return;
    }
    default:
      return;  // headers, "//" lines, lower-case keys, Shift-JIS text
  }
}

void ReadSettings(int flag) {
  ProgramSettingsState& s = ProgramSettings;
  char* const cleared[] = {s.sNTLD,
                           s.sNDCV,
                           s.sNJWW,
                           s.sNJWC,
                           s.sNBRO,
                           s.sNDCU,
                           s.sNAPP,
                           s.sNAED,
                           s.sNDGV,
                           s.sNDGC,
                           s.sNTFC,
                           s.sNAPF,
                           QxJwEnvironment.RefFilePath};
  for (char* path : cleared) std::memset(path, 0, kMaxPath);

  if (QxStartup.QxCmdBatchFlag != 0) {
    // Without a launcher folder (a five-token command line) the folders stay as found:
    // empty ones would put the central file into whatever folder the run started in.
    if (QxStartup.LaunchTimeFolder[0] != '\0') {
      CopyFolder(QxFolders.ProgramFolder, QxStartup.LaunchTimeFolder);
      CopyFolder(QxFolders.WorkFolder, QxFolders.ProgramFolder);
    }
    return;
  }

  // A work folder that cannot be entered or lacks a header template is replaced by the
  // program folder, and the profile value WorkDir follows. A run without installation
  // takes the user's own folder instead and records nothing: its package folder must not
  // become the user's work folder, nor the installer's proposal.
  const bool installed = QxFolders.UserWorkFolder[0] == '\0';
  const char* stand_in = installed ? QxFolders.ProgramFolder : QxFolders.UserWorkFolder;
  const std::string previous = plat::fs::CurrentFolder();
  bool replaced = false;
  if (!plat::fs::ChangeFolder(QxFolders.WorkFolder)) {
    CopyFolder(QxFolders.WorkFolder, stand_in);
    plat::fs::ChangeFolder(stand_in);
    replaced = true;
  }
  for (const char* name : kWorkFolderTemplates) {
    if (FileExists(name) == 0) {
      CopyFolder(QxFolders.WorkFolder, stand_in);
      plat::fs::ChangeFolder(stand_in);
      replaced = true;
      break;
    }
  }
  if (replaced && installed) {
    plat::sys::RegistryWrite(plat::sys::Hive::kCurrentUser, kProfileKey, "WorkDir",
                             QxFolders.WorkFolder);
  }

  SetDefaultSettings(0);
  if (FileExists(kSettingsFileName) == 0) {
    WriteSettings(0);
  } else if (plat::fs::File file = plat::fs::File::Open(kSettingsFileName, "rb")) {
    ReadSettingsLines(file.get(), flag);
    FinishReading();
  }
  if (!previous.empty()) plat::fs::ChangeFolder(previous);
}
