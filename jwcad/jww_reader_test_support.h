// Fixtures of the JWW reader's tests: a JWW file written to the work folder and read with
// set_jww, and the central file it gave, read back section by section.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jwcad/jww_reader.h"
#include "jwcad/jww_reader_state.h"
#include "jwcad/jww_test_file.h"
#include "jwcad/test_support.h"
#include "store/jw_read_options.h"
#include "store/jww_colour_flag.h"

namespace jwcad_test {

// The central file, whole.
struct Central {
  QxDrawingHeader header = {};
  std::vector<QxLayerRecord> layers;
  std::vector<QxBlockRecord> blocks;
  std::vector<QxEntityRecord> contents;
  std::vector<QxEntityRecord> entities;
  std::vector<QxEntityRecord> dims;
  DrawingFile file;

  std::string Text(const QxEntityRecord& e) {
    std::string t;
    file.ReadText(e.text_offset, e.text_len, &t);
    return t;
  }
  const QxDimRecord& Dim(const QxEntityRecord& e) const {
    return reinterpret_cast<const QxDimRecord&>(e);
  }
  std::vector<const QxEntityRecord*> OfType(int32_t type) const {
    std::vector<const QxEntityRecord*> out;
    for (const QxEntityRecord& e : entities) {
      if (e.type == type) out.push_back(&e);
    }
    return out;
  }
};

class JwwReaderTest : public JwcadTest {
 protected:
  void SetUp() override {
    JwcadTest::SetUp();
    ResetJwwReaderState();
    ResetJwReadOptions();
    ResetJwwColourState();
  }
  // Writes `f` as `name` into the work folder and reads it; the result of set_jww.
  int Read(jww_test::JwwFile& f, const std::string& name = "plan.jww") {
    path_ = work_ / name;
    EXPECT_TRUE(plat::testing::WriteFile(path_, f.Bytes()));
    return set_jww(path_.c_str());
  }
  // Reads the bytes of a file (a damaged one) written as `name`.
  int ReadBytes(const std::string& bytes, const std::string& name = "plan.jww") {
    path_ = work_ / name;
    EXPECT_TRUE(plat::testing::WriteFile(path_, bytes));
    return set_jww(path_.c_str());
  }
  // The central file as it stands.
  void Load(Central* c) {
    ASSERT_EQ(c->file.Open(DrawingFilePath(), "rb", &c->header), DrawingFile::kOk);
    auto section = [&](QxSection s, auto* out) {
      out->resize(static_cast<size_t>(c->file.records(s)));
      for (size_t i = 0; i < out->size(); ++i) {
        ASSERT_EQ(c->file.Read(s, static_cast<int64_t>(i), &(*out)[i]), 0);
      }
    };
    section(QxSection::kLay, &c->layers);
    section(QxSection::kBro, &c->blocks);
    section(QxSection::kBda, &c->contents);
    section(QxSection::kEnt, &c->entities);
    section(QxSection::kDim, &c->dims);
  }
  std::string path_;
};

}  // namespace jwcad_test
