#include "jwcad/layer_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "jwcad/layer_names.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "store/drawing_reader.h"
#include "store/layer_record.h"
#include "store/store_state.h"

JwLayerMapState QxJwLayerMap;

void ResetJwLayerMap() {
  QxJwLayerMap = JwLayerMapState{};
}

namespace {

JwLayerMapState& M() {
  return QxJwLayerMap;
}

// The fixed names of auxiliary layers, which the taking back sets aside.
constexpr const char* kFixedNames[] = {"_J_POINT", "_J_ADD", "_D_ADD", "0", "DEFPOINTS"};
constexpr int kFixedNameCount = 5;

// The 20 names that stand in for a drawing in the preview of the output dialogs.
constexpr const char* kSampleNames[] = {
    "0サンプル-0レイヤー0",      "0サンプル-3ﾚｲﾔｰ3",         "0サンプル-CれいやーＣ",
    "5図面-4枠",                 "5図面-9タイトル",          "5図面-A本体図面",
    "5図面-D参考図",             "8データコンバート-7Strings", "8データコンバート-9Circle",
    "8データコンバート-CRect",   "8データコンバート-FLine",  "Aグループレイヤー-2Layer2",
    "Aグループレイヤー-5ﾚｲﾔｰ5",  "Aグループレイヤー-8レイヤ８", "Aグループレイヤー-CれいやC",
    "Aグループレイヤー-DレイヤーD", "Aグループレイヤー-FレイヤーF", "CＶａｎｔｒｅｌ-Aﾌﾟﾛｸﾞﾗﾑ",
    "CＶａｎｔｒｅｌ-BプログラムB", "CＶａｎｔｒｅｌ-CプログラムC"};
constexpr int kSampleCount = kLayerPreviewSampleCount;

// Case-blind equality of two CP932 texts: only single-byte ASCII letters are folded, never
// the second byte of a double-byte character.
bool EqualNames(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (plat::text::IsLeadByte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Index of the fixed name the layer bears, or -1.
int FixedNameIndex(std::string_view name) {
  for (int i = 0; i < kFixedNameCount; ++i) {
    if (EqualNames(name, kFixedNames[i])) return i;
  }
  return -1;
}

int UpperHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A name split into its group and layer: <group digit><group name>-<layer digit><name>.
struct JwSplitName {
  int group = 0;
  int layer = 0;
  std::string group_name;
  std::string layer_name;
};

// Position of the first '-' from the second byte on, when it lies before the last byte.
// A '-' is never the second byte of a double-byte character.
size_t SplitDash(std::string_view name) {
  if (name.size() < 3) return std::string_view::npos;
  const size_t p = name.find('-', 1);
  return p <= name.size() - 2 ? p : std::string_view::npos;
}

// Splits a name that has the taken-back form; false otherwise. `checked` false takes the
// digits without testing them (the sample names).
bool SplitJwName(std::string_view name, bool checked, JwSplitName* out) {
  const size_t p = SplitDash(name);
  if (p == std::string_view::npos) return false;
  int g = UpperHexDigit(name[0]);
  int l = UpperHexDigit(name[p + 1]);
  if (checked && (g < 0 || l < 0)) return false;
  out->group = std::max(g, 0);
  out->layer = std::max(l, 0);
  out->group_name = std::string(name.substr(1, p - 1));
  out->layer_name = std::string(name.substr(p + 2));
  return true;
}

void SetName(char (&field)[kJwNameTableField], std::string_view name) {
  const size_t n = plat::text::SafeCutLength(name, kJwNameLimit);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), n);
}

// The layer records the map looks at.
struct MapLayer {
  std::string name;
  bool in_use = false;
  bool hidden = false;
  bool locked = false;
};

bool LaunchApplicationMode() {
  return QxLoadSource.QxStartFileState > 0 && ProgramSettings.sNAPM != 0;
}

// Step 1 of every run: names and per-slot flags cleared, no layer on a slot. The shown and
// editable states of all slots start as those of a fresh Jw_cad drawing (shown, editable),
// so that slots no layer reaches never carry the states of an earlier drawing.
void ClearTables() {
  JwLayerMapState& m = M();
  std::memset(m.JwLayerNameTable, 0, sizeof m.JwLayerNameTable);
  std::memset(m.JwGroupNameTable, 0, sizeof m.JwGroupNameTable);
  std::memset(m.JwSlotInUse, 0, sizeof m.JwSlotInUse);
  std::memset(m.JwSlotHidden, 0, sizeof m.JwSlotHidden);
  std::memset(m.JwSlotLocked, 0, sizeof m.JwSlotLocked);
  std::fill(std::begin(m.JwLayerSlotMap), std::end(m.JwLayerSlotMap), kJwNoSlot);
  std::fill(std::begin(m.JwLayerShown), std::end(m.JwLayerShown), uint8_t{1});
  std::fill(std::begin(m.JwLayerEditable), std::end(m.JwLayerEditable), uint8_t{1});
  m.JwMappedLayerCount = 0;
}

void PlaceLayer(int index, int slot, const MapLayer& l, bool with_flags) {
  JwLayerMapState& m = M();
  m.JwLayerSlotMap[index] = static_cast<int16_t>(slot);
  m.JwSlotInUse[slot] = 1;
  if (with_flags) {
    m.JwSlotHidden[slot] = l.hidden ? 1 : 0;
    m.JwSlotLocked[slot] = l.locked ? 1 : 0;
  }
}

// 3a: layer i on slot i, named by its two hexadecimal digits.
void MapSerial(const std::vector<MapLayer>& layers) {
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    char name[8];
    std::snprintf(name, sizeof name, i < 16 ? "0%X" : "%X", static_cast<unsigned>(i));
    SetName(M().JwLayerNameTable[i], name);
    PlaceLayer(i, i, layers[i], true);
  }
}

// 3c: layer i on slot i with its whole name.
void MapCopied(const std::vector<MapLayer>& layers, int32_t source_kind) {
  const bool jw_source = source_kind == kSourceJwc || source_kind == kSourceJww;
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    const MapLayer& l = layers[i];
    const bool named = l.in_use || !jw_source;
    PlaceLayer(i, i, l, named);
    if (named) SetName(M().JwLayerNameTable[i], ShortenLayerName(kJwNameLimit, l.name));
  }
}

// 3b: true when every layer in use (fixed names aside) has the taken-back form and the
// fixed names met are fewer than the layers.
bool CanTakeBack(const std::vector<MapLayer>& layers) {
  bool met[kFixedNameCount] = {};
  int met_count = 0;
  for (const MapLayer& l : layers) {
    const int fixed = FixedNameIndex(l.name);
    if (fixed >= 0) {
      if (!met[fixed]) ++met_count;
      met[fixed] = true;
      continue;
    }
    JwSplitName split;
    if (l.in_use && !SplitJwName(l.name, true, &split)) return false;
  }
  return met_count < static_cast<int>(layers.size());
}

void MapTakenBack(const std::vector<MapLayer>& layers) {
  JwLayerMapState& m = M();
  bool any_fixed = false;
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    const MapLayer& l = layers[i];
    if (FixedNameIndex(l.name) >= 0) {
      any_fixed = true;
      continue;
    }
    JwSplitName split;
    if (!l.in_use || !SplitJwName(l.name, true, &split)) continue;
    const int slot = split.group * 16 + split.layer;
    if (l.locked) m.JwSlotLocked[slot] = 1;
    if (l.hidden) m.JwSlotHidden[slot] = 1;
    SetName(m.JwGroupNameTable[split.group], ShortenLayerName(kJwNameLimit, split.group_name));
    SetName(m.JwLayerNameTable[slot], ShortenLayerName(kJwNameLimit, split.layer_name));
    PlaceLayer(i, slot, l, false);
  }
  if (!any_fixed) return;
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    const int fixed = FixedNameIndex(layers[i].name);
    if (fixed < 0) continue;
    int slot = kJwSlots - 1;
    while (slot >= 0 && m.JwSlotInUse[slot] != 0) --slot;
    if (slot < 0) continue;  // no free slot: drawn on the fallback slot
    PlaceLayer(i, slot, layers[i], false);
    SetName(m.JwLayerNameTable[slot], kFixedNames[fixed]);
  }
}

// Step 4: the shown and editable states from the layers that have a slot.
void SetStates(const std::vector<MapLayer>& layers) {
  JwLayerMapState& m = M();
  const bool launch = LaunchApplicationMode();
  const bool omit_hidden = QxJwOutputOptions.HiddenLayersLeftOut != 0;
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    const int slot = m.JwLayerSlotMap[i];
    if (slot < 0) continue;
    const MapLayer& l = layers[i];
    m.JwLayerShown[slot] = m.JwLayerEditable[slot] = 1;
    if (launch || !l.in_use) continue;
    if (l.hidden && !omit_hidden) m.JwLayerShown[slot] = m.JwLayerEditable[slot] = 0;
    if (l.locked && m.JwLayerShown[slot] == 1) m.JwLayerEditable[slot] = 0;
  }
  const uint8_t all = launch ? 1 : 0;
  std::fill(std::begin(m.JwGroupShown), std::end(m.JwGroupShown), all);
  std::fill(std::begin(m.JwGroupEditable), std::end(m.JwGroupEditable), all);
  if (launch) return;
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    const int slot = m.JwLayerSlotMap[i];
    if (slot < 0 || !layers[i].in_use) continue;
    m.JwGroupShown[slot / 16] = m.JwGroupEditable[slot / 16] = 1;
  }
}

// Reads the layer records of the central file (at most kJwMaxMappedLayers). False after the
// error box when the file cannot be opened or is damaged.
bool ReadLayers(std::vector<MapLayer>* layers, int32_t* source_kind, int32_t* add_index) {
  const std::string path = DrawingFilePath();
  DrawingFile f;
  QxDrawingHeader h;
  if (f.Open(path, "rb", &h) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない", path.c_str());
    return false;
  }
  *source_kind = h.source_kind;
  *add_index = 0;
  const int64_t count =
      std::min<int64_t>({h.layer_count, f.records(QxSection::kLay), kJwMaxMappedLayers});
  for (int64_t i = 0; i < count; ++i) {
    QxLayerRecord r;
    if (f.Read(QxSection::kLay, i, &r) != 0) {
      ShowErrorBox("%s をオープンできない", path.c_str());
      return false;
    }
    MapLayer l;
    l.name.assign(r.name, strnlen(r.name, sizeof r.name));
    l.in_use = r.use_count != 0;
    l.hidden = TestFlagBit(static_cast<uint32_t>(r.flags), kLayerHiddenBit) != 0;
    l.locked = TestFlagBit(static_cast<uint32_t>(r.flags), kLayerLockedBit) != 0;
    if (*source_kind == kSourceJww && *add_index == 0 && l.name.size() == 9 &&
        EqualNames(std::string_view(l.name).substr(3), "_J_ADD")) {
      *add_index = static_cast<int32_t>(i);
    }
    layers->push_back(std::move(l));
  }
  return true;
}

}  // namespace

int BuildJwLayerMap(int sample) {
  if (sample != 0) return BuildSampleLayerMap();
  JwLayerMapState& m = M();
  ClearTables();
  std::vector<MapLayer> layers;
  int32_t source_kind = 0;
  int32_t add_index = 0;
  if (!ReadLayers(&layers, &source_kind, &add_index)) return 0;
  m.JwAddLayerIndex = source_kind == kSourceJww ? add_index : 0;
  m.JwMappedLayerCount = static_cast<int32_t>(layers.size());

  const JwOutputOptionsState& o = QxJwOutputOptions;
  if (o.LayerNamesSerialOnly != 0) {
    MapSerial(layers);
    SetStates(layers);
    return 0;
  }
  const bool try_split = o.LayerNamesSplitGroup != 0 || source_kind == kSourceJwc;
  const int result = try_split && CanTakeBack(layers) ? 1 : 0;
  if (result == 1) {
    MapTakenBack(layers);
  } else {
    MapCopied(layers, source_kind);
  }
  SetStates(layers);
  if (o.LayerNamesUnique != 0) MakeLayerNamesUnique(result, m.JwMappedLayerCount);
  return result;
}

int BuildSampleLayerMap() {
  JwLayerMapState& m = M();
  std::memset(m.JwLayerNameTable, 0, sizeof m.JwLayerNameTable);
  std::memset(m.JwGroupNameTable, 0, sizeof m.JwGroupNameTable);
  for (int i = 0; i < kJwMaxMappedLayers; ++i) m.JwLayerSlotMap[i] = static_cast<int16_t>(i);
  m.JwMappedLayerCount = kSampleCount;
  const JwOutputOptionsState& o = QxJwOutputOptions;
  if (o.LayerNamesSerialOnly != 0) {
    for (int i = 0; i < kSampleCount; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, i < 16 ? "0%X" : "%X", static_cast<unsigned>(i));
      SetName(m.JwLayerNameTable[i], name);
    }
    return 0;
  }
  int result = 0;
  for (int i = 0; i < kSampleCount; ++i) {
    const std::string name = plat::text::Cp932Literal(kSampleNames[i]);
    JwSplitName split;
    if (o.LayerNamesSplitGroup != 0 && SplitJwName(name, false, &split)) {
      const int slot = split.group * 16 + split.layer;
      SetName(m.JwGroupNameTable[split.group], ShortenLayerName(16, split.group_name));
      SetName(m.JwLayerNameTable[slot], ShortenLayerName(8, split.layer_name));
      m.JwLayerSlotMap[i] = static_cast<int16_t>(slot);
      result = 1;
    } else {
      SetName(m.JwLayerNameTable[i], ShortenLayerName(8, name));
    }
  }
  if (o.LayerNamesUnique != 0) MakeLayerNamesUnique(result, kSampleCount);
  return result;
}

namespace {

std::string_view Head(const char* name, size_t n) {
  return std::string_view(name, strnlen(name, n));
}

// Renames within each group: a name repeated among the layers of a group becomes its first
// six bytes (padded with '_') and the layer's digit.
void UniquePerGroup() {
  JwLayerMapState& m = M();
  for (int g = 0; g < kJwGroups; ++g) {
    for (int j = 0; j < 16; ++j) {
      const std::string name(Head(m.JwLayerNameTable[g * 16 + j], 8));
      if (name.empty()) continue;
      for (int l = 0; l < 16; ++l) {
        char* other = m.JwLayerNameTable[g * 16 + l];
        if (l == j || !EqualNames(name, Head(other, 8))) continue;
        std::string renamed(Head(other, kJwNameTableField));
        if (renamed.size() >= 7 && plat::text::IsLeadByteAt(renamed, 5)) renamed[5] = '_';
        if (renamed.size() < 6) renamed.resize(6, '_');
        renamed.resize(6);
        char digit[2];
        std::snprintf(digit, sizeof digit, "%X", static_cast<unsigned>(l));
        SetName(m.JwLayerNameTable[g * 16 + l], renamed + digit);
      }
    }
  }
}

// Renames over all layers: a repeated name becomes its first w - 2 bytes and the number of
// its layer (w 8 for JWC, 30 for JWW).
void UniqueOverAll(int layer_count) {
  JwLayerMapState& m = M();
  const bool jww = m.JwLongLayerNames != 0;
  const size_t w = jww ? 30 : 8;
  const size_t compared = jww ? kJwNameTableField : 8;
  const int count = std::min(layer_count, kJwMaxMappedLayers);
  for (int j = 0; j < count; ++j) {
    const int sj = m.JwLayerSlotMap[j];
    if (sj < 0) continue;
    const std::string name(Head(m.JwLayerNameTable[sj], compared));
    if (name.empty()) continue;
    for (int l = 0; l < count; ++l) {
      const int sl = m.JwLayerSlotMap[l];
      if (l == j || sl < 0 || sl == sj) continue;
      if (!EqualNames(name, Head(m.JwLayerNameTable[sl], compared))) continue;
      std::string renamed(Head(m.JwLayerNameTable[sl], kJwNameTableField));
      if ((!jww || renamed.size() > 28) && renamed.size() >= w - 1 &&
          plat::text::IsLeadByteAt(renamed, w - 3)) {
        renamed[w - 3] = '_';
      }
      if (jww && renamed.size() < w - 2) renamed.resize(w - 2, '_');
      if (renamed.size() > w - 2) renamed.resize(w - 2);
      char number[16];
      std::snprintf(number, sizeof number, l + 1 < 10 ? "_%d" : "%d", l + 1);
      renamed += number;
      if (renamed.size() > w) renamed.resize(w);
      SetName(m.JwLayerNameTable[sl], renamed);
    }
  }
}

}  // namespace

void MakeLayerNamesUnique(int taken_back, int layer_count) {
  if (taken_back != 0) {
    UniquePerGroup();
  } else {
    UniqueOverAll(layer_count);
  }
}

int JwSlotOfLayer(int layer) {
  const JwLayerMapState& m = M();
  if (layer < 1 || layer > kJwMaxMappedLayers) return kJwFallbackSlot;
  const int slot = m.JwLayerSlotMap[layer - 1];
  return slot >= 0 && slot < kJwSlots ? slot : kJwFallbackSlot;
}

std::string LayerPreviewSample(int index) {
  if (index < 0 || index >= kSampleCount) return {};
  return plat::text::Cp932Literal(kSampleNames[index]);
}
