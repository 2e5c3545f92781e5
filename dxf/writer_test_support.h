// Fixtures of the DXF writer's tests: work and program folders of their own, fresh process
// state, a template of a chosen dialect, builders of central files (through the section
// files and the assembly) and a reader of the sections of a written file.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/colour_tables.h"
#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/writer.h"
#include "dxf/writer_state.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"
#include "store/drawing_reader.h"
#include "store/insert_transform.h"
#include "store/jww_colour_flag.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/section_files.h"
#include "store/store_state.h"
#include "store/test_support.h"

namespace dxf_writer_test {

// A template as a new store makes it, with the DXF style of a dialect.
inline DxfTemplateRecord TemplateFor(int32_t dialect) {
  DxfTemplateRecord t = CreatedTemplateRecord();
  t.dxf_style = dialect == kDxfR12    ? kDxfStyleR12
                : dialect == kDxfR13  ? kDxfStyleR13
                : dialect == kDxf2000 ? kDxfStyle2000
                                      : kDxfStyleGeneric;
  return t;
}

inline QxEntityRecord Record(int32_t type, int16_t layer = 1, int32_t colour = 7) {
  QxEntityRecord e = {};
  e.type = type;
  e.layer = layer;
  e.colour = colour;
  e.linetype = kLtContinuous;
  e.width_factor = 1;
  return e;
}

inline QxEntityRecord Line(double x1, double y1, double x2, double y2, int16_t layer = 1,
                           int32_t colour = 7) {
  QxEntityRecord e = Record(kEntLine, layer, colour);
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  return e;
}

// Circles, arcs and ellipses: ratio in x2, axis angle, major axis end (x3, y3) relative to
// the centre.
inline QxEntityRecord Arc(double x, double y, double r, double start, double end,
                          double ratio = 1.0, double axis_angle = 0.0) {
  QxEntityRecord e = Record(kEntCircle);
  e.x1 = x;
  e.y1 = y;
  e.radius = r;
  e.x2 = ratio;
  e.angle = axis_angle;
  e.start_angle = start;
  e.end_angle = end;
  e.x3 = r * std::cos(axis_angle * kDegreesToRadians);
  e.y3 = r * std::sin(axis_angle * kDegreesToRadians);
  return e;
}

inline QxEntityRecord Point(double x, double y) {
  QxEntityRecord e = Record(kEntPoint);
  e.x1 = x;
  e.y1 = y;
  return e;
}

inline QxEntityRecord Solid(double x1, double y1, double x2, double y2, double x3, double y3,
                            double x4, double y4) {
  QxEntityRecord e = Record(kEntSolid);
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.x3 = x3;
  e.y3 = y3;
  e.x4 = x4;
  e.y4 = y4;
  return e;
}

// A text record whose text (CP932) is appended to `pool`; base point code 1 (lower left).
inline QxEntityRecord Text(std::string* pool, const std::string& text, double x, double y,
                           double height, double angle = 0, int16_t kind = 0) {
  QxEntityRecord e = Record(kEntText);
  e.linetype = 1;
  e.x1 = x;
  e.y1 = y;
  e.x2 = 1;
  e.y2 = height;
  e.angle = angle;
  e.text_kind = kind;
  e.text_offset = static_cast<int32_t>(pool->size());
  e.text_len = static_cast<int16_t>(text.size());
  *pool += text;
  return e;
}

// A block record of `count` members from BDA record `first`.
using store_test::Block;

// An insert of block `block` (1-based).
inline QxEntityRecord Insert(int16_t block, double x, double y, double sx = 1, double sy = 1,
                             double angle = 0, int16_t layer = 1) {
  QxEntityRecord e = Record(kEntBlock, layer);
  e.block = block;
  e.x1 = x;
  e.y1 = y;
  e.x2 = sx;
  e.y2 = sy;
  e.angle = angle;
  return e;
}

inline QxLayerRecord Layer(const char* name, int32_t colour = 7, int16_t linetype = 1,
                           int32_t use_count = 1) {
  QxLayerRecord l = {};
  std::strcpy(l.name, name);
  l.colour = colour;
  l.linetype = linetype;
  l.use_count = use_count;
  return l;
}

template <typename Record>
std::string Bytes(const std::vector<Record>& rs) {
  return std::string(reinterpret_cast<const char*>(rs.data()), rs.size() * sizeof(Record));
}

// A central drawing file to be written: the records and the header values the writer
// reads. Extents default to an A3 sheet at scale 1.
struct Drawing {
  std::vector<QxLayerRecord> layers = {Layer("LINES")};
  std::vector<QxBlockRecord> blocks;
  std::vector<QxEntityRecord> contents;  // BDA: the members of the blocks
  std::vector<QxEntityRecord> entities;
  std::string pool;  // STR
  std::string dims;
  int32_t dim_count = 0;
  int32_t source_kind = kSourceDxf;
  std::string source_path;
  double scale = 1;
  double paper_width = 420;
  double paper_height = 297;
  double place_dx = 0;
  double place_dy = 0;
  int16_t dxf_origin = 0;
  int32_t jw_add_layer = 0;
  double dim_text_height = 0;
  int32_t bylayer_colour = 0;
  // Jw_cad layer groups: 0 hidden, 1 display only, 2 editable (read for JWC and JWW).
  uint8_t jw_group_state[16] = {};

  // Writes the section files and assembles "$QX_DAT$.QOV"; the header buffer then holds
  // its header.
  void Assemble() const {
    QxDrawingHeader& h = QxRecordBuffers.header;
    h = {};
    h.source_kind = source_kind;
    std::strncpy(h.source_path, source_path.c_str(), sizeof h.source_path - 1);
    h.dxf_origin = dxf_origin;
    h.scale = scale;
    h.paper_width = paper_width;
    h.paper_height = paper_height;
    h.ext_max_x = paper_width * scale;
    h.ext_max_y = paper_height * scale;
    h.place_dx = place_dx;
    h.place_dy = place_dy;
    h.jw_add_layer = jw_add_layer;
    h.dim_text_height = dim_text_height;
    h.bylayer_colour = bylayer_colour;
    std::memcpy(h.jw_group_state, jw_group_state, sizeof h.jw_group_state);
    h.layer_count = static_cast<int32_t>(layers.size());
    h.block_count = static_cast<int32_t>(blocks.size());
    h.entity_count = static_cast<int32_t>(entities.size());
    h.dim_count = dim_count;
    h.text_count = pool.empty() ? 0 : 1;
    for (const QxEntityRecord& e : entities) {
      if (e.type == kEntSolid || e.type == kEntSolid2) ++h.solid_count;
    }
    QxReadingExtents.QxExtentsVarCount = 10;  // keep the window as set
    // As the readers write them (the entity file keeps the header's room in front).
    auto write = [](QxSection s, const std::string& bytes) {
      plat::fs::File f = OpenSectionFile(s, "wb");
      ASSERT_TRUE(f);
      ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f.get()), bytes.size());
      ASSERT_EQ(f.Close(), 0);
    };
    write(QxSection::kLay, Bytes(layers));
    write(QxSection::kBro, Bytes(blocks));
    write(QxSection::kStr, pool);
    write(QxSection::kBda, Bytes(contents));
    write(QxSection::kEnt, Bytes(entities));
    write(QxSection::kDim, dims);
    ASSERT_EQ(AssembleDrawingFile(1), 0);
  }
};

// A Jw_cad dimension from (x1, y1) to (x2, y2) measuring `text`, with its group in the DIM
// section: two extension lines ending at the dimension line's ends and two end points.
struct JwDimension {
  QxDimRecord head = {};
  std::vector<QxEntityRecord> parts;

  JwDimension(double x1, double y1, double x2, double y2, const char* text, int16_t number = 1) {
    head.type = kEntDim;
    head.dim_x1 = x1;
    head.dim_y1 = y1;
    head.dim_x2 = x2;
    head.dim_y2 = y2;
    head.ext_x1 = x1;
    head.ext_y1 = y1 - 10;
    head.ext_x2 = x2;
    head.ext_y2 = y2 - 10;
    head.text_x = (x1 + x2) / 2;
    head.text_y = (y1 + y2) / 2 + 1;
    head.text_height = 2.5;
    head.text_spacing = 1;
    head.colour = 3;
    head.layer = 1;
    head.dim_number = number;
    std::strcpy(head.text, text);
    head.text_len = static_cast<int16_t>(std::strlen(text));
    parts = {Line(x1, y1 - 10, x1, y1), Line(x2, y2 - 10, x2, y2), Point(x1, y1), Point(x2, y2)};
    head.group_count = static_cast<int16_t>(parts.size() + 1);
  }
  QxEntityRecord AsEntity() const {
    QxEntityRecord e;
    std::memcpy(&e, &head, sizeof e);
    return e;
  }
  void AddTo(Drawing* d) const {
    QxDimRecord h = head;
    h.group_start = static_cast<uint16_t>(d->dims.size() / sizeof(QxDimRecord));
    d->dims += std::string(reinterpret_cast<const char*>(&h), sizeof h) + Bytes(parts);
    ++d->dim_count;
    d->entities.push_back(AsEntity());
  }
};

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetFolderState();
    ResetMessageLog();
    ResetTextLineState();
    ResetRecordBuffers();
    ResetReadingExtents();
    ResetDrawingMode();
    ResetInsertTransform();
    ResetCullingState();
    ResetTemplateStore();
    ResetOutputTarget();
    ResetJwwColourState();
    ResetDxfWriterState();
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    std::strcpy(QxFolders.ProgramFolder, program_.path().c_str());
    std::strcpy(QxFolders.ConverterFolder, work_.path().c_str());
    std::strcpy(QxOutputTarget.QxOutputPath, Output().c_str());
    UseDialect(kDxf2000);
    // The paper window of an A3 sheet at scale 1, as the store sets it at load.
    QxCulling.X1 = 0;
    QxCulling.Y1 = 0;
    QxCulling.X2 = 420;
    QxCulling.Y2 = 297;
  }

  static void UseDialect(int32_t dialect) {
    QxTemplateStore.CurrentDxfTemplate = TemplateFor(dialect);
  }
  static DxfTemplateRecord& Template() { return QxTemplateStore.CurrentDxfTemplate; }

  std::string Output() const { return work_ / "out.dxf"; }
  std::string CentralPath() const { return program_ / "$QX_DAT$.QOV"; }

  // Writes the drawing and returns the file's text with LF line ends (the file's CR LF
  // checked on the way).
  std::string WriteText(const Drawing& d, int32_t dialect) {
    UseDialect(dialect);
    return WriteText(d);
  }
  std::string WriteText(const Drawing& d) {
    d.Assemble();
    EXPECT_EQ(WriteDxfFile(0), 0);
    return ReadOutput();
  }
  std::string ReadOutput() const {
    const std::string bytes = plat::testing::ReadFileOrEmpty(Output());
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r') {
        EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "a lone CR at " << i;
        continue;
      }
      if (bytes[i] == '\n') {
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a lone LF at " << i;
      }
      text.push_back(bytes[i]);
    }
    return text;
  }

  // Texts of the boxes shown so far (UTF-8).
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }

  plat::testing::TempFolder work_;
  plat::testing::TempFolder program_;
};

// The text of the section named `name` ("HEADER", ...) from its "0\nSECTION" line to its
// "0\nENDSEC\n" line included; empty when the file has none.
inline std::string SectionText(const std::string& text, const std::string& name) {
  size_t pos = 0;
  while ((pos = text.find("SECTION\n", pos)) != std::string::npos) {
    const size_t head = pos >= 2 ? text.rfind('\n', pos - 2) + 1 : 0;
    const size_t name_at = text.find('\n', pos + 8);
    if (name_at != std::string::npos &&
        text.compare(name_at + 1, name.size() + 1, name + "\n") == 0) {
      const size_t end = text.find("0\nENDSEC\n", name_at);
      if (end == std::string::npos) return "";
      return text.substr(head, end + 9 - head);
    }
    pos += 8;
  }
  return "";
}

// The text with every handle (the value of group 5) replaced by "#", for comparisons that
// do not depend on the handles the sections before used.
inline std::string MaskHandles(const std::string& text) {
  std::string out;
  size_t pos = 0;
  bool code_line = true;
  bool handle_next = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (code_line) {
      handle_next = line.find_first_not_of(' ') != std::string::npos &&
                    line.substr(line.find_first_not_of(' ')) == "5";
    } else if (handle_next) {
      line = "#";
    }
    out += line;
    if (end < text.size()) out += '\n';
    code_line = !code_line;
    pos = end + 1;
  }
  return out;
}

// How often `piece` occurs in `text`.
inline size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1)) {
    ++n;
  }
  return n;
}

}  // namespace dxf_writer_test

namespace dxf_writer_test {

// One entity of a written section: its name and its group code / value pairs in order.
struct WrittenEntity {
  std::string type;
  std::vector<std::pair<int, std::string>> pairs;
  // The value of the first group `code` at or after the n-th (0-based) occurrence; "" when
  // the entity has none.
  std::string Value(int code, int n = 0) const {
    for (const auto& p : pairs) {
      if (p.first == code && n-- == 0) return p.second;
    }
    return "";
  }
  double Number(int code, int n = 0) const { return std::strtod(Value(code, n).c_str(), nullptr); }
  bool Has(int code) const {
    for (const auto& p : pairs) {
      if (p.first == code) return true;
    }
    return false;
  }
};

// The entities of a section's text (LF line ends), "SECTION" and "ENDSEC" left out.
inline std::vector<WrittenEntity> Entities(const std::string& section) {
  std::vector<WrittenEntity> out;
  size_t pos = 0;
  while (pos < section.size()) {
    const size_t code_end = section.find('\n', pos);
    if (code_end == std::string::npos) break;
    const size_t value_end = section.find('\n', code_end + 1);
    if (value_end == std::string::npos) break;
    const int code = std::atoi(section.substr(pos, code_end - pos).c_str());
    const std::string value = section.substr(code_end + 1, value_end - code_end - 1);
    pos = value_end + 1;
    if (code == 0) {
      if (value != "SECTION" && value != "ENDSEC") out.push_back({value, {}});
    } else if (!out.empty()) {
      out.back().pairs.emplace_back(code, value);
    }
  }
  return out;
}

// The entities of the given type.
inline std::vector<WrittenEntity> OfType(const std::vector<WrittenEntity>& all,
                                         const std::string& type) {
  std::vector<WrittenEntity> out;
  for (const WrittenEntity& e : all) {
    if (e.type == type) out.push_back(e);
  }
  return out;
}

}  // namespace dxf_writer_test
