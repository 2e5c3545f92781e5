// Whole-file helpers over zlib: DeflateFile packs a file into one zlib stream (the
// FlateDecode content of PDF pages), GunzipFile unpacks a gzip file (the pictures embedded in
// JWW files). Both write their target under a temporary name and put it in place only when
// complete, so a failure never leaves a partial target behind.
#pragma once

#include <cstdint>

// The most bytes GunzipFile unpacks unless told otherwise: a picture inside a drawing is
// never near this, while a small packed file that claims gigabytes would fill the disk.
inline constexpr int64_t kMaxGunzipBytes = int64_t{256} << 20;

// Compresses the whole file `source` into `target` as one zlib stream (header, deflate
// data at level 9, Adler-32 trailer). 0, or -1 after its error box; -2 (errno set, no box)
// when `target` could not be written, which the caller reports for the file it was for.
inline constexpr int kDeflateTargetFailed = -2;
int DeflateFile(const char* source, const char* target);

// Writes the unpacked content of the gzip file `source` into `target`. 0, or -1 after its
// message when a file cannot be opened, the packed data is damaged ("error(gzread %s)") or
// unpacks to more than `max_bytes` ("error(gzsize %s)"); `target` is then not written.
int GunzipFile(const char* source, const char* target, int64_t max_bytes = kMaxGunzipBytes);
