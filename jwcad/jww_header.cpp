#include "jwcad/jww_header.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/messages.h"
#include "core/settings.h"
#include "dxf/reader_names.h"
#include "jwcad/jww_reader_state.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "settings/input/base_scale_dialog.h"
#include "store/jww_colour_flag.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

constexpr int kStateHidden = 0;
constexpr int kStateDisplayOnly = 1;
constexpr int kStateEditable = 2;
constexpr int kStateWrite = 3;
constexpr int kJwsPaperCode = 3;  // A3
constexpr int kDefaultPaperCode = 2;  // A2, for codes Jw_cad does not use
constexpr size_t kMemoPart = 32;
constexpr size_t kLayerNameLimit = 64;
// Split by group: the 16 groups side by side, four to a row, each at the largest scale.
constexpr double kSplitScaleFactor = 4;

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

// What the header says of the layer groups and layers.
struct GroupTable {
  int group_state[16] = {};
  int layer_state[kJwSlots] = {};
  double scale[16] = {};
  std::string group_name[16];
  std::string layer_name[kJwSlots];
  std::string memo;
  int paper_code = 0;
  int write_group = 0;
};

// A scale denominator that is no positive number (0, negative, not finite) cannot place
// anything; it is read as 1.
double UsableScale(double scale) {
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// A text-type size in tenths of a millimetre as the settings hold it.
int16_t Tenths(double mm) {
  const double v = mm * 10;
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

void RefuseDamaged(const char* path) {
  ShowErrorBox("%s\n\nこのファイルの読み込みすることができません", path);
}

// The JWW part of the header up to the group names.
bool ReadGroups(jww::ArchiveReader& in, GroupTable* t) {
  if (!in.String(&t->memo)) return false;
  int32_t v;
  if (!in.I32(&v)) return false;
  t->paper_code = v;
  if (!in.I32(&v)) return false;
  t->write_group = v >= 0 && v < 16 ? v : 0;
  for (int g = 0; g < 16; ++g) {
    int32_t state, write_layer, protect;
    double scale;
    if (!in.I32(&state) || !in.I32(&write_layer) || !in.F64(&scale) || !in.I32(&protect)) {
      return false;
    }
    t->group_state[g] = state;
    t->scale[g] = UsableScale(scale);
    for (int l = 0; l < 16; ++l) {
      int32_t layer_state, layer_protect;
      if (!in.I32(&layer_state) || !in.I32(&layer_protect)) return false;
      t->layer_state[g * 16 + l] = layer_state;
    }
  }
  int32_t settings[kJwwSettingsWords];
  if (!in.Read(settings, sizeof settings)) return false;
  const int64_t dims = std::abs(static_cast<int64_t>(settings[kJwwDimensionSettingsWord]));
  QxJwwReader.dimension_digit_flag = static_cast<int32_t>(dims / 100000 % 10);
  // Printer origin and scale, rotation and grid mode, the five grid values.
  if (!in.Skip(3 * 8 + 2 * 4 + 5 * 8)) return false;
  for (std::string& name : t->layer_name) {
    if (!in.String(&name)) return false;
  }
  for (std::string& name : t->group_name) {
    if (!in.String(&name)) return false;
  }
  return true;
}

// The extended colour and line-type tables (version 420 on); sets the flag of AutoCAD-style
// colour names.
bool ReadExtendedTables(jww::ArchiveReader& in) {
  if (!in.Skip(kJwwSxfColours * 8)) return false;
  int32_t ac_names = 1;
  std::string name;
  for (int n = 0; n < kJwwSxfColours; ++n) {
    if (!in.String(&name) || !in.Skip(4 + 4 + 8)) return false;
    if (n >= 17 && n <= 255 && !(name.size() >= 1 && name[0] == 'A') &&
        !(name.size() >= 2 && name[1] == 'c')) {
      ac_names = 0;
    }
  }
  if (!in.Skip(kJwwSxfLinetypes * 16)) return false;
  for (int n = 0; n < kJwwSxfLinetypes; ++n) {
    if (!in.SkipString() || !in.Skip(4 + 10 * 8)) return false;
  }
  QxJwwColour.JwwAciColourFlag = ac_names;
  return true;
}

// The memo into the header's two 32-byte lines: split at the first CR LF, else after 32
// bytes; never inside a double-byte character.
void PutMemo(const std::string& memo) {
  QxDrawingHeader& h = H();
  std::memset(h.jw_memo1, 0, sizeof h.jw_memo1);
  std::memset(h.jw_memo2, 0, sizeof h.jw_memo2);
  std::string first, second;
  const size_t crlf = memo.find("\r\n");
  if (crlf != std::string::npos) {
    first = memo.substr(0, crlf);
    second = memo.substr(crlf + 2);
  } else {
    const size_t cut = plat::text::SafeCutLength(memo, kMemoPart);
    first = memo.substr(0, cut);
    second = memo.substr(cut);
  }
  first.resize(plat::text::SafeCutLength(first, kMemoPart));
  second.resize(plat::text::SafeCutLength(second, kMemoPart));
  std::memcpy(h.jw_memo1, first.data(), first.size());
  std::memcpy(h.jw_memo2, second.data(), second.size());
}

// The defaults of a JWS file: group 0 and layer 0 of each group written to, all else
// editable, scale 1, paper A3.
void JwsDefaults(GroupTable* t) {
  t->paper_code = kJwsPaperCode;
  for (int g = 0; g < 16; ++g) {
    t->group_state[g] = g == 0 ? kStateWrite : kStateEditable;
    t->scale[g] = 1.0;
    for (int l = 0; l < 16; ++l) {
      t->layer_state[g * 16 + l] = l == 0 ? kStateWrite : kStateEditable;
    }
  }
}

// Paper name, width and height of a JWW paper code (codes Jw_cad does not use: A2).
void SetJwwPaper(int code) {
  int row = kDefaultPaperCode;
  for (int r = 0; r < kPaperCount; ++r) {
    if (kPaperTable[r].jw_code == code) row = r;
  }
  SetPaperByCode(kPaperTable[row].code);
}

std::string HexDigit(int v) {
  return std::string(1, "0123456789ABCDEF"[v & 15]);
}

void BuildSlotRecords(const GroupTable& t) {
  JwwReaderState& s = QxJwwReader;
  for (int slot = 0; slot < kJwSlots; ++slot) {
    const int g = slot / 16;
    const int l = slot % 16;
    QxLayerRecord& r = s.slots[slot];
    r = QxLayerRecord{};
    std::strcpy(r.linetype_name, "CONTINUOUS");
    const std::string name = HexDigit(g) + t.group_name[g] + "-" + HexDigit(l) + t.layer_name[slot];
    CopyNameCut(r.name, kLayerNameLimit + 1, name.c_str());
    r.group_prefix_len = static_cast<int16_t>(t.group_name[g].size() + 3);
    r.colour = 7;
    r.linetype = 1;
    r.scale = static_cast<float>(s.S);
    r.jw_slot = slot;
    const int gs = t.group_state[g];
    const int ls = t.layer_state[slot];
    if (gs == kStateHidden || ls == kStateHidden) r.flags |= 1 << kLayerHiddenBit;
    if (gs == kStateDisplayOnly || ls == kStateDisplayOnly) r.flags |= 1 << kLayerLockedBit;
  }
}

// The header fields of mode 0 from what the header said.
void TakeHeader(const char* path, const GroupTable& t) {
  JwwReaderState& s = QxJwwReader;
  QxDrawingHeader& h = H();
  PutMemo(t.memo);
  h.jw_write_group = static_cast<int16_t>(t.write_group);
  int first_write_group = -1;
  for (int g = 0; g < 16; ++g) {
    h.jw_group_state[g] = static_cast<uint8_t>(t.group_state[g]);
    if (first_write_group < 0 && t.group_state[g] == kStateWrite) first_write_group = g;
  }
  if (!s.is_jws) {
    for (int slot = 0; slot < kJwSlots; ++slot) {
      h.jw_layer_state[slot] = static_cast<uint8_t>(t.layer_state[slot]);
    }
  }
  h.jw_write_layer = 0;
  if (first_write_group >= 0) {
    for (int slot = first_write_group * 16; slot < kJwSlots; ++slot) {
      if (t.layer_state[slot] == kStateWrite) {
        h.jw_write_layer = static_cast<uint8_t>(slot);
        break;
      }
    }
  }
  h.source_kind = kSourceJww;
  CopyNameCut(h.source_path, sizeof h.source_path, path);
  // S: the scale of the last group written to, else of group 0.
  s.S = t.scale[0];
  for (int g = 0; g < 16; ++g) {
    if (t.group_state[g] == kStateWrite) s.S = t.scale[g];
  }
  for (int g = 0; g < 16; ++g) {
    h.jw_group_scale[g] = t.scale[g];
    s.group_scale[g] = t.scale[g];
    QxJwRead.JwwGroupScales[g] = t.scale[g];
    CopyNameCut(QxJwRead.JwwGroupNames[g], kJwGroupNameSize, t.group_name[g].c_str());
  }
  SetJwwPaper(t.paper_code);
  h.dim_arrow_ends = s.dimension_digit_flag;
  h.jww_version = s.version;
  BuildSlotRecords(t);
}

// The base scale asked of the user, or the scale of a drawing split by group; then the
// drawing's window: the paper at scale S.
void SettleScaleAndWindow() {
  JwwReaderState& s = QxJwwReader;
  QxDrawingHeader& h = H();
  h.scale = s.S;
  if (QxJwRead.QxJwFixedBaseScale != 0) {
    CBaseScaleDlg dialog;
    if (dialog.DoModal() == plat::ui::kIdOk) s.S = h.scale;
  } else if (QxJwRead.QxJwSplitByGroup != 0) {
    double largest = s.group_scale[0];
    for (double g : s.group_scale) largest = std::max(largest, g);
    s.S = kSplitScaleFactor * largest;
  }
  h.scale = s.S;
  s.paper_width = h.paper_width;
  s.paper_height = h.paper_height;
  h.plim_max_x = h.paper_width;
  h.plim_max_y = h.paper_height;
  s.W = s.paper_width * s.S;
  s.H = s.paper_height * s.S;
  // The drawing's window (and the culling window of the writers): the paper at scale S.
  SetPaperWindow();
  const QxExtents window = {0, 0, s.W, s.H};
  QxReadingExtents.QxDrawnExtents = window;
  QxReadingExtents.QxHeaderExtentsCopy = window;
  QxReadingExtents.QxExtentsVarCount = 2;
}

}  // namespace

int ReadJwwHeader(const char* path, int mode) {
  JwwReaderState& s = QxJwwReader;
  const bool jws = mode == 0 && s.is_jws != 0;
  GroupTable t;
  if (jws) JwsDefaults(&t);
  jww::ArchiveReader in;
  if (!in.Open(path)) {
    ShowInfoBox("%sを開けない(in GetCfg)", path);
    return -1;
  }
  char signature[8] = {};
  int32_t version = kJwsVersion;
  if (jws) {
    if (!in.Read(signature, sizeof signature) || std::memcmp(signature, "JwsData", 7) != 0) {
      RefuseDamaged(path);
      return -1;
    }
  } else {
    if (!in.Read(signature, sizeof signature) || !in.I32(&version)) {
      RefuseDamaged(path);
      return -1;
    }
    switch (version) {
      case 230: case 300: case 351: case 355: case 420: case 600: case 700:
        break;
      default:
        ShowErrorBox("%s\n\nこのファイル形式を読み込みできません\n( Ver%d )", path, version);
        return -1;
    }
  }
  double text_types[kJwwTextTypes][3] = {};
  int32_t text_pens[kJwwTextTypes] = {};
  if (!jws) {
    bool ok = ReadGroups(in, &t) && in.Skip(version == 230 ? kJwwTemplateStart230
                                                           : kJwwTemplateStart);
    if (ok && version >= 420) ok = ReadExtendedTables(in);
    for (int i = 0; ok && i < kJwwTextTypes; ++i) {
      ok = in.Read(text_types[i], sizeof text_types[i]) && in.I32(&text_pens[i]);
    }
    if (!ok) {
      RefuseDamaged(path);
      return -1;
    }
  }
  if (mode == 1) {
    for (int i = 0; i < kJwwTextTypes; ++i) {
      const int column = i + 1;  // text type i + 1, key suffix i + 2
      ProgramSettings.JwTextTypeTable[kJwTextWidth][column] = Tenths(text_types[i][0]);
      ProgramSettings.JwTextTypeTable[kJwTextHeight][column] = Tenths(text_types[i][1]);
      ProgramSettings.JwTextTypeTable[kJwTextSpacing][column] = Tenths(text_types[i][2]);
      ProgramSettings.JwTextTypeTable[kJwTextPen][column] = static_cast<int16_t>(text_pens[i]);
    }
    return 0;
  }
  s.version = version;
  s.head_size = version < 351 ? 13 : 15;
  s.search_start = jws ? 0 : in.Tell();
  QxDrawingHeader& h = H();
  for (int i = 0; i < kJwwTextTypes; ++i) {
    h.jw_text_width[i] = text_types[i][0];
    h.jw_text_height[i] = text_types[i][1];
    h.jw_text_spacing[i] = text_types[i][2];
    h.jw_text_colour[i] = text_pens[i];
  }
  TakeHeader(path, t);
  SettleScaleAndWindow();
  return 0;
}
