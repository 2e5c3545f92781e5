#include "export/zlib_files.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/messages.h"
#include "platform/fs/fs.h"

namespace {

// Sizes of the input and output blocks of both helpers.
constexpr size_t kBlockSize = 16 * 1024;

// Closes a gzip reader on every way out of GunzipFile.
struct GzCloser {
  void operator()(gzFile g) const { gzclose(g); }
};

}  // namespace

// --- DeflatingFile

namespace {

// Input bytes packed as one piece; each piece is primed with the window of input before it,
// so the pieces pack as well as one stream would.
constexpr size_t kPieceBytes = 256 * 1024;
constexpr size_t kWindowBytes = 32 * 1024;
// Threads that pack pieces at most, and pieces on their way per thread (what memory holds).
constexpr unsigned kMostPackers = 6;
constexpr size_t kPiecesPerPacker = 2;
// The stream buffer in front of the packing.
constexpr size_t kStreamBuffer = 64 * 1024;

struct Piece {
  std::string window;     // the input before the piece's, which only primes
  std::string input;      // the bytes to pack
  bool last = false;      // ends the deflate data (final block)
  std::string output;     // raw deflate data, ending at a flush point (or the final block)
  uLong adler = 0;        // the check value of `input` alone
  bool ok = false;
  bool done = false;
};

// The match search of the packing (zlib's deflateTune): lazy matching as at kDeflateLevel,
// but at most 16 candidates per position, fewer once a match of 4 is found, and none past a
// match of 32. Page contents are short lines of numbers much alike, where the level's own
// search (32 candidates) spends about twice the time for 2 % less output; they stay within
// 3 % of the best level's size.
constexpr int kGoodLength = 4;
constexpr int kMaxLazy = 8;
constexpr int kNiceLength = 32;
constexpr int kMaxChain = 16;

// A raw deflate stream of kDeflateLevel, made once and reset for each piece it packs (a
// new one would clear its tables for every piece).
class PieceDeflater {
 public:
  PieceDeflater() {
    ready_ = deflateInit2(&z_, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~PieceDeflater() {
    if (ready_) deflateEnd(&z_);
  }
  PieceDeflater(const PieceDeflater&) = delete;
  PieceDeflater& operator=(const PieceDeflater&) = delete;

  // Packs one piece as raw deflate data.
  void Pack(Piece* p) {
    if (!ready_ || (used_ && deflateReset(&z_) != Z_OK)) return;
    used_ = true;
    // A reset takes the level's search again: tuned for every piece.
    bool ok = deflateTune(&z_, kGoodLength, kMaxLazy, kNiceLength, kMaxChain) == Z_OK;
    ok = ok && (p->window.empty() ||
              deflateSetDictionary(&z_, reinterpret_cast<const Bytef*>(p->window.data()),
                                   static_cast<uInt>(p->window.size())) == Z_OK);
    const size_t n = p->input.size();
    p->adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(p->input.data()),
                       static_cast<uInt>(n));
    p->output.resize(deflateBound(&z_, n) + 16);
    z_.next_in = reinterpret_cast<Bytef*>(p->input.data());
    z_.avail_in = static_cast<uInt>(n);
    const int flush = p->last ? Z_FINISH : Z_SYNC_FLUSH;
    while (ok) {
      z_.next_out = reinterpret_cast<Bytef*>(p->output.data() + z_.total_out);
      z_.avail_out = static_cast<uInt>(p->output.size() - z_.total_out);
      const int r = deflate(&z_, flush);
      if (p->last ? r == Z_STREAM_END : r == Z_OK && z_.avail_out > 0) break;
      if ((r != Z_OK && r != Z_BUF_ERROR) || z_.avail_out > 0) ok = false;
      if (ok) p->output.resize(p->output.size() * 2);  // the bound was not enough: more room
    }
    p->output.resize(z_.total_out);
    p->ok = ok;
  }

 private:
  z_stream z_ = {};
  bool ready_ = false;
  bool used_ = false;
};

// The zlib stream header of kDeflateLevel (32 KiB window, the level's class, check bits).
void ZlibHeader(unsigned char out[2]) {
  const unsigned level_class = kDeflateLevel < 2 ? 0 : kDeflateLevel < 6 ? 1 : kDeflateLevel == 6 ? 2 : 3;
  out[0] = 0x78;
  unsigned flags = level_class << 6;
  flags += 31 - (out[0] * 256 + flags) % 31;
  out[1] = static_cast<unsigned char>(flags);
}

}  // namespace

struct DeflatingFile::Impl {
  ~Impl() { StopPackers(); }

  // The cookie of a stream: the packing it feeds, kept while the stream is open.
  static ssize_t StreamWrite(void* cookie, const char* data, size_t size) {
    Impl& self = **static_cast<std::shared_ptr<Impl>*>(cookie);
    if (!self.Take(data, size)) {
      errno = self.target_errno != 0 ? self.target_errno : EIO;
      return -1;
    }
    return static_cast<ssize_t>(size);
  }
  static int StreamClose(void* cookie) {
    delete static_cast<std::shared_ptr<Impl>*>(cookie);
    return 0;
  }

  // Bytes gathered into pieces of kPieceBytes, whatever the sizes they are written in: the
  // packed bytes depend on the content alone.
  bool Take(const char* data, size_t size) {
    if (failed) return false;
    while (size > 0) {
      const size_t n = std::min(size, kPieceBytes - pending.size());
      pending.append(data, n);
      data += n;
      size -= n;
      if (pending.size() == kPieceBytes && !Submit(false)) return false;
    }
    return true;
  }

  // The gathered bytes as the next piece; the last one also when empty.
  // The bytes go to the piece as they are; its packer takes their check value, joined to
  // the stream's in order as the pieces are written.
  bool Submit(bool last) {
    auto piece = std::make_shared<Piece>();
    piece->window = window;
    piece->input = std::move(pending);
    piece->last = last;
    const std::string& input = piece->input;
    if (input.size() >= kWindowBytes) {
      window.assign(input, input.size() - kWindowBytes, kWindowBytes);
    } else {
      window += input;
      if (window.size() > kWindowBytes) window.erase(0, window.size() - kWindowBytes);
    }
    pending = std::string();
    pending.reserve(kPieceBytes + kStreamBuffer);
    if (last && packers.empty()) {
      // A content of one piece needs no thread.
      PieceDeflater().Pack(piece.get());
      piece->done = true;
      in_flight.push_back(piece);
      return WriteDone(0);
    }
    StartPackers();
    {
      std::lock_guard<std::mutex> lock(mutex);
      queue.push_back(piece);
    }
    work.notify_one();
    in_flight.push_back(piece);
    return WriteDone(last ? 0 : kPiecesPerPacker * packers.size());
  }

  // Writes the packed pieces in order until at most `left` are on their way.
  bool WriteDone(size_t left) {
    while (in_flight.size() > left) {
      std::shared_ptr<Piece> front = in_flight.front();
      {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return front->done; });
      }
      in_flight.pop_front();
      adler = adler32_combine(adler, front->adler, static_cast<z_off_t>(front->input.size()));
      if (!front->ok) {
        failed = true;
        ShowErrorBox("圧縮処理エラー(1)");
        return false;
      }
      if (std::fwrite(front->output.data(), 1, front->output.size(), out.get()) !=
          front->output.size()) {
        failed = true;
        target_errno = errno != 0 ? errno : EIO;
        return false;
      }
    }
    return true;
  }

  // What a failed packing returns: kDeflateTargetFailed with errno set when the target
  // could not be written (told by the caller), else -1 (its box was shown).
  int Failure() const {
    if (target_errno == 0) return -1;
    errno = target_errno;
    return kDeflateTargetFailed;
  }

  void StartPackers() {
    if (!packers.empty()) return;
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, kMostPackers);
    for (unsigned i = 0; i < n; ++i) {
      packers.emplace_back([this] {
        PieceDeflater deflater;
        for (;;) {
          std::shared_ptr<Piece> piece;
          {
            std::unique_lock<std::mutex> lock(mutex);
            work.wait(lock, [this] { return stop || !queue.empty(); });
            if (queue.empty()) return;  // stopped
            piece = queue.front();
            queue.pop_front();
          }
          deflater.Pack(piece.get());
          {
            std::lock_guard<std::mutex> lock(mutex);
            piece->done = true;
          }
          finished.notify_all();
        }
      });
    }
  }

  void StopPackers() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
      queue.clear();
    }
    work.notify_all();
    for (std::thread& t : packers) t.join();
    packers.clear();
  }

  plat::fs::ReplacementFile out;
  std::string pending;  // bytes for the next piece
  std::string window;   // the last bytes before them
  uLong adler = adler32(0, nullptr, 0);
  bool failed = false;
  int target_errno = 0;  // the reason the target could not be written (0: it could)
  std::deque<std::shared_ptr<Piece>> in_flight;  // submitted, not yet written, in order
  std::mutex mutex;
  std::condition_variable work;      // a piece was queued, or the packers are to stop
  std::condition_variable finished;  // a piece was packed
  std::deque<std::shared_ptr<Piece>> queue;
  bool stop = false;
  std::vector<std::thread> packers;
};

DeflatingFile::DeflatingFile() = default;

DeflatingFile::~DeflatingFile() {
  // A stream still open packs nothing more; the target is not written.
  if (impl_) impl_->failed = true;
}

bool DeflatingFile::Open(const char* target) {
  impl_ = std::make_shared<Impl>();
  unsigned char header[2];
  ZlibHeader(header);
  if (!impl_->out.Open(target, "wb") || std::fwrite(header, 1, 2, impl_->out.get()) != 2) {
    const int err = errno;
    impl_.reset();
    errno = err;
    return false;
  }
  return true;
}

plat::fs::File DeflatingFile::OpenStream() {
  if (!impl_) return plat::fs::File();
  auto* cookie = new std::shared_ptr<Impl>(impl_);
  const cookie_io_functions_t io = {nullptr, &Impl::StreamWrite, nullptr, &Impl::StreamClose};
  FILE* f = fopencookie(cookie, "w", io);
  if (f == nullptr) {
    delete cookie;
    return plat::fs::File();
  }
  std::setvbuf(f, nullptr, _IOFBF, kStreamBuffer);
  return plat::fs::File(f);
}

int DeflatingFile::Append(const char* data, size_t n) {
  if (!impl_) return -1;
  return impl_->Take(data, n) ? 0 : impl_->Failure();
}

int DeflatingFile::Finish() {
  if (!impl_) return -1;
  std::shared_ptr<Impl> d = std::move(impl_);
  if (d->failed || !d->Submit(true)) return d->Failure();
  d->StopPackers();
  const unsigned char trailer[4] = {
      static_cast<unsigned char>(d->adler >> 24), static_cast<unsigned char>(d->adler >> 16),
      static_cast<unsigned char>(d->adler >> 8), static_cast<unsigned char>(d->adler)};
  if (std::fwrite(trailer, 1, 4, d->out.get()) != 4 || d->out.CommitWorkFile() != 0) {
    d->target_errno = errno != 0 ? errno : EIO;
    return d->Failure();
  }
  return 0;
}

int DeflateFile(const char* source, const char* target) {
  plat::fs::File in = plat::fs::File::Open(source, "rb");
  if (!in) {
    ShowErrorBox("%sをオープンできないzip_compress(rb)", source);
    return -1;
  }
  DeflatingFile packed;
  if (!packed.Open(target)) return kDeflateTargetFailed;
  char block[kBlockSize];
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, in.get());
    if (std::ferror(in.get())) {
      ShowErrorBox("%sをオープンできないzip_compress(rb)", source);
      return -1;
    }
    if (const int r = packed.Append(block, got); r != 0) return r;
    if (got < sizeof block) break;
  }
  return packed.Finish();
}

int GunzipFile(const char* source, const char* target, int64_t max_bytes) {
  plat::fs::File in = target != nullptr ? plat::fs::File::Open(source, "rb") : plat::fs::File();
  // The gzip reader takes a descriptor of its own, so the stream keeps its one.
  const int fd = in ? dup(fileno(in.get())) : -1;
  std::unique_ptr<gzFile_s, GzCloser> gz(fd >= 0 ? gzdopen(fd, "rb") : nullptr);
  if (!gz) {
    if (fd >= 0) close(fd);
    ShowInfoBox("error(gzopen %s)", source);
    return -1;
  }
  plat::fs::ReplacementFile out;
  if (!out.Open(target, "wb")) {
    ShowInfoBox("error(fopen %s)", target);
    return -1;
  }
  unsigned char block[kBlockSize];
  int64_t total = 0;
  for (;;) {
    const int got = gzread(gz.get(), block, sizeof block);
    if (got == 0) break;
    if (got < 0) {
      ShowInfoBox("error(gzread %s)", source);
      return -1;
    }
    total += got;
    if (total > max_bytes) {
      ShowInfoBox("error(gzsize %s)", source);
      return -1;
    }
    if (std::fwrite(block, 1, static_cast<size_t>(got), out.get()) != static_cast<size_t>(got)) {
      ShowInfoBox("error(fopen %s)", target);
      return -1;
    }
  }
  // A stream cut short reads as a clean end with gzread; gzclose_r reports it.
  int errnum = Z_OK;
  gzerror(gz.get(), &errnum);
  if (errnum != Z_OK && errnum != Z_STREAM_END) {
    ShowInfoBox("error(gzread %s)", source);
    return -1;
  }
  if (out.CommitWorkFile() != 0) {
    ShowInfoBox("error(fopen %s)", target);
    return -1;
  }
  return 0;
}
