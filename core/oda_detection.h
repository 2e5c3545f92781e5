// Detection of the ODA File Converter (older installations: the Teigha File Converter),
// the outside program through which DWG files are read and written. Each version installs
// itself into a folder of its own, named after the program and its version
// ("ODAFileConverter 25.6.0", "ODAFileConverter_25.6.0.0"); the detection looks at such
// folders inside a common folder, chooses the newest usable converter, stores its program
// path in the settings (NTFC) and may tell the user once that a newer converter is
// available.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program names of the converters inside their folders (also accepted with ".exe").
inline constexpr const char* kOdaProgramName = "ODAFileConverter";
inline constexpr const char* kTeighaProgramName = "TeighaFileConverter";
// Versions from 23.0.0 on need the newer run-time library.
inline constexpr int kNewOdaConverterVersion = 230000;

// OdaConverterMode (OfcMode): the state of the last detection.
enum : int32_t {
  kOdaNothing = 0,         // nothing decided: no folder listing, or no converter found
  kOdaOldOnly = 1,         // only converters before 23.0.0 (or only Teigha)
  kOdaOldForRuntime = 2,   // old and new found, run time missing: the old one is used
  kOdaNew = 3,             // a new converter with its run time
  kOdaNewNoRuntime = 4,    // only new ones, run time missing: none is usable
};

struct OdaDetectionState {
  int32_t OdaConverterMode = kOdaNothing;
  uint8_t VcRuntimePresent = 0;
  int32_t OdaConverterVersion = 0;  // of the last converter folder examined
  // The common folders that the search looks in, in order (CP932, trailing '/'): where
  // the Linux packages of the converter put their version folders. After them the program
  // is looked for on $PATH.
  std::vector<std::string> OdaSearchFolders = {"/usr/bin/", "/opt/"};
};
extern OdaDetectionState QxOdaDetection;
void ResetOdaDetectionState();

// The version a.b.c written in a converter folder's name, or in a program path inside such
// a folder, as a x 10000 + b x 100 + c: the digits after the path's last blank or
// underscore up to the first '.' after it, those up to the second '.', and those after it
// (each a decimal number that stops at the first non-digit). "…/ODAFileConverter 25.6.0"
// gives 250600; a path without a version gives 0.
int ParseVersionNumber(const char* path);

// Looks at the converter folders inside `folder` (CP932) and chooses a converter (see the
// mode above). Returns 1 when it finished the set-up (NEDW := 3) or showed a notice, else 0
// (also when it found and stored a converter but showed nothing). Sets OdaConverterMode,
// VcRuntimePresent, OdaConverterVersion, and NTFC, NTFF and NEDW of the settings; the
// settings file is not written.
int DetectOdaFileConverter(const char* folder);
// The same for a converter found on $PATH (outside any version folder): its version is read
// from the name of the folder that really holds it (symbolic links followed); without a
// version folder it counts as a current converter. 0 when none is on $PATH.
int DetectOdaFileConverterOnPath();
// DetectOdaFileConverter on each of OdaSearchFolders, then DetectOdaFileConverterOnPath,
// until one returns 1; that result, or 0.
int DetectOdaFileConverterEverywhere();
