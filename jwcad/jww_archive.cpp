/*
 * Reads and writes the archive forms of JWW files: numbers, length-prefixed strings, list counts
 * and class introductions. The reader is opened on a file first; bytes its buffer lacks come
 * through ReadAcross, which has Fill load the file from the wanted offset. The reading methods
 * share the position, the buffer window and the fault flag, so a fault stops later reads until it
 * is cleared. The sink works apart from the reader and gathers its bytes in memory until Take
 * hands them over.
 */
#include "jwcad/jww_archive.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/text/cp932.h"

namespace jww {

namespace {

// The reader's buffer: large enough that the object readers, which move back and forth
// within an object, almost never leave it.
constexpr size_t kBufferSize = 256 * 1024;

// Entry 0 is a placeholder, so a class code indexes its name directly; the order must follow the
// Class enum.
constexpr const char* kClassNames[kClassCount + 1] = {
    nullptr,     "CDataSen",  "CDataEnko",   "CDataTen", "CDataMoji",
    "CDataSolid", "CDataBlock", "CDataSunpou", "CDataList",
};

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

const char* ClassName(int code) {
  return code >= 1 && code <= kClassCount ? kClassNames[code] : nullptr;
}

int ClassByName(std::string_view name) {
  // Starts at 1 because entry 0 is a null pointer, which must not be compared with a string view.
  for (int c = 1; c <= kClassCount; ++c) {
    if (name == kClassNames[c]) return c;
  }
  return 0;
}

int64_t Utf16ToCp932Replacing(std::u16string_view text, std::string* cp932) {
  cp932->clear();
  bool ascii = true;
  for (char16_t c : text) ascii = ascii && c < 0x80;
  if (ascii) {
    cp932->reserve(text.size());
    for (char16_t c : text) cp932->push_back(static_cast<char>(c));
    return 0;
  }
  plat::text::Converted whole = plat::text::Utf16ToCp932(text);
  if (whole.ok()) {
    *cp932 = std::move(whole.text);
    return 0;
  }
  // Character by character, so that one character without a CP932 form costs only itself.
  int64_t replaced = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) n = 2;
    if (text[i] < 0x80) {
      cp932->push_back(static_cast<char>(text[i]));
    } else {
      plat::text::Converted one = plat::text::Utf16ToCp932(text.substr(i, n));
      if (one.ok()) {
        *cp932 += one.text;
      } else {
        cp932->push_back('?');
        ++replaced;
      }
    }
    i += n;
  }
  return replaced;
}

void ArchiveSink::String(std::string_view cp932) {
  const size_t n = cp932.size();
  // 300 bytes get the prefix FF 2C 01; 65534 bytes already take the 32-bit form, FF FF FF FE FF 00
  // 00.
  if (n < kStringWordLength) {
    U8(static_cast<uint8_t>(n));
  } else if (n < kStringUnicodeMarker) {
    U8(kStringWordLength);
    U16(static_cast<uint16_t>(n));
  } else {
    U8(kStringWordLength);
    U16(kStringDwordLength);
    U32(static_cast<uint32_t>(std::min<size_t>(n, UINT32_MAX)));
  }
  Raw(cp932.data(), std::min<size_t>(n, UINT32_MAX));
}

void ArchiveSink::Grow(size_t n) {
  // Doubling keeps copies rare when many small values are put: with 256 bytes of room, 250 used
  // and 10 more wanted, max(512, 260, 256) gives 512.
  const size_t room = std::max({room_size_ * 2, size_ + n, size_t{256}});
  std::unique_ptr<char[]> grown(new char[room]);
  if (size_ > 0) std::memcpy(grown.get(), room_.get(), size_);
  room_ = std::move(grown);
  room_size_ = room;
}

std::string ArchiveSink::Take() {
  std::string bytes(room_.get() != nullptr ? room_.get() : "", size_);
  room_.reset();
  room_size_ = 0;
  size_ = 0;
  return bytes;
}

// Schema 600 and "CDataSen" give FF FF 58 02 08 00, then the eight letters without a terminator.
void ArchiveSink::NewClass(uint16_t schema, std::string_view name) {
  U16(kNewClassTag);
  U16(schema);
  U16(static_cast<uint16_t>(name.size()));
  Raw(name.data(), name.size());
}

ArchiveReader::ArchiveReader() : buffer_(new char[kBufferSize]) {}
ArchiveReader::~ArchiveReader() = default;
ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
ArchiveReader& ArchiveReader::operator=(ArchiveReader&&) noexcept = default;

bool ArchiveReader::Open(std::string_view path) {
  Close();
  // A pipe or device under the drawing's name would stop the open or the read.
  if (!plat::fs::IsFile(path)) return false;
  file_ = plat::fs::File::Open(path, "rb");
  if (!file_) return false;
  plat::fs::Entry entry;
  if (!plat::fs::Stat(path, &entry)) {
    Close();
    return false;
  }
  // Taken once here; the later range checks compare against this size.
  size_ = static_cast<int64_t>(entry.size);
  return true;
}

void ArchiveReader::Close() {
  file_.Close();
  size_ = pos_ = 0;
  // An emptied window keeps Read from serving the previous file's bytes after the next Open.
  buffer_start_ = 0;
  buffer_length_ = 0;
  failed_ = false;
  fault_offset_ = 0;
  replaced_ = 0;
}

bool ArchiveReader::Fail(int64_t offset) {
  // The first fault keeps its offset until ClearFault().
  if (!failed_) fault_offset_ = offset;
  failed_ = true;
  return false;
}

bool ArchiveReader::Seek(int64_t offset) {
  if (failed_) return false;
  if (offset < 0 || offset > size_) return Fail(offset);
  pos_ = offset;
  return true;
}

// The window is emptied before reading, so a failed fill leaves no stale bytes. Short reads are
// continued, and an error after some bytes still counts as success.
bool ArchiveReader::Fill(int64_t offset) {
  buffer_start_ = offset;
  buffer_length_ = 0;
  const int fd = fileno(file_.get());
  while (buffer_length_ < kBufferSize && offset + static_cast<int64_t>(buffer_length_) < size_) {
    const ssize_t got = pread(fd, buffer_.get() + buffer_length_, kBufferSize - buffer_length_,
                              offset + static_cast<int64_t>(buffer_length_));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    buffer_length_ += static_cast<size_t>(got);
  }
  return buffer_length_ > 0;
}

bool ArchiveReader::ReadAcross(void* out, size_t n) {
  if (failed_ || !file_) return false;
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(size_ - pos_)) return Fail(pos_);
  char* dst = static_cast<char*>(out);
  int64_t at = pos_;
  size_t left = n;
  // With the first 262144 bytes buffered, 8 bytes at 262140 take 4 from the buffer, refill at
  // 262144 and take the other 4.
  while (left > 0) {
    if (at < buffer_start_ || at >= buffer_start_ + static_cast<int64_t>(buffer_length_)) {
      if (!Fill(at)) return Fail(at);
    }
    const size_t from = static_cast<size_t>(at - buffer_start_);
    const size_t take = std::min(left, buffer_length_ - from);
    std::memcpy(dst, buffer_.get() + from, take);
    dst += take;
    at += static_cast<int64_t>(take);
    left -= take;
  }
  // The position moves after the last copy, so a failed read leaves it where it was.
  pos_ = at;
  return true;
}

bool ArchiveReader::Peek(int64_t offset, void* out, size_t n) {
  if (failed_ || offset < 0 || offset > size_ ||
      static_cast<uint64_t>(n) > static_cast<uint64_t>(size_ - offset)) {
    return false;
  }
  const int64_t saved = pos_;
  pos_ = offset;
  const bool ok = Read(out, n);
  pos_ = saved;
  return ok;
}

bool ArchiveReader::StringLength(uint64_t* units, bool* utf16) {
  *utf16 = false;
  uint8_t b;
  if (!U8(&b)) return false;
  if (b < kStringWordLength) {
    *units = b;
    return true;
  }
  uint16_t w;
  if (!U16(&w)) return false;
  if (w == kStringUnicodeMarker) {
    *utf16 = true;
    if (!U8(&b)) return false;
    if (b < kStringWordLength) {
      *units = b;
      return true;
    }
    // The marker is not tested again: 0xFFFE here is a length of 65534 units.
    if (!U16(&w)) return false;
  }
  if (w < kStringDwordLength) {
    *units = w;
    return true;
  }
  uint32_t d;
  if (!U32(&d)) return false;
  *units = d;
  return true;
}

bool ArchiveReader::StringBytes(uint64_t* bytes, bool* utf16) {
  const int64_t start = pos_;
  uint64_t units;
  if (!StringLength(&units, utf16)) {
    // The failed length read noted its own offset; callers are given the string's start instead.
    fault_offset_ = start;
    return false;
  }
  *bytes = *utf16 ? units * 2 : units;
  return *bytes <= static_cast<uint64_t>(Remaining()) || Fail(start);
}

bool ArchiveReader::String(std::string* cp932) {
  cp932->clear();
  uint64_t bytes;
  bool utf16;
  if (!StringBytes(&bytes, &utf16)) return false;
  if (!utf16) {
    // StringBytes has already held the length against the file, so a damaged one cannot ask for a
    // huge allocation.
    cp932->resize(bytes);
    return Read(cp932->data(), bytes);
  }
  std::u16string text(bytes / 2, u'\0');
  if (!Read(text.data(), bytes)) return false;
  replaced_ += Utf16ToCp932Replacing(text, cp932);
  return true;
}

bool ArchiveReader::SkipString() {
  uint64_t bytes;
  bool utf16;
  return StringBytes(&bytes, &utf16) && Skip(static_cast<int64_t>(bytes));
}

bool ArchiveReader::Count(uint32_t* count) {
  uint16_t w;
  if (!U16(&w)) return false;
  if (w != kListDwordCount) {
    *count = w;
    return true;
  }
  // FF FF 78 56 34 12 gives 0x12345678.
  return U32(count);
}

}  // namespace jww
