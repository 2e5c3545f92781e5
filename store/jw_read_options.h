// What the Jw_cad open dialog asks of the next JWW read, and what the JWW reader leaves for
// the base-scale dialog it opens while it reads the header. Here, below both, since the open
// dialog, the reader and the base-scale dialog live in folders that may not call each other.
#pragma once

#include <cstdint>

inline constexpr int kJwReadGroups = 16;
inline constexpr int kJwGroupNameSize = 64;

struct JwReadOptionsState {
  // One-shot options of the Jw_cad open dialog ("基準縮尺を決めて読み込み" and
  // "レイヤグループ別に図面分離"): set when it closes, cleared whenever it opens.
  int32_t QxJwFixedBaseScale = 0;
  int32_t QxJwSplitByGroup = 0;
  // 1 while the Jw_cad open dialog serves the JWW command, 0 for JWC (the pen dialog it
  // opens shows the pens of that format).
  int32_t QxJwOpenIsJww = 1;
  // The scale denominator and the name (CP932) of each layer group of the JWW file being
  // read, set by its header reader.
  double JwwGroupScales[kJwReadGroups] = {};
  char JwwGroupNames[kJwReadGroups][kJwGroupNameSize] = {};
};
extern JwReadOptionsState QxJwRead;
void ResetJwReadOptions();
