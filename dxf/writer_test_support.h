// Fixtures of the DXF writer's tests: work and program folders of their own, fresh process
// state, a template of a chosen dialect, builders of central files (through the section
// files and the assembly) and a reader of the sections of a written file.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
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
  std::vector<QxEntityRecord> entities;
  std::string dims;
  int32_t dim_count = 0;
  int32_t source_kind = kSourceDxf;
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
    for (const QxEntityRecord& e : entities) {
      if (e.type == kEntSolid || e.type == kEntSolid2) ++h.solid_count;
    }
    QxReadingExtents.QxExtentsVarCount = 10;  // keep the window as set
    auto write = [](QxSection s, const std::string& bytes) {
      ASSERT_TRUE(plat::testing::WriteFile(SectionFilePath(s), bytes));
    };
    write(QxSection::kLay, Bytes(layers));
    write(QxSection::kBro, Bytes(blocks));
    write(QxSection::kBda, "");
    write(QxSection::kEnt, Bytes(entities));
    write(QxSection::kDim, dims);
    ASSERT_EQ(AssembleDrawingFile(1), 0);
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
