// Stand-ins of the outside DWG converters for the tests: small shell scripts of ours that
// speak the converters' command lines and record the arguments they were given.
//
// The folder converter (ODAFileConverter, EveryDWG): "input folder" "output folder"
// release type recursion audit [filter]. It "converts" every file of the input folder into
// the output folder under the same base name, with a lower-case extension: a DWG here is
// "AC10nn" followed by the text of a DXF, so DWG to DXF drops the first six bytes and DXF to
// DWG puts "AC1015" in front. The DCONVERT stand-in does the same for one named file:
// "source target [option] -dxf|-dwg", or "source DXF|DWG" (target: the source's base name).
//
// A file "behaviour" beside the script makes it misbehave: "fail" (exit 3, nothing
// written), "hang" (sleeps in a child process, nothing written), "nothing" (exit 0, nothing
// written), "damaged" (writes text that is no DXF or DWG), "late" (waits 0.3 s first). Each run
// writes its argument vector, argv[0] included, NUL-separated, into "args" beside the
// script.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/testing/testing.h"

namespace converter_standins {

// What both stand-ins do first: record the arguments, misbehave when told to.
inline constexpr const char* kPreamble = R"(#!/bin/sh
PATH=/usr/bin:/bin  # the tests change the caller's
here=${0%/*}
printf '%s\0' "$0" "$@" > "$here/args"
behaviour=$(cat "$here/behaviour" 2>/dev/null)
case "$behaviour" in
  fail) exit 3 ;;
  hang) sleep 60; exit 0 ;;
  nothing) exit 0 ;;
  late) sleep 0.3 ;;
esac
)";

inline const std::string kFolderConverter = std::string(kPreamble) + R"(for f in "$1"/*; do
  [ -f "$f" ] || continue
  name=${f##*/}
  base=${name%.*}
  case "$4" in
    dxf|DXF)
      if [ "$behaviour" = damaged ]; then
        printf 'this is no drawing\n' > "$2/$base.dxf"
      else
        tail -c +7 "$f" > "$2/$base.dxf"
      fi ;;
    dwg|DWG)
      if [ "$behaviour" = damaged ]; then
        printf 'this is no drawing\n' > "$2/$base.dwg"
      else
        { printf 'AC1015'; cat "$f"; } > "$2/$base.dwg"
      fi ;;
  esac
done
exit 0
)";

inline const std::string kDconvert = std::string(kPreamble) + R"(for a; do last=$a; done
# An output is put in place whole (written beside it, then renamed): the caller polls for
# it while the stand-in runs, and a loaded machine may pause between two writes.
put() { cat > "$1.part" && mv "$1.part" "$1"; }
case "$last" in
  -dxf)
    if [ "$behaviour" = damaged ]; then printf 'this is no drawing\n' | put "$2"
    else tail -c +7 "$1" | put "$2"; fi ;;
  -dwg)
    if [ "$behaviour" = damaged ]; then printf 'this is no drawing\n' | put "$2"
    else { printf 'AC1015'; cat "$1"; } | put "$2"; fi ;;
  DXF) tail -c +7 "$1" | put "${1%.*}.DXF" ;;
  DWG) { printf 'AC1015'; cat "$1"; } | put "${1%.*}.DWG" ;;
esac
exit 0
)";

// Writes a stand-in script at `path` (Linux path), executable.
inline bool Install(const std::string& path, const std::string& script) {
  return plat::testing::WriteFile(path, script) && chmod(path.c_str(), 0755) == 0;
}

// Sets the behaviour of the stand-in in `folder` (Linux path, trailing '/'); "" behaves.
inline bool Behave(const std::string& folder, const std::string& behaviour) {
  return plat::testing::WriteFile(folder + "behaviour", behaviour);
}

// The arguments the stand-in in `folder` recorded last (UTF-8), argv[0] first.
inline std::vector<std::string> RecordedArgs(const std::string& folder) {
  const std::string bytes = plat::testing::ReadFileOrEmpty(folder + "args");
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    args.push_back(bytes.substr(start, end - start));
  }
  return args;
}

// A DWG of the stand-ins: "AC10" and the two digits of `code`, then the DXF text.
inline std::string FakeDwg(int code, const std::string& dxf) {
  char head[8];
  std::snprintf(head, sizeof head, "AC10%02d", code);
  return std::string(head) + dxf;
}

}  // namespace converter_standins
