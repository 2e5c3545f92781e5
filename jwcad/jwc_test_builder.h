// JWC files built byte by byte for the tests, from the format's field layout (not from the
// writer): each part is put at its offset, so a test can damage any of them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "jwcad/jwc_format.h"

namespace jwcad_test {

// Builds JWC drawing images in memory, so a test can choose each value in them. A test fills a
// JwcDrawingSpec, with Block1Text for the counts and Line, Arc, Text and Point for the records,
// and Build joins the parts into one byte string. Put is the primitive underneath: it grows the
// string with zeros as far as the value needs and then copies the raw bytes in, so putting at the
// current size appends. The counts in block 1 are whatever the test passes; Build does not compare
// them with the record lists.
template <typename T>
void Put(std::string* bytes, size_t at, const T& value) {
  if (bytes->size() < at + sizeof value) bytes->resize(at + sizeof value, '\0');
  std::memcpy(bytes->data() + at, &value, sizeof value);
}

// A comma-separated text block of 200 bytes: the text, a zero byte, blanks, a line feed.
inline std::string TextBlock(const std::string& text) {
  std::string block = text;
  block += '\0';
  // The resize both pads and cuts, so the block has its full size whatever the length of the text.
  block.resize(kJwcTextBlockSize - 1, ' ');
  block += '\n';
  return block;
}

// The 32 fields of block 1 with the given counts and values (the others 0).
inline std::string Block1Text(int lines, int arcs, int texts, int points, const char* scale,
                              int current_slot, int paper, int units_across = 678) {
  std::string t;
  for (int field = 1; field <= 32; ++field) {
    std::string v = "0";
    switch (field) {
      case 1: v = std::to_string(lines); break;
      case 2: v = std::to_string(arcs); break;
      case 3: v = std::to_string(texts); break;
      case 4: v = std::to_string(points); break;
      case 10: v = scale; break;
      case 11: v = std::to_string(current_slot); break;
      case 12: v = std::to_string(paper); break;
      case 31: v = std::to_string(units_across); break;
      default: break;
    }
    // A negative `units_across` ends the text after the comma of field 30, which gives a block
    // with 30 values instead of 32.
    if (field == 31 && units_across < 0) break;  // no field 31 (nor 32)
    t += v;
    if (field < 32) t += ',';
  }
  return t;
}

struct JwcTextSpec {
  JwcTextRecord record;
  // Held without a terminator; Build adds the zero byte and counts it in the offsets.
  std::string chars;  // CP932
};

// The parts of a drawing file.
struct JwcDrawingSpec {
  // Selects the signature and the type of the 16 group scales together: float when set, int16
  // otherwise.
  bool float_scales = false;
  std::string memo1, memo2;
  std::string block1;  // text of block 1 (Block1Text)
  std::string block3;  // text of block 3; empty: pointers made from the texts
  uint16_t text_segment = 0x1234;
  int16_t text_types[4][11] = {};
  double group_scales[16] = {};
  // 560 is 16 + 256 + 16 + 256 + 16, the sizes of the five tables that LayerStates puts out for a
  // real write.
  uint8_t states[560] = {};
  std::vector<JwcLineRecord> lines;
  std::vector<JwcArcRecord> arcs;
  std::vector<JwcTextSpec> texts;  // pointers set by Build unless `keep_pointers`
  bool keep_pointers = false;
  std::vector<JwcPointRecord> points;
  std::string layer_names[256];
  std::string group_names[16];

  // The order of the appends is the file layout: four text blocks, binary header values, lines,
  // arcs, texts, characters, points, names. Pointers are written back into `texts`, so the spec
  // itself changes; a second call gives the same bytes because `area` starts from 0 again.
  std::string Build() {
    std::string b(kJwcTextBlockSize, '\0');
    std::memcpy(b.data(), float_scales ? "jw_cad(c)data.......a.f.m..............."
                                       : "jw_cad(c)data.......a...m...............",
                40);
    std::memcpy(b.data() + kJwcMemo1At, memo1.data(), memo1.size());
    std::memcpy(b.data() + kJwcMemo2At, memo2.data(), memo2.size());
    uint32_t area = 0;
    std::string chars;
    for (JwcTextSpec& t : texts) {
      // Segment in the high half, offset of the text in the low half. With segment 0x1234, a first
      // text of two bytes gets 0x12340000 and the next one 0x12340003, as the zero byte counts
      // too.
      if (!keep_pointers) t.record.pointer = uint32_t{text_segment} << 16 | area;
      chars += t.chars;
      chars += '\0';
      area += static_cast<uint32_t>(t.chars.size() + 1);
    }
    char pointers[40];
    // Start and end of the character area; `area` is its full length only after the loop above.
    std::snprintf(pointers, sizeof pointers, "%04X:%04X,%04X:%04X,", text_segment, 0u,
                  text_segment, area);
    b += TextBlock(block1);
    b += TextBlock("0.5,0,3,15,");
    b += TextBlock(block3.empty() ? std::string(pointers) + "0,0,0" : block3);
    // Leaves the binary values between block 3 and the text types zero, and makes the appends
    // below start at the right offset.
    b.resize(kJwcTextTypesAt, '\0');
    for (int row = 0; row < 4; ++row) {
      for (int k = 0; k < 11; ++k) Put(&b, b.size(), text_types[row][k]);
    }
    for (double g : group_scales) {
      if (float_scales) {
        Put(&b, b.size(), static_cast<float>(g));
      } else {
        // The cast drops fractions: a scale of 2.5 is stored as 2.
        Put(&b, b.size(), static_cast<int16_t>(g));
      }
    }
    b.append(reinterpret_cast<const char*>(states), sizeof states);
    for (const JwcLineRecord& r : lines) Put(&b, b.size(), r);
    for (const JwcArcRecord& r : arcs) Put(&b, b.size(), r);
    for (const JwcTextSpec& t : texts) Put(&b, b.size(), t.record);
    b += chars;
    for (const JwcPointRecord& r : points) Put(&b, b.size(), r);
    std::string names(kJwcNameTableSize, '\0');
    for (int s = 0; s < 256; ++s) {
      // A layer name has 8 bytes and a group name below 16, starting at 256 * 8 = 2048. A longer
      // name would run on into the next field, so the test must keep within these sizes.
      std::memcpy(names.data() + 8 * s, layer_names[s].data(), layer_names[s].size());
    }
    for (int g = 0; g < 16; ++g) {
      std::memcpy(names.data() + 2048 + 16 * g, group_names[g].data(), group_names[g].size());
    }
    return b + names;
  }
};

inline JwcLineRecord Line(float x1, float y1, float x2, float y2, uint8_t slot,
                          uint8_t pen = 1, uint8_t linetype = 1, uint8_t flags = 0) {
  JwcLineRecord r = {};
  r.x1 = x1;
  r.y1 = y1;
  r.x2 = x2;
  r.y2 = y2;
  r.linetype = linetype;
  r.pen = pen;
  r.slot = slot;
  r.flags = flags;
  return r;
}

inline JwcArcRecord Arc(float cx, float cy, float radius, int16_t flatness, double start,
                        double end, double tilt, uint8_t slot, uint8_t pen = 1) {
  JwcArcRecord r = {};
  r.cx = cx;
  r.cy = cy;
  r.radius = radius;
  r.flatness = flatness;
  // Angles are kept as whole 65536ths: 90 becomes 5898240.
  r.start = static_cast<int32_t>(start * 65536);
  r.end = static_cast<int32_t>(end * 65536);
  r.tilt = static_cast<int32_t>(tilt * 65536);
  r.linetype = 1;
  r.pen = pen;
  r.slot = slot;
  return r;
}

inline JwcTextSpec Text(float x1, float y1, float x2, float y2, uint8_t type, uint8_t slot,
                        const std::string& chars, uint8_t flags = 0) {
  JwcTextSpec t = {};
  t.record.x1 = x1;
  t.record.y1 = y1;
  t.record.x2 = x2;
  t.record.y2 = y2;
  t.record.type = type;
  t.record.slot = slot;
  t.record.flags = flags;
  t.chars = chars;
  return t;
}

inline JwcPointRecord Point(float x, float y, uint8_t slot, uint8_t pen = 1, uint8_t flags = 0) {
  JwcPointRecord r = {};
  r.x = x;
  r.y = y;
  r.slot = slot;
  r.pen = pen;
  r.flags = flags;
  return r;
}

}  // namespace jwcad_test
