// Fixtures of the view's tests: fresh process state with folders of their own, a central
// drawing file built from records, a view attached to a recording device, and recording
// outputs for the JWC, JWW and PDF modes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "core/colour_tables.h"
#include "core/startup_state.h"
#include "core/stroke_font.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "platform/gdi/picture_file.h"
#include "platform/gdi/recording_device.h"
#include "settings/output/output_option_record.h"
#include "store/test_support.h"
#include "view/qx_view.h"
#include "view/walk_output.h"

namespace view_test {

using store_test::Block;
using store_test::Entity;
using store_test::Layer;

// A picture decoder for tests: a picture file whose bytes are "WIDTHxHEIGHT" decodes to a
// white picture of that size.
class SizeDecoder : public plat::gdi::PictureDecoder {
 public:
  bool Decode(std::span<const uint8_t> bytes, plat::gdi::Image* image) override {
    int w = 0, h = 0;
    const std::string text(bytes.begin(), bytes.end());
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2) return false;
    image->width = w;
    image->height = h;
    image->rgba.assign(static_cast<size_t>(w) * h * 4, 0xFF);
    return true;
  }
};

// A drawing for the walk: the store's builder with a window and paper.
struct WalkDrawing : store_test::Drawing {
  double ext_min_x = 0, ext_min_y = 0, ext_max_x = 400, ext_max_y = 300;
  double paper_width = 420, paper_height = 297;
  int32_t dxf_origin = 0;
  int32_t image_count = 0;

  // Writes the central file; the counts of solids and pictures from the records.
  int Write() const {
    WriteFiles();
    QxDrawingHeader& h = QxRecordBuffers.header;
    h.ext_min_x = ext_min_x;
    h.ext_min_y = ext_min_y;
    h.ext_max_x = ext_max_x;
    h.ext_max_y = ext_max_y;
    h.paper_width = paper_width;
    h.paper_height = paper_height;
    h.dxf_origin = static_cast<int16_t>(dxf_origin);
    for (const QxEntityRecord& e : entities) {
      if (e.type == kEntSolid || e.type == kEntSolid2) ++h.solid_count;
      if (e.type == kEntJpeg) ++h.image_count;
      if (e.type == kEntImage) ++h.image_count2;
    }
    return AssembleDrawingFile(1);
  }
};

class ViewTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetAllViewState();
    ResetJwPenState();
    ResetStatusTextState();
    ResetStrokeFontState();
    ResetJwOutputOptions();
    ProgramSettings.sKEBU = 20;
    ProgramSettings.sVMEX = 66;
    ProgramSettings.s6ALA = 20;
    ProgramSettings.s6ALL = 2;
    ProgramSettings.s6ALH = 2;
    ProgramSettings.s6HPI = 100;
    ProgramSettings.s6HCO = -1;
    for (int i = 0; i < 9; ++i) ProgramSettings.s75C[i] = i + 1;
  }
  void TearDown() override {
    view_.DetachWindow();
    ResetAllViewState();
    ResetWalkOutputs();
    StoreTest::TearDown();
  }

  // Attaches the recording device as a window of width x height pixels.
  void Attach(int32_t width = 400, int32_t height = 300) {
    view_.AttachWindow({&device_, width, height});
  }
  // A walk of a freshly loaded drawing (the view fits it).
  void FreshWalk() {
    QxDrawingMode.QxFreshDrawing = 1;
    QxDrawingMode.QxFitPending = 1;
    device_.Clear();
    view_.RedrawAll(0);
  }
  // The recorded calls that contain `part`.
  std::vector<std::string> Calls(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& c : device_.calls()) {
      if (c.find(part) != std::string::npos) out.push_back(c);
    }
    return out;
  }

  plat::gdi::RecordingDevice device_;
  CQxView view_;
};

// Writes every primitive call with the record's kind and points.
class RecordingOutputs : public JwcWalkOutput, public JwwWalkOutput, public PdfWalkOutput {
 public:
  std::vector<std::string> calls;

  static std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2))) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
  }
  static std::string Points() {
    const QxEntityRecord& e = QxRecordBuffers.entity;
    return Fmt("%g,%g %g,%g", e.x1, e.y1, e.x2, e.y2);
  }
  static std::string Colour() { return Fmt("%06X", QxPenState.pen_colour); }

  int WriteJwcLine() override {
    calls.push_back("WriteJwcLine " + Points() + " " + Colour());
    return static_cast<int>(calls.size());
  }
  int WriteJwcPoint() override {
    calls.push_back("WriteJwcPoint " + Points());
    return 0;
  }
  int WriteJwcArc() override {
    const QxEntityRecord& e = QxRecordBuffers.entity;
    calls.push_back(Fmt("WriteJwcArc %g,%g r%g %g-%g", e.x1, e.y1, e.radius, e.start_angle,
                        e.end_angle));
    return 0;
  }
  int WriteJwcText(int kind, plat::gdi::ColorRef colour, double h, double a, double x, double y,
                   std::string_view text) override {
    calls.push_back(Fmt("WriteJwcText %d %06X %g %g %g,%g ", kind, colour, h, a, x, y) +
                    std::string(text));
    return 0;
  }
  void WriteJwwEntity(int kind, int mode) override {
    const QxEntityRecord& e = QxRecordBuffers.entity;
    std::string line = Fmt("WriteJwwEntity %d %d type%d ", kind, mode, e.type) + Points();
    if (kind == 7) {
      const QxDimRecord& d = QxRecordBuffers.dim;
      line += Fmt(" dim %g,%g %g,%g text %s", d.dim_x1, d.dim_y1, d.dim_x2, d.dim_y2, d.text);
    }
    calls.push_back(line);
  }
  void PdfLine() override { calls.push_back("PdfLine " + Points() + " " + Colour()); }
  void PdfArc() override {
    const QxEntityRecord& e = QxRecordBuffers.entity;
    calls.push_back(Fmt("PdfArc %g,%g r%g", e.x1, e.y1, e.radius));
  }
  void PdfFilledCircle() override { calls.push_back("PdfFilledCircle " + Points()); }
  void PdfText(int kind, plat::gdi::ColorRef colour, double h, double a, double x, double y,
               std::string_view text) override {
    calls.push_back(Fmt("PdfText %d %06X %g %g %g,%g ", kind, colour, h, a, x, y) +
                    std::string(text));
  }
  void PdfSolid(plat::gdi::ColorRef colour) override {
    const QxEntityRecord& e = QxRecordBuffers.entity;
    calls.push_back(Fmt("PdfSolid %06X %g,%g %g,%g %g,%g", colour, e.x1, e.y1, e.x2, e.y2, e.x3,
                        e.y3));
  }
  void PdfPlaceImage() override { calls.push_back("PdfPlaceImage"); }
};

}  // namespace view_test
