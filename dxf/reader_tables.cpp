/*
 * Turns the layer, linetype and text style tables of a DXF into in-memory lists and section file
 * records, and answers the name lookups that later reading makes. The entry readers pull lines
 * through NextDxfLine and take the groups they know. A layer's number is its place in the layer
 * vector plus one, so a sort must also renumber the entity records already written and drop the
 * name index. Linetypes have to be read before layers, because a layer resolves its linetype name
 * at once. The layer file is written from the vector, where lookups have been raising the use
 * counts.
 */
#include "dxf/reader_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "core/settings.h"
#include "core/text_utils.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"
#include "dxf/reader_state.h"
#include "dxf/reader_tokenizer.h"
#include "store/record_buffers.h"

namespace {

// Layer names are padded with '-' to this length for the name sort, so that a shorter
// name sorts before the longer names it begins.
constexpr size_t kSortNameLength = 64;

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

int32_t AbsClamped(int32_t v) {
  return v < 0 ? -v : v;
}  // DxfInt never gives INT32_MIN

// The style slot that an entry is read into: a 63rd and later entry go to the spare slot
// behind the table, which no lookup reaches.
DxfStyleSlot& StyleSlotForReading() {
  DxfReaderState& s = QxDxfReader;
  if (s.style_count < kMaxDxfStyles) return s.styles[s.style_count];
  DxfStyleSlot& spare = s.styles[kMaxDxfStyles];
  // Several late entries can pass through the spare slot, so what the one before left there is
  // cleared.
  spare = DxfStyleSlot{};
  return spare;
}

// Linetype class of an entry with n dash elements whose first three lengths are e1-e3.
int32_t ClassifyLinetype(const char* name, int32_t n, double e1, double e2, double e3) {
  // Gaps come as negative lengths, so the sign is turned to compare a dash with its gap. A count
  // of 1 matches no branch below and stays continuous.
  const double g = -e2;
  int32_t code = kLtContinuous;
  if (n == 2 || n == 3) {
    if (e1 < 2) {
      code = kLtDot;
    } else {
      code = kLtDashed2;
      // Dash 6 with gap -3 gives ratio 2 and stays kLtDashed2. Dash 2.5 with gap -1.25 has the
      // same ratio but is shorter than 3, so it becomes kLtDashed.
      if (!(e1 / g >= 0.4 && e1 >= 3)) code = kLtDashed;
    }
  } else if (n == 4) {
    // The zero test also keeps the division below from a zero e1. Lengths 30, -5, 5 give 5/30 =
    // 0.17 and kLtCenter; 12, -3, 3 give 0.25 and kLtCenter2.
    if (e1 == 0 || e3 == 0) {
      code = kLtCenter;
    } else {
      code = kLtCenter2;
      if (e3 / e1 < 0.2 && e3 > 2) code = kLtCenter;
    }
  } else if (n >= 5) {
    code = kLtPhantom2;
    if (e1 != 0 && e3 != 0 && e3 / e1 < 0.1) code = kLtPhantom;
  }
  // The name overrules the dash pattern here: the first six letters decide, in capitals. The flag
  // set with it is what later lets AddAuxLineLayer add its layer.
  if (ProgramSettings.s6RHD != 0 && std::strncmp(name, "HIDDEN", 6) == 0) {
    code = kLtHidden;
    QxDxfReader.hidden_linetype_seen = 1;
  }
  return code;
}

// Code of a name in the linetype file (exact name), or 1. The file's records are searched
// in the copy kept of them as they were written: a drawing whose entities take their
// linetypes in turn searched the file (a seek and a read per record) for each entity.
int32_t LinetypeCodeFromFile(const char* name) {
  const std::vector<QxLinetypeRecord>& written = QxDxfReader.linetypes_written;
  for (int32_t i = 0; i < H().linetype_count; ++i) {
    // The header count rises even when the append to the file fails, so it can exceed the number
    // of records kept.
    if (static_cast<size_t>(i) >= written.size()) break;  // not in the file either
    // Works on a copy, so that a name filling its whole field can be terminated without changing
    // the kept record.
    QxLinetypeRecord r = written[static_cast<size_t>(i)];
    r.name[sizeof r.name - 1] = '\0';
    if (std::strcmp(r.name, name) == 0) return r.code;
  }
  return kLtContinuous;
}

void AppendLayer(const QxLayerRecord& layer) {
  DxfReaderState& s = QxDxfReader;
  s.layers.push_back(layer);
  H().layer_count = static_cast<int32_t>(s.layers.size());
}

// Appends an extra layer of the reader (hidden, one use).
void AddExtraLayer(const char* name, int32_t colour, int16_t linetype) {
  if (static_cast<int32_t>(QxDxfReader.layers.size()) >= kMaxLayers) return;
  // The layer is built in the shared layer buffer, which replaces whatever layer a lookup had
  // loaded there.
  QxLayerRecord& l = QxRecordBuffers.layer;
  l = QxLayerRecord{};
  std::strcpy(l.name, name);
  l.flags = static_cast<int32_t>(SetFlagBit(0, kLayerHiddenBit));
  l.colour = colour;
  l.linetype = linetype;
  l.use_count = 1;
  AppendLayer(l);
}

// Gives the layer references of the records already written their new numbers.
void RenumberLayerReferences(FILE* file, QxSection section, int32_t count,
                             const std::vector<int16_t>& new_number) {
  // new_number is indexed by the old layer number, so its element 0 is unused. The first failed
  // read or write ends the pass and leaves the later records with their old numbers.
  QxEntityRecord r;
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadSectionRecord(file, i, &r, kEntityRecordSize)) break;
    // Numbers outside the table, such as 0 for a reference without a layer of its own, are left as
    // they are.
    if (r.layer < 1 || r.layer >= static_cast<int32_t>(new_number.size())) continue;
    const int16_t n = new_number[r.layer];
    if (n == r.layer) continue;
    r.layer = n;
    if (!WriteSectionRecord(file, section, i, &r, kEntityRecordSize)) break;
  }
  // Appends rely on the stream standing at its end, which the reads and rewrites above have moved.
  EndSectionAccess(file);
}

// Slots of DxfReaderState::layer_slots (a power of two).
constexpr size_t kLayerNameSlots = 512;

// The slot of `name` (of `length` bytes, at most kMaxDxfLayerName) in layer_slots.
DxfReaderState::LayerNameSlot& LayerNameSlotOf(const char* name, size_t length) {
  DxfReaderState& s = QxDxfReader;
  // The table is made at first use, and again after ForgetLayerNumbers has emptied it.
  if (s.layer_slots.empty()) s.layer_slots.resize(kLayerNameSlots);
  uint32_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < length; ++i) {
    hash = (hash ^ static_cast<unsigned char>(name[i])) * 16777619u;
  }
  // The mask takes the low 9 bits of the hash. Different names can share a slot, so the caller
  // must compare the stored name before using its number.
  return s.layer_slots[hash & (kLayerNameSlots - 1)];
}

// Must follow each change in the order of the layers: both the map and the slots store positions,
// which would then lead to other layers.
void ForgetLayerNumbers() {
  DxfReaderState& s = QxDxfReader;
  s.layer_numbers.clear();
  s.indexed_layers = 0;
  s.layer_slots.clear();
}

// Number of the first layer whose name equals `name` case-blind, or 0.
int32_t LayerNumberByName(const char* name) {
  DxfReaderState& s = QxDxfReader;
  // An index that covers more layers than exist was built for an earlier, longer list.
  if (s.indexed_layers > s.layers.size()) ForgetLayerNumbers();
  for (; s.indexed_layers < s.layers.size(); ++s.indexed_layers) {
    const QxLayerRecord& l = s.layers[s.indexed_layers];
    // emplace leaves an existing key alone, so of several layers with the same folded name the
    // first one keeps the entry. The length is bounded because the name may fill its field without
    // a NUL.
    s.layer_numbers.emplace(FoldedName({l.name, strnlen(l.name, sizeof l.name)}),
                            static_cast<int32_t>(s.indexed_layers) + 1);
  }
  const auto found = s.layer_numbers.find(FoldedName(name));
  return found == s.layer_numbers.end() ? 0 : found->second;
}

}  // namespace

int16_t LineweightToPenClass(int32_t lineweight) {
  // Upper bounds, each inclusive, in hundredths of a millimetre. A weight of 25 passes 5, 13 and
  // 20 and stops at 30, giving class 3; anything above 70 gives class 8. The negative special
  // values -1 to -3 become 1 to 3 and fall in class 0.
  static constexpr int32_t kUpper[] = {5, 13, 20, 30, 40, 50, 60, 70};
  const int32_t w = AbsClamped(lineweight);
  int16_t cls = 0;
  for (int32_t upper : kUpper) {
    if (w <= upper) return cls;
    ++cls;
  }
  return cls;
}

void ReadLayerEntry() {
  DxfReaderState& s = QxDxfReader;
  QxLayerRecord& l = QxRecordBuffers.layer;
  l = QxLayerRecord{};
  // An entry that brings no name counts as layer 0.
  l.name[0] = '0';
  while (NextDxfLine()) {
    if (s.at_code) {
      // Stops on the code line of the next group 0, so its value is still unread and the caller
      // can see which entry follows.
      if (s.group_code == 0) break;
      continue;
    }
    switch (s.group_code) {
      case 2:
        // The text is converted before the cut, so the length limit applies to the converted
        // bytes.
        ConvertDxfText(QxTextLines.TextLineBuffer, kTextLineSize);
        CopyNameCut(l.name, kMaxDxfLayerName + 1, DxfValue());
        break;
      case 370:
        l.pen_width = LineweightToPenClass(DxfInt());
        break;
      case 62: {
        const int32_t c = DxfInt();
        // A negative colour means the layer is switched off: -3 gives a hidden layer of colour 3.
        if (c < 0) l.flags = static_cast<int32_t>(SetFlagBit(l.flags, kLayerHiddenBit));
        l.colour = AbsClamped(c);
        break;
      }
      case 70: {
        const int32_t f = DxfInt();
        // Bits 1 and 2 are the freeze flags and count as hidden; bit 4 is the lock. A value of 5
        // sets both.
        if ((f & 3) != 0) l.flags = static_cast<int32_t>(SetFlagBit(l.flags, kLayerHiddenBit));
        if ((f & 4) != 0) l.flags = static_cast<int32_t>(SetFlagBit(l.flags, kLayerLockedBit));
        break;
      }
      case 6:
        // Resolved against the linetypes read so far; a name found nowhere becomes continuous.
        l.linetype = static_cast<int16_t>(ResolveLinetypeCode(DxfValue()));
        break;
      default:
        break;
    }
  }
  ++s.layer_entry_count;
  if (EqualsNoCase(l.name, "DEFPOINTS") && l.colour > 0) {
    l.flags = static_cast<int32_t>(SetFlagBit(l.flags, kLayerHiddenBit));
  }
  // Beyond the ceiling the entry is only counted (the limit message tells the user); its
  // references resolve to layer 1.
  if (static_cast<int32_t>(s.layers.size()) < kMaxLayers) AppendLayer(l);
}

void ReadLinetypeTable() {
  DxfReaderState& s = QxDxfReader;
  QxLinetypeRecord& t = QxRecordBuffers.linetype;
  t = QxLinetypeRecord{};
  int32_t n = 0;
  int32_t elements = 0;
  double e[3] = {0, 0, 0};
  while (NextDxfLine()) {
    // Unlike the entry readers, this loop waits for the value of group 0, because it reads the
    // whole table and must recognise ENDTAB itself.
    if (s.at_code) continue;
    switch (s.group_code) {
      case 2:
        CopyNameCut(t.name, kMaxDxfLayerName + 1, DxfValue());
        break;
      case 73:
        n = DxfInt();
        // Works on the name already read, so group 2 has to come before group 73. With n at 0 the
        // entry gets no record, and its name resolves to continuous without one.
        if (std::strcmp(t.name, "CONTINUOUS") == 0) n = 0;
        if (n == 0) t.code = kLtContinuous;
        break;
      case 49:
        // The classification needs three lengths; later ones are counted but not stored.
        if (elements < 3) e[elements] = DxfReal();
        ++elements;
        break;
      case 0:
        // A group 0 closes the entry before it, so a record is written when the next entry or
        // ENDTAB arrives. At the first entry n is still 0 and nothing is written.
        if (n > 0) {
          t.code = ClassifyLinetype(t.name, n, e[0], e[1], e[2]);
          ++H().linetype_count;
          // The memory copy takes just the records that reached the file, which keeps the two in
          // step for LinetypeCodeFromFile.
          if (AppendSectionRecord(s.lin_file.get(), QxSection::kLin, &t, kLinetypeRecordSize)) {
            s.linetypes_written.push_back(t);
          }
        }
        n = elements = 0;
        e[0] = e[1] = e[2] = 0;
        if (DxfValueIs("ENDTAB")) return;
        break;
      default:
        break;
    }
  }
}

int ReadStyleEntry() {
  DxfReaderState& s = QxDxfReader;
  DxfStyleSlot& slot = StyleSlotForReading();
  slot.width_factor = 1.0;
  slot.big_font = 0;
  bool candidate = false;
  bool vertical = false;
  char candidate_name[kStyleNameSize] = {};
  char value[kStyleNameSize];
  while (NextDxfLine()) {
    if (s.at_code) {
      if (s.group_code == 0) break;
      continue;
    }
    switch (s.group_code) {
      case 4:
        CopyNameCut(value, sizeof value, DxfValue());
        if (EqualsNoCase(value, "extfont.shx") || EqualsNoCase(value, "bigfont.shx") ||
            EqualsNoCase(value, "extfont") || EqualsNoCase(value, "bigfont")) {
          slot.big_font = 1;
        }
        break;
      case 2:
        CopyNameCut(slot.name, sizeof slot.name, DxfValue());
        // An entry that repeats the name of the one before is no candidate, so it does not take a
        // second place in the short list of vertical styles.
        if (s.vertical_style_count < kMaxVerticalStyles &&
            !EqualsNoCase(slot.name, s.previous_style_name)) {
          candidate = true;
          std::memcpy(candidate_name, slot.name, sizeof candidate_name);
        }
        std::memcpy(s.previous_style_name, slot.name, sizeof s.previous_style_name);
        break;
      case 70:
        if (candidate && s.vertical_style_count < kMaxVerticalStyles) {
          const int32_t f = DxfInt();
          // 4 is the vertical text flag, and 68 is the same with the "referenced" flag 64 added.
          // The name must have come first, since group 2 sets candidate.
          if (f == 4 || f == 68) vertical = true;
        }
        break;
      case 41:
        slot.width_factor = DxfReal();
        break;
      default:
        break;
    }
  }
  if (vertical && s.vertical_style_count < kMaxVerticalStyles) {
    std::memcpy(s.vertical_styles[s.vertical_style_count++], candidate_name, kStyleNameSize);
  }
  // The count stops at the table size, which is what keeps the spare slot out of the lookups.
  if (s.style_count < kMaxDxfStyles) ++s.style_count;
  return s.vertical_style_count;
}

// The comparison is exact and the first match wins. Names are kept cut to 31 bytes at most, so a
// longer one passed whole finds nothing. For an unknown name *big_font stays untouched, so the
// caller must set it beforehand.
double StyleWidthFactor(const char* name, uint8_t* big_font) {
  const DxfReaderState& s = QxDxfReader;
  for (int32_t i = 0; i < s.style_count; ++i) {
    if (std::strcmp(s.styles[i].name, name) == 0) {
      if (big_font != nullptr) *big_font = s.styles[i].big_font;
      return s.styles[i].width_factor;
    }
  }
  return 1.0;
}

int IsVerticalStyle(const char* name) {
  const DxfReaderState& s = QxDxfReader;
  for (int32_t i = 0; i < s.vertical_style_count; ++i) {
    if (std::strcmp(s.vertical_styles[i], name) == 0) return 1;
  }
  return 0;
}

int32_t ResolveLinetypeCode(const char* name) {
  static constexpr const char* kStandardNames[] = {"DOT",     "DASHED",  "DASHED2",  "CENTER",
                                                   "CENTER2", "PHANTOM", "PHANTOM2", "HIDDEN"};
  DxfReaderState& s = QxDxfReader;
  // Consecutive entities often share a linetype, so the last name and its code are kept, including
  // a code that came from the fallback.
  if (EqualsNoCase(name, s.linetype_cache.c_str())) return s.linetype_cache_code;
  s.linetype_cache = name;
  // -1 stands for undecided; a name that no rule below settles is looked up among the file's
  // linetypes.
  int32_t code = -1;
  if (EqualsNoCase(name, "BYBLOCK")) {
    code = kLtByBlock;
  } else if (EqualsNoCase(name, "BYLAYER")) {
    code = kLtByLayer;
  } else if (EqualsNoCase(name, "CONTINUOUS")) {
    code = kLtContinuous;
  } else if (ProgramSettings.s6LNR == 1) {
    for (int k = 0; k < 9; ++k) {
      if (EqualsNoCase(name, ProgramSettings.s6LR[k])) {
        // The nine names from the settings stand for codes 1 to 9 in their order.
        code = k + 1;
        break;
      }
    }
  } else if (ProgramSettings.s6LNR == 2) {
    for (int k = 0; k < 8; ++k) {
      if (std::strcmp(name, kStandardNames[k]) == 0) {
        // Codes start at 2 here, because CONTINUOUS was handled above: DOT gives 2, CENTER2 at
        // index 4 gives 6, HIDDEN gives 9.
        code = k + 2;
        break;
      }
    }
  }
  if (code < 0) code = LinetypeCodeFromFile(name);
  s.linetype_cache_code = code;
  return code;
}

// Converts the name in place and returns a 1-based layer number, or 0 for an empty name, BYBLOCK
// or BYLAYER. Except where it returns 0 or no layer exists, it also loads that layer into the
// shared buffer, where KeepBlockColourCodes reads its name.
int32_t ResolveLayerNumber(char* name, size_t size) {
  DxfReaderState& s = QxDxfReader;
  if (name[0] == '\0') return 0;
  ConvertDxfText(name, size);
  if (s.layer_cache == name && s.layer_cache_number >= 1 &&
      s.layer_cache_number <= static_cast<int32_t>(s.layers.size())) {
    QxLayerRecord& l = s.layers[s.layer_cache_number - 1];
    // Counted in the vector first and copied afterwards, so the buffer shows the new count and
    // WriteLayerFile will store it.
    ++l.use_count;
    QxRecordBuffers.layer = l;
    ++s.layer_loads;
    s.layer_loaded = s.layer_cache_number - 1;
    return s.layer_cache_number;
  }
  // A name found before is found in its slot; layers only added since do not change what
  // it finds (the map keeps the first layer of a name).
  const size_t length = strnlen(name, kMaxDxfLayerName + 1);
  DxfReaderState::LayerNameSlot* slot =
      length <= kMaxDxfLayerName ? &LayerNameSlotOf(name, length) : nullptr;
  int32_t number = 0;
  // length + 1 takes the NUL into the comparison, so a stored name that merely begins with this
  // one is not accepted.
  if (slot != nullptr && slot->number > 0 &&
      slot->number <= static_cast<int32_t>(s.layers.size()) &&
      std::memcmp(slot->name, name, length + 1) == 0) {
    number = slot->number;
  } else {
    // Checked before the map, so these two words are never stored in a slot and the shortcut above
    // cannot return a number for them.
    if (EqualsNoCase(name, "BYBLOCK") || EqualsNoCase(name, "BYLAYER")) return 0;
    number = LayerNumberByName(name);
    if (number > 0 && slot != nullptr) {
      std::memcpy(slot->name, name, length + 1);
      slot->number = number;
    }
  }
  if (number > 0) {
    QxLayerRecord& l = s.layers[number - 1];
    ++l.use_count;
    QxRecordBuffers.layer = l;
    ++s.layer_loads;
    s.layer_loaded = number - 1;
    s.layer_cache = name;
    s.layer_cache_number = number;
    return number;
  }
  // An unknown name lands on layer 1; its by-layer colour and linetype are layer 1's.
  if (!s.layers.empty()) {
    // This fallback neither raises the use count nor enters the cache, so an unknown name is
    // searched again each time.
    QxRecordBuffers.layer = s.layers[0];
    ++s.layer_loads;
    s.layer_loaded = 0;
  }
  return 1;
}

void SortLayersByName() {
  DxfReaderState& s = QxDxfReader;
  const int32_t count = static_cast<int32_t>(s.layers.size());
  // Fewer than four layers, or the setting, keep the order of the file.
  if (ProgramSettings.s6DLS == 1 || count < 4) return;
  std::vector<std::array<char, kSortNameLength + 1>> padded(count);
  for (int32_t i = 0; i < count; ++i) {
    auto& p = padded[i];
    // With the padding, "A" compares as "A---" and comes before "A1", since '-' sorts below the
    // digits and letters.
    p.fill('-');
    p[kSortNameLength] = '\0';
    const size_t len = strnlen(s.layers[i].name, kSortNameLength);
    std::memcpy(p.data(), s.layers[i].name, len);
  }
  std::vector<int32_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Equal names keep their file order.
  std::stable_sort(order.begin(), order.end(), [&padded](int32_t a, int32_t b) {
    return CompareNoCase(padded[a].data(), padded[b].data()) < 0;
  });
  std::vector<QxLayerRecord> sorted(count);
  std::vector<int16_t> new_number(count + 1, 0);
  bool moved = false;
  for (int32_t pos = 0; pos < count; ++pos) {
    sorted[pos] = s.layers[order[pos]];
    sorted[pos].sort_len = 0;
    sorted[pos].sort_mark = 0;
    // Maps old number to new: if the third layer of the file sorts to the front, new_number[3]
    // becomes 1.
    new_number[order[pos] + 1] = static_cast<int16_t>(pos + 1);
    moved = moved || order[pos] != pos;
  }
  s.layers.swap(sorted);
  ForgetLayerNumbers();
  if (!moved) return;
  // Block contents (and any entity) read before now carry the numbers of the old order.
  RenumberLayerReferences(s.ent_file.get(), QxSection::kEnt, s.ent_records, new_number);
  if (s.bda_file) {
    RenumberLayerReferences(s.bda_file.get(), QxSection::kBda, s.bda_records, new_number);
  }
  // The cached name still names the same layer, so its number is translated instead of being
  // dropped. The check leaves out 0, the empty cache.
  if (s.layer_cache_number >= 1 && s.layer_cache_number <= count) {
    s.layer_cache_number = new_number[s.layer_cache_number];
  }
}

void AddAuxLineLayer() {
  // The flag is set while linetypes are classified, so this has to run after ReadLinetypeTable.
  if (QxDxfReader.hidden_linetype_seen == 0 || ProgramSettings.s6RHD == 0) return;
  AddExtraLayer("_D_ADD", 8, kLtHidden);
}

void AddPointLayer() {
  AddExtraLayer("_J_POINT", 7, kLtContinuous);
}

bool WriteLayerFile() {
  DxfReaderState& s = QxDxfReader;
  FILE* f = s.lay_file.get();
  // Writing starts at the beginning, so that record i is layer i + 1 and a second call overwrites
  // the table instead of adding another.
  if (f == nullptr || fseeko(f, 0, SEEK_SET) != 0) {
    RememberSectionWriteFailure(QxSection::kLay);
    return false;
  }
  for (const QxLayerRecord& l : s.layers) {
    if (!AppendSectionRecord(f, QxSection::kLay, &l, kLayerRecordSize)) return false;
  }
  H().layer_count = static_cast<int32_t>(s.layers.size());
  return true;
}
