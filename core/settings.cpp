#include "core/settings.h"

#include <cstdio>
#include <cstring>

#include "core/settings_jw_environment.h"
#include "core/settings_keys.h"
#include "platform/text/cp932.h"

namespace {

// The settings as they stand at process start: every key at its default.
ProgramSettingsState StartupSettings() {
  ProgramSettingsState s{};
  for (const SettingRow& row : SettingsLayout()) ApplySettingDefault(&s, row);
  SetDefaultColourMaps(&s);
  SetStartupLegacyColorBytes(&s);
  SetDefaultTextTypeTable(&s);
  int32_t values[kSComm2ValueCount];
  const std::string line = NormaliseSComm2Line(s.s7COM, values);
  std::snprintf(s.s7COM, sizeof s.s7COM, "%s", line.c_str());
  return s;
}

// Ends the work folder with '/' (an empty one stays empty rather than becoming the root)
// and rebuilds the staging path of DWG output.
void PrepareWorkFolder(ProgramSettingsState* s) {
  char* folder = QxFolders.WorkFolder;
  size_t n = std::strlen(folder);
  if (n > 0 && n < kMaxPath - 1 && folder[n - 1] != '/') {
    folder[n] = '/';
    folder[n + 1] = '\0';
  }
  const std::string staging = std::string(folder) + "Temp/" + "DtoD" + ".DXF";
  const size_t cut = plat::text::SafeCutLength(staging, kMaxPath - 1);
  std::memcpy(s->DwgStagingDxfPath, staging.data(), cut);
  s->DwgStagingDxfPath[cut] = '\0';
}

}  // namespace

ProgramSettingsState ProgramSettings = StartupSettings();

void ResetProgramSettings() {
  ProgramSettings = StartupSettings();
}

void SetDefaultTextTypes() {
  SetDefaultTextTypeTable(&ProgramSettings);
}

void SetDefaultSettings(int flag) {
  ProgramSettingsState* s = &ProgramSettings;
  SetDefaultColourMaps(s);
  s->ColorDialogDirection = 0;
  PrepareWorkFolder(s);
  for (const SettingRow& row : SettingsLayout()) {
    if (row.group == SettingsGroup::kReset || (row.group == SettingsGroup::kFolder && flag == 0)) {
      ApplySettingDefault(s, row);
    }
  }
  NormaliseTextTypesLine();
  SetDefaultTextTypes();
}
