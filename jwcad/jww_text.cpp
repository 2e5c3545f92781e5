// Texts and pictures of a JWW file (CDataMoji).
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/folders.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "dxf/string_pool.h"
#include "jwcad/jw_pens.h"
#include "jwcad/jw_text_strip.h"
#include "jwcad/jww_objects.h"
#include "jwcad/jww_pictures.h"
#include "jwcad/text_code.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"

namespace {

// Bits of the head's flags word: this one sets jw_mark on the record, the next adds one to
// text_kind.
constexpr uint16_t kTextMark = 0x0010;
constexpr uint16_t kTextCodeFlag = 0x0020;
constexpr int kPrintSettingPen = 9;
// A text record's length is an int16: longer texts are cut (on a character boundary).
constexpr size_t kMaxTextBytes = 32767;

// Texts that carry Jw_cad's print settings (written with pen 9), left out with NRNP.
constexpr const char* kPrintSettingTexts[] = {
    "Printer_Orientation =", "Printer_PaperSize =", "Printer_BmpZENTAI =",
    "Printer_D2dBMP =",      "View_Direct2d =",     "Draw_BmpTOUKA =",
};

JwwReaderState& S() {
  return QxJwwReader;
}

bool IsPrintSetting(const std::string& text) {
  // A prefix match, so whatever value follows the "=" does not matter; a text shorter than a
  // prefix cannot match it.
  for (const char* p : kPrintSettingTexts) {
    if (text.compare(0, std::strlen(p), p) == 0) return true;
  }
  return false;
}

// The components of a path written with '\\' or '/', split on whole characters ('\\' can be
// the second byte of a double-byte character).
std::vector<std::string> Components(std::string_view path) {
  // Starting with one empty component keeps back() valid, and an empty path gives one empty
  // component rather than none.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < path.size(); ++i) {
    // Both bytes are taken together, so a second byte equal to '\\' does not split the path. A
    // lead byte at the very end has no partner and is kept as a single byte.
    if (plat::text::IsLeadByte(path[i]) && i + 1 < path.size()) {
      parts.back().append(path.substr(i, 2));
      ++i;
    } else if (path[i] == '\\' || path[i] == '/') {
      parts.emplace_back();
    } else {
      parts.back().push_back(path[i]);
    }
  }
  return parts;
}

// A leading separator survives the round trip: "\dir\a.bmp" splits into "", "dir", "a.bmp" and
// joins to "/dir/a.bmp".
std::string JoinComponents(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out;
}

bool EqualsAsciiCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

double ParseNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // from_chars leaves the value untouched when it fails, so text without a number gives 0.
  // Characters after the number are ignored, and the locale plays no part.
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string SafePictureName(const std::string& name) {
  // Folder parts are dropped, so "..\x\a.bmp" becomes "a.bmp" and the name cannot lead out of the
  // folder it is joined to.
  std::string last = Components(name).back();
  if (last.empty() || last == "." || last == "..") return "";
  ReplaceControlBytes(last.data(), last.size());
  return last;
}

// Returns false with text and record untouched when the prefix is missing. Otherwise the text is
// replaced by the picture's path, and type, x3 and y3 are set in the shared entity buffer.
bool ParseJwwPictureText(const JwwHead& head, std::string* text) {
  if (text->compare(0, 4, "^@BM") != 0) return false;
  const std::string rest = text->substr(4);
  // ',' is never the second byte of a double-byte character.
  const size_t first = rest.find(',');
  const size_t last = rest.rfind(',');
  const std::string name = rest.substr(0, first);
  double width = 0, height = 0;
  if (first != std::string::npos) {
    // From "a.bmp,50,40" this takes 50 and 40. With a single comma the length wraps to "up to the
    // end", so "a.bmp,50" gives 50 for both.
    width = ParseNumber(std::string_view(rest).substr(first + 1, last - first - 1));
    height = ParseNumber(std::string_view(rest).substr(last + 1));
  }
  const std::vector<std::string> parts = Components(name);
  bool embedded = false;
  for (const std::string& part : parts) embedded = embedded || EqualsAsciiCaseBlind(part, "%temp%");
  std::string path;
  if (embedded) {
    // A picture stored in the file: unpacked into the picture folder, under its bare name.
    char folder[kMaxPath];
    RunFilePath(folder, kJwwPictureFolder);
    path = std::string(folder) + "/" + SafePictureName(name);
  } else if ((!name.empty() && (name[0] == '\\' || name[0] == '/')) ||
             (name.size() >= 2 && name[1] == ':')) {
    // A path of its own, kept; the view opens such a picture only as a local regular file.
    path = JoinComponents(parts);
  } else {
    // No separator is added between the folder and the relative name.
    path = S().folder + JoinComponents(parts);
  }
  QxEntityRecord& e = QxRecordBuffers.entity;
  const double r = JwwFactor(head);
  e.x3 = width * r;
  e.y3 = height * r;
  const plat::fs::PathParts pp = plat::fs::SplitPath(path);
  const bool jpeg = EqualsAsciiCaseBlind(pp.ext, ".jpg");
  e.type = jpeg ? kEntJpeg : kEntImage;
  ++(jpeg ? S().jpeg_count : S().image_count);
  *text = std::move(path);
  return true;
}

bool ReadJwwTextData(JwwTextData* t) {
  jww::ArchiveReader& in = S().in;
  // The order is that of the archive, and the first failed read stops the chain.
  return in.F64(&t->x1) && in.F64(&t->y1) && in.F64(&t->x2) && in.F64(&t->y2) &&
         in.U32(&t->type) && in.F64(&t->width) && in.F64(&t->height) && in.F64(&t->spacing) &&
         in.F64(&t->angle) && in.String(&t->font) && in.String(&t->text);
}

// Returns -1 when reading fails, 1 for a text skipped in a mode other than kJwwConvert, 0 when no
// record is written, and otherwise the result of WriteJwwRecord.
int ReadJwwText(int mode) {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  JwwHead h;
  if (!ReadJwwHead(&h)) return -1;
  if (mode == kJwwCountLayers) CountJwwLayerUse(h);
  if (mode != kJwwConvert) {
    // Must match ReadJwwTextData: eight doubles and one 32-bit value make 68 bytes, then come the
    // font and the text. A different size would put every later object out of step.
    return in.Skip(68) && in.SkipString() && in.SkipString() ? 1 : -1;
  }
  JwwTextData data;
  if (!ReadJwwTextData(&data)) return -1;
  std::string& text = data.text;
  QxEntityRecord& e = QxRecordBuffers.entity;
  // Cleared before anything is filled in, so no field of the previous entity lingers.
  e = QxEntityRecord{};
  if (ProgramSettings.sNRNP != 0 && h.colour == kPrintSettingPen && IsPrintSetting(text)) {
    // Kept in the string pool, without a record.
    if (AppendToStringPool(text) >= 0 && !text.empty()) ++s.text_count;
    return 0;
  }
  std::erase(text, '\n');
  const int star = StripJwTextCodes(&text);
  double width = data.width;
  int squeeze = 0;
  // "^*" marks a text without codes: a final caret and digit are its own characters too.
  const int code = star != 0 ? kJwTextPlain : JwTextCode(&text, &squeeze);
  if (code == kJwTextSqueezedEnd) {
    const size_t len = text.size();
    // The width shrinks by the share of squeezed bytes: with 10 bytes and a squeeze of 2, a width
    // of 3 becomes 2.4. A squeeze as long as the text is ignored, as it would leave no width.
    if (squeeze > 0 && static_cast<size_t>(squeeze) < len) {
      width *= static_cast<double>(len - static_cast<size_t>(squeeze)) / static_cast<double>(len);
    }
  }
  // Set before the picture check, which overwrites it for a picture. A picture then passes through
  // the same steps below, with its path pooled as the text.
  e.type = kEntText;
  ParseJwwPictureText(h, &text);
  if (text.empty()) return 0;
  text.resize(plat::text::SafeCutLength(text, kMaxTextBytes));
  const int32_t offset = AppendToStringPool(text);
  // A text the pool cannot take is left out, but reading goes on with the next object.
  if (offset < 0) return 0;
  ++s.text_count;
  const int pen = MapJwwPenColour(h.colour);
  e.linetype = h.line_type > 9 ? 1 : h.line_type;
  e.jw_pen = static_cast<uint16_t>(pen);
  e.src_colour = h.colour;
  e.text_lineweight = static_cast<uint16_t>(JwPenLineweight(pen) + 100);
  e.jw_mark = (h.flags & kTextMark) != 0 ? 1 : 0;
  e.layer = static_cast<int16_t>(JwwLayerNumber(h.slot));
  e.colour = ColourCodeToAci(h.colour);
  e.text_offset = offset;
  e.text_len = static_cast<int16_t>(text.size());
  e.x1 = data.x1;
  e.y1 = data.y1;
  ConvertJwwPoint(h, &e.x1, &e.y1);
  e.y2 = data.height * JwwFactor(h);
  // Character pitch over height: width 3, spacing 0.5 and height 3.5 give 1. A zero height gives 0
  // instead of a division by zero.
  e.width_factor = data.height != 0 ? (data.spacing + width) / data.height : 0;
  e.angle = data.angle;
  // Only the last three digits are kept, so 1003 becomes 3; the writer reads this field back as
  // the text type.
  e.pen_width = static_cast<int32_t>(data.type % 1000);
  e.text_kind = static_cast<int16_t>(star != 0 ? 0 : code);
  if ((h.flags & kTextCodeFlag) != 0) {
    // The writer tests text_kind % 10 to set this head flag again.
    ++e.text_kind;
    if (ClassifyMbcsText(text.c_str()) == 0) e.width_factor /= 2;
  }
  return WriteJwwRecord();
}
