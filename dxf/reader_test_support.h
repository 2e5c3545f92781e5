// Fixtures of the DXF reader's tests: fresh process state with a work and a program folder
// of their own, DXF texts written from short pair lists, and the central file read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/reader_frame.h"
#include "dxf/reader_state.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/test_support.h"

namespace dxf_test {

// A DXF text from group code and value pairs; lines end in `eol`.
struct Pair {
  int code;
  std::string value;
};
inline std::string Pairs(std::initializer_list<Pair> pairs, const char* eol = "\r\n") {
  std::string out;
  for (const Pair& p : pairs) {
    out += std::to_string(p.code) + eol + p.value + eol;
  }
  return out;
}
inline std::string Pairs(const std::vector<Pair>& pairs, const char* eol = "\r\n") {
  std::string out;
  for (const Pair& p : pairs) out += std::to_string(p.code) + eol + p.value + eol;
  return out;
}

// Sections around pair texts (CR LF).
inline std::string Section(const char* name, const std::string& body) {
  return Pairs({{0, "SECTION"}, {2, name}}) + body + Pairs({{0, "ENDSEC"}});
}
inline std::string Eof() {
  return Pairs({{0, "EOF"}});
}
// A file of only an ENTITIES section.
inline std::string EntitiesFile(const std::string& body) {
  return Section("ENTITIES", body) + Eof();
}
// A HEADER whose drawing extents run from (0, 0) to (1000, 1000), so that entity
// coordinates are stored as they stand (no model offset, no move to the origin).
inline std::string FixedHeader(const std::string& more = "") {
  return Section(
      "HEADER",
      Pairs({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {9, "$EXTMAX"}, {10, "1000"}, {20, "1000"}}) +
          more);
}
// A drawing of the fixed header, TABLES and BLOCKS bodies and ENTITIES.
inline std::string Drawing(const std::string& entities, const std::string& tables = "",
                           const std::string& blocks = "") {
  std::string out = FixedHeader();
  if (!tables.empty()) out += Section("TABLES", tables);
  if (!blocks.empty()) out += Section("BLOCKS", blocks);
  return out + Section("ENTITIES", entities) + Eof();
}

// A LAYER table of the named layers (colour 7 unless given).
inline std::string LayerTable(std::initializer_list<std::pair<const char*, int>> layers) {
  std::string body = Pairs({{0, "TABLE"}, {2, "LAYER"}});
  for (const auto& l : layers) {
    body += Pairs(
        {{0, "LAYER"}, {2, l.first}, {70, "0"}, {62, std::to_string(l.second)}, {6, "CONTINUOUS"}});
  }
  return body + Pairs({{0, "ENDTAB"}});
}

// CP932 bytes of a UTF-8 literal.
inline std::string Sjis(const char* utf8) {
  return plat::text::Cp932Literal(utf8);
}

// The central file as records.
struct Central {
  QxDrawingHeader header = {};
  std::string pool;
  std::vector<QxLayerRecord> layers;
  std::vector<QxLinetypeRecord> linetypes;
  std::vector<QxBlockRecord> blocks;
  std::vector<QxEntityRecord> contents;  // BDA
  std::vector<QxEntityRecord> entities;  // ENT
  std::string bytes;

  std::string Text(const QxEntityRecord& e) const {
    return pool.substr(static_cast<size_t>(e.text_offset), static_cast<size_t>(e.text_len));
  }
  const QxLayerRecord* Layer(const char* name) const {
    for (const QxLayerRecord& l : layers) {
      if (std::strcmp(l.name, name) == 0) return &l;
    }
    return nullptr;
  }
};

template <typename Record>
std::vector<Record> ReadSection(DrawingFile* f, QxSection section) {
  std::vector<Record> out(static_cast<size_t>(f->records(section)));
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(f->Read(section, i, &out[i]), 0);
  return out;
}

// The store's fixture (fresh state, work and program folders) and the reader's state.
class ReaderTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetTextLineState();
    ResetDxfReaderState();
  }
  void TearDown() override { ResetDxfReaderState(); }

  // Writes `bytes` as a file of the input folder and reads it.
  int Read(const std::string& bytes, const DxfReadOptions& options = {},
           const char* name = "drawing.dxf") {
    const std::string path = input_ / name;
    EXPECT_TRUE(plat::testing::WriteFile(path, bytes));
    return ReadDxfFile(path.c_str(), options);
  }
  // Reads and expects success.
  Central ReadOk(const std::string& bytes, const DxfReadOptions& options = {}) {
    EXPECT_EQ(Read(bytes, options), 0) << Shown();
    return Load();
  }

  // The central file read back through the store's checked reader.
  Central Load() const {
    Central c;
    DrawingFile f;
    c.bytes = plat::testing::ReadFileOrEmpty(CentralPath());
    if (f.Open(CentralPath(), "rb", &c.header) != DrawingFile::kOk) {
      ADD_FAILURE() << "central file cannot be read: " << f.fault().what;
      return c;
    }
    if (c.header.text_count > 0) {
      const auto& at = f.map()[QxSection::kStr];
      c.pool = c.bytes.substr(static_cast<size_t>(at.offset), static_cast<size_t>(at.records));
    }
    c.layers = ReadSection<QxLayerRecord>(&f, QxSection::kLay);
    c.linetypes = ReadSection<QxLinetypeRecord>(&f, QxSection::kLin);
    c.blocks = ReadSection<QxBlockRecord>(&f, QxSection::kBro);
    c.contents = ReadSection<QxEntityRecord>(&f, QxSection::kBda);
    c.entities = ReadSection<QxEntityRecord>(&f, QxSection::kEnt);
    return c;
  }

  // Texts of the boxes shown so far (UTF-8), joined.
  static std::string Shown() {
    std::string all;
    for (const std::string& text : StoreTest::Shown()) all += text + "\n";
    return all;
  }

  plat::testing::TempFolder input_;
};

}  // namespace dxf_test
