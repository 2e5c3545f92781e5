#include "export/zlib_files.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <memory>

#include "core/messages.h"
#include "platform/fs/fs.h"

namespace {

// Sizes of the input and output blocks of both helpers.
constexpr size_t kBlockSize = 16 * 1024;

// Ends a deflate stream on every way out of DeflateFile.
class DeflateStream {
 public:
  DeflateStream() = default;
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  ~DeflateStream() {
    if (open_) deflateEnd(&z_);
  }
  bool Init() {
    open_ = deflateInit(&z_, Z_BEST_COMPRESSION) == Z_OK;
    return open_;
  }
  // deflateEnd's result; the destructor then has nothing left to end.
  int End() {
    open_ = false;
    return deflateEnd(&z_);
  }
  z_stream* get() { return &z_; }

 private:
  z_stream z_ = {};
  bool open_ = false;
};

// Closes a gzip reader on every way out of GunzipFile.
struct GzCloser {
  void operator()(gzFile g) const { gzclose(g); }
};

}  // namespace

int DeflateFile(const char* source, const char* target) {
  plat::fs::File in = plat::fs::File::Open(source, "rb");
  if (!in) {
    ShowErrorBox("%sをオープンできないzip_compress(rb)", source);
    return -1;
  }
  plat::fs::ReplacementFile out;
  if (!out.Open(target, "wb")) return kDeflateTargetFailed;
  DeflateStream stream;
  if (!stream.Init()) {
    ShowErrorBox("初期化失敗 in zlib");
    return -1;
  }
  z_stream* z = stream.get();
  unsigned char input[kBlockSize];
  unsigned char output[kBlockSize];
  int flush = Z_NO_FLUSH;
  z->next_out = output;
  z->avail_out = kBlockSize;
  for (;;) {
    if (z->avail_in == 0 && flush == Z_NO_FLUSH) {
      const size_t got = std::fread(input, 1, sizeof input, in.get());
      if (std::ferror(in.get())) {
        ShowErrorBox("%sをオープンできないzip_compress(rb)", source);
        return -1;
      }
      // A short read is the end of the source: the rest of the run finishes the stream.
      if (got < sizeof input) flush = Z_FINISH;
      z->next_in = input;
      z->avail_in = static_cast<uInt>(got);
    }
    const int result = deflate(z, flush);
    if (result == Z_STREAM_END) {
      const size_t filled = kBlockSize - z->avail_out;
      if (std::fwrite(output, 1, filled, out.get()) != filled) return kDeflateTargetFailed;
      if (stream.End() != Z_OK) {
        ShowErrorBox("終了処理エラー");
        return -1;
      }
      if (out.CommitWorkFile() != 0) return kDeflateTargetFailed;
      return 0;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
      ShowErrorBox("圧縮処理エラー(1)");
      return -1;
    }
    if (z->avail_out == 0) {
      if (std::fwrite(output, 1, kBlockSize, out.get()) != kBlockSize) {
        return kDeflateTargetFailed;
      }
      z->next_out = output;
      z->avail_out = kBlockSize;
    }
  }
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
