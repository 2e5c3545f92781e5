// The hand-off record Pennrow.dat that the launcher Pennrow writes and Kelvora takes: the
// drawing to open, the launcher's two options and its folders, in 876 bytes. Both sides
// write it whole through a replacement file while they hold the record's lock, so a
// reader never sees half a record and a crash never leaves an empty one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"

inline constexpr size_t kLaunchRecordSize = 876;
inline constexpr char kLaunchRecordName[] = "Pennrow.dat";
inline constexpr char kLaunchSignature[] = "Pennrow";

enum class LaunchStatus : int32_t {
  SettingsSaved = 21,  // options saved, nothing to open
  OpenRequested = 26,  // a drawing path waits to be taken
  Taken = 27,          // the request has been consumed
};

// The record's fields; texts are CP932, NUL-terminated and zero-filled behind. Paths use
// '/' and carry no trailing '/'.
struct LaunchRecord {
  char signature[12] = {};      // offset 0
  int32_t status = 0;           // 12
  int32_t converter_present = 0;  // 16: the DWG converter lies beside the launcher
  int32_t reserved = 0;         // 20
  int32_t monochrome = 0;       // 24
  int32_t save_pdf = 0;         // 28
  char documents_folder[260] = {};  // 32
  char drawing_path[260] = {};      // 292
  char notice[64] = {};             // 552
  char start_folder[260] = {};      // 616
};

// The record as its 876 little-endian bytes, and back. Decoding fewer bytes leaves the rest
// of the record zero.
void EncodeLaunchRecord(const LaunchRecord& record, unsigned char* bytes);
LaunchRecord DecodeLaunchRecord(const unsigned char* bytes, size_t size);

// Sets a text field from `text`: false (field unchanged) when it does not fit with its NUL.
bool SetLaunchText(char* field, size_t field_size, std::string_view text);
template <size_t N>
bool SetLaunchText(char (&field)[N], std::string_view text) {
  return SetLaunchText(field, N, text);
}
// The text of a field; false when the field holds no NUL.
bool LaunchText(const char* field, size_t field_size, std::string* text);
template <size_t N>
bool LaunchText(const char (&field)[N], std::string* text) {
  return LaunchText(field, N, text);
}

// Whether the signature field is exactly "Pennrow", its NUL and zero bytes.
bool HasLaunchSignature(const LaunchRecord& record);
// Whether every text field holds its NUL.
bool LaunchTextsTerminated(const LaunchRecord& record);

// Reads the record file `path` (CP932). 0 with the record and the number of bytes the file
// holds (a short file leaves the rest zero); -1 (errno set) when it is missing, is not a
// regular file or cannot be read. Nothing is checked beyond that.
int ReadLaunchRecordFile(std::string_view path, LaunchRecord* record, size_t* file_size);

// Writes the whole record to `path` through a replacement file; 0, or -1 (errno set) with
// the file as it was.
int WriteLaunchRecordFile(std::string_view path, const LaunchRecord& record);

// Takes the lock that guards the record file of `folder` (CP932, trailing '/'), waiting
// about two seconds at most for another holder; false (errno set) when it is not had.
bool LockLaunchRecord(std::string_view folder, plat::fs::LockFile* lock);
