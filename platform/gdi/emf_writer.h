// The record layer of the metafile writer: builds little-endian, 4-byte aligned records,
// keeps the count, the handle-table size and the union of the drawn bounds, and on
// Close() appends EMR_EOF and fills in the header.
//
// EMR_HEADER as written (offsets in bytes):
//   0 type (1)  4 size (108)  8 bounds, inclusive device units (4 x int32)
//  24 frame in 0.01 mm (4 x int32)  40 signature " EMF"  44 version 0x10000
//  48 bytes of the whole metafile  52 records, header and EOF included
//  56 handles (uint16; table size, index 0 being the metafile)  58 reserved
//  60 description length and 64 offset (0: none)  68 palette entries (0)
//  72 reference device size in pixels  80 in millimetres (2 x int32 each)
//  88 pixel-format size and 92 offset (0)  96 OpenGL (0)
// 100 reference device size in micrometres (2 x int32)
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace plat::fs {
class ReplacementFile;
}

namespace plat::gdi::emf {

// `v` at `to` in little-endian order.
inline void PutLe16(uint8_t* to, uint16_t v) {
  to[0] = static_cast<uint8_t>(v);
  to[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* to, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(to, &v, 4);
  } else {
    to[0] = static_cast<uint8_t>(v);
    to[1] = static_cast<uint8_t>(v >> 8);
    to[2] = static_cast<uint8_t>(v >> 16);
    to[3] = static_cast<uint8_t>(v >> 24);
  }
}

// Largest metafile the writer builds (bytes); past it the writer fails instead of growing.
inline constexpr size_t kMaxMetafileBytes = size_t{1} << 30;

// One record, built in a buffer that the records of a thread pass on to each other (a
// metafile of a large drawing holds millions of them).
class Record {
 public:
  explicit Record(uint32_t type);
  ~Record();
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  void U8(uint8_t v) { *Room(1) = v; }
  void U16(uint16_t v) { PutLe16(Room(2), v); }
  void U32(uint32_t v) { PutLe32(Room(4), v); }
  // `n` 16-bit values in a row.
  void U16s(const char16_t* v, size_t n);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void RectL(const Rect& r);
  void Zeros(size_t n) { std::memset(Room(n), 0, n); }
  void Pad4() { Zeros((4 - used_ % 4) % 4); }
  size_t size() const { return used_; }
  // Pads to 4 bytes and writes the size field; the record's bytes.
  std::span<const uint8_t> Finish();

 private:
  // Room for `n` more bytes, for the caller to fill.
  uint8_t* Room(size_t n) {
    if (n > bytes_.size() - used_) bytes_.resize(std::max(2 * bytes_.size(), used_ + n));
    uint8_t* at = bytes_.data() + used_;
    used_ += n;
    return at;
  }

  // Kept at its full size, filled up to used_ (see Writer).
  std::vector<uint8_t> bytes_;
  size_t used_ = 0;
};

class Writer {
 public:
  Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Sends the records to `file` (open, empty) a block at a time instead of keeping the
  // metafile in memory: each block is written behind (ReplacementFile::WriteBehind) while
  // the next one is built, and a flush to the disk is started now and then so that the
  // commit finds little left to wait for. Close() then writes the header at the file's
  // start and gives no bytes; the commit stays the caller's. Before the first record.
  void StreamTo(fs::ReplacementFile* file);

  // False when a record of `bytes` would take the metafile past kMaxMetafileBytes; the
  // writer has then failed for good (nothing more is added).
  bool Fits(size_t bytes);
  void Add(Record& record);
  // A record of `type` holding `values` and nothing else, the same bytes as a Record of
  // them added, without building one.
  void AddWords(uint32_t type, std::initializer_list<uint32_t> values);
  // Unites an inclusive box with the bounds of what was drawn (corners in any order).
  void AddBounds(const Rect& inclusive);
  // Notes that handle-table index `index` is in use.
  void NoteHandle(uint32_t index);
  bool failed() const { return failed_; }
  // The errno of a write to the stream that failed; 0 when none did.
  int stream_error() const { return stream_error_; }
  // Inclusive bounds so far; (0, 0, -1, -1) when nothing was drawn.
  Rect bounds() const;

  // Ends the metafile: appends EMR_EOF and fills in the header from the reference device
  // and the frame (0.01 mm; without one, the bounds converted with the reference device's
  // millimetres per pixel). False when the writer has failed; `error` says why. A streamed
  // metafile is then complete in its file and `out` stays empty.
  bool Close(const DeviceFacts& reference, const std::optional<Rect>& frame,
             std::vector<uint8_t>* out, std::string* error);

 private:
  // Room for `n` more bytes at the end of the metafile, for the caller to fill; after
  // Fits(n).
  uint8_t* Room(size_t n) {
    if (n > capacity_ - used_) MakeRoom(n);
    uint8_t* at = base_ + used_;
    used_ += n;
    return at;
  }
  // Room() when the room left is too small: the block goes to the stream, or the metafile
  // in memory grows.
  void MakeRoom(size_t n);
  // Bytes of the metafile so far, streamed or held.
  size_t size() const { return streamed_ + used_; }
  // The block to the stream; false (and failed for good) when it cannot be written.
  bool Flush();

  // The bytes are filled in place, in the metafile held in memory or in the block for the
  // stream, each kept at its full size with `used_` bytes of it filled (growing a container
  // record by record would clear each record's room before it is filled).
  std::vector<uint8_t> held_;
  std::string block_;
  uint8_t* base_ = nullptr;  // held_ or block_
  size_t capacity_ = 0;      // bytes at base_
  size_t used_ = 0;          // of them filled
  fs::ReplacementFile* stream_ = nullptr;
  size_t streamed_ = 0;
  size_t streamed_at_flush_ = 0;  // streamed_ when the last flush to the disk started
  int stream_error_ = 0;  // errno of a failed write to the stream
  uint32_t records_ = 1;  // the header
  uint32_t handles_ = 1;  // index 0 is the metafile itself
  bool drawn_ = false;
  Rect bounds_;
  bool failed_ = false;
};

}  // namespace plat::gdi::emf
