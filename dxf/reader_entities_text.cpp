// TEXT, ATTDEF, ATTRIB and MTEXT: text records (type 5) whose texts go to the string pool.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/geometry.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "dxf/mtext_codes.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_entities_common.h"
#include "dxf/reader_entities_text.h"
#include "dxf/reader_frame.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"
#include "dxf/reader_tables.h"
#include "dxf/string_pool.h"
#include "dxf/text_clean.h"
#include "platform/text/cp932.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Angles this close to 0 are taken as 0.
constexpr double kAngleSnap = 0.1;
// Horizontal alignments (group 72) of texts that fill the span between their two points.
constexpr int32_t kAlignAligned = 3;
constexpr int32_t kAlignFit = 5;
// Texts lower than this are not shown.
constexpr double kSmallestHeight = 0.001;
// Width factors of a referenced MTEXT outside this range are not believed.
constexpr double kMinReferenceFactor = 0.3;
constexpr double kMaxReferenceFactor = 3.0;
// Big-font texts of AutoCAD drawings are this much narrower than they measure.
constexpr double kBigFontNarrowing = 0.73;
// The MTEXT work buffer holds at least this much (the codes' text is cut to 255 bytes and
// may grow by its spreading dots).
constexpr size_t kMTextWorkMin = 512;

double Radians(double degrees) {
  return degrees * kDegreesToRadians;
}

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

void SnapAngle(QxEntityRecord& e) {
  if (e.angle > -kAngleSnap && e.angle < kAngleSnap) e.angle = 0;
}

// One to three half-width blanks, or one or two full-width blanks.
bool IsBlankOnlyText(std::string_view t) {
  if (!t.empty() && t.size() <= 3 && t.find_first_not_of(' ') == std::string_view::npos) {
    return true;
  }
  return t == "\x81\x40" || t == "\x81\x40\x81\x40";
}

bool IsPlainAscii(const char* t) {
  for (; *t != '\0'; ++t) {
    const auto c = static_cast<unsigned char>(*t);
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Appends a text to the pool and sets the record's place of it.
void PoolText(std::string_view text) {
  QxEntityRecord& e = Ent();
  const int32_t offset = AppendToStringPool(text);
  e.text_offset = offset < 0 ? 0 : offset;
  e.text_len = static_cast<int16_t>(text.size());
}

// Moves the record's point down by a tenth of the height across the baseline.
void DropTenthOfHeight(QxEntityRecord& e, double height) {
  e.x1 += std::sin(Radians(e.angle)) * height * 0.1;
  e.y1 -= std::cos(Radians(e.angle)) * height * 0.1;
}

// The text of a TEXT, ATTDEF or ATTRIB group (1, or the tag 2): converted, cleaned, pooled.
void TakeText(char* text) {
  CopyTextCut(text, kDxfLineSize, DxfValue());
  ConvertDxfText(text, kDxfLineSize + 1);
  DecodeDxfCarets(text, DxfTextKind::kLineText);
  CleanDxfText(text, DxfTextKind::kLineText);
  const std::string_view t(text);
  PoolText(t);
  if (IsBlankOnlyText(t)) {
    // Its bytes stay in the pool; the text shows as empty.
    Ent().text_len = 0;
    text[0] = '\0';
  } else if (!t.empty()) {
    ++H().text_count;
  }
}

// Appends an MTEXT value to the text, up to the ceiling (cut on a character boundary).
void AppendMTextValue(std::string* text) {
  std::string_view v(DxfValue());
  if (text->size() + v.size() > kMaxMTextBytes) {
    size_t room = kMaxMTextBytes - text->size();
    if (QxDxfReader.utf8_names) {
      // Not inside a UTF-8 sequence: never before a continuation byte.
      while (room > 0 && room < v.size() && (static_cast<unsigned char>(v[room]) & 0xC0) == 0x80) {
        --room;
      }
    } else {
      room = plat::text::SafeCutLength(v, room);
    }
    v = v.substr(0, room);
  }
  text->append(v);
}

// One line of an MTEXT: its place in the text. Left uninitialised in its array: only the
// lines found are set.
struct TextLine {
  size_t offset;
  size_t length;
  bool stack_part;  // begun by \q (a part of a stack), not by \P (a paragraph)
};

// Splits before every \P and \q (at most kMaxMTextLines lines; the last takes the rest).
// A \P that ends the text starts no further line. Sets *stacked when a \q was met.
size_t SplitMTextLines(std::string_view t, std::array<TextLine, kMaxMTextLines>* lines,
                       bool* stacked) {
  size_t count = 1;
  (*lines)[0] = {0, t.size(), false};
  size_t i = 0;
  while (i + 1 < t.size()) {
    if (plat::text::IsLeadByte(t[i])) {
      i += 2;
      continue;
    }
    const bool paragraph = t[i] == '\\' && t[i + 1] == 'P';
    const bool stack = t[i] == '\\' && t[i + 1] == 'q';
    if (!(paragraph || stack) || count == kMaxMTextLines) {
      ++i;
      continue;
    }
    if (paragraph && i + 2 == t.size()) {
      (*lines)[count - 1].length = i - (*lines)[count - 1].offset;
      break;
    }
    if (stack) *stacked = true;
    (*lines)[count - 1].length = i - (*lines)[count - 1].offset;
    (*lines)[count] = {i + 2, t.size() - (i + 2), stack};
    ++count;
    i += 2;
  }
  return count;
}

// Text alignment of an MTEXT attachment point: align_h, align_v.
void ApplyAttachment(QxEntityRecord& e, int32_t attachment) {
  static constexpr int32_t kAlign[10][2] = {{0, 1}, {0, 3}, {1, 3}, {2, 3}, {0, 2},
                                            {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}};
  const int32_t a = attachment >= 0 && attachment <= 9 ? attachment : 0;
  e.align_h = kAlign[a][0];
  e.align_v = kAlign[a][1];
}

// The width factor that a reference width k gives a text of n bytes.
double ReferenceWidthFactor(double k, size_t n, double height) {
  const double measured = static_cast<double>(n) * height / 2;
  if (measured == 0) return 1.0;
  const double factor = k / measured;
  return factor > kMaxReferenceFactor || factor < kMinReferenceFactor ? 1.0 : factor;
}

// Aligned (72 = 3) and fit (72 = 5) texts fill the span from their first point to their
// second: the span gives their direction and, for a fitted text, its width factor (its
// height stays; its height instead while width factors are not read, 6DAS 0), for an
// aligned one its height (its width factor stays). A text is as wide as everywhere: half
// its height per byte times its width factor. (They kept their first point alone and came
// out as long as their letters made them, whatever span the source gave.)
void FitTextToSpan(std::string_view text, double ax, double ay) {
  QxEntityRecord& e = Ent();
  const double n = static_cast<double>(text.size());
  const double span = std::hypot(ax - e.x1, ay - e.y1);
  if (n == 0 || !(span > kSmallestHeight) || !std::isfinite(span)) return;
  e.angle = FoldAngle(std::atan2(ay - e.y1, ax - e.x1) / kDegreesToRadians);
  if (e.align_h == kAlignFit && ProgramSettings.s6DAS != 0) {
    e.x2 = e.width_factor = span / (n * e.y2 / 2);
  } else {
    e.y2 = span / (n / 2 * e.width_factor);
  }
}

}  // namespace

void AlignTextToBaseline(std::string_view text, double a, double b) {
  QxEntityRecord& e = Ent();
  if (e.align_h > 2 || text.empty()) return;
  const double n = static_cast<double>(text.size());
  const double h = e.y2;
  double f = 0;
  if (e.align_h == 1) f = n * h / 4 * e.width_factor;
  if (e.align_h == 2) f = n * h / 2 * e.width_factor;
  double o = 0;
  if (e.align_v == 2) o = h / 2;
  if (e.align_v == 3) o = h;
  SnapAngle(e);
  if (f == 0 && e.angle == 0) {
    e.y1 = b - o;
    return;
  }
  const double r = std::sqrt(f * f + o * o);
  if (r > 0.01) {
    const double phi = std::atan(o / f) / kDegreesToRadians + 180 + e.angle;
    e.x1 = a + r * std::cos(Radians(phi));
    e.y1 = b + r * std::sin(Radians(phi));
  } else {
    e.x1 = a;
    e.y1 = b;
  }
}

void ShiftStackedLine(std::string_view text, double* x, double* y) {
  QxEntityRecord& e = Ent();
  const double n = static_cast<double>(text.size());
  if (!(n + 0.5 > 1)) return;
  const double w = (n + 0.5) * e.y2 / 2 * e.width_factor;
  SnapAngle(e);
  if (w > 0.01) {
    *x += w * std::cos(Radians(e.angle));
    *y += w * std::sin(Radians(e.angle));
  }
}

int ReadTextEntity() {
  const bool attdef = DxfValueIs("ATTDEF");
  // The attributes of an array insert stand at its first copy; each copy has them.
  const int32_t copies = DxfValueIs("ATTRIB") ? QxDxfReader.insert_array.copies() : 1;
  EntityFrame f = BeginEntity(kEntText);
  QxEntityRecord& e = Ent();
  e.x2 = e.width_factor = 1.0;
  e.align_v = 1;
  // The text as pooled (with room for the cleaning's blank); the alignment measures it.
  char text[kDxfLineSize + 1];
  text[0] = '\0';
  char style[kStyleNameSize] = {};
  bool vertical = false;
  bool second_point = false;
  double ax = 0, ay = 0;
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 70:
        if ((DxfInt() & 1) != 0) e.flags = static_cast<uint8_t>(SetFlagBit(e.flags, 0));
        break;
      case 1:
        TakeText(text);
        break;
      case 2:
        if (attdef) TakeText(text);
        break;
      case 7:
        CopyNameCut(style, sizeof style, DxfValue());
        if (IsVerticalStyle(style)) {
          e.x1 += e.y2 / 4;
          e.text_kind = 1;
          vertical = true;
        }
        break;
      case 10:
        e.x1 = ReadEntityX(f);
        if (!second_point) ax = e.x1;
        break;
      case 20:
        e.y1 = ReadEntityY(f);
        if (!second_point) ay = e.y1;
        break;
      case 11:
        if (!vertical) {
          ax = ReadEntityX(f);
          second_point = true;
        }
        break;
      case 21:
        if (!vertical) {
          ay = ReadEntityY(f);
          second_point = true;
        }
        break;
      case 40:
        e.y2 = DxfReal();
        break;
      case 41:
        if (ProgramSettings.s6DAS != 0) e.x2 = e.width_factor = DxfReal();
        break;
      case 50:
        e.angle = DxfReal();
        break;
      case 72:
        if (!vertical) e.align_h = DxfInt();
        break;
      case 73:
      case 74:
        e.align_v = DxfInt();
        break;
      case 71:
        // Mirrored and upside down.
        if (DxfInt() == 6) {
          e.angle += 180;
          if (e.angle >= 360) e.angle -= 360;
        }
        break;
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup8 | kGroup62 | kGroup230);
        break;
    }
  });
  if (e.y2 < kSmallestHeight) {
    e.text_len = 0;
    text[0] = '\0';
  }
  uint8_t big_font = 0;
  const double style_factor = StyleWidthFactor(style, &big_font);
  if (e.width_factor == 0) e.x2 = e.width_factor = style_factor;
  if (H().dxf_origin == 1) e.y2 *= QxDxfReader.text_factor;
  const double h = e.y2;
  if (vertical) {
    e.angle -= 90;
    if (e.align_h == 1) e.x1 += h / 2;
    if (e.align_h == 0) e.x1 -= h / 2;
  }
  // The alignment point counts only for an alignment other than left on the baseline.
  if (second_point && (e.align_h != 0 || e.align_v != 0)) AlignTextToBaseline(text, ax, ay);
  if (!vertical && e.align_h < 3 && (e.align_h != 0 || e.align_v != 0)) {
    e.x1 = ax;
    e.y1 = ay;
  }
  AlignTextToBaseline(text, e.x1, e.y1);
  if (e.colour == 0) e.colour = QxRecordBuffers.layer.colour;
  if (IsPlainAscii(text) && H().dxf_origin == 1 && big_font != 0 && ProgramSettings.s6DAS != 0) {
    e.x2 = e.x2 / kBigFontNarrowing;
    e.width_factor = e.x2;
  }
  if (second_point && !vertical && (e.align_h == kAlignAligned || e.align_h == kAlignFit)) {
    FitTextToSpan(text, ax, ay);
  }
  if (f.z == -1) {
    e.x1 = MirrorByExtrusion(f, e.x1);
    e.angle = FoldAngle(e.angle);
  }
  ProjectTiltedEntity(f);
  DropTenthOfHeight(e, e.y2);
  AppendEntityBuffer();
  if (copies > 1) {
    WriteArrayCopies();
    if (e.text_len != 0) H().text_count += copies - 1;
  }
  return copies;
}

int ReadMText(int write) {
  DxfReaderState& s = QxDxfReader;
  EntityFrame f = BeginEntity(kEntText);
  QxEntityRecord& e = Ent();
  e.x2 = e.width_factor = 1.0;
  std::string& raw = s.mtext;
  raw.clear();
  char style[kStyleNameSize] = {};
  double h = 0;
  double step = 0;  // line step: twice the height as read
  double k = 0;
  bool have_k = false;
  int32_t attachment = 0;
  bool attachment_given = false;
  bool vertical = false;
  double dx = 0;
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 70:
        if ((DxfInt() & 1) != 0) e.flags = static_cast<uint8_t>(SetFlagBit(e.flags, 0));
        break;
      case 1:
      case 3:
        AppendMTextValue(&raw);
        break;
      case 10:
        e.x1 = ReadEntityX(f);
        break;
      case 20:
        e.y1 = ReadEntityY(f);
        break;
      case 11:
        dx = DxfReal();
        break;
      case 21: {
        const double dy = DxfReal();
        if (dx != 0) {
          e.angle = std::atan(dy / dx) / kDegreesToRadians;
          if (dx < 0) e.angle += 180;
        } else if (dy > 0) {
          e.angle = 90;
        } else if (dy < 0) {
          e.angle = 270;
        }
        if (e.angle > 360) e.angle -= 360;
        break;
      }
      case 50:
        e.angle = DxfReal();
        break;
      case 40:
        h = DxfReal();
        step = 2 * h;
        break;
      case 41: {
        const double width = DxfReal();
        if (ProgramSettings.s6DAS != 0 && h != 0) {
          k = width / h / 2;
          have_k = true;
        }
        break;
      }
      case 71:
        attachment = DxfInt();
        attachment_given = true;
        break;
      case 7:
        CopyNameCut(style, sizeof style, DxfValue());
        vertical = IsVerticalStyle(style) != 0;
        if (vertical) e.x1 += h / 4;
        break;
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup8 | kGroup62 | kGroup230);
        break;
    }
  });

  // The text is taken whole once all its parts are read: a UTF-8 character or a code may
  // be split between two groups.
  const size_t raw_length = raw.size();
  raw.resize(std::max(raw_length + 2, kMTextWorkMin), '\0');
  char* buffer = raw.data();
  ConvertDxfText(buffer, raw.size());
  DecodeDxfCarets(buffer, DxfTextKind::kMText);
  if (H().dxf_origin == 2) ParseTextControlCodes(buffer, raw.size());
  RemoveMTextLayoutCodes(buffer);
  const int cleaned = CleanDxfText(buffer);
  std::string_view text(buffer);
  text = text.substr(0, plat::text::SafeCutLength(text, kMaxMTextBytes));

  // The style (group 7) follows the text groups in the file, so it overrides what the
  // codes set.
  const double style_factor = StyleWidthFactor(style, nullptr);
  if (style_factor != 0 && style_factor != 1.0) e.x2 = e.width_factor = style_factor;
  if (vertical) e.text_kind = 1;
  if (H().dxf_origin == 1) h *= s.text_factor;
  e.y2 = h;
  if (vertical) {
    e.angle -= 90;
    e.x1 += h / 2;
  }
  if (cleaned == 1) attachment = 5;
  if (cleaned == 2) attachment = 2;
  ApplyAttachment(e, attachment);

  std::array<TextLine, kMaxMTextLines> lines;
  bool stacked = false;
  const size_t line_count = SplitMTextLines(text, &lines, &stacked);
  const auto line_text = [&](size_t i) { return text.substr(lines[i].offset, lines[i].length); };

  if (e.angle < 0) e.angle = FoldAngle(e.angle);
  if (e.colour == 0) e.colour = QxRecordBuffers.layer.colour;
  const double insert_x = e.x1, insert_y = e.y1;
  if (attachment_given && stacked) AlignTextToBaseline(line_text(0), e.x1, e.y1);

  // A line that holds nothing gives no record; the lines after it keep their places.
  size_t records = 0;
  for (size_t i = 0; i < line_count; ++i) {
    if (lines[i].length != 0) ++records;
  }

  if (write == 1) {
    const bool leader = s.leader_text_countdown > 0;
    const bool by_reference = have_k && !text.empty() && (style_factor == 0 || style_factor == 1.0);
    if (!have_k) e.width_factor = style_factor;
    if (line_count == 1) {
      if (records != 0) {
        PoolText(line_text(0));
        ++H().text_count;
        if (attachment_given) AlignTextToBaseline(line_text(0), e.x1, e.y1);
        DropTenthOfHeight(e, h);
        if (by_reference) e.width_factor = e.x2 = ReferenceWidthFactor(k, text.size(), h);
        if (leader) {
          e.x1 = s.leader_text_x;
          e.y1 = s.leader_text_y;
        }
        AppendEntityBuffer();
      }
    } else {
      if (by_reference) e.width_factor = e.x2 = ReferenceWidthFactor(k, text.size(), h);
      if (f.z != 0) e.x1 = MirrorByExtrusion(f, e.x1);
      const double sin_a = std::sin(Radians(e.angle));
      const double cos_a = std::cos(Radians(e.angle));
      double qx = 0, qy = 0;  // the stack point
      // The baseline of the paragraph whose stack is placed: each paragraph one step below
      // the one before, its stack's parts about its stack point (the lines after a stack
      // all landed on its lower part's baseline).
      double px = e.x1, py = e.y1;
      int parts = 0;
      for (size_t i = 0; i < line_count; ++i) {
        const std::string_view line = line_text(i);
        if (!line.empty()) {
          PoolText(line);
          ++H().text_count;
        }
        if (!stacked) {
          e.x1 += sin_a * step;
          e.y1 -= cos_a * step;
        } else if (!lines[i].stack_part) {
          if (i > 0) {
            px += sin_a * step;
            py -= cos_a * step;
          }
          e.x1 = px;
          e.y1 = py;
          qx = e.x1 + sin_a * step / 0.88 / 2;
          qy = e.y1 - cos_a * step / 0.88 / 2;
          ShiftStackedLine(line, &qx, &qy);
          parts = 0;
        } else {
          // The upper part (numerator) above the lower ones.
          const double m = parts++ == 0 ? 2 : 1;
          e.x1 = qx - sin_a * step * 0.6 * m;
          e.y1 = qy + cos_a * step * 0.6 * m;
        }
        if (leader) {
          e.x1 = s.leader_text_x;
          if (i == 0) e.y1 = s.leader_text_y;
        }
        if (!line.empty()) AppendEntityBuffer();
      }
    }

    // The drawn extents take the box of the last line at its reference base.
    const double spread = 1.2 * h * static_cast<double>(line_count - 1);
    const double ux = std::cos(Radians(e.angle + 270));
    const double uy = std::sin(Radians(e.angle + 270));
    double sx = insert_x - spread * ux;
    double sy = insert_y - spread * uy;
    if (attachment >= 1 && attachment <= 3) {
      if (e.angle == 0) sy -= spread;
      if (e.angle == 90) sx += spread;
    }
    double xb = sx + spread * ux;
    double yb = sy + spread * uy;
    if (leader) {
      xb = s.leader_text_x;
      yb = s.leader_text_y;
    }
    const double n = static_cast<double>(lines[line_count - 1].length);
    WidenExtents(0, xb, yb, xb + n * h, yb + h);
  }
  s.leader_text_countdown = 0;
  return static_cast<int>(records);
}
