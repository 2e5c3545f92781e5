// The serialisation layer of JWW files: the framework archive in which Jw_cad stores its
// drawings. Integers are little-endian, reals IEEE doubles; strings, object lists and the
// class and object tags take the archive's own forms (below). The reader here checks every
// length and count against the file; the JWW writer sits beside it on the same constants.
//
// Strings (length, then the text; no terminator):
//   length < 0xFF             1 byte
//   length < 0xFFFF           0xFF, then a 16-bit length
//   longer                    0xFF, 0xFFFF, then a 32-bit length
//   UTF-16 text               0xFF, 0xFFFE (the marker), then the same length forms counted
//                             in UTF-16 code units, then the UTF-16LE text. Version 700 files
//                             write every string so; older ones write CP932 bytes.
// Object lists: a 16-bit count, or 0xFFFF and a 32-bit count; then the objects.
// Tags before each object:
//   0x0000                    no object
//   0xFFFF                    new class: 16-bit schema, 16-bit name length, the name; the
//                             object follows
//   0x8000 | index            object of the class introduced at archive index `index`
//   0x7FFF                    long index: a 32-bit value follows whose low 31 bits are the
//                             class index (0xFF7F is taken the same way)
//   other (bit 15 clear)      a reference to an object read earlier
// Archive indexes count class introductions and objects together in stream order from 1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

namespace jww {

inline constexpr uint16_t kNullTag = 0x0000;
inline constexpr uint16_t kNewClassTag = 0xFFFF;
inline constexpr uint16_t kClassTagBit = 0x8000;
inline constexpr uint16_t kLongIndexTag = 0x7FFF;
inline constexpr uint16_t kLongIndexTagSwapped = 0xFF7F;
inline constexpr uint32_t kLongIndexMask = 0x7FFFFFFF;

inline constexpr uint8_t kStringWordLength = 0xFF;
inline constexpr uint16_t kStringUnicodeMarker = 0xFFFE;
inline constexpr uint16_t kStringDwordLength = 0xFFFF;
inline constexpr uint16_t kListDwordCount = 0xFFFF;

// The longest class name the reader takes ("CDataSunpou" is the longest of Jw_cad's).
inline constexpr uint16_t kMaxClassNameLength = 64;

// The eight classes of a JWW file, numbered as the reader's tag codes.
enum Class : int {
  kLine = 1,       // CDataSen
  kArc = 2,        // CDataEnko
  kPoint = 3,      // CDataTen
  kText = 4,       // CDataMoji
  kSolid = 5,      // CDataSolid
  kInsert = 6,     // CDataBlock
  kDimension = 7,  // CDataSunpou
  kList = 8,       // CDataList (block definition)
};
inline constexpr int kClassCount = 8;

// "CDataSen" ... for 1-8; nullptr otherwise.
const char* ClassName(int code);
// The class code of a class name, 0 for a name that is none of the eight.
int ClassByName(std::string_view name);

// A JWW file read through a buffer of its own, with every read checked against the file's
// size. A read that would pass the end (or fails) reads nothing, returns false and marks the
// reader failed with the offset it was attempted at; later reads keep failing until
// ClearFault(). A seek beyond the end fails the same way.
class ArchiveReader {
 public:
  ArchiveReader();
  ~ArchiveReader();
  ArchiveReader(ArchiveReader&&) noexcept;
  ArchiveReader& operator=(ArchiveReader&&) noexcept;

  // Opens `path` (CP932) for reading; false (errno set) when it cannot be opened.
  bool Open(std::string_view path);
  void Close();
  bool is_open() const { return static_cast<bool>(file_); }

  int64_t size() const { return size_; }
  int64_t Tell() const { return pos_; }
  int64_t Remaining() const { return size_ - pos_; }
  bool Seek(int64_t offset);
  bool Skip(int64_t bytes) { return Seek(pos_ + bytes); }

  // `n` bytes at the position, which moves past them; false (a fault) when they are not all
  // in the file. The fields of a drawing are mostly read from the buffer, here.
  bool Read(void* out, size_t n) {
    const int64_t from = pos_ - buffer_start_;
    if (from >= 0 && static_cast<uint64_t>(from) + n <= buffer_length_ && !failed_ && file_) {
      std::memcpy(out, buffer_.get() + from, n);
      pos_ += static_cast<int64_t>(n);
      return true;
    }
    return ReadAcross(out, n);
  }
  bool U8(uint8_t* v) { return Read(v, 1); }
  bool U16(uint16_t* v) { return Read(v, 2); }
  bool I16(int16_t* v) { return Read(v, 2); }
  bool U32(uint32_t* v) { return Read(v, 4); }
  bool I32(int32_t* v) { return Read(v, 4); }
  bool F64(double* v) { return Read(v, 8); }
  // Reads `n` bytes at `offset` without moving the position; false when they are not all
  // in the file (not a fault).
  bool Peek(int64_t offset, void* out, size_t n);

  // A string in any of the forms above, as CP932: UTF-16 texts are converted, and a
  // character without a CP932 form becomes '?' (counted in replaced_characters()). False
  // when the length or the text runs past the end of the file.
  bool String(std::string* cp932);
  bool SkipString();
  // An object-list count in either form.
  bool Count(uint32_t* count);

  bool failed() const { return failed_; }
  int64_t fault_offset() const { return fault_offset_; }
  void ClearFault() { failed_ = false; }
  int64_t replaced_characters() const { return replaced_; }

 private:
  bool Fail(int64_t offset);
  // Read() for bytes not all in the buffer: the buffer is filled anew where they lie.
  bool ReadAcross(void* out, size_t n);
  // The string's length, and whether it is UTF-16 (`units` then counts code units).
  bool StringLength(uint64_t* units, bool* utf16);
  // The length and form of the string at the position, in bytes, checked against the file.
  bool StringBytes(uint64_t* bytes, bool* utf16);
  bool Fill(int64_t offset);

  plat::fs::File file_;
  int64_t size_ = 0;
  int64_t pos_ = 0;
  std::unique_ptr<char[]> buffer_;
  int64_t buffer_start_ = 0;
  size_t buffer_length_ = 0;
  bool failed_ = false;
  int64_t fault_offset_ = 0;
  int64_t replaced_ = 0;
};

// The writing side: values appended to a byte string in the archive's forms (CP932 strings
// only; version 700's UTF-16 strings are never written).
class ArchiveSink {
 public:
  void U8(uint8_t v) { Raw(&v, 1); }
  void U16(uint16_t v) { Raw(&v, 2); }
  void I16(int16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void I32(int32_t v) { Raw(&v, 4); }
  void F64(double v) { Raw(&v, 8); }
  // Values of a fixed size are copied in one move into the room kept behind the bytes.
  void Raw(const void* p, size_t n) {
    if (n > room_size_ - size_) Grow(n);
    std::memcpy(room_.get() + size_, p, n);
    size_ += n;
  }
  // A CP932 string with its length in the form the length needs: one byte below 0xFF, 0xFF
  // and a 16-bit length below 0xFFFE, else 0xFF, 0xFFFF and a 32-bit length. A length byte
  // of 0xFF would be the long-string marker, and 0xFFFE the UTF-16 marker.
  void String(std::string_view cp932);
  // A class introduction: 0xFFFF, the schema, the name's length and the name.
  void NewClass(uint16_t schema, std::string_view name);

  const char* data() const { return room_.get(); }
  size_t size() const { return size_; }
  void clear() { size_ = 0; }
  // Drops the bytes put after the first `size`.
  void Truncate(size_t size) { size_ = std::min(size, size_); }
  // The bytes put, taken out: the sink is empty after.
  std::string Take();

 private:
  // Makes room for `n` more bytes. The room is left as allocated: what is never put into
  // takes no memory.
  void Grow(size_t n);

  std::unique_ptr<char[]> room_;  // the bytes put, then room for more
  size_t room_size_ = 0;
  size_t size_ = 0;
};

// UTF-16 text to CP932; each character without a CP932 form (and each unpaired surrogate)
// becomes '?'. Returns how many were replaced.
int64_t Utf16ToCp932Replacing(std::u16string_view text, std::string* cp932);

}  // namespace jww
