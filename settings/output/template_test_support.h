// Fixtures shared by the template store's tests: a work folder of their own, fresh state,
// and byte-level access to the store file by offsets, independent of the record structs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"

namespace template_test {

inline constexpr size_t kRecord = 1792;

class TemplateStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetFolderState();
    ResetMessageLog();
    ResetTemplateStore();
    ResetJwOutputOptions();
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
  }

  std::string StorePath() const { return work_ / "QovWD.QOV"; }
  std::string StoreBytes() const { return plat::testing::ReadFileOrEmpty(StorePath()); }
  void WriteStore(const std::string& bytes) const {
    ASSERT_TRUE(plat::testing::WriteFile(StorePath(), bytes));
  }
  // A new store made by the first load in DXF mode, with the boxes of that load forgotten.
  std::string NewStore() {
    OpenDxfTemplateFile();
    plat::testing::Ui().Reset();
    return StoreBytes();
  }

  // Texts of the boxes shown so far (UTF-8).
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }

  plat::testing::TempFolder work_;
};

// Little-endian fields read from bytes at an offset.
inline int32_t I32(const std::string& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline double F64(const std::string& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
inline void PutI32(std::string* b, size_t at, int32_t v) {
  std::memcpy(b->data() + at, &v, 4);
}
inline uint8_t U8(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]);
}

// Record n of a store image.
inline std::string Record(const std::string& store, int n) {
  return store.substr(static_cast<size_t>(n) * kRecord, kRecord);
}

// A NUL-terminated text field of at most `size` bytes, as UTF-8.
inline std::string TextAt(const std::string& rec, size_t at, size_t size) {
  std::string cp932(rec.data() + at, strnlen(rec.data() + at, size));
  return plat::text::Cp932ToUtf8(cp932).text;
}

inline std::string Cp932(const std::string& utf8) {
  return plat::text::Utf8ToCp932(utf8).text;
}

// A record filled as a new store fills every record: +52, +56, +60 = 100, +80, +88 = 0.4.
inline std::string CreatedRecordBytes() {
  std::string r(kRecord, '\0');
  for (size_t at : {52, 56, 60}) PutI32(&r, at, 100);
  double d = 0.4;
  std::memcpy(r.data() + 80, &d, 8);
  std::memcpy(r.data() + 88, &d, 8);
  return r;
}

// Sets the fields of a published row "+a, +b = v; +c = w" in a record.
inline void SetPublishedFields(std::string* r, const std::string& fields) {
  size_t start = 0;
  while (start < fields.size()) {
    size_t semi = fields.find(';', start);
    std::string group = fields.substr(start, semi - start);
    size_t eq = group.find('=');
    int value = std::stoi(group.substr(eq + 1));
    for (size_t plus = group.find('+'); plus < eq; plus = group.find('+', plus + 1)) {
      (*r)[std::stoul(group.substr(plus + 1))] = static_cast<char>(value);
    }
    start = semi == std::string::npos ? fields.size() : semi + 1;
  }
}

}  // namespace template_test
