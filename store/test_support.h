// Fixtures shared by the store's tests: a work and a program folder of their own, fresh
// process state, and small builders of section files and records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/testing/testing.h"
#include "store/drawing_reader.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "store/section_files.h"
#include "store/store_state.h"

namespace store_test {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetFolderState();
    ResetMessageLog();
    ResetRecordBuffers();
    ResetReadingExtents();
    ResetDrawingMode();
    ResetLoadSource();
    ResetShellHooks();
    ResetInsertTransform();
    ResetCullingState();
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    std::strcpy(QxFolders.ProgramFolder, program_.path().c_str());
    std::strcpy(QxFolders.ConverterFolder, work_.path().c_str());
  }

  // Texts of the boxes shown so far (UTF-8).
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }

  std::string CentralPath() const { return program_ / kDrawingFileName; }
  std::string CentralBytes() const { return plat::testing::ReadFileOrEmpty(CentralPath()); }

  plat::testing::TempFolder work_;
  plat::testing::TempFolder program_;
};

template <typename Record>
std::string Bytes(const Record& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

template <typename Record>
std::string Bytes(const std::vector<Record>& rs) {
  std::string out;
  for (const Record& r : rs) out += Bytes(r);
  return out;
}

// Writes a section's work file as the readers do (the entity file keeps the room of the
// central file's header in front of its records).
inline void WriteSection(QxSection s, const std::string& bytes) {
  plat::fs::File f = OpenSectionFile(s, "wb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f.get()), bytes.size());
  ASSERT_EQ(f.Close(), 0);
}

inline QxEntityRecord Entity(int32_t type, double x1 = 0, double y1 = 0, double x2 = 0,
                             double y2 = 0) {
  QxEntityRecord e = {};
  e.type = type;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  return e;
}

inline QxLayerRecord Layer(const char* name) {
  QxLayerRecord l = {};
  std::strcpy(l.name, name);
  l.colour = 7;
  l.linetype = 1;
  return l;
}

inline QxBlockRecord Block(const char* name, int32_t first, int32_t count) {
  QxBlockRecord b = {};
  std::strcpy(b.name, name);
  b.first = first;
  b.count = count;
  b.last = count > 0 ? first + count - 1 : first;
  return b;
}

// A drawing written through the section files and the assembly (flag 1: paper and scale
// as set in the header buffer).
struct Drawing {
  std::string pool;
  std::vector<QxLayerRecord> layers;
  std::vector<QxLinetypeRecord> linetypes;
  std::vector<QxBlockRecord> blocks;
  std::vector<QxEntityRecord> contents;  // BDA
  std::vector<QxEntityRecord> entities;  // ENT
  std::string dims;                      // DIM bytes
  int32_t dim_count = 0;
  int32_t text_count = 0;
  int32_t source_kind = kSourceDxf;
  double scale = 1;

  // Sets the header buffer's counts and writes every section file.
  void WriteFiles() const {
    QxDrawingHeader& h = QxRecordBuffers.header;
    h = {};
    h.source_kind = source_kind;
    h.scale = scale;
    h.text_count = text_count;
    h.layer_count = static_cast<int32_t>(layers.size());
    h.linetype_count = static_cast<int32_t>(linetypes.size());
    h.block_count = static_cast<int32_t>(blocks.size());
    h.entity_count = static_cast<int32_t>(entities.size());
    h.dim_count = dim_count;
    QxReadingExtents.QxExtentsVarCount = 10;  // keep the window as set
    WriteSection(QxSection::kStr, pool);
    WriteSection(QxSection::kLay, Bytes(layers));
    WriteSection(QxSection::kLin, Bytes(linetypes));
    WriteSection(QxSection::kBro, Bytes(blocks));
    WriteSection(QxSection::kBda, Bytes(contents));
    WriteSection(QxSection::kEnt, Bytes(entities));
    WriteSection(QxSection::kDim, dims);
  }
  int Assemble() const {
    WriteFiles();
    return AssembleDrawingFile(1);
  }
};

// Reads record `index` of a section of the central file.
template <typename Record>
Record ReadBack(QxSection section, int64_t index) {
  DrawingFile f;
  QxDrawingHeader h;
  Record r = {};
  EXPECT_EQ(f.Open(DrawingFilePath(), "rb", &h), DrawingFile::kOk);
  EXPECT_EQ(f.Read(section, index, &r), 0);
  return r;
}

inline QxDrawingHeader HeaderOnDisk() {
  QxDrawingHeader h = {};
  std::string bytes = plat::testing::ReadFileOrEmpty(DrawingFilePath());
  if (bytes.size() >= sizeof h) std::memcpy(&h, bytes.data(), sizeof h);
  return h;
}

}  // namespace store_test
