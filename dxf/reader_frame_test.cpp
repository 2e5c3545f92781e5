/*
 * Checks whole reads from the outside: a test builds DXF text from code and value pairs or takes a
 * sample file, hands it to Read or ReadOk, and then looks at the central file, the message shown
 * and the reader's global state. ReadOk and Load give the central file back as a decoded drawing,
 * while ReadFileOrEmpty gives its raw bytes for an exact comparison. The refusal tests make one
 * good read first, because they need an earlier central file that the failed read must leave
 * alone. The cases of a loop share one central file, so a Load after the loop sees the last case.
 */
#include "dxf/reader_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/reader_test_support.h"
#include "platform/fs/fs.h"
#include "store/section_files.h"

namespace dxf_test {
namespace {

using plat::testing::ReadFileOrEmpty;

std::string Fixture(const char* name) {
  return ReadFileOrEmpty(plat::testing::SourcePath(std::string("dxf/testdata/reader/") + name));
}

// The fixture's lines with other line ends.
std::string WithLineEnds(const std::string& lf_text, const char* eol) {
  // Expects bare LF input: text that already had CR LF would come out as CR CR LF when eol is
  // "\r\n".
  std::string out;
  for (char c : lf_text) {
    if (c == '\n') {
      out += eol;
    } else {
      out += c;
    }
  }
  return out;
}

// A MacBinary header: the file type "TEXT" at bytes 65-68.
std::string MacBinaryHeader() {
  // Byte 1 is the length of the file name that starts at byte 2, hence 4 for "A.DX". The creator
  // "ACAD" follows the type at bytes 69-72, and the other bytes stay zero.
  std::string h(128, '\0');
  h[1] = 4;
  h.replace(2, 4, "A.DX");
  h.replace(65, 4, "TEXT");
  h.replace(69, 4, "ACAD");
  return h;
}

// The central file without what names the source file.
std::string WithoutSource(std::string bytes) {
  // The header is copied out, changed and copied back, since a string's buffer need not be aligned
  // for the struct. Path, time and size of the source are cleared because they can differ between
  // two reads of the same drawing; bytes too short for a header come back unchanged.
  QxDrawingHeader h;
  if (bytes.size() < sizeof h) return bytes;
  std::memcpy(&h, bytes.data(), sizeof h);
  std::memset(h.source_path, 0, sizeof h.source_path);
  h.source_mtime = h.source_size = 0;
  std::memcpy(bytes.data(), &h, sizeof h);
  return bytes;
}

TEST_F(ReaderTest, LineEndsAndTheMacBinaryHeaderGiveTheSameCentralFile) {
  const std::string lf = Fixture("r2000_sample.dxf");
  ASSERT_FALSE(lf.empty());
  // WithLineEnds needs a sample without CR, or the variants below would not have the line ends
  // their names promise.
  ASSERT_EQ(lf.find('\r'), std::string::npos);
  ReadOk(lf);
  const std::string expected = WithoutSource(ReadFileOrEmpty(CentralPath()));
  // Guards the comparison: two drawings that both lost their entities would also be equal.
  ASSERT_GT(Load().entities.size(), 20u);

  // The version text is listed per case because it is the one result that differs: plain CR adds
  // "(MAC)", but CR behind a MacBinary header does not.
  struct Case {
    const char* name;
    std::string bytes;
    const char* version;
  };
  const Case cases[] = {
      {"CR LF", WithLineEnds(lf, "\r\n"), "DXF Ver 2000"},
      {"CR", WithLineEnds(lf, "\r"), "DXF Ver 2000(MAC)"},
      {"CR after a MacBinary header", MacBinaryHeader() + WithLineEnds(lf, "\r"), "DXF Ver 2000"},
      {"LF after a MacBinary header", MacBinaryHeader() + lf, "DXF Ver 2000"},
      {"CR LF after a MacBinary header", MacBinaryHeader() + WithLineEnds(lf, "\r\n"),
       "DXF Ver 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Read(c.bytes), 0) << Shown();
    EXPECT_EQ(WithoutSource(ReadFileOrEmpty(CentralPath())), expected);
    EXPECT_EQ(QxDxfReader.DxfVersionText, c.version);
    // The mode is back at CR LF after each read, whichever line ends the input had, so the next
    // text file read does not inherit CR or LF.
    EXPECT_EQ(QxTextLines.LineEndMode, kLineEndCrLf);
  }
}

TEST_F(ReaderTest, EveryReleaseOfTheSampleIsReadAlike) {
  // The same drawing written by an independent library as R12, 2000 and 2018.
  struct Case {
    const char* file;
    const char* version;
    // R12 has no LWPOLYLINE, ELLIPSE, MTEXT or SPLINE; the SPLINE through four fit points
    // is 24 lines (eight for each of its three spans).
    size_t entities;
  };
  // AC1032 is not in the reader's table of version names, so the 2018 sample shows the raw value
  // instead of a release name.
  for (const Case& c :
       {Case{"r12_sample.dxf", "DXF Ver R12", 11}, Case{"r2000_sample.dxf", "DXF Ver 2000", 41},
        Case{"r2018_sample.dxf", "DXF Ver AC1032", 42}}) {
    SCOPED_TRACE(c.file);
    Central d = ReadOk(Fixture(c.file));
    EXPECT_EQ(QxDxfReader.DxfVersionText, c.version);
    EXPECT_EQ(d.entities.size(), c.entities);
    EXPECT_EQ(d.header.entity_count, static_cast<int32_t>(d.entities.size()));
    ASSERT_NE(d.Layer("WALL"), nullptr);
    EXPECT_EQ(d.Layer("WALL")->colour, 1);
    const QxEntityRecord& first = d.entities[0];
    EXPECT_EQ(first.type, kEntLine);
    // Layer numbers in entity records start at 1, hence the - 1 for the vector index.
    EXPECT_STREQ(d.layers[first.layer - 1].name, "WALL");
    EXPECT_EQ(first.colour, 1);  // by layer
    EXPECT_EQ(d.entities[1].colour, 3);
    // The block BOX: three contents relative to its base point (10, 10).
    ASSERT_EQ(d.blocks.size(), 3u);
    const QxBlockRecord& box = d.blocks[2];
    EXPECT_STREQ(box.name, "BOX");
    EXPECT_EQ(box.count, 3);
    // out_index 0 and count 3 mean that BOX owns contents[0] to contents[2].
    EXPECT_EQ(box.out_index, 0);
    // A point drawn at x = 10 is stored as 10 - 10 = 0, the base point having been taken off.
    EXPECT_EQ(d.contents[0].x1, 0);
    EXPECT_EQ(d.contents[1].y2, 10);
    EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
    EXPECT_EQ(d.Text(d.entities[6]), "ABC");
  }
}

// A refused read: its message, -1, and everything as it was before.
struct Refusal {
  const char* name;
  std::string bytes;
  const char* message;  // part of the message shown; empty: no message
  int32_t batch = 0;
};

std::string Truncated() {
  std::string whole = Fixture("r2000_sample.dxf");
  // Half of the sample keeps a valid start but loses the end marker, so the fault shows only after
  // records have already been read.
  return whole.substr(0, whole.size() / 2);
}

// Builds the inputs that must be refused, from files that fail at the first bytes to files that
// fail in the middle of an entity.
std::vector<Refusal> Refusals() {
  const std::string line_bad_value =
      EntitiesFile(Pairs({{0, "LINE"}, {8, "0"}, {10, "abc"}, {20, "0"}, {11, "1"}, {21, "1"}}));
  std::string bad_code = EntitiesFile(Pairs({{0, "LINE"}, {8, "0"}}));
  // Turns the group code 8 into the digit 8 followed by the letter O. A conversion that stopped at
  // the first non-digit would still take it as 8, so the whole line has to be checked.
  bad_code.replace(bad_code.find("8\r\n0"), 1, "8O");
  // Group 73 announces 1,000,000 control points and four follow. The count must not be believed
  // before it is compared with what the file can hold.
  const std::string spline = [] {
    std::vector<Pair> p = {{0, "SPLINE"}, {8, "0"}, {73, "1000000"}};
    for (int i = 0; i < 4; ++i) {
      p.push_back({10, std::to_string(i)});
      p.push_back({20, "0"});
    }
    return EntitiesFile(Pairs(p));
  }();
  std::string spline_short = spline;
  // Six announced points are a plausible number for the file, so this case is caught only by
  // finding four of them.
  spline_short.replace(spline_short.find("1000000"), 7, "6");
  // The binary mark is given with its length of 22, because a plain literal would end before its
  // closing zero byte. The nine-byte file is one byte shorter than the smallest file that
  // EndsOfFileThatAreComplete accepts.
  return {
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(40, '\x01'),
       "バイナリタイプのＤＸＦです"},
      {"binary DXF in lower case", "autocad binary dxf\r\n" + std::string(40, 'x'),
       "バイナリタイプのＤＸＦです"},
      {"empty file", "", "実体の無い名前だけのファイルです"},
      {"nine bytes", "0\r\nEOF\r\n ", "を読み込むことができません-12"},
      {"empty file in a batch", "", "", 1},
      {"not text", std::string(64, '\x7f'), "を読み込むことができません-12"},
      {"text that is not a DXF", "hello world\nthis is not a drawing\n",
       "を読み込むことができません-12"},
      {"truncated file", Truncated(), "を読み込むことができません-12"},
      {"group code that is not a number", bad_code, "を読み込むことができません-12"},
      {"value that is not a number", line_bad_value, "を読み込むことができません-12"},
      {"point count beyond the file", spline, "を読み込むことができません-12"},
      {"point count beyond the points", spline_short, "を読み込むことができません-12"},
      {"damaged file in a batch", line_bad_value, "", 1},
  };
}

TEST_F(ReaderTest, DamagedInputIsRefusedAndLeavesTheCentralFileAsItWas) {
  ReadOk(Drawing(Pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}})));
  const std::string before = ReadFileOrEmpty(CentralPath());
  // Copies by value, so the comparison in the loop is with the state after the good read and not
  // with the live buffer.
  const QxDrawingHeader header = QxRecordBuffers.header;
  const std::string version = QxDxfReader.DxfVersionText;
  for (const Refusal& r : Refusals()) {
    SCOPED_TRACE(r.name);
    // Clears the messages of the case before; otherwise a silent batch refusal would seem to have
    // shown one.
    plat::testing::Ui().Reset();
    DxfReadOptions options;
    options.batch = r.batch;
    EXPECT_EQ(Read(r.bytes, options), -1);
    const std::string shown = Shown();
    if (r.message[0] == '\0') {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_NE(shown.find(r.message), std::string::npos) << shown;
    }
    // The bytes are compared after each case, so the first refusal that touches the central file
    // is named by the trace.
    EXPECT_EQ(ReadFileOrEmpty(CentralPath()), before);
    EXPECT_EQ(std::memcmp(&QxRecordBuffers.header, &header, sizeof header), 0);
    EXPECT_EQ(QxDxfReader.DxfVersionText, version);
    EXPECT_EQ(QxTextLines.LineEndMode, kLineEndCrLf);
  }
}

// A work file that cannot be written whole (here past the file-size limit, while its
// records are still being written behind the reading) refuses the read, names the file
// and leaves the previous central file as it was.
TEST_F(ReaderTest, AWorkFileThatCannotBeWrittenRefusesTheRead) {
  ReadOk(Drawing(Pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}})));
  const std::string before = ReadFileOrEmpty(CentralPath());
  std::vector<Pair> lines;
  // Each pass adds one vertical line from (i, 0) to (i, 5), enough records to run well past the
  // limit set below.
  for (int i = 0; i < 4000; ++i) {
    const std::string x = std::to_string(i);
    lines.insert(lines.end(), {{0, "LINE"}, {8, "0"}, {10, x}, {20, "0"}, {11, x}, {21, "5"}});
  }
  const std::string large = Drawing(Pairs(lines));
  plat::testing::Ui().Reset();
  // Declared outside the block because the limit must end with the block, before the checks that
  // follow.
  int rc;
  {
    // At 224 bytes a record, 262,144 bytes hold about 1,170 of the 4,000 records, so writing fails
    // partway through the entities.
    plat::testing::FileSizeLimit limit(256 * 1024);  // the 4,000 records take 896,000 bytes
    ASSERT_TRUE(limit.ok());
    rc = Read(large);
  }
  EXPECT_EQ(rc, -1);
  // Told as the drawing that could not be read, with the reason; the work file's name is
  // no help to a user.
  EXPECT_NE(Shown().find("を読み込めませんでした。\n作業フォルダ "), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("に書き込めません: ファイルの大きさの上限(ulimit -f)を超えます。"),
            std::string::npos)
      << Shown();
  EXPECT_EQ(Shown().find("$QX_ENT$.TMP"), std::string::npos) << Shown();
  EXPECT_EQ(ReadFileOrEmpty(CentralPath()), before);
  // The refused read's work files used to stay (on a full disk, keeping it full).
  for (int i = 0; i < kSectionCount; ++i) {
    EXPECT_FALSE(plat::fs::Exists(SectionFilePath(static_cast<QxSection>(i)))) << i;
  }
}

TEST_F(ReaderTest, AFileThatCannotBeOpenedIsReported) {
  const std::string missing = input_ / "missing.dxf";
  // Calls ReadDxfFile directly, since Read is given the bytes of a file and this path must have
  // none.
  EXPECT_EQ(ReadDxfFile(missing.c_str()), -1);
  EXPECT_NE(Shown().find("をオープンできませんでした-112"), std::string::npos) << Shown();
}

TEST_F(ReaderTest, EndsOfFileThatAreComplete) {
  const std::string body = Drawing(Pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}}));
  // Takes off the final CR LF, so the file ends with the letters EOF.
  const std::string no_last_eol = body.substr(0, body.size() - 2);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Ten bytes are the smallest complete file here: an end marker and nothing else, which is
  // accepted as an empty drawing.
  for (const Case& c :
       {Case{"ten bytes", "  0\r\nEOF\r\n"}, Case{"last line without its line end", no_last_eol},
        Case{"end-of-file mark after EOF", body + "\x1a"},
        Case{"stray lines after EOF", body + "garbage\r\n"},
        Case{"UTF-8 byte-order mark", "\xEF\xBB\xBF" + body}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), 0) << Shown();
  }
  // Looks at the last case, the one with the byte-order mark; the ten-byte case has no POINT to
  // count.
  EXPECT_EQ(Load().entities.size(), 1u);
}

TEST_F(ReaderTest, NothingAfterTheObjectsSectionIsRead) {
  const std::string line =
      Pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}});
  // Without an end marker: the file is complete at OBJECTS.
  Central c = ReadOk(FixedHeader() + Section("ENTITIES", line) +
                     Pairs({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}}) +
                     Section("ENTITIES", line));
  // One line, not two: the identical ENTITIES section behind OBJECTS adds nothing.
  EXPECT_EQ(c.entities.size(), 1u);
}

TEST_F(ReaderTest, SectionNamesCountOnlyRightAfterSection) {
  // Table entries and header variables named like sections do not start them (nor end
  // the read).
  const std::string tables = Pairs({{0, "TABLE"},
                                    {2, "BLOCK_RECORD"},
                                    {0, "BLOCK_RECORD"},
                                    {2, "OBJECTS"},
                                    {0, "BLOCK_RECORD"},
                                    {2, "BLOCKS"},
                                    {0, "ENDTAB"}});
  // Group 2 also carries names outside section starts, here the value of a header variable.
  const std::string header = FixedHeader(Pairs({{9, "$UCSNAME"}, {2, "OBJECTS"}}));
  Central c = ReadOk(header + Section("TABLES", tables) +
                     EntitiesFile(Pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}})));
  // Had either "OBJECTS" ended the read, the POINT in the later ENTITIES section would be missing.
  EXPECT_EQ(c.entities.size(), 1u);
  EXPECT_EQ(c.blocks.size(), 0u);
}

TEST_F(ReaderTest, DispatchGoesByNameWhereverTheItemStands) {
  // A LAYER entry among the entities is still a layer.
  Central c = ReadOk(Drawing(Pairs(
      {{0, "LAYER"}, {2, "LATE"}, {62, "4"}, {0, "POINT"}, {8, "LATE"}, {10, "1"}, {20, "2"}})));
  ASSERT_NE(c.Layer("LATE"), nullptr);
  EXPECT_EQ(c.Layer("LATE")->colour, 4);
  // The POINT has no colour of its own, so the 4 comes from layer LATE. The layer must therefore
  // be known by the time the entity's colour is settled.
  EXPECT_EQ(c.entities[0].colour, 4);
}

TEST_F(ReaderTest, EntitiesAheadOfTheBlocksSectionAreKept) {
  // Regression: records written before BLOCKS were lost while the entity count kept them.
  const std::string line =
      Pairs({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "5"}});
  const std::string block = Pairs({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}}) + line +
                            Pairs({{0, "ENDBLK"}});
  // The two ENTITIES sections stand on both sides of BLOCKS, so a position lost on entering or
  // leaving the blocks would overwrite or drop a line.
  Central c = ReadOk(FixedHeader() + Section("ENTITIES", line) + Section("BLOCKS", block) +
                     Section("ENTITIES", line) + Eof());
  EXPECT_EQ(c.entities.size(), 2u);
  EXPECT_EQ(c.header.entity_count, 2);
  // The line inside block B goes to the block contents and is not counted as a drawn entity.
  EXPECT_EQ(c.contents.size(), 1u);
}

TEST_F(ReaderTest, PaperSpaceNoticeOnlyOutsideBatchesAndCommandLines) {
  const std::string file =
      FixedHeader(Pairs({{9, "$PLIMMAX"}, {10, "420"}, {20, "297"}})) +
      EntitiesFile(
          Pairs({{0, "LINE"}, {67, "1"}, {8, "0"}, {10, "1"}, {20, "1"}, {11, "5"}, {21, "5"}}));
  struct Case {
    int32_t batch, run_context;
    bool shown;
  };
  // Either a batch or run context 2 is enough to silence the notice; the read itself succeeds in
  // all three cases.
  for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 2, false}}) {
    plat::testing::Ui().Reset();
    DxfReadOptions options;
    options.batch = c.batch;
    options.run_context = c.run_context;
    ASSERT_EQ(Read(file, options), 0);
    EXPECT_EQ(Shown().find("ペーパー空間データが存在します") != std::string::npos, c.shown);
  }
  // This is the drawing of the last, silent case: the paper-space data is recorded even when
  // nobody is told about it.
  const Central d = Load();
  EXPECT_EQ(d.header.has_paper_space, 1);
  EXPECT_EQ(d.header.plim_max_x, 420);
  EXPECT_EQ(d.entities[0].paper_space, 1);
  // Paper-space coordinates keep their own values.
  EXPECT_EQ(d.entities[0].x1, 1);
}

TEST_F(ReaderTest, TheDxfOfAConvertedDwgIsDeletedWhen6DdlIsOn) {
  const std::string file = Drawing(Pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}}));
  for (int32_t ddl : {0, 1}) {
    ProgramSettings.s6DDL = ddl;
    // Set again for each pass, so that the second does not depend on what the first read left in
    // the flag.
    QxLoadSource.QxLoadedFromDwg = 1;
    ASSERT_EQ(Read(file), 0);
    // With 6DDL at 0 the file stays and with 1 it is gone, both after a successful read.
    EXPECT_EQ(plat::fs::Exists(input_ / "drawing.dxf"), ddl == 0);
  }
}

}  // namespace
}  // namespace dxf_test
