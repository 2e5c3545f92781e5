/*
 * Reads a whole picture file and hands its bytes to the one decoder shared by the process, held as
 * a plain pointer that must stay valid while installed. Reading comes first, so a missing file
 * gives kNotAFile even when no decoder is set.
 */
#include "platform/gdi/picture_file.h"

#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/fs/regular_file.h"

namespace plat::gdi {
namespace {

PictureDecoder* g_decoder = nullptr;

}  // namespace

void SetPictureDecoder(PictureDecoder* decoder) { g_decoder = decoder; }
PictureDecoder* CurrentPictureDecoder() { return g_decoder; }

PictureStatus ReadPictureBytes(std::string_view path, std::vector<uint8_t>* out) {
  switch (fs::ReadRegularFile(path, kMaxPictureFileBytes, out)) {
    case fs::ReadStatus::kRead: return PictureStatus::kRead;
    case fs::ReadStatus::kTooLarge: return PictureStatus::kTooLarge;
    case fs::ReadStatus::kNotAFile: break;
  }
  return PictureStatus::kNotAFile;
}

PictureStatus ReadPictureFile(std::string_view path, Image* image) {
  std::vector<uint8_t> bytes;
  const PictureStatus read = ReadPictureBytes(path, &bytes);
  if (read != PictureStatus::kRead) return read;
  if (g_decoder == nullptr) return PictureStatus::kNoDecoder;
  const size_t have = bytes.size();
  Image decoded;
  // A decoder's success is still checked against the pixel data. The caller's image is assigned
  // only after both tests, so a failure leaves it as it was.
  if (!g_decoder->Decode(std::span<const uint8_t>(bytes.data(), have), &decoded) ||
      !IsValidImage(decoded)) {
    return PictureStatus::kUndecodable;
  }
  *image = std::move(decoded);
  return PictureStatus::kRead;
}

}  // namespace plat::gdi
