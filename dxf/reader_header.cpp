/*
 * Reads the DXF header variables the drawing needs and, for inch drawings, converts the finished
 * records. ReadHeaderVariable picks a reader by name; that reader pulls further lines with
 * NextDxfLine, which stops at code lines and value lines in turn, and stores what it finds in the
 * shared header record, the reader state or the extents state. Most readers stop at a code line of
 * group 0 or 9, before its value is read, so the caller's next line is the name of the next
 * variable. ConvertInchDrawingToMetric multiplies in place and must run once per read, after the
 * records are written.
 */
#include "dxf/reader_header.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"
#include "dxf/reader_state.h"
#include "dxf/reader_tokenizer.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

constexpr double kInch = 25.4;
// The scale of an inch drawing becomes 25 times larger (a round denominator).
constexpr double kInchScaleFactor = 25.0;
// Extents coordinates beyond this are not taken.
constexpr double kExtentsLimit = 1e18;
// Far enough below 2 that the count cannot reach the limit in ReadExtentsVariable during the
// variables that follow: after $EXTMIN it stands at -29, after $EXTMAX at -28, so $LIMMIN and
// $LIMMAX are still taken.
constexpr int32_t kExtentsOutOfRange = -30;
// Longest version text kept for the view.
constexpr size_t kVersionTextMax = 64;

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

// True at the code line that ends a header variable (group 0 or 9).
bool AtVariableEnd() {
  const DxfReaderState& s = QxDxfReader;
  return s.at_code && (s.group_code == 0 || s.group_code == 9);
}

struct VersionName {
  int number;
  const char* text;
};
// Keyed by the digits after "AC": "AC1015" gives 1015. A number without an entry keeps its raw
// text.
constexpr VersionName kVersionNames[] = {
    {1009, "R12"},  {1012, "R13"},  {1014, "R14"},  {1015, "2000"}, {1016, "2002"},
    {1017, "2004"}, {1018, "2005"}, {1021, "2007"}, {1024, "2010"},
};

// The leading decimal integer of a text, 0 when it has none.
int LeadingInteger(const char* text) {
  int value = 0;
  // from_chars leaves value alone when there are no digits or the number overflows, so the 0 set
  // above is the result then.
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

// Extents coordinate (group 10 or 20) of a minimum or maximum variable.
void TakeExtentsCoordinate(bool minimum, bool is_x) {
  DxfReaderState& s = QxDxfReader;
  const double v = DxfReal();
  // The bounds themselves are refused too. The header field keeps what it had, and the other
  // coordinate of the same variable is still taken.
  if (v >= kExtentsLimit || v <= -kExtentsLimit) {
    QxReadingExtents.QxExtentsVarCount = kExtentsOutOfRange;
    return;
  }
  double& low = is_x ? H().ext_min_x : H().ext_min_y;
  double& high = is_x ? H().ext_max_x : H().ext_max_y;
  // The minimum point is replaced by each minimum taken, so the last one counts, while the header
  // extents only grow: a later minimum of -10 lowers 0, a later 5 does not.
  if (minimum) {
    (is_x ? s.min_point_x : s.min_point_y) = v;
    if (!(v >= low)) low = v;
  } else if (v > high) {
    high = v;
  }
}

// Reads group 10 and then group 20 into two header fields; returns after the group 20.
void ReadPointVariable(double* x, double* y) {
  const DxfReaderState& s = QxDxfReader;
  bool have_x = false;
  while (NextDxfLine()) {
    if (s.at_code) {
      if (AtVariableEnd()) return;
      continue;
    }
    // A group 20 ahead of any group 10 is ignored. If the variable ends early, fields not yet read
    // keep their values.
    if (s.group_code == 10) {
      *x = DxfReal();
      have_x = true;
    } else if (s.group_code == 20 && have_x) {
      *y = DxfReal();
      return;
    }
  }
}

}  // namespace

void ReadHeaderVariable() {
  const char* v = DxfValue();
  if (std::strcmp(v, "$ACADVER") == 0) return ReadAcadVer();
  if (std::strcmp(v, "$EXTMIN") == 0 || std::strcmp(v, "$LIMMIN") == 0) {
    return ReadExtentsVariable(true);
  }
  // Only the two maximum names match in any case; the names compared with strcmp must be in
  // capitals.
  if (EqualsNoCase(v, "$EXTMAX") || EqualsNoCase(v, "$LIMMAX")) {
    return ReadExtentsVariable(false);
  }
  if (std::strcmp(v, "$DIMSCALE") == 0) return ReadDimScale();
  if (std::strcmp(v, "$PLIMMAX") == 0) return ReadPaperLimMax();
  if (std::strcmp(v, "$PLIMMIN") == 0) return ReadPaperLimMin();
  if (std::strcmp(v, "$USERR5") == 0) return ProbeAutocadOrigin();
  // With the switch off the variable is passed over, so the drawing is not marked as inch here.
  if (std::strcmp(v, "$MEASUREMENT") == 0 && QxDxfReader.options.inch_switch != 0) {
    return ReadMeasurement();
  }
}

void ReadAcadVer() {
  DxfReaderState& s = QxDxfReader;
  while (NextDxfLine()) {
    if (s.at_code) {
      if (AtVariableEnd()) break;
      continue;
    }
    if (s.group_code != 1) continue;
    const char* value = DxfValue();
    std::string_view shown(value);
    shown = shown.substr(0, plat::text::SafeCutLength(shown, kVersionTextMax));
    s.DxfVersionText = "DXF Ver ";
    s.DxfVersionText += shown;
    // The length check keeps value + 2 inside the text; values of two characters or fewer count as
    // 0.
    const int number = std::strlen(value) > 2 ? LeadingInteger(value + 2) : 0;
    for (const VersionName& n : kVersionNames) {
      if (n.number == number) s.DxfVersionText = std::string("DXF Ver ") + n.text;
    }
    // A nonzero 6DUN keeps the texts from being switched to UTF-8, whatever the version.
    if (number >= 1021 && ProgramSettings.s6DUN == 0) s.utf8_names = 1;
  }
  // Added after the loop, because each version value assigns the text anew.
  if (QxTextLines.LineEndMode == kLineEndCr) s.DxfVersionText += "(MAC)";
}

void ReadExtentsVariable(bool minimum) {
  const DxfReaderState& s = QxDxfReader;
  ReadingExtentsState& r = QxReadingExtents;
  while (NextDxfLine()) {
    if (s.at_code) {
      if (AtVariableEnd()) break;
      continue;
    }
    // Normally $EXTMIN and $EXTMAX bring the count to 2, and the limits after them are read past
    // without being used.
    if (r.QxExtentsVarCount >= 2) continue;
    if (s.group_code == 10) TakeExtentsCoordinate(minimum, true);
    if (s.group_code == 20) TakeExtentsCoordinate(minimum, false);
  }
  r.QxHeaderExtentsCopy = {H().ext_min_x, H().ext_min_y, H().ext_max_x, H().ext_max_y};
  ++r.QxExtentsVarCount;
}

void ReadDimScale() {
  const DxfReaderState& s = QxDxfReader;
  // Set before the value is found, so it tells that the variable was present, not that a scale was
  // read.
  QxReadingExtents.QxDimScaleGiven = 1;
  while (NextDxfLine()) {
    if (s.at_code) {
      if (AtVariableEnd()) return;
      continue;
    }
    if (s.group_code == 40) {
      H().scale = DxfReal();
      return;
    }
  }
}

void ReadPaperLimMax() {
  ReadPointVariable(&H().plim_max_x, &H().plim_max_y);
}

void ReadPaperLimMin() {
  ReadPointVariable(&H().plim_min_x, &H().plim_min_y);
}

// Compares the names of the next three variables with a fixed sequence. They are consumed here and
// do not reach ReadHeaderVariable.
void ProbeAutocadOrigin() {
  static constexpr const char* kExpected[] = {"$WORLDVIEW", "$SHADEDGE", "$SHADEDIF"};
  const DxfReaderState& s = QxDxfReader;
  H().dxf_origin = 0;
  bool mismatch = false;
  int seen = 0;
  while (seen < 3 && NextDxfLine()) {
    if (s.at_code) {
      // Group 9 must not end this loop, since the names it looks for are group-9 values
      // themselves.
      if (s.group_code == 0) break;
      continue;
    }
    if (s.group_code != 9) continue;
    if (!DxfValueIs(kExpected[seen])) {
      mismatch = true;
      break;
    }
    ++seen;
  }
  // A section that ends before three names were seen has no mismatch and still counts as AutoCAD
  // origin.
  if (!mismatch) H().dxf_origin = 1;
  if (H().dxf_origin == 0) ProgramSettings.sVDDM = 0;
}

void ReadMeasurement() {
  DxfReaderState& s = QxDxfReader;
  s.inch_detected = 0;
  while (NextDxfLine()) {
    if (s.at_code) {
      if (AtVariableEnd()) return;
      continue;
    }
    if (s.group_code == 70) {
      if (DxfInt() == 0) s.inch_detected = 1;
      return;
    }
  }
}

void ScaleHeaderInch() {
  QxDrawingHeader& h = H();
  h.paper_width *= kInch;
  h.paper_height *= kInch;
  for (double* v : {&h.plim_max_x, &h.plim_max_y, &h.plim_min_x, &h.plim_min_y, &h.ext_min_x,
                    &h.ext_min_y, &h.ext_max_x, &h.ext_max_y}) {
    *v *= kInch;
  }
  // A scale of 4 becomes 100; 25.4 would give 101.6.
  h.scale *= kInchScaleFactor;
}

// Scales the coordinates and radius that the record's type uses. Other types, and ratios such as
// width_factor, stay as they are.
void ScaleEntityRecordInch(QxEntityRecord* r) {
  switch (r->type) {
    case 1:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
      for (double* v : {&r->x1, &r->y1, &r->x2, &r->y2}) *v *= kInch;
      break;
    case 2:
      for (double* v : {&r->x1, &r->y1, &r->radius}) *v *= kInch;
      break;
    case 3:
    case 6:
    case 7:
      r->x1 *= kInch;
      r->y1 *= kInch;
      break;
    case 8:
      for (double* v : {&r->x1, &r->y1, &r->x2, &r->y2, &r->x3, &r->y3, &r->x4, &r->y4}) {
        *v *= kInch;
      }
      break;
    default:
      break;
  }
}

namespace {

// Scales every record of an open entity or block content file in place.
void ScaleRecordsInch(FILE* file, QxSection section, int32_t count) {
  QxEntityRecord r;
  for (int32_t i = 0; i < count; ++i) {
    // A failed read or write ends the loop, with the records before it already converted;
    // EndSectionAccess runs in either case.
    if (!ReadSectionRecord(file, i, &r, kEntityRecordSize)) break;
    ScaleEntityRecordInch(&r);
    if (!WriteSectionRecord(file, section, i, &r, kEntityRecordSize)) break;
  }
  EndSectionAccess(file);
}

}  // namespace

void ConvertInchDrawingToMetric() {
  DxfReaderState& s = QxDxfReader;
  ScaleHeaderInch();
  // Every block content record belongs to a block, so the whole file is the contents.
  if (H().block_count > 0) {
    // Without the block file the message is shown and the entities are converted all the same.
    if (!s.bda_file) {
      ShowErrorBox("open error in ZQ_BDA_TMP");
    } else {
      ScaleRecordsInch(s.bda_file.get(), QxSection::kBda, s.bda_records);
    }
  }
  ScaleRecordsInch(s.ent_file.get(), QxSection::kEnt, s.ent_records);
}
