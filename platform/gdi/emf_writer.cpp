/*
 * Puts finished records one after another behind a 108-byte space left for the header, which can
 * be filled only at the end because it holds the totals. Add() and AddWords() ask Fits() and then
 * Room(), which hands out bytes in the growing vector or, after StreamTo(), in a block that
 * Flush() passes to the file. A failure sticks in failed_: later records are dropped and Close()
 * reports it. Otherwise Close() adds the end record, then writes the header over its space.
 */
#include "platform/gdi/emf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/fs/fs.h"
#include "platform/gdi/emf_format.h"

namespace plat::gdi::emf {
namespace {

// A streamed metafile goes to its file in blocks of this size (a record larger than it in a
// block of its own size).
constexpr size_t kStreamBlock = size_t{1} << 18;
// A flush to the disk is started each time this many more bytes were streamed.
constexpr size_t kFlushBehindStep = static_cast<size_t>(fs::ReplacementFile::kFlushBehindBytes);

// The buffer of the last finished record of this thread, taken by the next one.
thread_local std::vector<uint8_t> g_spare_record;

// Rounds to the nearest unit: pixel 100 on a device 320 mm and 1024 pixels wide is 100 * 100 * 320
// / 1024 = 3125. A device without pixels gives 0.
int32_t ToHundredthsMm(int64_t pixels, int32_t mm, int32_t px) {
  if (px <= 0) return 0;
  return static_cast<int32_t>(std::llround(static_cast<double>(pixels) * 100.0 * mm / px));
}

}  // namespace

// The buffer taken over still holds old bytes; used_ starts at 0 and each field overwrites them,
// which is why gaps need Zeros(). A second record alive at the same time finds the spare empty and
// grows its own.
Record::Record(uint32_t type) : bytes_(std::move(g_spare_record)) {
  U32(type);
  U32(0);  // size, written by Finish()
}

Record::~Record() {
  g_spare_record = std::move(bytes_);
}

void Record::U16s(const char16_t* v, size_t n) {
  uint8_t* p = Room(2 * n);
  for (size_t i = 0; i < n; ++i) {
    PutLe16(p + 2 * i, v[i]);
  }
}

void Record::RectL(const Rect& r) {
  I32(r.left);
  I32(r.top);
  I32(r.right);
  I32(r.bottom);
}

// The span points into this record's buffer, so use it before the record changes or dies. With 30
// bytes used, two zeros are added and the size field says 32.
std::span<const uint8_t> Record::Finish() {
  Pad4();
  PutLe32(bytes_.data() + 4, static_cast<uint32_t>(used_));
  return {bytes_.data(), used_};
}

// base_ can point into held_ here because held_ is declared, and so built, first.
Writer::Writer() : held_(kHeaderSize, 0), base_(held_.data()), capacity_(kHeaderSize),
                   used_(kHeaderSize) {}

void Writer::StreamTo(fs::ReplacementFile* file) {
  stream_ = file;
  // The header's placeholder starts the first block.
  block_.assign(std::max(kStreamBlock, used_), '\0');
  std::memcpy(block_.data(), base_, used_);
  held_ = {};
  base_ = reinterpret_cast<uint8_t*>(block_.data());
  capacity_ = block_.size();
}

bool Writer::Fits(size_t bytes) {
  // Each record added has left at least kEofSize bytes below the limit, so the subtraction can't
  // wrap.
  if (failed_ || bytes > kMaxMetafileBytes - kEofSize - size()) failed_ = true;
  return !failed_;
}

void Writer::MakeRoom(size_t n) {
  if (stream_ != nullptr) {
    // The result isn't needed: even after a failed write the block gets new room, so the caller of
    // Room() has somewhere to copy to.
    Flush();
    block_.resize(std::max(kStreamBlock, n));
    base_ = reinterpret_cast<uint8_t*>(block_.data());
    capacity_ = block_.size();
    return;
  }
  held_.resize(std::max(2 * held_.size(), used_ + n));
  // The resize may have moved the bytes, so base_ is taken again.
  base_ = held_.data();
  capacity_ = held_.size();
}

bool Writer::Flush() {
  if (stream_ == nullptr || used_ == 0) return stream_error_ == 0;
  block_.resize(used_);
  if (stream_error_ == 0 && !stream_->WriteBehind(&block_)) {
    // 0 in stream_error_ means no failure, so EIO stands in when errno was not set.
    stream_error_ = errno != 0 ? errno : EIO;
  }
  streamed_ += used_;
  used_ = 0;
  // The block came back empty, with the room of one written; not after a failure.
  block_.clear();
  base_ = nullptr;
  capacity_ = 0;
  if (stream_error_ != 0) {
    failed_ = true;
    return false;
  }
  if (streamed_ - streamed_at_flush_ >= kFlushBehindStep) {
    stream_->FlushBehind();
    streamed_at_flush_ = streamed_;
  }
  return true;
}

void Writer::Add(Record& record) {
  const std::span<const uint8_t> r = record.Finish();
  if (!Fits(r.size())) return;
  std::memcpy(Room(r.size()), r.data(), r.size());
  ++records_;
}

void Writer::AddWords(uint32_t type, std::initializer_list<uint32_t> values) {
  const size_t size = 8 + 4 * values.size();
  if (!Fits(size)) return;
  uint8_t* p = Room(size);
  PutLe32(p, type);
  PutLe32(p + 4, static_cast<uint32_t>(size));
  p += 8;
  for (uint32_t v : values) {
    PutLe32(p, v);
    p += 4;
  }
  ++records_;
}

void Writer::AddBounds(const Rect& box) {
  Rect r{std::min(box.left, box.right), std::min(box.top, box.bottom),
         std::max(box.left, box.right), std::max(box.top, box.bottom)};
  // The first box replaces bounds_, so its initial value never widens the result.
  if (!drawn_) {
    bounds_ = r;
    drawn_ = true;
    return;
  }
  bounds_.left = std::min(bounds_.left, r.left);
  bounds_.top = std::min(bounds_.top, r.top);
  bounds_.right = std::max(bounds_.right, r.right);
  bounds_.bottom = std::max(bounds_.bottom, r.bottom);
}

void Writer::NoteHandle(uint32_t index) {
  handles_ = std::max(handles_, index + 1);
}

Rect Writer::bounds() const {
  return drawn_ ? bounds_ : Rect{0, 0, -1, -1};
}

bool Writer::Close(const DeviceFacts& ref, const std::optional<Rect>& frame,
                   std::vector<uint8_t>* out, std::string* error) {
  if (stream_error_ != 0) {
    *error = "the metafile could not be written: " + std::string(std::strerror(stream_error_));
    return false;
  }
  if (failed_ || !Fits(kEofSize)) {
    *error = "the metafile would be larger than " + std::to_string(kMaxMetafileBytes) + " bytes";
    return false;
  }
  // The header stores this count in 16 bits.
  if (handles_ > 0xFFFF) {
    *error = "the metafile needs more than 65535 object handles";
    return false;
  }
  // Added before the header is built, so that size() and records_ count it.
  Record eof(kEof);
  eof.U32(0);   // palette entries
  eof.U32(16);  // their offset
  eof.U32(kEofSize);
  Add(eof);

  const Rect b = bounds();
  Rect f{};
  if (frame) {
    f = *frame;
  } else if (drawn_) {
    f = {ToHundredthsMm(b.left, ref.horz_size, ref.horz_res),
         ToHundredthsMm(b.top, ref.vert_size, ref.vert_res),
         ToHundredthsMm(b.right, ref.horz_size, ref.horz_res),
         ToHundredthsMm(b.bottom, ref.vert_size, ref.vert_res)};
  }
  Record h(kHeader);
  h.RectL(b);
  h.RectL(f);
  h.U32(kSignature);
  h.U32(kVersion);
  h.U32(static_cast<uint32_t>(size()));
  h.U32(records_);
  h.U16(static_cast<uint16_t>(handles_));
  h.U16(0);
  h.U32(0);  // description
  h.U32(0);
  h.U32(0);  // palette
  h.I32(ref.horz_res);
  h.I32(ref.vert_res);
  h.I32(ref.horz_size);
  h.I32(ref.vert_size);
  h.U32(0);  // pixel format
  h.U32(0);
  h.U32(0);  // OpenGL
  h.I32(ref.horz_size * 1000);
  h.I32(ref.vert_size * 1000);
  const std::span<const uint8_t> header = h.Finish();
  failed_ = true;  // a closed writer takes nothing more
  if (stream_ != nullptr) {
    // The header over its placeholder at the file's start, once every record is out.
    out->clear();
    std::FILE* file = stream_->get();
    if (!Flush()) {
      *error = "the metafile could not be written: " + std::string(std::strerror(stream_error_));
      return false;
    }
    if (const int err = stream_->DrainWrites(); err != 0) {
      stream_error_ = err;
    } else if (fseeko(file, 0, SEEK_SET) != 0 ||
               std::fwrite(header.data(), 1, header.size(), file) != header.size() ||
               fseeko(file, 0, SEEK_END) != 0) {
      stream_error_ = errno != 0 ? errno : EIO;
    }
    if (stream_error_ != 0) {
      *error = "the metafile could not be written: " + std::string(std::strerror(stream_error_));
      return false;
    }
    return true;
  }
  std::copy(header.begin(), header.end(), held_.begin());
  // Drops the unused room left by doubling.
  held_.resize(used_);
  *out = std::move(held_);
  held_.clear();
  used_ = capacity_ = 0;
  base_ = nullptr;
  return true;
}

}  // namespace plat::gdi::emf
