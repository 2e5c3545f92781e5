/*
 * Copies embedded pictures from the still open drawing to disk in blocks, then unpacks gzip ones
 * beside the packed copy. It works on the shared reading state, so the layer-counting pass must
 * already have noted where the count lies. A failed copy ends the loop, but pictures written
 * before it stay and are counted.
 */
#include "jwcad/jww_pictures.h"

#include <cstdio>
#include <string>

#include "core/folders.h"
#include "core/messages.h"
#include "export/zlib_files.h"
#include "jwcad/jww_objects.h"
#include "platform/fs/fs.h"

namespace {

constexpr size_t kCopyBlock = 64 * 1024;
constexpr const char* kPackedSuffix = ".gz";

bool EndsWithPackedSuffix(const std::string& name) {
  // A bare ".gz" does not count as packed, since cutting the suffix would leave no target name.
  if (name.size() <= 3) return false;
  std::string tail = name.substr(name.size() - 3);
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tail == kPackedSuffix;
}

// Copies `size` bytes of the file at its position into `path`; false (and no file left)
// on failure.
bool CopyPicture(jww::ArchiveReader& in, uint32_t size, const std::string& path) {
  plat::fs::File out = plat::fs::File::Open(path, "wb");
  if (!out) return false;
  char block[kCopyBlock];
  for (uint32_t left = size; left > 0;) {
    // A picture of 150000 bytes goes out as 65536, 65536 and 18928.
    const size_t n = std::min<size_t>(left, sizeof block);
    if (!in.Read(block, n) || std::fwrite(block, 1, n, out.get()) != n) {
      out.Close();
      plat::fs::Remove(path);
      return false;
    }
    left -= static_cast<uint32_t>(n);
  }
  // Buffered bytes may reach the disk only on closing, so a failure here also discards the copy.
  if (out.Close() != 0) {
    plat::fs::Remove(path);
    return false;
  }
  return true;
}

}  // namespace

int ExtractJwwImages() {
  JwwReaderState& s = QxJwwReader;
  jww::ArchiveReader& in = s.in;
  if (s.version < 700 || s.picture_count_offset < 0) return 0;
  in.ClearFault();
  uint32_t count = 0;
  const int64_t count_at = s.picture_count_offset;
  if (!in.Peek(count_at, &count, sizeof count) || count == 0) return 0;
  s.picture_count = count;
  char folder[kMaxPath];
  RunFilePath(folder, kJwwPictureFolder);
  if (!plat::fs::IsFolder(folder)) plat::fs::MakeFolder(folder);
  const std::string base = std::string(folder) + "/";
  in.Seek(count_at + 4);
  int unpacked = 0;
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    uint32_t size;
    // A name or a size beyond the end of the file ends the pictures.
    if (!in.String(&name) || !in.U32(&size) || size > static_cast<uint64_t>(in.Remaining())) {
      break;
    }
    const std::string safe = SafePictureName(name);
    if (safe.empty()) {
      // The data must still be passed over, or the next name would be read from inside it.
      in.Skip(size);
      continue;
    }
    const std::string packed = base + safe;
    if (!CopyPicture(in, size, packed)) {
      ShowInfoBox("コピー失敗(out_fp)%s", packed.c_str());
      break;
    }
    if (!EndsWithPackedSuffix(safe)) {
      ++unpacked;
      continue;
    }
    // "emb.bmp.gz" unpacks to "emb.bmp" in the same folder.
    const std::string target = packed.substr(0, packed.size() - 3);
    if (GunzipFile(packed.c_str(), target.c_str()) == 0) ++unpacked;
    // The packed copy goes even when unpacking failed; that picture is just not counted.
    plat::fs::Remove(packed);
  }
  return unpacked;
}
