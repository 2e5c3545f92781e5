// The program's settings: several hundred process-wide values, each named by its
// four-character key in the settings file. A member is named "s" + key (sKDEB for KDEB,
// s6DDS for 6DDS), so a key found in the file is found in the code.
#pragma once

#include <cstdint>

struct ProgramSettingsState {
  int32_t sKDEB = 0;  // debug mode: copy the message log to the clipboard after each message
};
extern ProgramSettingsState ProgramSettings;
