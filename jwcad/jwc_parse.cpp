/*
 * Takes a JWC file held in memory apart into JwcFileContents and stops at the first part that does
 * not fit. ParseJwcFile clears both outputs, finds the kind from the signature and hands over to
 * the symbol or the drawing parser. Both split block 1 first, because its fields hold the record
 * counts, and then move one RecordCursor through the sections in file order. Characters are joined
 * to their text records only after the bounds of the text area have been checked. After a failure
 * the contents hold whatever was read up to that point.
 */
#include "jwcad/jwc_parse.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text/cp932.h"

namespace {

// The size test comes first, so a head shorter than the signature is not read past its end.
bool Starts(std::string_view bytes, const char* signature, size_t size) {
  return bytes.size() >= size && std::memcmp(bytes.data(), signature, size) == 0;
}

// Prepares a field for std::from_chars, which accepts neither leading blanks nor a plus sign: "
// +12\r\n" becomes "12". Only one plus sign is removed, and blanks after it stay.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' ||
                        s.back() == '\r')) {
    s.remove_suffix(1);
  }
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return s;
}

// The value of a hexadecimal number at `at` of a block, read up to the first character that
// is not a hex digit (0 when there is none).
int64_t HexAt(std::string_view block, size_t at) {
  int64_t value = 0;
  // Eight digits at most keep the value within 32 bits, so multiplying it by 16 for a segment
  // cannot overflow.
  for (size_t i = at; i < block.size() && i < at + 8; ++i) {
    const char c = block[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      break;
    }
    value = value * 16 + digit;
  }
  return value;
}

// Copies the bytes because header values lie at odd offsets such as 1709, where a cast pointer
// would be misaligned. The caller must have checked that the value lies inside `bytes`.
template <typename T>
T Load(std::string_view bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// A zero-padded name field: its bytes up to the first zero, cut on a character boundary
// (a field of full length has no terminator).
std::string NameField(std::string_view field) {
  const size_t n = strnlen(field.data(), field.size());
  return std::string(field.substr(0, plat::text::SafeCutLength(field.substr(0, n), n)));
}

// Reads consecutive records and counts their bytes against the file.
class RecordCursor {
 public:
  RecordCursor(std::string_view bytes, int64_t at, JwcFault* fault)
      : bytes_(bytes), at_(at), fault_(fault) {}

  // `count` records of type R; false (fault set) when they do not fit the file.
  template <typename R>
  bool Take(int64_t count, const char* what, std::vector<R>* out) {
    // Checked before the resize, so that a damaged count fails here instead of asking for a huge
    // allocation.
    if (!Fits(count, static_cast<int64_t>(sizeof(R)), what)) return false;
    out->resize(static_cast<size_t>(count));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0) std::memcpy(out->data(), bytes_.data() + at_, sizeof(R) * out->size());
    at_ += count * static_cast<int64_t>(sizeof(R));
    return true;
  }
  bool Skip(int64_t size, const char* what) {
    if (!Fits(size, 1, what)) return false;
    at_ += size;
    return true;
  }
  int64_t at() const { return at_; }

 private:
  bool Fits(int64_t count, int64_t size, const char* what) {
    const auto left = static_cast<int64_t>(bytes_.size()) - at_;
    if (count < 0) {
      *fault_ = {std::string("negative count of ") + what, at_};
      return false;
    }
    // Dividing the remaining bytes avoids the overflow that count * size could have. With 100
    // bytes left and records of 22 bytes, 100 / 22 gives 4, so a count of 5 is refused.
    if (count > left / size) {
      *fault_ = {std::string(what) + " beyond the end of the file", at_};
      return false;
    }
    return true;
  }
  std::string_view bytes_;
  int64_t at_;
  JwcFault* fault_;
};

// The texts of the text area [area, area + size), in record order: each up to its zero byte.
bool TakeTexts(std::string_view bytes, int64_t area, int64_t size, std::vector<JwcText>* texts,
               JwcFault* fault) {
  // `at` is the offset inside the area of the next text. For the bytes "AB\0C\0" the first text is
  // "AB" at 0 and the second "C" at 3; a third would find nothing left and fail. The caller must
  // already have checked that the area lies inside the file.
  int64_t at = 0;
  for (JwcText& t : *texts) {
    const std::string_view rest = bytes.substr(static_cast<size_t>(area + at),
                                               static_cast<size_t>(size - at));
    const size_t end = rest.find('\0');
    if (end == std::string_view::npos) {
      *fault = {"text without its end in the text area", area + at};
      return false;
    }
    const std::string_view chars = rest.substr(0, end);
    t.chars = std::string(chars.substr(0, plat::text::SafeCutLength(chars, kJwcTextKept)));
    // Advances by the full stored length, not the shortened one, so a text over the limit does not
    // shift those after it.
    at += static_cast<int64_t>(end) + 1;
  }
  return true;
}

bool ParseSymbol(std::string_view bytes, JwcFileContents* c, JwcFault* fault) {
  if (bytes.size() < kJwcSymbolRecordsAt) {
    *fault = {"file shorter than the symbol header", static_cast<int64_t>(bytes.size())};
    return false;
  }
  c->block1 = SplitJwcTextBlock(bytes.substr(kJwcBlock1At, kJwcTextBlockSize));
  const std::vector<std::string>& f = c->block1;
  c->scale = JwcFieldReal(f, 9);
  c->text_area_size = JwcFieldInt(f, 8);
  RecordCursor cur(bytes, kJwcSymbolRecordsAt, fault);
  std::vector<JwcTextRecord> texts;
  // Each Take starts where the last one ended, so the order of the calls is the order of the
  // sections in the file. Symbol files put the points before the texts.
  if (!cur.Take(JwcFieldInt(f, 1), "line records", &c->lines) ||
      !cur.Take(JwcFieldInt(f, 2), "arc records", &c->arcs) ||
      !cur.Take(JwcFieldInt(f, 3), "point records", &c->points) ||
      !cur.Take(JwcFieldInt(f, 4), "text records", &texts)) {
    return false;
  }
  const int64_t area = cur.at();
  // Also refuses a negative size from field 8, which TakeTexts would otherwise turn into a huge
  // unsigned length.
  if (!cur.Skip(c->text_area_size, "text characters")) return false;
  for (const JwcTextRecord& r : texts) c->texts.push_back({r, {}});
  return TakeTexts(bytes, area, c->text_area_size, &c->texts, fault);
}

bool ParseDrawing(std::string_view bytes, JwcFileContents* c, JwcFault* fault) {
  const bool float_scales = c->kind == JwcKind::kFloatDrawing;
  const size_t header = float_scales ? kJwcFloatHeaderSize : kJwcHeaderSize;
  if (bytes.size() < header) {
    *fault = {"file shorter than the JWC header", static_cast<int64_t>(bytes.size())};
    return false;
  }
  c->memo1 = NameField(bytes.substr(kJwcMemo1At, kJwcMemoSize));
  c->memo2 = NameField(bytes.substr(kJwcMemo2At, kJwcMemoSize));
  c->block1 = SplitJwcTextBlock(bytes.substr(kJwcBlock1At, kJwcTextBlockSize));
  const std::vector<std::string>& f = c->block1;
  c->scale = JwcFieldReal(f, 10);
  c->current_slot = JwcFieldInt(f, 11);
  c->paper_code = JwcFieldInt(f, 12);
  c->units_across = JwcFieldInt(f, 31, kJwcDefaultUnitsAcross);
  // The paper width is divided by this value to get the size of a record unit, so zero and
  // negative numbers take the default just as a missing field does.
  if (c->units_across <= 0) c->units_across = kJwcDefaultUnitsAcross;

  // Block 3: "SSSS:OOOO,SSSS:OOOO,...": the text area runs from the first real-mode address
  // to the second.
  const std::string_view block3 = bytes.substr(kJwcBlock3At, kJwcTextBlockSize);
  // HexAt stops at the colon or comma, and segment * 16 + offset gives a linear address.
  // "1A2B:0010,1A2B:0110" gives 0x1A2C0 and 0x1A3C0, an area of 256 bytes.
  const int64_t start = HexAt(block3, 0) * 16 + HexAt(block3, 5);
  const int64_t end = HexAt(block3, 10) * 16 + HexAt(block3, 15);
  c->text_area_size = end - start;
  // Equal addresses are accepted and mean an empty area.
  if (c->text_area_size < 0) {
    *fault = {"text area ends before it starts", static_cast<int64_t>(kJwcBlock3At)};
    return false;
  }

  for (int row = 0; row < kJwcTextTypeRows; ++row) {
    for (int k = 0; k < kJwcTextTypeCount; ++k) {
      // The values are stored row by row: the height of type 3 is row 2, column 3, so index 25 and
      // file offset 1759.
      c->text_types[row][k] =
          Load<int16_t>(bytes, kJwcTextTypesAt + 2 * static_cast<size_t>(row * 11 + k));
    }
  }
  // The range test below is negated because a NaN fails every comparison, and so ends up as 0 too.
  for (int g = 0; g < 16; ++g) {
    double& scale = c->group_scales[g];
    scale = float_scales ? Load<float>(bytes, kJwcGroupScalesAt + 4 * static_cast<size_t>(g))
                         : Load<int16_t>(bytes, kJwcGroupScalesAt + 2 * static_cast<size_t>(g));
    // A float scale that is no number or far out is damage: read as "no scale" (0).
    if (!(std::fabs(scale) <= kJwcMaxScale)) scale = 0;
  }
  // Counted back from the end of the header, which holds for both widths of the group scales.
  const size_t states_at = header - kJwcLayerStatesSize;
  std::memcpy(c->states, bytes.data() + states_at, kJwcLayerStatesSize);

  RecordCursor cur(bytes, static_cast<int64_t>(header), fault);
  std::vector<JwcTextRecord> texts;
  // In drawing files the points come after the text characters, so they can be taken only once the
  // area has been skipped.
  if (!cur.Take(JwcFieldInt(f, 1), "line records", &c->lines) ||
      !cur.Take(JwcFieldInt(f, 2), "arc records", &c->arcs) ||
      !cur.Take(JwcFieldInt(f, 3), "text records", &texts)) {
    return false;
  }
  const int64_t area = cur.at();
  if (!cur.Skip(c->text_area_size, "text characters") ||
      !cur.Take(JwcFieldInt(f, 4), "point records", &c->points)) {
    return false;
  }
  const int64_t names = cur.at();
  if (!cur.Skip(kJwcNameTableSize, "name table")) return false;

  // A text record points at its characters by a real-mode far pointer into the area.
  for (size_t i = 0; i < texts.size(); ++i) {
    const uint32_t p = texts[i].pointer;
    // Addresses are compared in linear form because different pairs can name the same byte: with
    // the area at 0x1A2C0, both 1A2B:0010 and 1A2C:0000 give offset 0. The offset is only checked;
    // TakeTexts hands out the characters in record order.
    const int64_t offset = static_cast<int64_t>(p >> 16) * 16 + (p & 0xFFFF) - start;
    // The fault gives the file position of the pointer field itself. With the short header, 2
    // lines, 1 arc and text index 1 it is 2389 + 44 + 32 + 24 + 16 = 2505.
    if (offset < 0 || offset >= c->text_area_size) {
      *fault = {"text pointer outside the text area",
                static_cast<int64_t>(header) + 22 * static_cast<int64_t>(c->lines.size()) +
                    32 * static_cast<int64_t>(c->arcs.size()) + 24 * static_cast<int64_t>(i) +
                    16};
      return false;
    }
    c->texts.push_back({texts[i], {}});
  }
  if (!TakeTexts(bytes, area, c->text_area_size, &c->texts, fault)) return false;

  // These reads at fixed offsets rely on the Skip over the whole name table above.
  for (int s = 0; s < 256; ++s) {
    c->layer_names[s] =
        NameField(bytes.substr(static_cast<size_t>(names) + kJwcLayerNameSize * s,
                               kJwcLayerNameSize));
  }
  for (int g = 0; g < 16; ++g) {
    c->group_names[g] = NameField(bytes.substr(
        static_cast<size_t>(names) + 256 * kJwcLayerNameSize + kJwcGroupNameSize * g,
        kJwcGroupNameSize));
  }
  return true;
}

}  // namespace

JwcKind JwcKindOf(std::string_view head) {
  if (Starts(head, kJwcDrawingSignature, kJwcDrawingSignatureSize)) {
    // A head that ends before the mark byte counts as a plain drawing.
    return head.size() > kJwcFloatScaleMarkAt && head[kJwcFloatScaleMarkAt] == 'f'
               ? JwcKind::kFloatDrawing
               : JwcKind::kDrawing;
  }
  if (Starts(head, kJwcSymbolSignature, kJwcSymbolSignatureSize)) return JwcKind::kSymbol;
  return JwcKind::kNone;
}

std::vector<std::string> SplitJwcTextBlock(std::string_view block) {
  block = block.substr(0, strnlen(block.data(), block.size()));
  std::vector<std::string> fields;
  size_t from = 0;
  // Running up to and including the size keeps an empty last field: "5,," gives "5", "" and "".
  // Empty fields must stay, since fields are addressed by number.
  while (from <= block.size()) {
    const size_t comma = block.find(',', from);
    if (comma == std::string_view::npos) {
      fields.emplace_back(block.substr(from));
      break;
    }
    fields.emplace_back(block.substr(from, comma - from));
    from = comma + 1;
  }
  return fields;
}

int64_t JwcFieldInt(const std::vector<std::string>& fields, int number, int64_t fallback) {
  if (number < 1 || number > static_cast<int>(fields.size())) return fallback;
  const std::string_view s = Trim(fields[static_cast<size_t>(number - 1)]);
  int64_t value = 0;
  // Reading stops at the first character that does not belong to the number, so "12.7" gives 12. A
  // value too large for int64 gives the fallback.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  if (r.ec != std::errc() || r.ptr == s.data()) return fallback;
  return value;
}

double JwcFieldReal(const std::vector<std::string>& fields, int number, double fallback) {
  if (number < 1 || number > static_cast<int>(fields.size())) return fallback;
  const std::string_view s = Trim(fields[static_cast<size_t>(number - 1)]);
  double value = 0;
  // std::from_chars also reads "inf" and "nan", hence the test for a finite value.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  if (r.ec != std::errc() || r.ptr == s.data() || !std::isfinite(value)) return fallback;
  return value;
}

bool ParseJwcFile(std::string_view bytes, JwcFileContents* out, JwcFault* fault) {
  *out = JwcFileContents{};
  *fault = {};
  // Must be set before the parse, because ParseDrawing takes the header size and the scale format
  // from it.
  out->kind = JwcKindOf(bytes);
  switch (out->kind) {
    case JwcKind::kNone:
      return false;
    case JwcKind::kSymbol:
      return ParseSymbol(bytes, out, fault);
    default:
      return ParseDrawing(bytes, out, fault);
  }
}
