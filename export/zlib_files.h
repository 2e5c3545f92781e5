// Helpers over zlib: DeflateFile packs a file into one zlib stream (the FlateDecode content
// of PDF pages), DeflatingFile packs what is written to it as it comes, GunzipFile unpacks a
// gzip file (the pictures embedded in JWW files). They write their target under a temporary
// name and put it in place only when complete, so a failure never leaves a partial target
// behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/fs/fs.h"

// The most bytes GunzipFile unpacks unless told otherwise: a picture inside a drawing is
// never near this, while a small packed file that claims gigabytes would fill the disk.
inline constexpr int64_t kMaxGunzipBytes = int64_t{256} << 20;

// The deflate level of the helpers, its match search narrowed (zlib_files.cpp): page
// contents pack within about 3 % of the best level's size at a fifth of its time.
inline constexpr int kDeflateLevel = 5;

// Compresses the whole file `source` into `target` as one zlib stream (header, deflate
// data at kDeflateLevel, Adler-32 trailer). 0, or -1 after its error box; -2 (errno set, no box)
// when `target` could not be written, which the caller reports for the file it was for.
inline constexpr int kDeflateTargetFailed = -2;
int DeflateFile(const char* source, const char* target);

// The target of DeflateFile filled as the caller writes: the bytes given are packed a
// block at a time, several blocks at once on threads of their own, into one zlib stream
// (as DeflateFile makes it; the blocks are joined by flush points), so a large content is
// never held whole nor written out unpacked. Memory stays bounded.
class DeflatingFile {
 public:
  DeflatingFile();
  ~DeflatingFile();
  DeflatingFile(const DeflatingFile&) = delete;
  DeflatingFile& operator=(const DeflatingFile&) = delete;
  // Creates `target`; false (errno set, no box) when it cannot be written.
  bool Open(const char* target);
  // A stream whose bytes are packed in the order written; what it buffers goes to the
  // packing when it is flushed or closed. A stream that outlives the file packs nothing.
  plat::fs::File OpenStream();
  // Bytes to pack after those given so far. 0, or once the packing failed what DeflateFile
  // returns: -1 after its error box, kDeflateTargetFailed (errno set) when the target could
  // not be written; a stream's write fails then with that errno.
  int Append(const char* data, size_t n);
  // Packs the rest (streams must be closed first), ends the zlib stream and puts the target
  // in place. 0, or as Append fails (the target is then not written).
  int Finish();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Writes the unpacked content of the gzip file `source` into `target`. 0, or -1 after its
// message when a file cannot be opened, the packed data is damaged ("error(gzread %s)") or
// unpacks to more than `max_bytes` ("error(gzsize %s)"); `target` is then not written.
int GunzipFile(const char* source, const char* target, int64_t max_bytes = kMaxGunzipBytes);
