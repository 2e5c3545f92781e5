#include "core/settings_jw_environment.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/settings_file.h"

JwEnvironmentState QxJwEnvironment;

void ResetJwEnvironmentState() {
  QxJwEnvironment = JwEnvironmentState();
}

std::string NormaliseSComm2Line(std::string_view line, int32_t* values) {
  for (int i = 0; i < kSComm2ValueCount; ++i) values[i] = 0;
  values[1] = 100;
  const size_t equals = line.find('=');
  if (equals != std::string_view::npos) {
    // Each value runs from the next non-blank byte to the next blank; the first eight must
    // be followed by a blank, the ninth may end the line. Reading stops at the first value
    // that is missing or not followed by a blank.
    size_t pos = equals + 1;
    for (int i = 0; i < kSComm2ValueCount; ++i) {
      while (pos < line.size() && line[pos] == ' ') ++pos;
      if (pos >= line.size()) break;
      const size_t end = line.find(' ', pos);
      if (end == std::string_view::npos && i < kSComm2ValueCount - 1) break;
      const size_t stop = end == std::string_view::npos ? line.size() : end;
      values[i] = ParseSettingInt(line.substr(pos, stop - pos));
      pos = stop;
    }
  }
  char text[160];
  std::snprintf(text, sizeof text, "S_COMM_2=  %d  %d  %d  %d  %d  %d  %d  %d  %d", values[0],
                values[1], values[2], values[3], values[4], values[5], values[6], values[7],
                values[8]);
  return text;
}

int NormaliseTextTypesLine() {
  const std::string line = NormaliseSComm2Line(ProgramSettings.s7COM, QxJwEnvironment.SComm2Values);
  std::snprintf(ProgramSettings.s7COM, sizeof ProgramSettings.s7COM, "%s", line.c_str());
  ProgramSettings.s7WWM = QxJwEnvironment.SComm2Values[1] < 0 ? 1 : 0;
  return 0;
}
