// The EMF output read back by an independent reader: the test drawings (ezdxf, and central
// files written from records for splines and pictures) are saved as EMF files from the
// view that draws them, emf2svg-conv turns them into SVG and rsvg-convert renders that at
// the picture's scale, which is held against the walk's own picture of the same drawing;
// the texts must come through whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "app/convert/kelvora_test_support.h"
#include "core/batch_flags.h"
#include "export/metafile_output.h"
#include "platform/gdi/picture_file.h"
#include "platform/qt/qt_gdi_device.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/testing/testing.h"
#include "store/output_target.h"
#include "view/view_test_support.h"

namespace kelvora_test {
namespace {

// The comparison's "covered OURS THEIRS": both shares of ink at least `floor`; printed.
void ExpectCoverage(const char* name, const std::string& out, double floor) {
  std::istringstream words(out);
  std::string label;
  double ours = 0, theirs = 0;
  words >> label >> ours >> theirs;
  EXPECT_EQ(label, "covered");
  EXPECT_GE(ours, floor) << out;
  EXPECT_GE(theirs, floor) << out;
  std::printf("%s: %.3f of the picture's ink in the metafile, %.3f of the metafile's in the "
              "picture\n",
              name, ours, theirs);
}

TEST(KelvoraEmf, MetafilesReadBackByAnotherReaderMatchTheWalksOwnPicture) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  KelvoraSandbox box;
  const std::string script = plat::testing::SourcePath("app/testdata/emf_against_render.py");
  ASSERT_EQ(RunPython({script, "make", box / "in"}), 0);
  const std::string render =
      std::string(ORDAVIN_BINARY_DIR) + "/tools/render_drawing/render_drawing";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> texts;  // UTF-8, in the SVG's texts
    double floor;  // share of ink that must agree both ways
  } cases[] = {
      {"sample", plat::testing::SourcePath("samples/sample.dxf"), {"居間", "PLAN 1:100"}, 0.85},
      {"shapes", box / "in/shapes.dxf", {}, 0.9},
      // The reader takes the cell height for the type size, places texts by a baseline of
      // its own and turns vertical faces' characters; the fonts differ.
      {"texts", box / "in/texts.dxf", {"日本語の図面", "居間", "回転した文字", "縦書き"}, 0.45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out_base = box / ("out/" + std::string(c.name));
    std::string out;
    ASSERT_EQ(RunCapturing({render, c.source, out_base + ".png", "1024", "768", out_base + ".emf"},
                           out_base + ".window", &out),
              0)
        << out;
    ASSERT_EQ(RunCapturing({kPython, script, "compare", out_base + ".png", out_base + ".window",
                            out_base + ".emf", out_base + "-diff.png"},
                           box / "compare.txt", &out),
              0)
        << out;
    ExpectCoverage(c.name, out, c.floor);
    for (const std::string& text : c.texts) {
      EXPECT_NE(out.find("\n" + text + "\n"), std::string::npos) << text << "\n" << out;
    }
  }
}

// Splines (of the drawing and of a block) and pictures, which no reader makes from a
// DXF file: a central file written from records, shown on a Qt picture as the window shows
// it and saved as EMF from the same view, then judged as above.
class EmfSplinesAndPictures : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetDefaultSettings(1);
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    ProgramSettings.sKSWA = 0;  // the drawing alone, without the paper frame
    QxViewWindow.zoom_notices = 0;
    ResetMetafileOutput();
    ResetOutputTarget();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_NE(plat::qt::EnsureApplication(), nullptr);
    plat::qt::InstallQtPictureDecoder();
  }
  void TearDown() override {
    plat::gdi::SetPictureDecoder(nullptr);
    ResetMetafileOutput();
    ViewTest::TearDown();
  }

  static QxEntityRecord Record(int32_t type, double x, double y, int32_t colour) {
    QxEntityRecord e = view_test::Entity(type, x, y);
    e.layer = 1;
    e.colour = colour;
    e.linetype = 1;
    return e;
  }
  // A spline record and its further points (3k + 1 points in all, a Bezier chain).
  static void AddSpline(std::vector<QxEntityRecord>* records,
                        const std::vector<std::pair<double, double>>& points, int32_t colour) {
    QxEntityRecord head = Record(kEntSpline, points[0].first, points[0].second, colour);
    head.text_len = static_cast<int16_t>(points.size());
    records->push_back(head);
    for (size_t k = 1; k < points.size(); ++k) {
      records->push_back(Record(kEntSpline, points[k].first, points[k].second, colour));
    }
  }

  // Draws the drawing on a 1024 x 768 picture and saves the EMF of the same view; writes
  // "scales PICTURE METAFILE" into `window`.
  void RenderAndSave(const view_test::WalkDrawing& d, const std::string& png,
                     const std::string& emf, const std::string& window) {
    ASSERT_EQ(d.Write(), 0);
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      plat::qt::QtGdiDevice device(&image);
      view_.AttachWindow({&device, 1024, 768});
      view_.ResetViewState();
      view_.RedrawAll(0);
      const double k = 452.0 / plat::gdi::kMetafileReference.horz_size * 0.898;
      QxMetafileOutput.QxMetafileWidthMm = static_cast<int32_t>(1024 / (2.54 * k));
      std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", emf.c_str());
      QxBatchFlags.QxBatchRunning = 1;
      EXPECT_EQ(OnFileSaveEmf(view_), 0);
      QxBatchFlags.QxBatchRunning = 0;
      view_.DetachWindow();
    }
    ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
    char line[128];
    std::snprintf(line, sizeof line, "scales %.9g %.9g\n", QxViewWindow.scale,
                  QxMetafile.metafile_scale);
    ASSERT_TRUE(plat::testing::WriteFile(window, line));
  }
};

TEST_F(EmfSplinesAndPictures, ReadBackByAnotherReaderTheyMatchTheWalksOwnPicture) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  plat::testing::TempFolder out;
  const std::string script = plat::testing::SourcePath("app/testdata/emf_against_render.py");
  // A picture of two colours that are ink on the black screen and on white paper alike.
  const std::string jpeg = out / "photo.jpg";
  {
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(QColor(200, 30, 30));
    QPainter painter(&photo);
    painter.fillRect(100, 0, 100, 100, QColor(30, 30, 200));
    painter.end();
    ASSERT_TRUE(photo.save(QString::fromStdString(jpeg), "JPG"));
  }

  view_test::WalkDrawing splines;
  splines.layers = {view_test::Layer("0")};
  AddSpline(&splines.entities, {{20, 40}, {80, 290}, {160, 10}, {220, 200}}, 3);
  AddSpline(&splines.entities,
            {{30, 150}, {60, 250}, {120, 250}, {150, 150}, {180, 50}, {260, 60}, {380, 280}}, 5);
  // A block holding a spline, inserted twice (moved, then scaled and turned).
  AddSpline(&splines.contents, {{-60, 0}, {-20, 60}, {20, -60}, {60, 0}}, 1);
  splines.blocks = {view_test::Block("S", 0, 4)};
  QxEntityRecord insert = Record(kEntBlock, 300, 60, 7);
  insert.block = 1;
  insert.x2 = insert.y2 = 1;
  splines.entities.push_back(insert);
  insert.y1 = 210;
  insert.x2 = insert.y2 = 0.8;
  insert.angle = 30;
  splines.entities.push_back(insert);

  view_test::WalkDrawing picture;
  picture.layers = {view_test::Layer("0")};
  QxEntityRecord photo = Record(kEntJpeg, 100, 80, 7);
  photo.x3 = 200;
  photo.y3 = 100;
  photo.y2 = 5;
  photo.text_len = static_cast<int16_t>(jpeg.size());
  picture.pool = jpeg;
  picture.text_count = 1;
  picture.entities = {photo, Record(kEntLine, 0, 0, 7), Record(kEntLine, 0, 300, 7)};
  picture.entities[1].x2 = 400;
  picture.entities[2].x2 = 400;
  picture.entities[2].y2 = 300;

  const struct {
    const char* name;
    const view_test::WalkDrawing* drawing;
  } cases[] = {{"splines", &splines}, {"picture", &picture}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = out / c.name;
    RenderAndSave(*c.drawing, base + ".png", base + ".emf", base + ".window");
    std::string text;
    ASSERT_EQ(RunCapturing({kPython, script, "compare", base + ".png", base + ".window",
                            base + ".emf", base + "-diff.png"},
                           base + ".txt", &text),
              0)
        << text;
    ExpectCoverage(c.name, text, 0.9);
  }
}

}  // namespace
}  // namespace kelvora_test
