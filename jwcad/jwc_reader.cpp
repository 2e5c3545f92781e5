/*
 * Reads a JWC file into memory, parses it, and writes the parsed contents as section files that
 * the assembly step joins into the central drawing file. The shared header buffer is filled along
 * the way, so ReadJwcFile takes a snapshot of it and of the view states first and puts them back
 * when the conversion fails. Drawing files go through SlotTable, whose steps depend on their
 * order: states, names, use marks, extra layer, full names, layer records. Symbol files bypass
 * that table and put their records on a single layer. Entity records are converted one at a time
 * and checked for usable numbers before they are written, with text characters going to the string
 * pool.
 */
#include "jwcad/jwc_reader.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "core/write_failure.h"
#include "dxf/string_pool.h"
#include "jwcad/jwc_format.h"
#include "jwcad/jwc_parse.h"
#include "jwcad/jwc_read_records.h"
#include "jwcad/layer_names.h"
#include "jwcad/standard_linetypes.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/layer_record.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/record_numbers.h"
#include "store/section_files.h"
#include "store/store_state.h"

namespace {

constexpr const char* kBanner = "Ordavin Ver1.00";
// The layer of the records of a symbol file, which names no layers.
constexpr const char* kSymbolLayerName = "JW_ZUKEI";
// Rounding of coordinates stops for drawings of this scale or less.
constexpr double kRoundingScaleLimit = 10;

// Gives the shared header buffer by reference, so an assignment through it changes the program's
// current header at once.
QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

// What a refused read puts back, so that the buffers still describe the central file.
struct ReadSnapshot {
  QxDrawingHeader header;
  ReadingExtentsState extents;
  DrawingModeState drawing_mode;
  CullingState culling;
};

// False when the path is no file, cannot be opened or fails while being read. An empty file is a
// success with no bytes.
bool ReadWholeFile(const char* path, std::string* bytes) {
  plat::fs::File f = plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
  if (!f) return false;
  bytes->clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    // The chunk that crosses the limit is still appended: the caller recognises an oversized file
    // by a size above the limit. Stopping here keeps a huge file from being loaded whole.
    if (static_cast<int64_t>(bytes->size() + n) > kMaxJwcFileBytes) {
      bytes->append(buffer, n);
      return true;  // the parse refuses it by its size
    }
    bytes->append(buffer, n);
  }
  return std::ferror(f.get()) == 0;
}

// Fills the field with zeros, then copies at most `size` bytes. A text of that length or longer
// leaves no terminator, so callers that need one pass the field size less one and rely on the last
// byte being zero already.
void CopyField(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size));
}

// One slot of the Jw_cad layer grid while it is read.
struct Slot {
  JwLayerRecord r = {};
  std::string group_part;
  // Holds only the layer's own part at first; NameUsedSlots replaces it with the complete name,
  // which MakeLayers and the work file then use.
  std::string layer_part;
};

// The slot table: states, names, use marks and the extra layer of a drawing file.
class SlotTable {
 public:
  // Keeps a reference, so the parsed contents must outlive the table.
  explicit SlotTable(const JwcFileContents& c) : c_(c) {}

  // Group and layer states in the header: 0 neither, 1 shown, 2 editable, and 3 for the current
  // group. Values are only raised here, so the header must have been reset before.
  void ReadStates() {
    const uint8_t* b = c_.states;
    const int current_group = static_cast<int>(CurrentSlot() / 16);
    for (int g = 0; g < 16; ++g) {
      const int8_t editable = b[kJwcGroupEditableAt + g] != 0 ? 1 : 0;
      const int8_t shown = b[kJwcGroupShownAt + g] != 0 ? 1 : 0;
      if (editable) H().jw_group_state[g] = 2;
      if (shown && H().jw_group_state[g] == 0) H().jw_group_state[g] = 1;
      const float g_scale = static_cast<float>(c_.group_scales[g] / 10);
      for (int l = 0; l < 16; ++l) {
        Slot& s = slots_[g * 16 + l];
        s.r.editable = editable;
        s.r.shown = shown;
        s.r.scale = g_scale;
      }
    }
    for (int slot = 0; slot < 256; ++slot) {
      Slot& s = slots_[slot];
      // A slot is editable when its group or the layer itself is. Layer 1-3 without a flag of its
      // own is therefore unlocked when group 1 is editable.
      if (b[kJwcLayerEditableAt + slot] != 0) {
        H().jw_layer_state[slot] = 2;
        s.r.editable = 1;
      }
      if (b[kJwcLayerShownAt + slot] != 0) {
        if (H().jw_layer_state[slot] == 0) H().jw_layer_state[slot] = 1;
        // Adds the layer's flag to the group's, giving 0 to 2. Only 2, both shown, makes a visible
        // layer in MakeLayers.
        s.r.shown = static_cast<int8_t>(s.r.shown + 1);
      }
    }
    // Comes last because the current group's 3 must override whatever the flags gave it.
    H().jw_group_state[current_group] = 3;
  }

  // Layer and group parts from the name table (6JNY 0: with their digit in front).
  void ReadNames() {
    const bool bare = ProgramSettings.s6JNY != 0;
    // Digit 5 with "WALL" gives "5WALL", or "WALL" when the setting is not 0. An empty name gives
    // "5" either way, so a part is never empty.
    auto part = [bare](int digit, const std::string& name) {
      char d[4];
      std::snprintf(d, sizeof d, "%X", static_cast<unsigned>(digit));
      return bare ? (name.empty() ? std::string(d) : name) : d + name;
    };
    for (int slot = 0; slot < 256; ++slot) {
      slots_[slot].layer_part = part(slot % 16, c_.layer_names[slot]);
      slots_[slot].group_part = part(slot / 16, c_.group_names[slot / 16]);
    }
  }

  // Must run before AddJwcAddLayer, which would otherwise take a slot that carries records.
  void MarkUsed() {
    for (const JwcLineRecord& r : c_.lines) slots_[r.slot].r.used = 1;
    for (const JwcArcRecord& r : c_.arcs) slots_[r.slot].r.used = 1;
    for (const JwcText& t : c_.texts) slots_[t.record.slot].r.used = 1;
    for (const JwcPointRecord& r : c_.points) slots_[r.slot].r.used = 1;
  }

  // The highest unused slot collects what Jw_cad adds ("_J_ADD"), shown only. It is left
  // out when the used slots already fill the central file's layers.
  void AddJwcAddLayer() {
    int used = 0;
    for (const Slot& s : slots_) used += s.r.used != 0 ? 1 : 0;
    if (used >= kMaxLayers) return;
    for (int slot = 255; slot >= 0; --slot) {
      Slot& s = slots_[slot];
      if (s.r.used) continue;
      char part[16];
      std::snprintf(part, sizeof part, "%X_J_ADD", static_cast<unsigned>(slot % 16));
      s.layer_part = part;
      // Marking the slot used gives it a layer record. Shown 1 stays below the 2 of a visible
      // layer, so it comes out hidden, while editable 1 leaves it unlocked.
      s.r.used = 1;
      s.r.shown = 1;
      s.r.editable = 1;
      // A slot number for now; MakeLayers turns it into the index of the layer record.
      H().jw_add_layer = slot;
      return;
    }
  }

  // Names of the used slots: group part "-" layer part, cut to 31 bytes. Returns how many.
  int NameUsedSlots() {
    int named = 0;
    for (int slot = 0; slot < 256; ++slot) {
      Slot& s = slots_[slot];
      char plain[8];
      std::snprintf(plain, sizeof plain, "%X-%X", static_cast<unsigned>(slot / 16),
                    static_cast<unsigned>(slot % 16));
      // A layer part that already reads like "2-5" in slot 0x25 is taken as the whole name;
      // joining it would give "2-2-5" under the setting without digits. Letter case is ignored, so
      // "a-f" matches "A-F".
      const bool is_plain = s.layer_part.size() == 3 &&
                            strncasecmp(s.layer_part.c_str(), plain, 3) == 0;
      const std::string name = is_plain ? s.layer_part : s.group_part + "-" + s.layer_part;
      if (!s.r.used) continue;
      // Overwrites the part with the joined name, so a second call would put the group part in
      // front again.
      s.layer_part = TrimLayerName(name, 31);
      ++named;
    }
    return named;
  }

  // The layer records of the used slots, in slot order.
  std::vector<QxLayerRecord> MakeLayers(double scale) {
    std::vector<QxLayerRecord> layers;
    bool add_found = false;
    for (int slot = 0; slot < 256; ++slot) {
      Slot& s = slots_[slot];
      if (!s.r.used) continue;
      const int i = static_cast<int>(layers.size());
      // Replaces the slot number by the record index once; the flag keeps that index from being
      // compared as a slot number afterwards.
      if (!add_found && H().jw_add_layer == slot) {
        H().jw_add_layer = i;
        add_found = true;
      }
      s.r.layer_number = i + 1;
      // Group part plus two bytes: "1図面" takes 5 bytes in CP932 and gives 7, which covers "1図面-2".
      s.r.prefix_len = static_cast<int32_t>(s.group_part.size()) + 2;
      QxLayerRecord l = {};
      if (s.r.shown < 2) l.flags |= 1 << kLayerHiddenBit;
      if (s.r.editable != 1) l.flags |= 1 << kLayerLockedBit;
      l.jw_slot = slot;
      l.out_index = i;
      l.out_number = i + 1;
      l.use_count = 1;
      std::snprintf(l.linetype_name, sizeof l.linetype_name, "%s", "CONTINUOUS");
      std::snprintf(l.name, sizeof l.name, "%s", s.layer_part.c_str());
      l.scale = static_cast<float>(scale);
      l.colour = 7;
      l.linetype = 1;
      l.group_prefix_len = static_cast<int16_t>(s.r.prefix_len);
      layers.push_back(l);
    }
    return layers;
  }

  // A current slot outside 0 to 255 counts as slot 0, so the group index derived from it stays
  // within 0 to 15.
  int64_t CurrentSlot() const {
    return c_.current_slot >= 0 && c_.current_slot <= 255 ? c_.current_slot : 0;
  }
  // Numbers start at 1 and exist only after MakeLayers; unused slots keep 0.
  int LayerNumber(int slot) const { return slots_[slot].r.layer_number; }

  // The work file "$JW_LAY$.TMP": the 256 slots, then zero records up to 544.
  bool WriteWorkFile() const {
    char path[kMaxPath];
    RunFilePath(path, kJwLayerWorkFile);
    plat::fs::File f = plat::fs::File::Open(path, "w+b");
    if (!f) return false;
    for (int i = 0; i < kJwLayerWorkRecords; ++i) {
      JwLayerRecord r = {};
      if (i < 256) {
        r = slots_[i].r;
        CopyField(r.group_part, sizeof r.group_part - 1, slots_[i].group_part);
        CopyField(r.layer_part, sizeof r.layer_part - 1, slots_[i].layer_part);
      }
      if (std::fwrite(&r, sizeof r, 1, f.get()) != 1) return false;
    }
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    return f.Close() == 0;
  }

 private:
  const JwcFileContents& c_;
  Slot slots_[256];
};

// The section files of one read; removed again unless the assembly took them.
struct SectionOutput {
  plat::fs::File lay, ent;
  // Starts inverted, so the first point sets both ends, and a minimum above the maximum still
  // means that nothing was written.
  QxExtents drawn = {1e300, 1e300, -1e300, -1e300};  // of the records written
  int dropped = 0;  // records left out for numbers that are no numbers or far out
  bool done = false;
  // Runs on an early return as well, closing the files before removing them. The linetype section
  // has no handle here but is removed with the others.
  ~SectionOutput() {
    if (done) return;
    lay.Close();
    ent.Close();
    CloseStringPool();
    for (QxSection s : {QxSection::kLay, QxSection::kEnt, QxSection::kStr, QxSection::kLin}) {
      plat::fs::Remove(SectionFilePath(s));
    }
  }
};

void FillHeader(const char* path, const JwcFileContents& c) {
  QxDrawingHeader& h = H();
  // The reset is needed for more than tidiness: the entity and text counts are incremented from it
  // and the layer states raised from it.
  h = QxDrawingHeader{};
  std::strncpy(h.banner, kBanner, sizeof h.banner - 1);
  h.source_kind = kSourceJwc;
  std::snprintf(h.source_path, sizeof h.source_path, "%s", path);
  plat::fs::Entry entry;
  if (plat::fs::Stat(path, &entry)) {
    h.source_mtime = static_cast<int32_t>(entry.write_time);
    h.source_size = entry.size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(entry.size);
  }
  if (c.kind == JwcKind::kSymbol) return;
  // The memos may use their full field without a terminator, so readers must bound their length by
  // the field size.
  CopyField(h.jw_memo1, sizeof h.jw_memo1, c.memo1);
  CopyField(h.jw_memo2, sizeof h.jw_memo2, c.memo2);
  h.jw_write_group = static_cast<int16_t>((c.current_slot >= 0 && c.current_slot <= 255
                                               ? c.current_slot
                                               : 0) /
                                          16);
  // Text types count from 1 in the file's table and from 0 in the header. Sizes are stored in
  // tenths: 25 becomes 2.5.
  for (int k = 1; k <= 10; ++k) {
    h.jw_text_width[k - 1] = c.text_types[1][k] / 10.0;
    h.jw_text_height[k - 1] = c.text_types[2][k] / 10.0;
    h.jw_text_spacing[k - 1] = c.text_types[3][k] / 10.0;
    h.jw_text_colour[k - 1] = c.text_types[0][k];
  }
  for (int g = 0; g < 16; ++g) h.jw_group_scale[g] = c.group_scales[g];
}

// Paper and scale of a drawing file; the window is the paper (also for the writers'
// culling).
void SetPaper(const JwcPaper& paper, double scale) {
  QxDrawingHeader& h = H();
  CopyField(h.paper_name, sizeof h.paper_name - 1, plat::text::Cp932Literal(paper.name_utf8));
  h.paper_width = h.plim_max_x = paper.width;
  h.paper_height = h.plim_max_y = paper.height;
  h.scale = scale;
  // Takes no arguments, so the paper size and scale must be in the header by now.
  SetPaperWindow();
}

// A symbol file names no paper: the paper that holds its records at its scale.
void SetSymbolPaper(const QxExtents& drawn, double scale) {
  QxDrawingHeader& h = H();
  h.scale = scale;
  // With no record written the extents are still inverted, and the header keeps those of its
  // reset.
  if (drawn.min_x <= drawn.max_x && drawn.min_y <= drawn.max_y) {
    h.ext_min_x = drawn.min_x;
    h.ext_min_y = drawn.min_y;
    h.ext_max_x = drawn.max_x;
    h.ext_max_y = drawn.max_y;
  }
  SetPaperFromExtents();
  h.plim_max_x = h.paper_width;
  h.plim_max_y = h.paper_height;
}

void ShowDamaged(const char* path, const JwcFault& fault) {
  ShowErrorBox("%s は壊れています(%s: offset %lld)", path, fault.what.c_str(),
               static_cast<long long>(fault.offset));
}

void Extend(QxExtents* x, double px, double py) {
  x->min_x = std::min(x->min_x, px);
  x->min_y = std::min(x->min_y, py);
  x->max_x = std::max(x->max_x, px);
  x->max_y = std::max(x->max_y, py);
}

// Writes one record; a record with unusable numbers is left out and counted.
bool WriteEntity(SectionOutput* out, const QxEntityRecord& e) {
  // Leaving a record out is no failure: true lets the read go on, and false is kept for a failed
  // write.
  if (!EntityNumbersUsable(e)) {
    ++out->dropped;
    return true;
  }
  ++H().entity_count;
  // Takes the full circle even for a part of one: centre (10, 10) with radius 5 extends to 5 and
  // 15 both ways. Texts and points count by their first point only.
  if (e.type == kEntCircle) {
    Extend(&out->drawn, e.x1 - e.radius, e.y1 - e.radius);
    Extend(&out->drawn, e.x1 + e.radius, e.y1 + e.radius);
  } else {
    Extend(&out->drawn, e.x1, e.y1);
    if (e.type == kEntLine) Extend(&out->drawn, e.x2, e.y2);
  }
  return std::fwrite(&e, sizeof e, 1, out->ent.get()) == 1;
}

// The records in file order (lines, arcs, texts, points; symbol files: points before
// texts) as entity records, the texts into the string pool.
bool WriteRecords(const JwcFileContents& c, const JwcConversion& conv, SectionOutput* out) {
  for (const JwcLineRecord& r : c.lines) {
    if (!WriteEntity(out, ConvertJwcLine(conv, r))) return false;
  }
  for (const JwcArcRecord& r : c.arcs) {
    QxEntityRecord e;
    // An arc that the conversion drops is skipped without being counted in `dropped`.
    if (ConvertJwcArc(conv, r, &e) && !WriteEntity(out, e)) return false;
  }
  auto points = [&] {
    for (const JwcPointRecord& r : c.points) {
      if (!WriteEntity(out, ConvertJwcPoint(conv, r))) return false;
    }
    return true;
  };
  if (conv.symbol && !points()) return false;
  for (const JwcText& t : c.texts) {
    std::string chars;
    QxEntityRecord e = ConvertJwcText(conv, t, &chars);
    // Tested before the pool is touched, so that a dropped text leaves no characters behind.
    if (!EntityNumbersUsable(e)) {
      ++out->dropped;
      continue;
    }
    const int32_t offset = AppendToStringPool(chars);
    if (offset < 0) return false;
    e.text_offset = offset;
    if (!chars.empty()) ++H().text_count;
    if (!WriteEntity(out, e)) return false;
  }
  // The short circuit keeps a symbol file's points, already written above, from being written
  // twice.
  return conv.symbol || points();
}

// Steps after a successful parse. -1 after the messages; the caller restores the buffers.
int ConvertAndAssemble(const char* path, const JwcFileContents& c) {
  FillHeader(path, c);
  QxDrawingHeader& h = H();
  const bool symbol = c.kind == JwcKind::kSymbol;

  JwcConversion conv;
  conv.symbol = symbol;
  std::memcpy(conv.text_types, c.text_types, sizeof conv.text_types);
  double scale = c.scale;
  SlotTable slots(c);
  std::vector<QxLayerRecord> layers;
  if (symbol) {
    if (scale < 0.001) scale = 100;
    if (scale > kJwcMaxScale) {
      ShowDamaged(path, {"drawing scale beyond 1:10000000", kJwcBlock1At});
      return -1;
    }
    for (double& g : h.jw_group_scale) g = scale;
    conv.s = 1;
    // The records of a symbol file name no layer: they all go on one.
    QxLayerRecord l = {};
    l.out_number = 1;
    l.use_count = 1;
    std::snprintf(l.linetype_name, sizeof l.linetype_name, "%s", "CONTINUOUS");
    std::snprintf(l.name, sizeof l.name, "%s", kSymbolLayerName);
    l.scale = static_cast<float>(scale);
    l.colour = 7;
    l.linetype = 1;
    layers.push_back(l);
    for (int& n : conv.layer_of_slot) n = 1;
  } else {
    // A drawing scale of 0 falls back to the current group's scale. The negated comparison below
    // also catches a NaN, for which `scale <= 0` would be false.
    if (scale == 0) scale = c.group_scales[slots.CurrentSlot() / 16];
    if (!(scale > 0) || !std::isfinite(scale)) {
      ShowDamaged(path, {"drawing scale is not a positive number", kJwcBlock1At});
      return -1;
    }
    if (scale > kJwcMaxScale) {
      ShowDamaged(path, {"drawing scale beyond 1:10000000", kJwcBlock1At});
      return -1;
    }
    const JwcPaper& paper = JwcPaperOfCode(static_cast<int>(c.paper_code));
    SetPaper(paper, scale);
    // A3 with 678 units across at scale 100 gives 420 / 678 * 100 = 61.947 per unit, so a
    // coordinate of 10 becomes 619.47. The limits below come to 63000 and about 44548.
    conv.s = paper.width / static_cast<double>(c.units_across) * scale;
    conv.limit_x = paper.width * scale * 1.5;
    conv.limit_y = paper.width * 0.70710677 * scale * 1.5;
    slots.ReadStates();
    slots.ReadNames();
    slots.MarkUsed();
    slots.AddJwcAddLayer();
    slots.NameUsedSlots();
    layers = slots.MakeLayers(scale);
    // Possible only now, since MakeLayers assigns the numbers.
    for (int slot = 0; slot < 256; ++slot) conv.layer_of_slot[slot] = slots.LayerNumber(slot);
  }
  conv.scale = scale;
  conv.rounding = scale > kRoundingScaleLimit;
  h.layer_count = h.used_layer_count = static_cast<int32_t>(layers.size());

  // From here on, a return before `done` is set removes the section files.
  SectionOutput out;
  out.lay = OpenSectionFile(QxSection::kLay, "w+b");
  out.ent = OpenSectionFile(QxSection::kEnt, "w+b");
  for (QxSection s : {QxSection::kLay, QxSection::kEnt}) {
    if (!(s == QxSection::kLay ? out.lay : out.ent)) {
      ShowErrorBox("%s をオープンできない*9", SectionFilePath(s).c_str());
      return -1;
    }
  }
  if (OpenStringPool() != 0) {
    ShowErrorBox("%s をオープンできない*9", SectionFilePath(QxSection::kStr).c_str());
    return -1;
  }
  if (!symbol && !slots.WriteWorkFile()) {
    ShowErrorBox("ファイルを開けない(write_tmp)");
    return -1;
  }
  // The first failure's reason and file are reported.
  int err = 0;
  QxSection failed = QxSection::kEnt;
  auto note = [&err, &failed](bool ok, QxSection section) {
    if (!ok && err == 0) {
      // Reads errno right after the failing step, before a later close can change it; EIO stands
      // in when none was set.
      err = errno != 0 ? errno : EIO;
      failed = section;
    }
    return ok;
  };
  bool written = note(std::fwrite(layers.data(), sizeof(QxLayerRecord), layers.size(),
                                  out.lay.get()) == layers.size(),
                      QxSection::kLay);
  written = written && note(WriteRecords(c, conv, &out), QxSection::kEnt);
  // The close stands left of the && so that it runs even after an earlier failure.
  written = note(out.lay.Close() == 0, QxSection::kLay) && written;
  written = note(out.ent.Close() == 0, QxSection::kEnt) && written;
  written = note(CloseStringPool() == 0, QxSection::kStr) && written;
  if (!written) {
    ShowWorkFileWriteFailure(path, SectionFilePath(failed).c_str(), err, true);
    return -1;
  }
  // Has to wait for the records, whose extents are complete only now.
  if (symbol) SetSymbolPaper(out.drawn, scale);
  WriteStandardLinetypes();
  QxReadingExtents.QxExtentsVarCount = 10;  // the assembly keeps the window set here
  if (AssembleDrawingFile(1) != 0) return -1;
  out.done = true;
  if (out.dropped > 0) {
    NoteOnStandardError("%s: %d 個の図形は数値が数でないか±1e18を超えるため省きました", path,
                        out.dropped);
  }
  return 0;
}

}  // namespace

int ReadJwcFile(const char* path) {
  // Taken before anything is changed. The returns before the conversion need no restoring, as only
  // local data has been filled by then.
  const ReadSnapshot before = {H(), QxReadingExtents, QxDrawingMode, QxCulling};
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) {
    ShowErrorBox("ファイルを開けない%s(read)", path);
    return -1;
  }
  JwcFileContents contents;
  JwcFault fault;
  if (static_cast<int64_t>(bytes.size()) > kMaxJwcFileBytes) {
    ShowDamaged(path, {"file too large for a JWC drawing", kMaxJwcFileBytes});
    return -1;
  }
  if (!ParseJwcFile(bytes, &contents, &fault)) {
    // An empty reason is the parser's sign that this is no JWC file, as opposed to a damaged one.
    if (fault.what.empty()) {
      ShowErrorBox("ＪＷ_ＣＡＤのファイルではない");
    } else {
      ShowDamaged(path, fault);
    }
    return -1;
  }
  bytes.clear();
  if (ConvertAndAssemble(path, contents) != 0) {
    H() = before.header;
    QxReadingExtents = before.extents;
    QxDrawingMode = before.drawing_mode;
    QxCulling = before.culling;
    return -1;
  }
  return 0;
}
