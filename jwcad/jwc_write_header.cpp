// The header, the name table and the joining of a JWC write.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/write_failure.h"
#include "jwcad/jwc_format.h"
#include "jwcad/jwc_reference_header.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/layer_map.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

namespace {

// Makes the header and the name table of a JWC file from the writer state, the reference header,
// the record buffers and the layer map, and joins the work files into the output. WriteJwcHeader
// and WriteJwcLayerNames build their part in a string and pass it to WriteWork, which puts it in a
// work file of its own. The header holds the record counts and the length of the character area,
// so it can be made only after the walk has written its records. JoinJwcFiles comes last, since it
// closes the work files before it reads them back.
JwcWriterState& W() {
  return QxJwcWriter;
}

// Appends "<format>," to a block text.
void Field(std::string* text, const char* format, double value, bool integer) {
  char buffer[64];
  // `integer` must agree with the format: %d takes an int and %g or %f a double, and a mismatch is
  // undefined behaviour in snprintf.
  if (integer) {
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, format, value);
  }
  *text += buffer;
}

// A 200-byte text block: the text (at most 199 bytes with its terminator), a zero byte,
// blanks and a line feed in the last byte.
std::string TextBlock(std::string text) {
  // At 198 bytes of text there is still room for the zero byte and the line feed, which make up
  // the 200.
  if (text.size() > kJwcTextBlockSize - 2) text.resize(kJwcTextBlockSize - 2);
  std::string block = text;
  block += '\0';
  block.resize(kJwcTextBlockSize - 1, ' ');
  block += '\n';
  return block;
}

std::string Block0(bool float_scales) {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  std::string b(kJwcTextBlockSize, ' ');
  std::memcpy(b.data(), float_scales ? "jw_cad(c)data.......a.f.m..............."
                                     : "jw_cad(c)data.......a...m...............",
              40);
  std::memset(b.data() + 40, 0, 64);
  const size_t memo1 = strnlen(h.jw_memo1, sizeof h.jw_memo1);
  std::memcpy(b.data() + kJwcMemo1At, h.jw_memo1, memo1);
  std::string memo2(h.jw_memo2, strnlen(h.jw_memo2, sizeof h.jw_memo2));
  // An empty second memo is filled with paper name and scale when the option is on. A scale of 100
  // gives "S=1/100", and 0.5 gives "S=2/1" through the reciprocal.
  if (memo2.empty() && QxJwOutputOptions.FileCommentScalePaper != 0) {
    char text[64];
    const double s = W().scale;
    if (s >= 1) {
      std::snprintf(text, sizeof text, "%s S=1/%0.0f", W().paper_name.c_str(), s);
    } else {
      std::snprintf(text, sizeof text, "%s S=%0.0f/1", W().paper_name.c_str(), 1 / s);
    }
    memo2 = text;
    // The cut keeps to a character boundary, so a double-byte character is not split at the end of
    // the memo.
    memo2.resize(plat::text::SafeCutLength(memo2, kJwcMemoSize));
  }
  std::memcpy(b.data() + kJwcMemo2At, memo2.data(), std::min(memo2.size(), kJwcMemoSize));
  b[kJwcTextBlockSize - 1] = '\n';
  return b;
}

// A field is known only by its position among the 32, so a value added or left out shifts those
// behind it. The scale is field 10, the paper code 12 and the units across the paper 31.
std::string Block1(const JwcReferenceHeader& r) {
  const JwcWriterState& w = W();
  std::string t;
  for (double count : {w.lines, w.arcs, w.texts, w.points}) Field(&t, "%d,", count, true);
  for (double v : {0, 3, 3, 2, 2}) Field(&t, "%d,", v, true);
  Field(&t, "%g,", w.scale, false);
  Field(&t, "%d,", 0, true);
  Field(&t, "%d,", w.paper_code, true);
  Field(&t, "%d,", 2, true);
  Field(&t, "%d,", 1, true);
  for (int field = 15; field <= 18; ++field) {
    const bool real = JwcBlock1IsReal(field);
    Field(&t, real ? "%g," : "%d,", JwcBlockValue(r.block1, field, real), !real);
  }
  Field(&t, "%d,", 0, true);  // drawing time
  for (int field = 20; field <= 25; ++field) {
    Field(&t, "%d,", JwcBlockValue(r.block1, field, false), true);
  }
  for (int i = 0; i < 5; ++i) Field(&t, "%d,", 0, true);
  Field(&t, "%d,", kJwcWrittenUnitsAcross, true);
  // The last field takes no comma.
  Field(&t, "%d", JwcBlockValue(r.block1, 32, false), true);
  return TextBlock(t);
}

std::string Block2(const JwcReferenceHeader& r) {
  std::string t;
  for (int field = 1; field <= 28; ++field) {
    const char* format;
    if (field <= 4 || (field >= 11 && field <= 16)) {
      format = "%0.1f,";
    } else if (field <= 10 || (field >= 17 && field <= 19)) {
      format = "%d,";
    } else if (field <= 25) {
      format = "%0.3f,";
    } else {
      format = field < 28 ? "%g," : "%g";
    }
    // The formats above and this flag must change together: fields 5 to 10 and 17 to 19 are
    // printed with %d, so they need `real` false, and the others need it true.
    const bool real = JwcBlock2IsReal(field);
    Field(&t, format, JwcBlockValue(r.block2, field, real), !real);
  }
  return TextBlock(t);
}

std::string Block3(const JwcReferenceHeader& r) {
  ProgramSettingsState& s = ProgramSettings;
  const auto segment = static_cast<unsigned>(r.text_segment) & 0xFFFF;
  char pointers[32];
  // Start and end of the character area as segment:offset. With segment 1234 and 300 bytes of
  // characters the text begins "1234:0000,1234:012C,". The masks keep each part to four hex
  // digits.
  std::snprintf(pointers, sizeof pointers, "%04X:%04X,%04X:%04X,", segment, 0u, segment,
                static_cast<unsigned>(W().text_offset & 0xFFFF));
  std::string t = pointers;
  for (float v : r.view) Field(&t, "%g,", v, false);
  for (float v : {r.d1, r.d2, r.so}) Field(&t, "%g,", v, false);
  Field(&t, "%d,", r.ok, true);
  Field(&t, "%d,", r.five_t, true);
  Field(&t, "%d,", s.s74UT == 0 ? 114 : 14, true);
  // Changes the program setting itself, not a copy: a value other than 0 is 1 after the write.
  if (s.s74UT != 0) s.s74UT = 1;
  Field(&t, "%d", r.e2, true);
  return TextBlock(t);
}

template <typename T>
void Add(std::string* bytes, const T& value) {
  bytes->append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The layer states: from the states the source carried (JWC and JWW sources), else from the
// layer map; then the write layer of each group.
std::string LayerStates() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const JwLayerMapState& m = QxJwLayerMap;
  uint8_t group_editable[16], layer_editable[256], group_shown[16], layer_shown[256];
  uint8_t write_layer[16] = {};
  // In the carried states 0 is hidden, 1 shown only, and above 1 also editable; a layer state of 3
  // marks the write layer as well.
  if (h.source_kind == kSourceJwc || h.source_kind == kSourceJww) {
    for (int g = 0; g < 16; ++g) {
      group_shown[g] = h.jw_group_state[g] != 0 ? 1 : 0;
      group_editable[g] = h.jw_group_state[g] > 1 ? 1 : 0;
    }
    for (int slot = 0; slot < 256; ++slot) {
      const uint8_t state = h.jw_layer_state[slot];
      layer_shown[slot] = state != 0 ? 1 : 0;
      layer_editable[slot] = state > 1 ? 1 : 0;
      // Slot 37 with state 3 makes layer 5 the write layer of group 2. If several layers of a
      // group have state 3 the last one counts; with none it stays 0.
      if (state == 3) write_layer[slot / 16] = static_cast<uint8_t>(slot % 16);
    }
    // The added layer has no state in the source, so its slot is set to hidden and not editable
    // here. WriteJwcText puts the texts of pen 9 from JWW sources into this same slot.
    if (h.source_kind == kSourceJww && m.JwAddLayerIndex != 0) {
      const int slot = JwSlotOfLayer(m.JwAddLayerIndex + 1);
      layer_shown[slot] = layer_editable[slot] = 0;
    }
  } else {
    std::memcpy(group_editable, m.JwGroupEditable, sizeof group_editable);
    std::memcpy(layer_editable, m.JwLayerEditable, sizeof layer_editable);
    std::memcpy(group_shown, m.JwGroupShown, sizeof group_shown);
    std::memcpy(layer_shown, m.JwLayerShown, sizeof layer_shown);
  }
  std::string b;
  // The tables have no marks between them, so their order and sizes are the format: 16 + 256 + 16
  // + 256 + 16 = 560 bytes.
  for (const auto& table : {std::string_view(reinterpret_cast<char*>(group_editable), 16),
                            std::string_view(reinterpret_cast<char*>(layer_editable), 256),
                            std::string_view(reinterpret_cast<char*>(group_shown), 16),
                            std::string_view(reinterpret_cast<char*>(layer_shown), 256),
                            std::string_view(reinterpret_cast<char*>(write_layer), 16)}) {
    b.append(table);
  }
  return b;
}

bool WriteWork(int file, const std::string& bytes) {
  // A full count here means only that the stream took the bytes; buffered data can still fail to
  // reach the disk, which shows at the close in JoinJwcFiles.
  if (std::fwrite(bytes.data(), 1, bytes.size(), W().files[file].get()) == bytes.size()) {
    return true;
  }
  NoteJwcWorkFileFailure();
  return false;
}

// A name cut to its field on a character boundary; a double-byte character the field cannot
// hold whole leaves a blank in its place.
void PutName(char* field, size_t size, const char* name) {
  const std::string_view n(name, strnlen(name, kJwNameTableField));
  if (n.size() <= size) {
    std::memcpy(field, n.data(), n.size());
    return;
  }
  std::memcpy(field, n.data(), size);
  // With a field of 8 bytes, a double-byte character starting at byte 7 would leave its lead byte
  // alone at the end, and a reader could pair that with the next name's first byte.
  if (plat::text::IsLeadByteAt(n, size - 1)) field[size - 1] = ' ';
}

}  // namespace

bool WriteJwcHeader() {
  const JwcWriterState& w = W();
  // One flag for the signature in block 0 and for the type of the group scales. Below 1 a scale
  // would become 0 as an int16, so 0.5 needs the float form.
  const bool float_scales = w.scale < 1;
  const JwcReferenceHeader r = CurrentJwcReferenceHeader();
  std::string b = Block0(float_scales) + Block1(r) + Block2(r) + Block3(r);
  b.append(reinterpret_cast<const char*>(r.binary1), sizeof r.binary1);
  b.append(reinterpret_cast<const char*>(r.binary2), sizeof r.binary2);
  b.append(reinterpret_cast<const char*>(r.text_types), sizeof r.text_types);
  const QxDrawingHeader& h = QxRecordBuffers.header;
  for (int g = 0; g < 16; ++g) {
    // A zero in the first group scale means the drawing carries none, and all 16 groups then take
    // the scale of the write.
    const double scale = h.jw_group_scale[0] != 0 ? h.jw_group_scale[g] : w.scale;
    if (float_scales) {
      Add(&b, static_cast<float>(scale));
    } else {
      // Held within the int16 range first, because converting a double beyond it is undefined.
      // Fractions are dropped, so 150.7 is stored as 150.
      Add(&b, static_cast<int16_t>(std::clamp(scale, -32768.0, 32767.0)));
    }
  }
  b += LayerStates();
  return WriteWork(kJwcHeaderFile, b);
}

bool WriteJwcLayerNames() {
  const JwLayerMapState& m = QxJwLayerMap;
  // The table starts as zeros, so a name shorter than its field is followed by zero bytes; PutName
  // adds no terminator.
  std::string b(kJwcNameTableSize, '\0');
  for (int slot = 0; slot < 256; ++slot) {
    PutName(b.data() + kJwcLayerNameSize * slot, kJwcLayerNameSize, m.JwLayerNameTable[slot]);
  }
  for (int g = 0; g < 16; ++g) {
    PutName(b.data() + 256 * kJwcLayerNameSize + kJwcGroupNameSize * g, kJwcGroupNameSize,
            m.JwGroupNameTable[g]);
  }
  return WriteWork(kJwcNameFile, b);
}

// Returns 0 once the output is committed, or -1 after showing a message. The work files stay on
// disk either way; WriteJwc removes them.
int JoinJwcFiles() {
  JwcWriterState& w = W();
  for (plat::fs::File& f : w.files) {
    // The close flushes what is still buffered, so a full disk may show only here. The loop goes
    // on after a failure to close every file, and the first error noted is the one kept.
    if (f.Close() != 0) NoteJwcWorkFileFailure();
  }
  const char* output = QxOutputTarget.QxOutputPath;
  if (w.write_failed) {
    // A work file that lost bytes on its close would make a damaged drawing.
    char path[kMaxPath];
    RunFilePath(path, JwcWorkFileName(0));
    ShowWorkFileWriteFailure(output, path, w.write_errno, false);
    return -1;
  }
  plat::fs::ReplacementFile out;
  if (!out.Open(output, "wb")) {
    ShowOutputWriteFailure(output, errno);
    return -1;
  }
  // The index order of the work files is the order of the drawing's parts: header, lines, arcs,
  // texts, characters, points, names.
  for (int i = 0; i < kJwcWorkFileCount; ++i) {
    char path[kMaxPath];
    RunFilePath(path, JwcWorkFileName(i));
    plat::fs::File in = plat::fs::File::Open(path, "rb");
    if (!in || !plat::fs::CopyStreamBytes(in.get(), out.get(), -1)) {
      // Taken before Discard, whose own file calls could change errno before the message is shown.
      const int err = errno;
      out.Discard();
      ShowOutputWriteFailure(output, err);
      return -1;
    }
  }
  // The commit can fail too, so success is returned only after it.
  if (out.Commit() != 0) {
    ShowOutputWriteFailure(output, errno);
    return -1;
  }
  return 0;
}
