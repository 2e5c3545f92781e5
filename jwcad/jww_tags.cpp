#include "jwcad/jww_tags.h"

#include <cstring>
#include <string>

#include "core/messages.h"
#include "jwcad/jww_reader_state.h"
#include "platform/ui/ui.h"

namespace {

// "FF FF" + schema + name length + "CData": the 11 bytes the object search looks for.
constexpr size_t kIntroductionProbe = 11;
// The bytes after the header before the count word (current text, arrangement, shifts).
constexpr int64_t kHeaderTail = 100;
// Resynchronisation is not offered within this many objects of the end of the list.
constexpr int64_t kResyncMargin = 10;
// Schema 230 as the writer of this system introduces its classes.
constexpr unsigned char kSchema230[2] = {0xE6, 0x00};

JwwReaderState& S() {
  return QxJwwReader;
}

uint16_t Word(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool IsIntroduction(const unsigned char* p) {
  return p[0] == 0xFF && p[1] == 0xFF && std::memcmp(p + 6, "CData", 5) == 0;
}

// The class introduced at archive index `index`, 0 for none.
int ClassAtIndex(int64_t index) {
  if (index <= 0) return 0;
  for (int c = 1; c <= jww::kClassCount; ++c) {
    if (S().class_index[c] == index) return c;
  }
  return 0;
}

// Reads a class introduction after its 0xFFFF: schema, name length, name. The class code,
// 0 for a name that is none of the eight (or a damaged introduction).
int ReadIntroduction() {
  jww::ArchiveReader& in = S().in;
  uint16_t schema, length;
  if (!in.U16(&schema) || !in.U16(&length) || length > jww::kMaxClassNameLength) return 0;
  char name[jww::kMaxClassNameLength];
  if (!in.Read(name, length)) return 0;
  return jww::ClassByName(std::string_view(name, length));
}

// A class introduced: it takes the next archive index (an introduction inside a block
// definition keeps an index already recorded), and its object the one after.
int Introduced(int code) {
  JwwReaderState& s = S();
  ++s.running_index;
  if (s.inside_block == 0 || s.class_index[code] == 0) s.class_index[code] = s.running_index;
  ++s.running_index;
  return code;
}

int Resynchronise(int64_t offset) {
  JwwReaderState& s = S();
  if (s.running_index + kResyncMargin >= s.object_count_plus_one) return kJwwTagUnknown;
  if (s.resync_answer == kResyncNotAsked) {
    const int answer = AskYesNo(
        "読込みを途中で中断した可能性があります。\n再読込みを試みますか？(%d/%d add=%X)\n"
        "(再読込みは動作が不安定となる恐れがあります。)",
        static_cast<int>(s.running_index), static_cast<int>(s.object_count_plus_one),
        static_cast<unsigned>(offset));
    s.resync_answer = answer == plat::ui::kIdYes ? kResyncYes : kResyncNo;
  }
  if (s.resync_answer != kResyncYes) return kJwwTagUnknown;
  for (int64_t at = offset; at < offset + kResyncPositions && at < s.in.size(); ++at) {
    const int code = GuessJwwObjectAt(at);
    if (code == 0) continue;
    // The object found starts at `at`: the reading goes on after its tag word.
    s.in.Seek(at + 2);
    ++s.running_index;
    return code;
  }
  return kJwwTagEnd;
}

// Skips a string at `*at` within the file; false when it does not fit.
bool SkipStringAt(int64_t* at) {
  jww::ArchiveReader& in = S().in;
  const int64_t saved = in.Tell();
  bool ok = in.Seek(*at) && in.SkipString();
  if (ok) *at = in.Tell();
  in.ClearFault();
  in.Seek(saved);
  return ok;
}

}  // namespace

bool FindJwwObjectList() {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  const int64_t size = in.size();
  unsigned char window[4096 + kIntroductionProbe];
  for (int64_t at = s.search_start; at + static_cast<int64_t>(kIntroductionProbe) <= size;) {
    const size_t n = static_cast<size_t>(
        std::min<int64_t>(sizeof window, size - at));
    if (!in.Peek(at, window, n)) return false;
    for (size_t i = 0; i + kIntroductionProbe <= n; ++i) {
      if (!IsIntroduction(window + i)) continue;
      const int64_t found = at + static_cast<int64_t>(i);
      unsigned char before[6] = {};
      if (found >= 6 && in.Peek(found - 6, before, 6) && Word(before) == jww::kListDwordCount) {
        uint32_t count;
        std::memcpy(&count, before + 2, 4);
        s.object_count_plus_one = static_cast<int64_t>(count) + 1;
      } else if (found >= 2 && in.Peek(found - 2, before, 2)) {
        s.object_count_plus_one = Word(before) + 1;
      } else {
        s.object_count_plus_one = 1;
      }
      s.list_start = found;
      return true;
    }
    at += static_cast<int64_t>(n - kIntroductionProbe + 1);
  }
  // No class at all: an empty drawing has its count 0 right after the header, as a word or
  // in the long form (0xFFFF and a 32-bit 0, as this system's writer writes every count),
  // whose last word is then read as the short form's.
  unsigned char count[6];
  const int64_t at = s.search_start + kHeaderTail;
  if (s.is_jws != 0 || !in.Peek(at, count, 2)) return false;
  if (Word(count) == 0) {
    s.list_start = at;
  } else if (Word(count) == jww::kListDwordCount && in.Peek(at, count, 6) &&
             Word(count + 2) == 0 && Word(count + 4) == 0) {
    s.list_start = at + 4;
  } else {
    return false;
  }
  s.object_count_plus_one = 1;
  return true;
}

int ReadJwwObjectTag() {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  const int64_t offset = in.Tell();
  uint16_t word;
  if (!in.U16(&word)) return kJwwTagEnd;
  int code = 0;
  if (word == jww::kNewClassTag) {
    code = ReadIntroduction();
    if (code != 0) return Introduced(code);
  } else if (word == jww::kLongIndexTag || word == jww::kLongIndexTagSwapped) {
    uint32_t index;
    if (in.U32(&index)) code = ClassAtIndex(index & jww::kLongIndexMask);
  } else if ((word & jww::kClassTagBit) != 0) {
    code = ClassAtIndex(word & ~jww::kClassTagBit);
  } else {
    // A plain word. Before the block definitions it is their count, followed by the
    // introduction of CDataList.
    unsigned char probe[4 + 9];
    if (word != 0 && in.Peek(offset + 2, probe, sizeof probe) &&
        Word(probe) == jww::kNewClassTag && Word(probe + 4) == 9 &&
        std::memcmp(probe + 6, "CDataLi", 7) == 0) {
      in.Skip(2);
      if (ReadIntroduction() == jww::kList) return Introduced(jww::kList);
      in.ClearFault();
      in.Seek(offset + 2);
    }
    return kJwwTagPlainWord;
  }
  if (code != 0) {
    ++s.running_index;
    return code;
  }
  // Unrecognised: the position is back at the tag unless a resynchronisation moves it.
  in.ClearFault();
  in.Seek(offset);
  return Resynchronise(offset);
}

int GuessJwwObjectAt(int64_t offset) {
  JwwReaderState& s = S();
  const int64_t head = s.head_size;
  const int64_t p = offset + 2;  // the object after the tag word
  const int64_t size = s.in.size();
  if (offset < 0 || offset + 2 > size) return 0;
  // Text: 68 bytes of data and two strings.
  int64_t at = p + head + 68;
  if (SkipStringAt(&at) && SkipStringAt(&at) && LooksLikeJwwObjectStart(at)) return jww::kText;
  if (LooksLikeJwwObjectStart(p + head + 20)) return jww::kPoint;
  if (LooksLikeJwwObjectStart(p + head + 32)) return jww::kLine;
  if (LooksLikeJwwObjectStart(p + head + 60)) return jww::kArc;
  if (LooksLikeJwwObjectStart(p + head + 44)) return jww::kInsert;
  unsigned char colour[2] = {};
  const bool own_colour = s.in.Peek(p + 5, colour, 2) && Word(colour) == 10;
  if (LooksLikeJwwObjectStart(p + head + 64 + (own_colour ? 4 : 0))) return jww::kSolid;
  // Dimension: its head, a line (head + 32), a text (head + 68 and two strings) and, from
  // version 420, the SXF mode, two lines and four points.
  at = p + 3 * head + 100;
  if (SkipStringAt(&at) && SkipStringAt(&at)) {
    if (s.version >= 420) at += 2 + 2 * (head + 32) + 4 * (head + 20);
    if (LooksLikeJwwObjectStart(at)) return jww::kDimension;
  }
  return 0;
}

bool LooksLikeJwwObjectStart(int64_t offset) {
  JwwReaderState& s = S();
  const int64_t size = s.in.size();
  if (offset == size) return true;
  if (offset < 0 || offset > size - 2) return false;
  unsigned char b[kIntroductionProbe] = {};
  const size_t n = static_cast<size_t>(std::min<int64_t>(sizeof b, size - offset));
  if (!s.in.Peek(offset, b, n)) return false;
  if (n == kIntroductionProbe && IsIntroduction(b)) return true;
  if (n == 2) return b[0] == 0 && b[1] == 0;
  // The head that would follow a 2-byte tag: colour, layer and group within range.
  unsigned char head[15] = {};
  if (!s.in.Peek(offset + 2, head, static_cast<size_t>(s.head_size))) return false;
  const int layer_at = s.head_size == 15 ? 9 : 7;
  if (Word(head + 5) > 10 || Word(head + layer_at) > 15 || Word(head + layer_at + 2) > 15) {
    return false;
  }
  if ((Word(b) & jww::kClassTagBit) != 0 &&
      (head[3] == 0 || head[3] == 1 || (head[2] == 0xFF && head[3] == 0xFF))) {
    return true;
  }
  auto schema_230 = [&](size_t at) {
    return at + 4 <= n && b[at] == 0xFF && b[at + 1] == 0xFF && b[at + 2] == kSchema230[0] &&
           b[at + 3] == kSchema230[1];
  };
  return schema_230(0) || schema_230(2);
}
