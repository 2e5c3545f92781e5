#include <map>
#include <string>

#include "export/metafile_test_support.h"
#include "platform/gdi/emf_format.h"

namespace metafile_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

void Confirm(DialogDriver& d) { d.Click(ui::kIdOk); }

TEST_F(MetafileTest, BoundsFromTheClientAreaAndTheWidth) {
  WriteDrawing(800, 600);
  QxMetafileOutput.QxMetafileWidthMm = 180;
  QxMetafileOutput.skip_dialog = 1;
  ASSERT_EQ(BeginMetafile(view_), 0);
  EXPECT_EQ(QxMetafileOutput.bounds, (plat::gdi::Rect{0, 0, 18000, 13500}));
  EXPECT_EQ(QxMetafile.device, QxMetafileOutput.device.get());
  EXPECT_GT(QxMetafile.metafile_scale, 0.0);
  MetafileToClipboard(view_);
  EXPECT_EQ(QxMetafile.device, nullptr);
}

// The header agrees with the records for every size row, in colour and in black and
// white: signature, byte and record counts, the frame from the row's width and the view's
// aspect, the bounds equal to what the records draw, a handle table that holds every
// object, the fixed reference device, the end record last.
TEST_F(MetafileTest, HeaderAgreesWithTheRecordsForEverySizeAndColour) {
  WriteDrawing(800, 600);
  for (int colour : {1, 0}) {
    for (int row = 0; row < kMetafileSizeCount; ++row) {
      SCOPED_TRACE("row " + std::to_string(row) + " colour " + std::to_string(colour));
      dialogs_.Expect(219, [row](DialogDriver& d) {
        d.Select(1446, row);
        d.Click(ui::kIdOk);
      });
      if (colour) OnEditCopyColor(view_);
      else OnEditCopyMono(view_);
      const std::vector<uint8_t> emf = Clipboard();
      const MetafileReading m = ReadMetafile(emf);
      ASSERT_EQ(m.parsed.error, "");
      ExpectHeaderAgrees(emf, m, kMetafileSizes[row]);
      const auto& h = m.parsed.header;
      const int32_t w = kMetafileSizes[row] * 100;
      EXPECT_EQ(h.frame[3], static_cast<int32_t>(w / (800.0 / 600.0)));
      EXPECT_EQ(m.texts, 1);
      // The picture keeps within its frame (reference pixels of 320 mm across 1024).
      EXPECT_GE(m.drawn.left, 0);
      EXPECT_GE(m.drawn.top, 0);
      EXPECT_LE(m.drawn.right, w / 100.0 * 1024 / 320 * 1.01);
      EXPECT_LE(m.drawn.bottom, h.frame[3] / 100.0 * 768 / 240 * 1.01);
      // A picture that fills its frame across.
      EXPECT_GE(m.drawn.right - m.drawn.left, w / 100.0 * 1024 / 320 * 0.6);
    }
  }
  EXPECT_EQ(dialogs_.problems(), std::vector<std::string>());
  EXPECT_EQ(QxMetafile.QxMetafileTarget, 0);
  EXPECT_EQ(QxMetafile.QxMetafileColor, 0);
}

// Colours: a colour copy keeps the record's colours (dimmed by VMEX on the white paper), a
// black-and-white copy draws lines black and solids black unless VMEC asks for colour.
TEST_F(MetafileTest, ColourAndBlackAndWhiteCopies) {
  WriteDrawing();
  // The pen colours of the lines and arcs drawn, and the brush colours of the solids.
  auto pens_and_brushes = [&] {
    const std::vector<uint8_t> emf = Clipboard();
    const MetafileReading m = ReadMetafile(emf);
    const std::vector<uint32_t> pen = PenAtEachRecord(emf, m);
    std::vector<uint32_t> pens, brushes;
    for (size_t i = 0; i < m.parsed.records.size(); ++i) {
      const auto& r = m.parsed.records[i];
      if (r.type == 54 || r.type == 45) pens.push_back(pen[i]);
      if (r.type == 39) brushes.push_back(U32At(emf, r.offset + 16));
    }
    return std::make_pair(pens, brushes);
  };
  ProgramSettings.sVMEC = 0;
  dialogs_.Expect(219, Confirm);
  OnEditCopyMono(view_);
  auto [mono_pens, mono_brushes] = pens_and_brushes();
  ASSERT_FALSE(mono_pens.empty());
  for (uint32_t c : mono_pens) EXPECT_EQ(c, 0u);
  ASSERT_EQ(mono_brushes.size(), 1u);
  EXPECT_EQ(mono_brushes[0], 0u);

  ProgramSettings.sVMEC = 1;
  dialogs_.Expect(219, Confirm);
  OnEditCopyMono(view_);
  EXPECT_NE(pens_and_brushes().second.at(0), 0u);

  dialogs_.Expect(219, Confirm);
  const int32_t ksco = ProgramSettings.sKSCO;
  OnEditCopyColor(view_);
  EXPECT_EQ(ProgramSettings.sKSCO, ksco);  // restored after the walk
  auto [pens, brushes] = pens_and_brushes();
  EXPECT_TRUE(std::any_of(pens.begin(), pens.end(), [](uint32_t c) { return c != 0; }));
}

TEST_F(MetafileTest, CancelledDialogChangesNothing) {
  WriteDrawing();
  const std::vector<uint8_t> before = {1, 2, 3};
  ASSERT_TRUE(plat::testing::Ui().OpenClipboard());
  ASSERT_TRUE(plat::testing::Ui().SetClipboardMetafile(before));
  ASSERT_TRUE(plat::testing::Ui().CloseClipboard());
  dialogs_.Expect(219, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  OnEditCopyColor(view_);
  EXPECT_EQ(Clipboard(), before);
  EXPECT_EQ(QxMetafile.QxMetafileTarget, 0);
  EXPECT_EQ(QxMetafile.QxMetafileColor, 0);
  EXPECT_EQ(QxMetafileOutput.device, nullptr);
  dialogs_.Expect(238, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  EXPECT_EQ(OnFileSaveEmf(view_), -1);
  EXPECT_EQ(QxMetafileOutput.skip_dialog, 0);
  EXPECT_TRUE(Shown().empty());
}

// Each failing clipboard step shows its message and the next steps still run; a clipboard
// that cannot be taken fails every step after it too.
TEST_F(MetafileTest, TheFourClipboardMessages) {
  WriteDrawing();
  struct Case {
    int failing;
    std::vector<std::string> messages;
  } cases[] = {
      {1, {"error in OpenClipboard", "error in EmptyClipboard", "error in SetClipboardData",
           "error in CloseClipboard(2)"}},
      {2, {"error in EmptyClipboard"}},
      {3, {"error in SetClipboardData"}},
      {4, {"error in CloseClipboard(2)"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    plat::testing::Ui().Reset();
    plat::testing::Ui().set_failing_clipboard_step(c.failing);
    dialogs_.Expect(219, Confirm);
    OnEditCopyMono(view_);
    EXPECT_EQ(Shown(), c.messages) << c.failing;
    EXPECT_EQ(QxMetafile.QxMetafileTarget, 0);
  }
  plat::testing::Ui().set_failing_clipboard_step(0);
}

// The EMF save writes QxOutputPath, leaves the same metafile on the clipboard, tells the
// name, and puts VMEF and KSCO back; the clipboard copy writes a file only with VMEF on.
TEST_F(MetafileTest, EmfSaveWritesTheFileAndTheClipboard) {
  WriteDrawing();
  ProgramSettings.sVMEF = 0;
  ProgramSettings.sKSCO = 0;
  std::string path;
  dialogs_.Expect(238, [&path](DialogDriver& d) {
    path = d.dialog().ItemText(1665);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(OnFileSaveEmf(view_), 0);
  EXPECT_EQ(path, work_ / "plan.emf");  // the extension in the source's case
  const std::vector<uint8_t> pasted = Clipboard();
  EXPECT_FALSE(pasted.empty());
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(path), std::string(pasted.begin(), pasted.end()));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], path + "\nの名前で保存しました");
  EXPECT_EQ(ProgramSettings.sVMEF, 0);
  EXPECT_EQ(ProgramSettings.sKSCO, 0);

  // The copy: a file only while "同時にＥＭＦファイルを生成する" is checked.
  for (int also_file : {0, 1}) {
    const std::string copy = work_ / "plan.emf";
    std::remove(copy.c_str());
    ProgramSettings.sVMEF = 0;
    dialogs_.Expect(219, [also_file](DialogDriver& d) {
      if (also_file) d.Click(1021);
      d.Click(ui::kIdOk);
    });
    OnEditCopyColor(view_);
    EXPECT_EQ(plat::testing::ReadFileOrEmpty(copy).empty(), also_file == 0) << also_file;
  }
}

// A file that cannot be written is reported, not announced as saved, and the batch's
// run asks with no dialog.
TEST_F(MetafileTest, UnwritableFileIsReported) {
  WriteDrawing();
  QxBatchFlags.QxBatchRunning = 1;
  std::strcpy(QxOutputTarget.QxOutputPath, (work_ / "missing/plan.emf").c_str());
  EXPECT_EQ(OnFileSaveEmf(view_), -1);
  QxBatchFlags.QxBatchRunning = 0;
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("を保存できません"), std::string::npos) << Shown()[0];
  EXPECT_FALSE(Clipboard().empty());  // the clipboard still gets the picture
  EXPECT_TRUE(dialogs_.ran().empty());
}

// Splines of the drawing and of a block and pictures go into the metafile like every other
// record: in black in a black-and-white copy, counted in the header's bounds, and also
// from a view without a window (the batch's EMF save).
TEST_F(MetafileTest, SplinesAndPicturesGoIntoTheMetafile) {
  view_test::SizeDecoder decoder;
  plat::gdi::SetPictureDecoder(&decoder);
  const std::string picture = work_ / "photo.jpg";
  ASSERT_TRUE(plat::testing::WriteFile(picture, "200x100"));
  view_test::WalkDrawing d;
  d.layers = {view_test::Layer("0")};
  auto spline = [](std::vector<QxEntityRecord>* records, double x, double y) {
    QxEntityRecord head = Record(kEntSpline, x, y);
    head.text_len = 4;
    records->push_back(head);
    for (int k = 1; k < 4; ++k) records->push_back(Record(kEntSpline, x + 30 * k, y + 40 * (k % 2)));
  };
  spline(&d.entities, 20, 20);
  d.blocks = {view_test::Block("S", 0, 4)};
  spline(&d.contents, 0, 0);
  QxEntityRecord insert = Record(kEntBlock, 250, 200, 1, 1);
  insert.block = 1;
  d.entities.push_back(insert);
  QxEntityRecord photo = Record(kEntJpeg, 100, 150, 0, 5);
  photo.x3 = 100;
  photo.y3 = 50;
  photo.text_len = static_cast<int16_t>(picture.size());
  d.pool = picture;
  d.text_count = 1;
  d.entities.push_back(photo);
  ASSERT_EQ(d.Write(), 0);

  for (bool window : {true, false}) {
    for (int colour : {1, 0}) {
      SCOPED_TRACE(std::string(window ? "window" : "no window") + " colour " +
                   std::to_string(colour));
      view_.DetachWindow();
      if (window) Attach(800, 600);
      FreshWalk();
      ProgramSettings.sVMCM = colour ? 0 : 1;
      std::strcpy(QxOutputTarget.QxOutputPath, (work_ / "plan.emf").c_str());
      QxBatchFlags.QxBatchRunning = 1;
      ASSERT_EQ(OnFileSaveEmf(view_), 0);
      QxBatchFlags.QxBatchRunning = 0;
      const std::vector<uint8_t> emf = Clipboard();
      const MetafileReading m = ReadMetafile(emf);
      ASSERT_EQ(m.parsed.error, "");
      const std::vector<uint32_t> pen = PenAtEachRecord(emf, m);
      std::vector<uint32_t> curve_pens, line_pens;
      for (size_t i = 0; i < m.parsed.records.size(); ++i) {
        if (m.parsed.records[i].type == 85) curve_pens.push_back(pen[i]);
        if (m.parsed.records[i].type == 54) line_pens.push_back(pen[i]);
      }
      ASSERT_EQ(curve_pens.size(), 1u);
      EXPECT_EQ(line_pens.size(), 3u);  // the block's spline: a segment between its points
      for (uint32_t c : line_pens) EXPECT_EQ(c, curve_pens[0]);
      EXPECT_EQ(curve_pens[0] == 0, colour == 0) << curve_pens[0];
      EXPECT_EQ(m.pictures, 1);
      ExpectHeaderAgrees(emf, m, QxMetafileOutput.QxMetafileWidthMm);
    }
  }
  plat::gdi::SetPictureDecoder(nullptr);
  EXPECT_TRUE(Shown().empty()) << Shown()[0];
}

}  // namespace
}  // namespace metafile_test
