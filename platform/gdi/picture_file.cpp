#include "platform/gdi/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace plat::gdi {
namespace {

PictureDecoder* g_decoder = nullptr;

// Closes the descriptor on every return path.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

void SetPictureDecoder(PictureDecoder* decoder) { g_decoder = decoder; }
PictureDecoder* CurrentPictureDecoder() { return g_decoder; }

PictureStatus ReadPictureBytes(std::string_view path, std::vector<uint8_t>* out) {
  std::string native;
  if (!fs::ToNative(path, &native)) return PictureStatus::kNotAFile;
  // Without blocking: a pipe named in a drawing must not stop the drawing. What was opened
  // is then checked, so a name swapped between a check and the open changes nothing.
  Descriptor file;
  file.fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file.fd < 0) return PictureStatus::kNotAFile;
  struct stat st;
  if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return PictureStatus::kNotAFile;
  if (st.st_size > kMaxPictureFileBytes) return PictureStatus::kTooLarge;

  // Read to the end, never beyond the limit (the file may grow while it is read).
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() > static_cast<size_t>(kMaxPictureFileBytes)) return PictureStatus::kTooLarge;
      bytes.resize(std::min(bytes.size() * 2, static_cast<size_t>(kMaxPictureFileBytes) + 1));
    }
    const ssize_t n = read(file.fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return PictureStatus::kNotAFile;
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > static_cast<size_t>(kMaxPictureFileBytes)) return PictureStatus::kTooLarge;
  bytes.resize(have);
  *out = std::move(bytes);
  return PictureStatus::kRead;
}

PictureStatus ReadPictureFile(std::string_view path, Image* image) {
  std::vector<uint8_t> bytes;
  const PictureStatus read = ReadPictureBytes(path, &bytes);
  if (read != PictureStatus::kRead) return read;
  if (g_decoder == nullptr) return PictureStatus::kNoDecoder;
  const size_t have = bytes.size();
  Image decoded;
  if (!g_decoder->Decode(std::span<const uint8_t>(bytes.data(), have), &decoded) ||
      !IsValidImage(decoded)) {
    return PictureStatus::kUndecodable;
  }
  *image = std::move(decoded);
  return PictureStatus::kRead;
}

}  // namespace plat::gdi
