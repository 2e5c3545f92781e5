/*
 * Tests writing and loading the layer settings file: a 260-byte source path followed by 256 layer
 * records of 192 bytes. LoadLayers builds a drawing, its thumbnail copy and the layer buffer; a
 * write then takes its records from the thumbnail copy, and a load puts records into both the
 * central file and the copy. Answers to the load's question are queued before the call, and the
 * messages it showed are read afterwards. Files are compared as raw bytes, so the tests spell out
 * record offsets.
 */
#include "settings/input/layer_settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "settings/input/layer_test_support.h"

namespace store_test {
namespace {

using plat::testing::ReadFileOrEmpty;

class LayerSettingsFileTest : public LayerFileTest {
 protected:
  std::string WqpPath() const { return work_ / "plan.WQP"; }
};

template <typename T>
T At(const std::string& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST_F(LayerSettingsFileTest, ThreeLayersGiveTheLayersAndFillerRecords) {
  LoadLayers({"A", "B", "C"});
  ASSERT_EQ(WriteLayerSettingsFile(WqpPath().c_str()), 0);
  const std::string bytes = ReadFileOrEmpty(WqpPath());
  // 260 + 256 * 192 = 49412: the file holds 256 records however few layers the drawing has.
  ASSERT_EQ(bytes.size(), 49412u);
  EXPECT_EQ(std::string(bytes.c_str()), "/data/plan.dxf");
  // Compares the whole 260-byte field, including what follows the path's end, where the check
  // above stops at the first NUL.
  EXPECT_EQ(bytes.substr(0, 260), std::string(QxRecordBuffers.header.source_path, 260));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bytes.substr(260 + 192 * i, 192), Bytes(LayerOf(i, true))) << i;
  }
  struct Filler {
    int index;
    const char* name;
  };
  // The first filler after three real layers, one whose index needs a hex letter, and the last
  // record. Index 26 is group 1, layer 10, hence the name "1-A".
  for (Filler f : {Filler{3, "0-3"}, Filler{26, "1-A"}, Filler{255, "F-F"}}) {
    const std::string r = bytes.substr(260 + 192 * f.index, 192);
    // Starting from zeros makes the comparison cover the bytes that are not put below; they must
    // be zero in a filler record.
    std::string expected(192, '\0');
    auto put = [&](size_t at, const void* v, size_t n) { std::memcpy(&expected[at], v, n); };
    const int32_t i = f.index;
    const int16_t group = int16_t(i / 16), layer = int16_t(i % 16);
    const float scale = 50.0f;
    const int32_t colour = 7;
    put(4, &i, 4);
    put(12, &i, 4);
    put(20, &i, 4);
    put(28, &group, 2);
    put(30, &layer, 2);
    put(32, "CONTINUOUS", 10);
    put(97, f.name, 3);
    put(164, &scale, 4);
    put(168, &colour, 4);
    EXPECT_EQ(r, expected) << f.index;
  }
}

TEST_F(LayerSettingsFileTest, LoadingReplacesWholeRecordsInBothFiles) {
  LoadLayers({"A", "B", "C"});
  ASSERT_EQ(WriteLayerSettingsFile(WqpPath().c_str()), 0);
  const std::string saved = ReadFileOrEmpty(WqpPath());

  // Five layers against three saved ones, so layers 3 and 4 must take filler records. Layer 4 is
  // the edited one, which puts "T" into the layer buffer before the load.
  LoadLayers({"P", "Q", "R", "S", "T"}, "/data/other.dxf", 4);
  QxLayerRecord sum_only = LayerOf(4, true);
  sum_only.flags = 5;  // the copy differs from the central file before the load
  PutLayer(4, sum_only, true);
  plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
  EXPECT_EQ(CopyLayerSettingsIntoDrawing(WqpPath().c_str(), true), 1);
  const auto& shown = plat::testing::Ui().shown();
  // One message is expected, the question; it names the path stored in the file and not the
  // drawing now loaded.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "\"/data/plan.dxf\"で作成した\nレイヤー設定値を読込みますか？");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Bytes(LayerOf(i)), saved.substr(260 + 192 * i, 192)) << i;
    EXPECT_EQ(Bytes(LayerOf(i, true)), saved.substr(260 + 192 * i, 192)) << i;
  }
  // The edited record is reloaded: layer 4 is now filler record 4.
  EXPECT_STREQ(QxRecordBuffers.layer.name, "0-4");
}

TEST_F(LayerSettingsFileTest, DeclinedOrDamagedFilesChangeNothing) {
  LoadLayers({"A", "B"});
  ASSERT_EQ(WriteLayerSettingsFile(WqpPath().c_str()), 0);
  const std::string good = ReadFileOrEmpty(WqpPath());
  // Taken before the loads, as the state that both files must still have after each case.
  const std::string central = CentralBytes();
  const std::string sum = ReadFileOrEmpty(SumPath());

  struct Case {
    const char* what;
    size_t offset;  // into record 1
    std::string bytes;
    int answer;
    int result;
  };
  // 65 bytes from offset 97 reach offset 161 without a NUL and stop short of the scale at 164.
  const std::string long_name(65, 'N');
  const int32_t colour_300 = 300, slot_256 = 256;
  const int16_t linetype_12 = 12, bylayer_7 = 7;
  const Case cases[] = {
      {"declined", 0, "", plat::ui::kIdNo, 0},
      {"name without its end", 97, long_name, plat::ui::kIdYes, -1},
      {"colour 300", 168, std::string(reinterpret_cast<const char*>(&colour_300), 4), plat::ui::kIdYes, -1},
      {"slot 256", 4, std::string(reinterpret_cast<const char*>(&slot_256), 4), plat::ui::kIdYes, -1},
      {"line type 12", 172, std::string(reinterpret_cast<const char*>(&linetype_12), 2), plat::ui::kIdYes, -1},
      {"ByLayer 7", 176, std::string(reinterpret_cast<const char*>(&bylayer_7), 2), plat::ui::kIdYes, -1},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    // Puts in as many bytes as it takes out, so the file keeps its size. The colour, for example,
    // lands at 260 + 192 + 168 = 620. The declined case has no bytes and leaves the file good, so
    // its result 0 comes from the answer.
    bytes.replace(260 + 192 + c.offset, c.bytes.size(), c.bytes);
    ASSERT_TRUE(plat::testing::WriteFile(WqpPath(), bytes));
    plat::testing::Ui().Reset();
    plat::testing::Ui().PushAnswer(c.answer);
    EXPECT_EQ(CopyLayerSettingsIntoDrawing(WqpPath().c_str(), true), c.result) << c.what;
    EXPECT_EQ(CentralBytes(), central) << c.what;
    EXPECT_EQ(ReadFileOrEmpty(SumPath()), sum) << c.what;
  }
  // Each pass resets the messages, so the last one shown belongs to the ByLayer case.
  EXPECT_NE(plat::testing::Ui().shown().back().text.find("範囲外"), std::string::npos);

  // A file that ends inside the first record copies nothing; one that ends after it copies
  // that record only.
  ASSERT_TRUE(plat::testing::WriteFile(WqpPath(), good.substr(0, 260 + 100)));
  // 360 bytes leave record 0, which would end at 452, incomplete. That counts as nothing copied
  // (0), not as an error (-1).
  EXPECT_EQ(CopyLayerSettingsIntoDrawing(WqpPath().c_str(), false), 0);
  EXPECT_EQ(CentralBytes(), central);

  // A pipe under the name stopped the load in its open; the alarm ends a hang.
  std::remove(WqpPath().c_str());
  // mkfifo fails if the name exists, hence the removal before it. A plain open of a pipe for
  // reading waits for a writer, and none comes here.
  ASSERT_EQ(mkfifo(WqpPath().c_str(), 0600), 0);
  plat::testing::Ui().Reset();
  // SIGALRM ends the process by default; alarm(0) below cancels it so that it cannot strike a
  // later test.
  alarm(60);
  EXPECT_EQ(CopyLayerSettingsIntoDrawing(WqpPath().c_str(), false), -1);
  alarm(0);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, WqpPath() + " をオープンできない");
  EXPECT_EQ(CentralBytes(), central);
}

TEST_F(LayerSettingsFileTest, StoredSettingsAreWrittenOnceTheBackupEveryTime) {
  LoadLayers({"A"}, "/data/first.jww");
  // Both writers run twice, with different drawings in between: the stored file must keep the
  // first, the backup must take the latest.
  ASSERT_EQ(CreateStoredLayerSettings(), 0);
  ASSERT_EQ(WriteLayerSettingsBackup(), 0);
  const std::string stored = ReadFileOrEmpty(work_ / kStoredLayerSettingsName);
  ASSERT_EQ(stored.size(), kLayerSettingsFileSize);
  EXPECT_EQ(ReadStoredLayerSettingsName(), "first.jww");

  LoadLayers({"X", "Y"}, "C:\\jw\\second.jww");
  ASSERT_EQ(CreateStoredLayerSettings(), 0);
  ASSERT_EQ(WriteLayerSettingsBackup(), 0);
  EXPECT_EQ(ReadFileOrEmpty(work_ / kStoredLayerSettingsName), stored);
  EXPECT_EQ(ReadStoredLayerSettingsName(), "first.jww");
  const std::string backup = ReadFileOrEmpty(work_ / kLayerSettingsBackupName);
  EXPECT_EQ(std::string(backup.c_str()), "C:\\jw\\second.jww");

  // The backup restores the layers as they were at the opening.
  QxLayerRecord changed = LayerOf(1);
  std::strcpy(changed.name, "CHANGED");
  // The record is changed in both files because the restore has to bring it back in each.
  PutLayer(1, changed, false);
  PutLayer(1, changed, true);
  EXPECT_EQ(RestoreLayerSettingsBackup(), 1);
  EXPECT_STREQ(LayerOf(1).name, "Y");
  EXPECT_STREQ(LayerOf(1, true).name, "Y");

  // Without the stored file the name comes from the backup, and the failed open is still reported.
  std::remove((work_ / kStoredLayerSettingsName).c_str());
  EXPECT_EQ(ReadStoredLayerSettingsName(), "second.jww");
  EXPECT_EQ(plat::testing::Ui().shown().back().text,
            "open error in " + (work_ / kStoredLayerSettingsName));
}

// The trail byte 0x5C of 表 or ソ was taken for a '\' separator: "/d/表.jww" gave ".jww"
// (and the save dialog offered ".WQP").
TEST(LayerSettingsFileNameTest, FileNamePartSkipsTrailBytes) {
  using plat::text::Cp932Literal;
  const struct {
    std::string path, name;
  } cases[] = {
      {"/data/first.jww", "first.jww"},
      {"C:\\jw\\second.jww", "second.jww"},
      {Cp932Literal("/図面/表.jww"), Cp932Literal("表.jww")},
      {Cp932Literal("C:\\ソ表\\ソ.jww"), Cp932Literal("ソ.jww")},
      {Cp932Literal("ｿ\\a.jww"), "a.jww"},  // half-width: one byte, no trail
      {"plain.jww", "plain.jww"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
}

TEST_F(LayerSettingsFileTest, NoThumbnailCopyWritesNothing) {
  LoadLayers({"A"});
  // The target exists with known text, so a write that emptied it before finding the thumbnail
  // copy missing would show here.
  ASSERT_TRUE(plat::testing::WriteFile(WqpPath(), "kept"));
  std::remove(SumPath().c_str());
  EXPECT_EQ(WriteLayerSettingsFile(WqpPath().c_str()), -1);
  EXPECT_EQ(ReadFileOrEmpty(WqpPath()), "kept");
  EXPECT_EQ(plat::testing::Ui().shown().back().text, SumPath() + " をオープンできない(lfp)");
}

}  // namespace
}  // namespace store_test
