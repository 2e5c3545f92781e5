// Fixtures of the metafile output's tests: the view's fixtures with the default settings,
// a small drawing of every kind the metafile primitives draw, and a reading of the
// metafile's header and drawn extent by our own record walk (independent of the writer).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/batch_flags.h"
#include "core/settings.h"
#include "export/metafile_dialogs.h"
#include "export/metafile_output.h"
#include "platform/gdi/emf_format.h"
#include "platform/gdi/emf_reader_testutil.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "store/output_target.h"
#include "view/view_test_support.h"

namespace metafile_test {

using plat::gdi::testing::I32At;
using plat::gdi::testing::U32At;

class MetafileTest : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetDefaultSettings(1);
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    ResetMetafileOutput();
    ResetMetafileDialogs();
    ResetOutputTarget();
    plat::testing::Ui().Reset();
  }
  void TearDown() override {
    ResetMetafileOutput();
    ResetMetafileDialogs();
    plat::testing::Ui().Reset();
    ViewTest::TearDown();
  }

  static QxEntityRecord Record(int32_t type, double x1, double y1, double x2 = 0, double y2 = 0) {
    QxEntityRecord e = view_test::Entity(type, x1, y1, x2, y2);
    e.layer = 1;
    e.colour = 3;
    e.linetype = 1;
    return e;
  }

  // Writes a drawing on 400 x 300 with a line, a circle, an arc, an ellipse, a point, a
  // text and a solid, read from "plan.dxf" in the work folder, and shows it fitted on a
  // window of width x height.
  void WriteDrawing(int32_t width = 800, int32_t height = 600) {
    view_test::WalkDrawing d;
    d.layers = {view_test::Layer("0")};
    QxEntityRecord circle = Record(kEntCircle, 200, 150, 1.0);
    circle.radius = 50;
    QxEntityRecord arc = circle;
    arc.radius = 80;
    arc.start_angle = 30;
    arc.end_angle = 120;
    QxEntityRecord ellipse = Record(kEntCircle, 100, 100, 0.5);
    ellipse.radius = 40;
    ellipse.angle = 30;
    QxEntityRecord text = Record(kEntText, 20, 250, 1.0, 10);
    const std::string chars = plat::text::Cp932Literal("図面ABC");
    text.text_offset = 0;
    text.text_len = static_cast<int16_t>(chars.size());
    text.width_factor = 1;
    d.pool = chars;
    d.text_count = 1;
    QxEntityRecord solid = Record(kEntSolid, 300, 20, 380, 20);
    solid.x3 = 340;
    solid.y3 = 80;
    solid.x4 = 340;
    solid.y4 = 80;
    d.entities = {Record(kEntLine, 10, 10, 390, 290), circle, arc, ellipse,
                  Record(kEntPoint, 50, 200), text, solid};
    ASSERT_EQ(d.Write(), 0);
    {
      DrawingFile f;
      QxDrawingHeader h;
      ASSERT_EQ(f.Open(DrawingFilePath(), "r+b", &h), DrawingFile::kOk);
      std::strcpy(h.source_path, (work_ / "plan.dxf").c_str());
      ASSERT_EQ(f.WriteHeader(h), 0);
    }
    Attach(width, height);
    FreshWalk();
    device_.Clear();
  }

  std::vector<uint8_t> Clipboard() const { return plat::testing::Ui().clipboard_metafile(); }

  plat::headless::HeadlessDialogs dialogs_;
};

// What our own record walk finds in a metafile: the header, the records and the union of
// the boxes that the drawing records cover (inclusive device units).
struct MetafileReading {
  plat::gdi::testing::ParsedEmf parsed;
  plat::gdi::Rect drawn = {0, 0, -1, -1};
  uint32_t most_handle = 0;  // largest object index created
  int texts = 0;
  int pictures = 0;
};

inline MetafileReading ReadMetafile(const std::vector<uint8_t>& b) {
  MetafileReading m;
  m.parsed = plat::gdi::testing::ParseEmf(b);
  bool any = false;
  auto unite = [&](int32_t l, int32_t t, int32_t r, int32_t bo) {
    const plat::gdi::Rect box{std::min(l, r), std::min(t, bo), std::max(l, r), std::max(t, bo)};
    if (!any) {
      m.drawn = box;
      any = true;
      return;
    }
    m.drawn = {std::min(m.drawn.left, box.left), std::min(m.drawn.top, box.top),
               std::max(m.drawn.right, box.right), std::max(m.drawn.bottom, box.bottom)};
  };
  int32_t px = 0, py = 0;
  for (const auto& r : m.parsed.records) {
    const size_t o = r.offset;
    switch (r.type) {
      case 27:  // MoveToEx
        px = I32At(b, o + 8);
        py = I32At(b, o + 12);
        break;
      case 54:  // LineTo
        unite(px, py, I32At(b, o + 8), I32At(b, o + 12));
        px = I32At(b, o + 8);
        py = I32At(b, o + 12);
        break;
      case 45: {  // Arc: the box without its right and bottom edge
        const int32_t l = I32At(b, o + 8), t = I32At(b, o + 12);
        const int32_t ri = I32At(b, o + 16), bo = I32At(b, o + 20);
        unite(std::min(l, ri), std::min(t, bo), std::max(l, ri) - 1, std::max(t, bo) - 1);
        break;
      }
      case 85: {  // PolyBezier16: the box of its points (the curve keeps within them)
        const uint32_t n = U32At(b, o + 24);
        for (uint32_t k = 0; k < n; ++k) {
          const auto x = static_cast<int16_t>(plat::gdi::testing::U16At(b, o + 28 + 4 * k));
          const auto y = static_cast<int16_t>(plat::gdi::testing::U16At(b, o + 30 + 4 * k));
          unite(x, y, x, y);
        }
        break;
      }
      case 81:  // StretchDIBits: the destination box without its right and bottom edge
        unite(I32At(b, o + 24), I32At(b, o + 28), I32At(b, o + 24) + I32At(b, o + 72) - 1,
              I32At(b, o + 28) + I32At(b, o + 76) - 1);
        ++m.pictures;
        break;
      case 86:  // Polygon16: its bounds
      case 84:  // ExtTextOutW: its bounds
        unite(I32At(b, o + 8), I32At(b, o + 12), I32At(b, o + 16), I32At(b, o + 20));
        if (r.type == 84) ++m.texts;
        break;
      case 38:  // CreatePen
      case 39:  // CreateBrushIndirect
      case 82:  // ExtCreateFontIndirectW
        m.most_handle = std::max(m.most_handle, U32At(b, o + 8));
        break;
      default:
        break;
    }
  }
  return m;
}

// The header agrees with the records: signature, byte and record counts, the end record
// last, a frame `width_mm` across from the origin, the bounds equal to what the records
// draw, a handle table that holds every object, the fixed reference device.
inline void ExpectHeaderAgrees(const std::vector<uint8_t>& emf, const MetafileReading& m,
                               int32_t width_mm) {
  ASSERT_EQ(m.parsed.error, "");
  ASSERT_FALSE(m.parsed.records.empty());
  const auto& h = m.parsed.header;
  EXPECT_EQ(h.signature, plat::gdi::emf::kSignature);
  EXPECT_EQ(h.bytes, emf.size());
  EXPECT_EQ(h.records, m.parsed.records.size());
  EXPECT_EQ(m.parsed.records.back().type, plat::gdi::emf::kEof);
  EXPECT_EQ(h.frame[0], 0);
  EXPECT_EQ(h.frame[1], 0);
  EXPECT_EQ(h.frame[2], width_mm * 100);
  EXPECT_EQ(h.bounds[0], m.drawn.left);
  EXPECT_EQ(h.bounds[1], m.drawn.top);
  EXPECT_EQ(h.bounds[2], m.drawn.right);
  EXPECT_EQ(h.bounds[3], m.drawn.bottom);
  EXPECT_GT(h.handles, m.most_handle);
  EXPECT_EQ(h.device[0], 1024);
  EXPECT_EQ(h.device[1], 768);
  EXPECT_EQ(h.millimetres[0], 320);
  EXPECT_EQ(h.millimetres[1], 240);
}

// The colour of the pen selected when each record of the metafile is played (0 before
// any), record by record.
inline std::vector<uint32_t> PenAtEachRecord(const std::vector<uint8_t>& emf,
                                             const MetafileReading& m) {
  std::map<uint32_t, uint32_t> pen_colour;
  uint32_t pen = 0;
  std::vector<uint32_t> pens;
  for (const auto& r : m.parsed.records) {
    if (r.type == 38) pen_colour[U32At(emf, r.offset + 8)] = U32At(emf, r.offset + 24);
    if (r.type == 37 && pen_colour.count(U32At(emf, r.offset + 8))) {
      pen = pen_colour[U32At(emf, r.offset + 8)];
    }
    pens.push_back(pen);
  }
  return pens;
}

}  // namespace metafile_test
