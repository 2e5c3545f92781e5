// Shared by the reader and the writer of the settings file Mirk.CFG and by their tests:
// the file name, the parsers of a key line's value, the whole file as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kSettingsFileName = "Mirk.CFG";
// The header templates that a usable work folder holds.
inline constexpr const char* kWorkFolderTemplates[3] = {"JW_D_HED.DAT", "JW_D_HE2.DAT",
                                                        "JWW_HED.DAT"};
// Longest line the reader keeps (further bytes of a line are dropped).
inline constexpr size_t kSettingsLineMax = 4095;
// Longest value cut out of a line.
inline constexpr size_t kSettingsValueMax = 1023;

// The value of a key line ("KEY=" then the value field from the sixth byte): the bytes
// between double quotes when the sixth byte is one (a doubled quote inside stands for one
// quote; without a closing quote to the end of the line), else the bytes up to the first
// blank. At most kSettingsValueMax bytes.
std::string ReadSettingValue(std::string_view line);
// The value as an integer, a real, or a text of at most max_bytes (never ending inside a
// double-byte character).
int32_t ReadSettingInt(std::string_view line);
double ReadSettingDouble(std::string_view line);
std::string ReadSettingText(std::string_view line, size_t max_bytes);

// Leading blanks, a sign and the digits up to the first other byte; no digits give 0, and
// values beyond the 32-bit range give its limit.
int32_t ParseSettingInt(std::string_view text);
// A decimal number with optional exponent after leading blanks; no number gives 0.0.
double ParseSettingDouble(std::string_view text);

// The whole settings file as WriteSettings writes it (CR LF line ends), with CPOS from the
// flag (0: 1, 1: 0).
std::string FormatSettingsFile(int flag);
// Takes one line of the settings file into ProgramSettings; flag as for ReadSettings.
void ApplySettingsLine(std::string_view line, int flag);
