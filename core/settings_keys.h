// The key table of the settings: every line of Mirk.CFG in file order, with the type,
// storage, default, reset group, line form and comment of each key. The defaults, the
// writer and the reader all work from this one table, so they cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

enum class SettingType : uint8_t { kInt32, kInt16, kUInt16, kInt8, kFloat, kDouble, kText };

// SettingsLineForm: how the value of a key line is printed after "=".
enum class SettingsLineForm : uint8_t {
  kI1,   // "%d %s"
  kI2,   // "%d  %s"
  kQI,   // "\"%d\" %s"
  kQT,   // "\"%s\" %s"
  kT16,  // "%-16s %s"
  kR0,   // "%0.0f %s"
  kR1,   // "%0.1f %s"
  kR3,   // "%0.3f %s"
  kR4,   // "%0.4f  %s"
  kRG,   // "%g %s"
};

// What SetDefaultSettings does to a key: kReset (the SettingsResetGroup) with either flag,
// kFolder (the SettingsFolderGroup) only with flag 0, kKept never.
enum class SettingsGroup : uint8_t { kKept, kReset, kFolder };

// Keys the reader treats specially.
enum class SettingRule : uint8_t {
  kPlain,
  kRunState,        // CPOS, CRCN: taken only by ReadSettings with flag 1
  kWorkFolderInfo,  // NQXV: the work folder, written for information, never read
  kWindowMode,      // KDWM: a stored 0 resets the window placement by screen width
  kDwgReadVersion,  // NRVE: empty becomes "ACAD13"
  kTextTypesLine,   // 7COM: normalised after reading
  kPen9Colour,      // 7LC8: sets ColorMapJwwToDxf entry 9 to 253 whatever the value
  kDustBox,         // 74UT: 1 only when the value is exactly 1
  kTextTypeWidth,   // 75W1-75WB: also sets the read size 75M of the same type
  kMapCell,         // 7LC0-7LC9, 7S00-7S15: cells of ColorMapJwwToDxf
};

enum class SettingsLineKind : uint8_t {
  kKey,           // a key line
  kFixed,         // a fixed line, written as it stands
  kNamingHelp,    // the six explanation lines after 1FNM (they show 1FNB and 1FNT)
  kColourTables,  // the numbered lines 0001-0254, 2000-2255, 3001-3009, 3101-3355
};

struct SettingRow {
  SettingsLineKind kind = SettingsLineKind::kKey;
  char key[5] = {};
  SettingType type = SettingType::kInt32;
  size_t offset = 0;  // byte offset of the value in ProgramSettingsState
  int text_max = 0;   // N of a "text N" setting
  SettingsLineForm form = SettingsLineForm::kI1;
  SettingsGroup group = SettingsGroup::kKept;
  SettingRule rule = SettingRule::kPlain;
  // A cell of a table among the settings (a colour map or JwTextTypeTable), whose default
  // is set with its table rather than by the row.
  bool table_cell = false;
  // Values read from the file are brought into [low, high], the range in which they serve
  // as indexes, divisors or steps.
  bool clamped = false;
  double low = 0, high = 0;
  bool default_is_work_folder = false;
  double number = 0;    // default of a number
  std::string text;     // default of a text (CP932)
  std::string comment;  // CP932; for a fixed line the whole line
};

// Every line of the settings file in order.
const std::vector<SettingRow>& SettingsLayout();
// The key row of a key, or nullptr.
const SettingRow* FindSettingRow(std::string_view key);

// Access to the value of a key row in a settings state.
int64_t SettingInt(const ProgramSettingsState& s, const SettingRow& row);
double SettingReal(const ProgramSettingsState& s, const SettingRow& row);
const char* SettingText(const ProgramSettingsState& s, const SettingRow& row);
// Stores a number, narrowing integers to their type by keeping the low bits.
void SetSettingInt(ProgramSettingsState* s, const SettingRow& row, int64_t value);
void SetSettingReal(ProgramSettingsState* s, const SettingRow& row, double value);
// Stores at most text_max bytes of a text, never ending in the middle of a character.
void SetSettingText(ProgramSettingsState* s, const SettingRow& row, std::string_view value);
// Sets a key row to its default (texts of the work-folder kind from QxFolders.WorkFolder).
void ApplySettingDefault(ProgramSettingsState* s, const SettingRow& row);
bool IsRealSetting(const SettingRow& row);

// The default contents of the colour maps and the start-up LegacyColorBytes.
void SetDefaultColourMaps(ProgramSettingsState* s);
void SetStartupLegacyColorBytes(ProgramSettingsState* s);
void SetDefaultTextTypeTable(ProgramSettingsState* s);
