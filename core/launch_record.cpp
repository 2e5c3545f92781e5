/*
 * Converts the launch record between its struct and a fixed byte layout, and moves those bytes to
 * and from disk. Writing encodes into memory and then commits a replacement file; reading gathers
 * the bytes first and decodes them afterwards. The read and write functions do not take the lock
 * themselves, so callers hold LockLaunchRecord around them. Reading accepts any content, and
 * callers apply the signature and terminator checks to the result.
 */
#include "core/launch_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Each text offset is the one before it plus that field's size: 32 + 260 = 292, 292 + 260 = 552,
// 552 + 64 = 616. Spelling them out keeps the file layout independent of struct padding.
constexpr size_t kSignatureAt = 0, kStatusAt = 12, kConverterAt = 16, kReservedAt = 20,
                 kMonochromeAt = 24, kPdfAt = 28, kDocumentsAt = 32, kDrawingAt = 292,
                 kNoticeAt = 552, kStartFolderAt = 616;
// 616 + 260 = 876, so the last field must end exactly where the record does.
static_assert(kStartFolderAt + sizeof(LaunchRecord::start_folder) == kLaunchRecordSize);

// The lock file beside the record; the record itself is replaced, so it cannot hold it.
constexpr char kLockName[] = ".Pennrow.lock";

// Shifting makes the result independent of the host's byte order: 26 becomes 1A 00 00 00.
void PutInt(unsigned char* at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Going through unsigned arithmetic keeps the bit pattern, so four bytes FF give -1.
int32_t GetInt(const unsigned char* at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

}  // namespace

// The buffer must hold kLaunchRecordSize bytes. Text fields are copied whole, including what lies
// behind their NUL, so decoding and encoding again gives the same bytes.
void EncodeLaunchRecord(const LaunchRecord& r, unsigned char* b) {
  std::memset(b, 0, kLaunchRecordSize);
  std::memcpy(b + kSignatureAt, r.signature, sizeof r.signature);
  PutInt(b + kStatusAt, r.status);
  PutInt(b + kConverterAt, r.converter_present);
  PutInt(b + kReservedAt, r.reserved);
  PutInt(b + kMonochromeAt, r.monochrome);
  PutInt(b + kPdfAt, r.save_pdf);
  std::memcpy(b + kDocumentsAt, r.documents_folder, sizeof r.documents_folder);
  std::memcpy(b + kDrawingAt, r.drawing_path, sizeof r.drawing_path);
  std::memcpy(b + kNoticeAt, r.notice, sizeof r.notice);
  std::memcpy(b + kStartFolderAt, r.start_folder, sizeof r.start_folder);
}

LaunchRecord DecodeLaunchRecord(const unsigned char* bytes, size_t size) {
  // A zeroed buffer of full size lets every offset be read even from a short input; bytes beyond
  // the record are dropped.
  unsigned char b[kLaunchRecordSize] = {};
  std::memcpy(b, bytes, size < kLaunchRecordSize ? size : kLaunchRecordSize);
  LaunchRecord r;
  std::memcpy(r.signature, b + kSignatureAt, sizeof r.signature);
  r.status = GetInt(b + kStatusAt);
  r.converter_present = GetInt(b + kConverterAt);
  r.reserved = GetInt(b + kReservedAt);
  r.monochrome = GetInt(b + kMonochromeAt);
  r.save_pdf = GetInt(b + kPdfAt);
  std::memcpy(r.documents_folder, b + kDocumentsAt, sizeof r.documents_folder);
  std::memcpy(r.drawing_path, b + kDrawingAt, sizeof r.drawing_path);
  std::memcpy(r.notice, b + kNoticeAt, sizeof r.notice);
  std::memcpy(r.start_folder, b + kStartFolderAt, sizeof r.start_folder);
  return r;
}

bool SetLaunchText(char* field, size_t field_size, std::string_view text) {
  // One byte stays reserved for the NUL, so a field of 64 takes at most 63. A NUL inside the text
  // is refused because LaunchText would stop there.
  if (text.size() >= field_size || text.find('\0') != std::string_view::npos) return false;
  // Clearing the whole field supplies the NUL and removes the tail of a longer earlier text.
  std::memset(field, 0, field_size);
  std::memcpy(field, text.data(), text.size());
  return true;
}

bool LaunchText(const char* field, size_t field_size, std::string* text) {
  // The search is bounded by the field, so an unterminated text cannot run on into the next field.
  const void* end = std::memchr(field, '\0', field_size);
  if (!end) return false;
  text->assign(field, static_cast<const char*>(end));
  return true;
}

bool HasLaunchSignature(const LaunchRecord& record) {
  // All 12 bytes are compared, so the bytes behind the NUL must be zero too.
  char expected[sizeof record.signature] = {};
  std::memcpy(expected, kLaunchSignature, sizeof kLaunchSignature);
  return std::memcmp(record.signature, expected, sizeof expected) == 0;
}

bool LaunchTextsTerminated(const LaunchRecord& r) {
  std::string t;
  return LaunchText(r.signature, &t) && LaunchText(r.documents_folder, &t) &&
         LaunchText(r.drawing_path, &t) && LaunchText(r.notice, &t) &&
         LaunchText(r.start_folder, &t);
}

int ReadLaunchRecordFile(std::string_view path, LaunchRecord* record, size_t* file_size) {
  std::string native;
  if (!plat::fs::ToNative(path, &native)) return -1;
  // Non-blocking, so that a FIFO under the record's name cannot hold the program up.
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // Checking the open descriptor and not the path ensures that the file tested is the one read.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ENOTSUP;
    return -1;
  }
  // The extra byte bounds the read: a longer file stops at 877 bytes, and its size is then taken
  // from fstat.
  unsigned char bytes[kLaunchRecordSize + 1];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may overwrite errno, so the read error is kept across it.
      const int err = errno;
      ::close(fd);
      errno = err;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  *record = DecodeLaunchRecord(bytes, got);
  *file_size = got < kLaunchRecordSize ? got : static_cast<size_t>(st.st_size);
  return 0;
}

int WriteLaunchRecordFile(std::string_view path, const LaunchRecord& record) {
  unsigned char bytes[kLaunchRecordSize];
  EncodeLaunchRecord(record, bytes);
  plat::fs::ReplacementFile out;
  if (!out.Open(path)) return -1;
  if (std::fwrite(bytes, 1, sizeof bytes, out.get()) != sizeof bytes) {
    const int err = errno;
    out.Discard();
    errno = err;
    return -1;
  }
  return out.Commit();
}

bool LockLaunchRecord(std::string_view folder, plat::fs::LockFile* lock) {
  const std::string path = std::string(folder) + kLockName;
  for (int tries = 0;; ++tries) {
    if (lock->TryLock(path)) return true;
    // Only a lock held elsewhere is worth waiting for; other errors end the attempt at once. 40
    // pauses of 50 ms make up the two seconds.
    if (errno != EWOULDBLOCK || tries >= 40) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
