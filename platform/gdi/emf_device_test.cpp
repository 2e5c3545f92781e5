/*
 * Draws on an EmfDevice, closes it and checks the finished metafile, mostly by parsing the bytes
 * back with ParseEmf and reading fields at fixed offsets from a record's start. Two tests also
 * pass the metafile to a separate converter program and search the SVG it makes, so that the
 * writer is not judged by the project's own reader alone. A device can be closed once and its
 * bounds add up over everything drawn, so the table-driven tests make a new device for each case.
 * The last tests compare streaming with memory and force failures of size and of writing.
 */
#include "platform/gdi/emf_device.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <regex>

#include "platform/fs/fs.h"
#include "platform/gdi/emf_format.h"
#include "platform/gdi/emf_reader_testutil.h"
#include "platform/gdi/sample_drawing_testutil.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

// Declared at global scope because the same line inside plat::gdi would name a different variable.
// It gives the child process this process's environment.
extern char** environ;

namespace plat::gdi {
namespace {

using testing::ParsedEmf;
using testing::ParseEmf;

const DeviceFacts kScreen{1000, 800, 250, 200, 96, 96};  // 0.25 mm a pixel

// Uses up the device: a second call on the same one would fail in Close. The check is an EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value. For a streamed
// device the result is empty.
std::vector<uint8_t> Finish(EmfDevice& d) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(d.Close(&bytes, &error)) << error;
  return bytes;
}

// The list includes the header at index 0 and the end record, so the index of a type here is also
// its index in p.records.
std::vector<uint32_t> Types(const ParsedEmf& p) {
  std::vector<uint32_t> t;
  for (const auto& r : p.records) t.push_back(r.type);
  return t;
}

// Runs the outside reader on a metafile and returns the SVG it makes.
std::string ToSvg(const std::vector<uint8_t>& emf) {
  plat::testing::TempFolder tmp;
  const std::string in = tmp / "in.emf", out = tmp / "out.svg";
  EXPECT_TRUE(plat::testing::WriteFile(in, std::string(emf.begin(), emf.end())));
  std::vector<std::string> args{"emf2svg-conv", "-i", in, "-o", out};
  // Holds pointers into the strings of args, so args must stay alive and unchanged until the
  // process has been started.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  // posix_spawn finds the end of the argument list by this null pointer.
  argv.push_back(nullptr);
  pid_t pid;
  // The path is given in full, so PATH is not searched. posix_spawn returns an error number
  // instead of setting errno, hence the comparison with 0.
  if (posix_spawn(&pid, "/usr/bin/emf2svg-conv", nullptr, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "emf2svg-conv cannot be started";
    // No child exists here, so there is nothing to wait for.
    return {};
  }
  int status = 0;
  // The output may be read only after the converter has ended; before that the SVG could be absent
  // or cut short. Waiting also collects the child.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "emf2svg-conv failed";
  return plat::testing::ReadFileOrEmpty(out);
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(EmfDevice, OutsideReaderSeesTheSampleDrawing) {
  EmfDevice d(kScreen);
  testing::DrawSample(d);
  const std::string svg = ToSvg(Finish(d));
  // Line, polyline, triangle, arc, Bezier and the filled quadrangle are paths; the
  // background and the rectangle rects.
  EXPECT_EQ(Count(svg, "<path"), 6u) << svg;
  EXPECT_EQ(Count(svg, "<ellipse"), 1u);
  EXPECT_EQ(Count(svg, "<rect"), 2u);
  // The SVG keeps the drawing's own pixel coordinates, so the expected numbers are those the
  // sample was drawn with.
  EXPECT_NE(svg.find("M 10.0000,10.0000 L 200.0000,10.0000"), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#0000FF\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#00A000\""), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
  EXPECT_NE(svg.find(" C 40.0000,180.0000 80.0000,260.0000 110.0000,220.0000"), std::string::npos);
  // The text, turned by 30 degrees, in the original face and as the right characters.
  EXPECT_EQ(Count(svg, "<text"), 1u);
  EXPECT_NE(svg.find("<![CDATA[表示ABC]]>"), std::string::npos);
  // SVG's y axis points down and its positive angles turn clockwise, so a text turned 30 degrees
  // anticlockwise comes out as -30.
  EXPECT_NE(svg.find("rotate(-30"), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"ＭＳ ゴシック\""), std::string::npos);
}

TEST(EmfDevice, HeaderAgreesWithTheRecords) {
  // The frame is given here, 180 x 135 mm, so the header must hold it as it stands and not one
  // worked out from the bounds.
  EmfDevice d(kScreen, Rect{0, 0, 18000, 13500});
  testing::DrawSample(d);
  const std::vector<uint8_t> bytes = Finish(d);
  const ParsedEmf p = ParseEmf(bytes);
  ASSERT_EQ(p.error, "");
  const auto& h = p.header;
  EXPECT_EQ(h.signature, 0x464D4520u);
  EXPECT_EQ(h.version, 0x10000u);
  EXPECT_EQ(h.bytes, bytes.size());
  // The header's count includes the header record itself and the end record, as does p.records.
  EXPECT_EQ(h.records, p.records.size());
  EXPECT_EQ(p.records.back().type, emf::kEof);
  EXPECT_EQ(std::vector<int32_t>(h.frame, h.frame + 4), (std::vector<int32_t>{0, 0, 18000, 13500}));
  EXPECT_EQ(std::vector<int32_t>(h.device, h.device + 2), (std::vector<int32_t>{1000, 800}));
  EXPECT_EQ(std::vector<int32_t>(h.millimetres, h.millimetres + 2),
            (std::vector<int32_t>{250, 200}));
  EXPECT_EQ(std::vector<int32_t>(h.micrometres, h.micrometres + 2),
            (std::vector<int32_t>{250000, 200000}));
  // The background fill (0, 0)-(319, 299) holds everything else of the sample.
  EXPECT_EQ(std::vector<int32_t>(h.bounds, h.bounds + 4), (std::vector<int32_t>{0, 0, 319, 299}));
  // Handle count: one more than the highest index any record names.
  uint32_t highest = 0;
  for (const auto& r : p.records) {
    // These records carry a table index right after their type and size, at byte 8. Selections are
    // left out because they can name stock objects, whose numbers have the top bit set and would
    // swamp the maximum.
    if (r.type == emf::kCreatePen || r.type == emf::kCreateBrushIndirect ||
        r.type == emf::kExtCreateFontIndirectW || r.type == emf::kDeleteObject) {
      highest = std::max(highest, testing::U32At(bytes, r.offset + 8));
    }
  }
  // Index 0 belongs to the metafile itself and is counted too. With 3 as the highest index, the
  // header says 4.
  EXPECT_EQ(h.handles, highest + 1);
}

TEST(EmfDevice, BoundsAreTheUnionOfWhatWasDrawn) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*draw)(Device&);
    // Left, top, right, bottom, with the last pixel included. A metafile without drawing has right
    // and bottom at -1, one less than left and top.
    std::array<int32_t, 4> bounds;
    std::array<int32_t, 4> frame;  // derived from the bounds at 0.25 mm a pixel
  } cases[] = {
      {"nothing", [](Device&) {}, {0, 0, -1, -1}, {0, 0, 0, 0}},
      {"a line",
       [](Device& d) {
         // The line runs to the right and upwards, so the bounds must sort the ends: top is 4 from
         // the second point, bottom 20 from the first.
         d.MoveTo(10, 20);
         d.LineTo(30, 4);
       },
       {10, 4, 30, 20},
       {250, 100, 750, 500}},
      {"a moved position alone draws nothing",
       [](Device& d) { d.MoveTo(500, 500); },
       {0, 0, -1, -1},
       {0, 0, 0, 0}},
      {"a rectangle leaves out right and bottom",
       [](Device& d) {
         // The box's right edge of 10 is exclusive and the bounds are inclusive, giving 9 and a
         // frame edge of 9 x 25 = 225.
         d.Rectangle({0, 0, 10, 10});
       },
       {0, 0, 9, 9},
       {0, 0, 225, 225}},
      {"a wide pen widens the line",
       [](Device& d) {
         // Half of the width 4 is added on each side: x from 10 - 2 = 8 to 20 + 2 = 22, y from 8
         // to 12.
         d.SetPen({PenStyle::kSolid, 4, 0});
         d.MoveTo(10, 10);
         d.LineTo(20, 10);
       },
       {8, 8, 22, 12},
       {200, 200, 550, 300}},
      {"a line and a pixel",
       [](Device& d) {
         // The pixel extends the line's box to the left and downwards only: left becomes -3 and
         // bottom 100, while top 5 and right 6 stay. Negative bounds carry over into the frame as
         // -3 x 25 = -75.
         d.MoveTo(5, 5);
         d.LineTo(6, 6);
         d.SetPixel(-3, 100, 0);
       },
       {-3, 5, 6, 100},
       {-75, 125, 150, 2500}},
      {"a fill",
       [](Device& d) {
         d.FillRect({2, 3, 12, 13}, 0);
       },
       {2, 3, 11, 12},
       {50, 75, 275, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Bounds only grow, so a device shared between cases would carry over the earlier shapes.
    EmfDevice d(kScreen);
    c.draw(d);
    const ParsedEmf p = ParseEmf(Finish(d));
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(std::vector<int32_t>(p.header.bounds, p.header.bounds + 4),
              std::vector<int32_t>(c.bounds.begin(), c.bounds.end()));
    EXPECT_EQ(std::vector<int32_t>(p.header.frame, p.header.frame + 4),
              std::vector<int32_t>(c.frame.begin(), c.frame.end()));
  }
}

TEST(EmfDevice, TextBoundsFollowAlignmentAndEscapement) {
  // Height 20: cells of 10 per half-width character, ascent 17.
  struct Case {
    uint32_t align;
    int32_t escapement;
    // "abc" is 3 x 10 = 30 wide and 20 high. Right and bottom alignment put the box at 70 to 100
    // and 80 to 100; centring takes 15 off each side, and the baseline puts the top at 100 - 17 =
    // 83. Turned by 90 degrees, the 30 run up from 100 to 70 and the 20 lie to the right. Unlike
    // the boxes of shapes, the far edge is counted in full: 130, not 129.
    std::array<int32_t, 4> bounds;
  } cases[] = {
      {kAlignLeft | kAlignTop, 0, {100, 100, 130, 120}},
      {kAlignRight | kAlignBottom, 0, {70, 80, 100, 100}},
      {kAlignCenter | kAlignBaseline, 0, {85, 83, 115, 103}},
      {kAlignLeft | kAlignTop, 900, {100, 70, 120, 100}},  // written upwards
  };
  for (const auto& c : cases) {
    // Puts both inputs into one number, since two cases share their alignment and differ only in
    // the escapement.
    SCOPED_TRACE(c.align * 10000 + c.escapement);
    EmfDevice d(kScreen);
    Font f;
    f.face = "Terminal";
    f.height = 20;
    f.escapement = c.escapement;
    ASSERT_TRUE(d.SetFont(f));
    d.SetTextAlign(c.align);
    ASSERT_TRUE(d.TextOut(100, 100, "abc"));
    const ParsedEmf p = ParseEmf(Finish(d));
    EXPECT_EQ(std::vector<int32_t>(p.header.bounds, p.header.bounds + 4),
              std::vector<int32_t>(c.bounds.begin(), c.bounds.end()));
  }
}

// Returns the record of the given type (the first one).
const testing::EmfRecordAt* Find(const ParsedEmf& p, uint32_t type) {
  // The result points into p.records, so p must outlive it. It is null when no record has the
  // type, which callers check before using it.
  for (const auto& r : p.records) {
    if (r.type == type) return &r;
  }
  return nullptr;
}

TEST(EmfDevice, TextIsUtf16WithOneAdvancePerCharacter) {
  struct Case {
    const char* face;
    int32_t width;
    // The sample has two full-width characters and then three half-width ones. With width 5 they
    // advance by 10 and 5; with width 0 the cell height of 32 decides, giving 32 and 16.
    std::vector<int32_t> dx;
  } cases[] = {
      {"ＭＳ ゴシック", 0, {32, 32, 16, 16, 16}},
      {"ＭＳ 明朝", 5, {10, 10, 5, 5, 5}},
      // Vertical: the width scales the column too, as it does the line of a horizontal face.
      {"@ＭＳ ゴシック", 5, {10, 10, 5, 5, 5}},
      {"@ＭＳ ゴシック", 0, {32, 32, 16, 16, 16}},  // the face's own: the cell height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    EmfDevice d(kScreen);
    Font f;
    // The device takes face names in CP932, while the literals in this table are UTF-8.
    f.face = text::Cp932Literal(c.face);
    f.height = 32;
    f.width = c.width;
    f.escapement = f.orientation = 450;
    ASSERT_TRUE(d.SetFont(f));
    ASSERT_TRUE(d.TextOut(7, 9, testing::SampleText()));
    const std::vector<uint8_t> b = Finish(d);
    const ParsedEmf p = ParseEmf(b);
    const auto* font = Find(p, emf::kExtCreateFontIndirectW);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size, 332u);
    EXPECT_EQ(testing::I32At(b, font->offset + 12), 32);   // height
    EXPECT_EQ(testing::I32At(b, font->offset + 20), 450);  // escapement
    // The font description begins at byte 12, after type, size and table index. Its clip precision
    // is byte 25 and its face starts at byte 28, which is why the loop below reads from 12 + 28 =
    // 40.
    EXPECT_EQ(b[font->offset + 12 + 25], emf::kClipLhAngles);
    std::u16string face;
    // Stops at the terminating zero, or after the 32 units the field holds.
    for (size_t i = 0; i < 32 && testing::U16At(b, font->offset + 40 + 2 * i) != 0; ++i) {
      face += static_cast<char16_t>(testing::U16At(b, font->offset + 40 + 2 * i));
    }
    EXPECT_EQ(face, text::Utf8ToUtf16(c.face).text);

    const auto* t = Find(p, emf::kExtTextOutW);
    ASSERT_NE(t, nullptr);
    const size_t at = t->offset;
    EXPECT_EQ(testing::I32At(b, at + 36), 7);
    EXPECT_EQ(testing::I32At(b, at + 40), 9);
    const uint32_t n = testing::U32At(b, at + 44);
    // Both offsets count from the start of the record, not of the file, so the record's own offset
    // is added when reading.
    const uint32_t off_string = testing::U32At(b, at + 48);
    const uint32_t off_dx = testing::U32At(b, at + 72);
    // Must stop the test on a mismatch, since n bounds the reads below.
    ASSERT_EQ(n, 5u);
    std::u16string s;
    for (size_t i = 0; i < n; ++i)
      s += static_cast<char16_t>(testing::U16At(b, at + off_string + 2 * i));
    EXPECT_EQ(s, u"表示ABC");
    // Five UTF-16 units take 10 bytes, so 32-bit advances put straight after an aligned string
    // would need 2 bytes of padding.
    EXPECT_EQ(off_dx % 4, 0u);
    std::vector<int32_t> dx;
    for (size_t i = 0; i < n; ++i) dx.push_back(testing::I32At(b, at + off_dx + 4 * i));
    EXPECT_EQ(dx, c.dx);
    // The last advance must end inside its record and not run into the next one.
    EXPECT_LE(off_dx + 4 * n, t->size);
  }
}

TEST(EmfDevice, RefusesWhatItCannotWrite) {
  EmfDevice d(kScreen);
  Font f;
  // The field holds 32 units including the terminating zero, so 31 characters are the most it
  // takes.
  f.face = std::string(32, 'x');  // one unit too long for the format
  EXPECT_FALSE(d.SetFont(f));
  f.face = std::string("\x82", 1);  // a lead byte alone
  EXPECT_FALSE(d.SetFont(f));
  // A refused font leaves the state as it was.
  EXPECT_EQ(d.state().font.face, "");
  // The text is refused as a whole: the two good characters before the lone lead byte are not
  // written either.
  EXPECT_FALSE(d.TextOut(0, 0, std::string("ab\x82", 3)));
  // A Bezier needs one starting point and three more for each curve, so 4 points are the least and
  // 3 are one short.
  const std::array<Point, 3> three{{{0, 0}, {1, 1}, {2, 2}}};
  EXPECT_FALSE(d.PolyBezier(three));
  // 2 x 2 pixels of 4 bytes need 16 bytes; this image has 15.
  EXPECT_FALSE(d.DrawImage({0, 0, 10, 10}, Image{2, 2, std::vector<uint8_t>(15)}));
  const ParsedEmf p = ParseEmf(Finish(d));
  // No refused call may leave a record behind, not even a font object that was made and never
  // used.
  EXPECT_EQ(Types(p), (std::vector<uint32_t>{emf::kHeader, emf::kEof}));
  std::vector<uint8_t> again;
  std::string error;
  EXPECT_FALSE(d.Close(&again, &error));
  EXPECT_NE(error, "");
}

TEST(EmfDevice, PointsTakeThe32BitFormOnlyWhenNeeded) {
  struct Case {
    int32_t far;
    // 32767 is the largest value a signed 16-bit coordinate holds; 32768 and -32769 each lie one
    // past an end of the range. A single such coordinate moves the whole polyline to the 32-bit
    // form.
    uint32_t type;
  } cases[] = {{32767, emf::kPolyline16}, {32768, emf::kPolyline}, {-32769, emf::kPolyline}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.far);
    EmfDevice d(kScreen);
    const std::array<Point, 2> pts{{{1, 2}, {c.far, 3}}};
    d.Polyline(pts);
    const std::vector<uint8_t> b = Finish(d);
    const ParsedEmf p = ParseEmf(b);
    ASSERT_EQ(p.records.size(), 3u);
    const auto& r = p.records[1];
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(testing::U32At(b, r.offset + 24), 2u);
    // The points start at byte 28 in both forms. A 32-bit point takes 8 bytes, so the second x is
    // at 36; a 16-bit point takes 4, so it is at 32.
    if (c.type == emf::kPolyline) {
      EXPECT_EQ(testing::I32At(b, r.offset + 36), c.far);
    } else {
      EXPECT_EQ(static_cast<int16_t>(testing::U16At(b, r.offset + 32)), c.far);
    }
  }
}

TEST(EmfDevice, ObjectsAreDeletedWhenNothingHoldsThemAndIndicesReused) {
  EmfDevice d(kScreen);
  const Pen a{PenStyle::kSolid, 1, Rgb(255, 0, 0)}, b{PenStyle::kDot, 1, 0},
      c{PenStyle::kSolid, 2, 0};
  d.SetPen(a);  // index 1
  d.SetPen(a);  // the same pen again: nothing
  d.SaveState();
  d.SetPen(b);                  // index 2; pen a is held by the saved state
  d.SetPen(c);                  // index 3 (2 is still selected while 3 is made), then 2 goes
  d.RestoreState();             // pen a selected again, pen c goes
  d.SetPen({PenStyle::kNull});  // a stock pen; pen a goes
  d.SetBrush({BrushStyle::kSolid, Rgb(1, 2, 3)});  // index 1 again; the stock brush needs no delete
  const std::vector<uint8_t> bytes = Finish(d);
  const ParsedEmf p = ParseEmf(bytes);
  std::vector<std::string> seen;
  for (const auto& r : p.records) {
    // Read before the type is known. A save record has no fields, so there the value already
    // belongs to the following record, and that case does not use it.
    const uint32_t v = testing::U32At(bytes, r.offset + 8);
    switch (r.type) {
      case emf::kCreatePen:
        seen.push_back("pen " + std::to_string(v));
        break;
      case emf::kCreateBrushIndirect:
        seen.push_back("brush " + std::to_string(v));
        break;
      case emf::kSelectObject:
        seen.push_back("select " + std::to_string(v));
        break;
      case emf::kDeleteObject:
        seen.push_back("delete " + std::to_string(v));
        break;
      case emf::kSaveDc:
        seen.push_back("save");
        break;
      case emf::kRestoreDc:
        // The field is signed: -1 stands for the state saved last, and would print as 4294967295
        // without the cast.
        seen.push_back("restore " + std::to_string(static_cast<int32_t>(v)));
        break;
      default:
        break;
    }
  }
  // Each delete comes after the select or restore that lets go of the object, because an object
  // must not be deleted while it is selected. 2147483656 is 0x80000008, a stock object by its top
  // bit, so it needs neither creation nor deletion.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"pen 1", "select 1", "save", "pen 2", "select 2", "pen 3",
                                      "select 3", "delete 2", "restore -1", "delete 3",
                                      "select 2147483656", "delete 1", "brush 1", "select 1"}))
      << ::testing::PrintToString(seen);
  // Four objects were made, but index 1 was used twice. The count follows the highest index, 3,
  // plus the reserved index 0.
  EXPECT_EQ(p.header.handles, 4);
}

TEST(EmfDevice, ModesClippingAndFillsBecomeTheirRecords) {
  EmfDevice d(kScreen);
  d.SetRop2(Rop2::kXorPen);
  d.SetBkMode(BkMode::kTransparent);
  d.SetTextAlign(kAlignCenter | kAlignBottom);
  d.SetTextColor(Rgb(1, 2, 3));
  d.SetArcDirection(ArcDirection::kClockwise);
  d.SaveState();
  d.IntersectClipRect({1, 2, 3, 4});
  d.FillRect({0, 0, 5, 5}, Rgb(9, 9, 9));
  d.RestoreState();
  d.Arc({0, 0, 10, 10}, {10, 5}, {0, 5});
  const std::vector<uint8_t> b = Finish(d);
  const ParsedEmf p = ParseEmf(b);
  EXPECT_EQ(Types(p),
            (std::vector<uint32_t>{
                emf::kHeader, emf::kSetRop2, emf::kSetBkMode, emf::kSetTextAlign,
                emf::kSetTextColor, emf::kSetArcDirection, emf::kSaveDc, emf::kIntersectClipRect,
                // the fill: its own saved state, copy mode, a brush, no pen
                emf::kSaveDc, emf::kSetRop2, emf::kCreateBrushIndirect, emf::kSelectObject,
                emf::kSelectObject, emf::kRectangle, emf::kRestoreDc, emf::kDeleteObject,
                emf::kRestoreDc, emf::kArc, emf::kEof}));
  // Reads the 32-bit field with the given number, counted from 0 after the 8 bytes of type and
  // size.
  auto value = [&](size_t record, size_t field) {
    return testing::U32At(b, p.records[record].offset + 8 + 4 * field);
  };
  EXPECT_EQ(value(1, 0), 7u);          // XOR
  EXPECT_EQ(value(2, 0), 1u);          // transparent
  EXPECT_EQ(value(3, 0), 6u | 8u);     // centre, bottom
  EXPECT_EQ(value(4, 0), 0x030201u);   // colour, red in the low byte
  EXPECT_EQ(value(5, 0), 2u);          // clockwise
  EXPECT_EQ(value(7, 2), 3u);          // clip right
  // Without its own mode the fill would inherit the XOR set at the start and mix its colour with
  // what lies below.
  EXPECT_EQ(value(9, 0), 13u);         // the fill copies
  EXPECT_EQ(value(10, 2), 0x090909u);  // its brush colour
  EXPECT_EQ(value(11, 0), emf::kStockNullPen);
  // GDI's Rectangle without a pen ends one pixel earlier at the right and bottom, so 6 is needed
  // to cover the pixels 0 to 4.
  EXPECT_EQ(value(13, 2), 6u);  // the rectangle grown by one: right 4 + 2
}

TEST(EmfDevice, PicturesAreLaidOverWhite) {
  EmfDevice d(kScreen);
  // Opaque red, and blue at half cover.
  Image img{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  ASSERT_TRUE(d.DrawImage({10, 10, 30, 20}, img));
  const std::vector<uint8_t> b = Finish(d);
  const ParsedEmf p = ParseEmf(b);
  const auto* r = Find(p, emf::kStretchDiBits);
  ASSERT_NE(r, nullptr);
  // The record stores where its pixels begin, counted from its own start.
  const size_t bits = r->offset + testing::U32At(b, r->offset + 56);
  EXPECT_EQ(testing::I32At(b, r->offset + 72), 20);  // destination width
  // Pixels are stored as blue, green, red and an unused byte. Blue at cover 128 leaves 255 - 128 =
  // 127 of the white in red and green, while blue itself stays 255.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + bits, b.begin() + bits + 8),
            (std::vector<uint8_t>{0, 0, 255, 0, 255, 127, 127, 0}));
  EXPECT_NE(ToSvg(b).find("<image"), std::string::npos);
}

TEST(EmfDevice, WritesFilesWhole) {
  plat::testing::TempFolder tmp;
  EmfDevice d(kScreen);
  testing::DrawSample(d);
  const std::vector<uint8_t> bytes = Finish(d);
  std::string error;
  ASSERT_EQ(WriteEmfFile(tmp / "out.emf", bytes, &error), 0) << error;
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(tmp / "out.emf"),
            std::string(bytes.begin(), bytes.end()));
  // The folder does not exist and is not created, so the write has to fail with a message.
  EXPECT_EQ(WriteEmfFile(tmp / "missing/out.emf", bytes, &error), -1);
  EXPECT_NE(error, "");
}

// A metafile streamed into its file as it is drawn holds the bytes of the one kept in
// memory: small, and across many blocks written behind (and flushes to the disk started
// on the way).
TEST(EmfDevice, StreamedMetafilesAreTheSameBytes) {
  plat::testing::TempFolder tmp;
  // 0 leaves just the sample, a metafile that is small; the larger counts make it grow over many
  // blocks.
  for (int lines : {0, 200000, 1000000}) {
    SCOPED_TRACE(lines);
    // One routine draws on both devices, so a difference in the bytes can come only from where
    // they are kept.
    auto draw = [lines](EmfDevice& d) {
      testing::DrawSample(d);
      for (int i = 0; i < lines; ++i) d.LineTo(i % 1000, i % 777);
    };
    EmfDevice kept(kScreen);
    draw(kept);
    const std::vector<uint8_t> bytes = Finish(kept);
    fs::ReplacementFile file;
    ASSERT_TRUE(file.Open(tmp / "streamed.emf", "w+b"));
    EmfDevice streamed(kScreen);
    // Has to come before the drawing, since the records go to the file from the first one on.
    streamed.StreamTo(&file);
    draw(streamed);
    // The bytes are in the file, so Close leaves the vector empty.
    EXPECT_TRUE(Finish(streamed).empty());
    // Commit follows Close, which still writes the last blocks and the header; committing earlier
    // would miss them.
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(plat::testing::ReadFileOrEmpty(tmp / "streamed.emf"),
              std::string(bytes.begin(), bytes.end()));
  }
}

// A write that fails fails the metafile with the system's reason, whether it fails while
// records are still drawn or only when the last blocks and the header go out.
TEST(EmfDevice, AFailedStreamWriteFailsTheMetafile) {
  plat::testing::TempFolder tmp;
  // A line record takes 16 bytes. 30000 of them make 480000, just over the limit of 409600, so the
  // failure may show only at the end; a million make 16 MB and fail while still drawing.
  for (int lines : {30000, 1000000}) {
    SCOPED_TRACE(lines);
    // Declared before the device so that it is destroyed after it, as the device keeps a pointer
    // to it.
    fs::ReplacementFile file;
    EmfDevice d(kScreen);
    // These live outside the inner block so that the results can be checked once the limit object
    // is gone.
    bool closed;
    std::string error;
    std::vector<uint8_t> out;
    {
      // 400 KB: past the first block for the small metafile, long before the end of the
      // large one.
      plat::testing::FileSizeLimit limit(400 * 1024);
      ASSERT_TRUE(limit.ok());
      ASSERT_TRUE(file.Open(tmp / "out.emf", "w+b"));
      d.StreamTo(&file);
      for (int i = 0; i < lines; ++i) d.LineTo(i % 1000, i % 777);
      // Calls Close directly because Finish would report the expected failure as an error.
      closed = d.Close(&out, &error);
    }
    EXPECT_FALSE(closed);
    // The reason for the failed write can still be asked for after Close.
    EXPECT_EQ(d.stream_error(), EFBIG);
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
  }
}

TEST(EmfWriter, RefusesToGrowPastItsCeiling) {
  emf::Writer w;
  // Even a new writer cannot take a request for the full ceiling.
  EXPECT_FALSE(w.Fits(emf::kMaxMetafileBytes));
  std::vector<uint8_t> out;
  std::string error;
  // A refused request is remembered: Close fails as well, although no oversized record was ever
  // written, and it names the size as the reason.
  EXPECT_FALSE(w.Close({}, std::nullopt, &out, &error));
  EXPECT_NE(error.find("larger than"), std::string::npos);
}

}  // namespace
}  // namespace plat::gdi
