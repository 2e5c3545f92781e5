#include "platform/gdi/emf_writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/gdi/emf_format.h"

namespace plat::gdi::emf {
namespace {

// A streamed metafile goes to its file in blocks of this size.
constexpr size_t kStreamBlock = size_t{1} << 20;

// The buffer of the last finished record of this thread, taken by the next one.
thread_local std::vector<uint8_t> g_spare_record;

void PutLe32(uint8_t* to, uint32_t v) {
  to[0] = static_cast<uint8_t>(v);
  to[1] = static_cast<uint8_t>(v >> 8);
  to[2] = static_cast<uint8_t>(v >> 16);
  to[3] = static_cast<uint8_t>(v >> 24);
}

void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
  PutLe32(bytes->data() + at, v);
}

int32_t ToHundredthsMm(int64_t pixels, int32_t mm, int32_t px) {
  if (px <= 0) return 0;
  return static_cast<int32_t>(std::llround(static_cast<double>(pixels) * 100.0 * mm / px));
}

}  // namespace

Record::Record(uint32_t type) : bytes_(std::move(g_spare_record)) {
  bytes_.clear();
  U32(type);
  U32(0);  // size, written by Finish()
}

Record::~Record() {
  g_spare_record = std::move(bytes_);
}

void Record::U16(uint16_t v) {
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  bytes_.insert(bytes_.end(), b, b + 2);
}

void Record::U32(uint32_t v) {
  uint8_t b[4];
  PutLe32(b, v);
  bytes_.insert(bytes_.end(), b, b + 4);
}

void Record::U16s(const char16_t* v, size_t n) {
  const size_t at = bytes_.size();
  bytes_.resize(at + 2 * n);
  uint8_t* p = bytes_.data() + at;
  for (size_t i = 0; i < n; ++i) {
    p[2 * i] = static_cast<uint8_t>(v[i]);
    p[2 * i + 1] = static_cast<uint8_t>(v[i] >> 8);
  }
}

void Record::F32(float v) {
  U32(std::bit_cast<uint32_t>(v));
}

void Record::RectL(const Rect& r) {
  I32(r.left);
  I32(r.top);
  I32(r.right);
  I32(r.bottom);
}

void Record::Pad4() {
  while (bytes_.size() % 4 != 0) bytes_.push_back(0);
}

const std::vector<uint8_t>& Record::Finish() {
  Pad4();
  Put32(&bytes_, 4, static_cast<uint32_t>(bytes_.size()));
  return bytes_;
}

Writer::Writer() {
  bytes_.assign(kHeaderSize, 0);
}

void Writer::StreamTo(std::FILE* file) {
  stream_ = file;
}

bool Writer::Fits(size_t bytes) {
  if (failed_ || bytes > kMaxMetafileBytes - kEofSize - size()) failed_ = true;
  return !failed_;
}

bool Writer::Flush() {
  if (stream_ == nullptr || bytes_.empty()) return stream_error_ == 0;
  if (stream_error_ == 0 && std::fwrite(bytes_.data(), 1, bytes_.size(), stream_) != bytes_.size()) {
    stream_error_ = errno != 0 ? errno : EIO;
  }
  streamed_ += bytes_.size();
  bytes_.clear();
  if (stream_error_ != 0) failed_ = true;
  return stream_error_ == 0;
}

void Writer::Add(Record& record) {
  const std::vector<uint8_t>& r = record.Finish();
  if (!Fits(r.size())) return;
  bytes_.insert(bytes_.end(), r.begin(), r.end());
  ++records_;
  if (stream_ != nullptr && bytes_.size() >= kStreamBlock) Flush();
}

void Writer::AddWords(uint32_t type, std::initializer_list<uint32_t> values) {
  constexpr size_t kMostWords = 16;
  if (values.size() > kMostWords) {
    Record r(type);
    for (uint32_t v : values) r.U32(v);
    Add(r);
    return;
  }
  const size_t size = 8 + 4 * values.size();
  if (!Fits(size)) return;
  // Built on the stack and appended in one step (a grown vector would clear its new room
  // first).
  uint8_t record[8 + 4 * kMostWords];
  PutLe32(record, type);
  PutLe32(record + 4, static_cast<uint32_t>(size));
  uint8_t* p = record + 8;
  for (uint32_t v : values) {
    PutLe32(p, v);
    p += 4;
  }
  bytes_.insert(bytes_.end(), record, record + size);
  ++records_;
  if (stream_ != nullptr && bytes_.size() >= kStreamBlock) Flush();
}

void Writer::AddBounds(const Rect& box) {
  Rect r{std::min(box.left, box.right), std::min(box.top, box.bottom),
         std::max(box.left, box.right), std::max(box.top, box.bottom)};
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
  if (handles_ > 0xFFFF) {
    *error = "the metafile needs more than 65535 object handles";
    return false;
  }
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
  const std::vector<uint8_t>& header = h.Finish();
  failed_ = true;  // a closed writer takes nothing more
  if (stream_ != nullptr) {
    // The header over its placeholder at the file's start, once every record is out.
    out->clear();
    if (!Flush() || fseeko(stream_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), stream_) != header.size() ||
        fseeko(stream_, 0, SEEK_END) != 0) {
      if (stream_error_ == 0) stream_error_ = errno != 0 ? errno : EIO;
      *error = "the metafile could not be written: " + std::string(std::strerror(stream_error_));
      return false;
    }
    return true;
  }
  std::copy(header.begin(), header.end(), bytes_.begin());
  *out = std::move(bytes_);
  bytes_.clear();
  return true;
}

}  // namespace plat::gdi::emf
