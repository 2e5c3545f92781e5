// Files and folders on Linux paths for a program whose paths are CP932 texts.
//
// Every path handed in here is CP932 bytes with '/' as the separator. It becomes the Linux
// (UTF-8) name only at the system call. A path without a UTF-8 form is refused with
// errno EILSEQ, never mangled.
//
// Names are looked up without regard to ASCII case, as the drawings' home platform does:
// when a path component does not exist as written but exactly one entry of its folder
// matches it case-blind, that entry is used. Opening "mirk.cfg" for writing therefore
// rewrites an existing "Mirk.CFG" instead of creating a second file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

// CP932 path -> Linux name (after the case-blind lookup). False (errno EILSEQ) when the
// path has no UTF-8 form.
bool ToNative(std::string_view path, std::string* native);
// Linux name -> CP932 path. False (errno EILSEQ) when the name has no CP932 form, or one
// that converts back to another name (U+301C WAVE DASH and U+FF5E FULLWIDTH TILDE share one
// CP932 form, Utf8ToCp932Exact): such a name is not taken, so that no other file is reached.
bool FromNative(std::string_view native, std::string* path);
// Whether a Linux name exists, also one that has no CP932 path (to tell a user that a file
// is there but its name cannot be taken).
bool NativeExists(std::string_view native);

// RAII owner of a stdio stream. Close() reports whether everything written reached the
// file; the destructor closes quietly.
class File {
 public:
  File() = default;
  explicit File(FILE* f) : f_(f) {}
  File(File&& o) noexcept : f_(o.f_) { o.f_ = nullptr; }
  File& operator=(File&& o) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens `path` with a stdio mode ("rb", "r+b", "wb", "w+b", "ab", "rt", "wt"; 't' means
  // nothing here, line ends are never translated). The stream is not inherited by
  // programs started later. On failure the File is empty and errno tells why.
  static File Open(std::string_view path, const char* mode);

  FILE* get() const { return f_; }
  explicit operator bool() const { return f_ != nullptr; }
  // Flushes and closes; 0 on success, -1 (errno set) when a write or the close failed.
  int Close();
  // Gives the stream up without flushing or closing it (a forked process leaves its
  // parent's streams alone this way).
  FILE* Release() {
    FILE* f = f_;
    f_ = nullptr;
    return f;
  }

 private:
  FILE* f_ = nullptr;
};

// Copies `count` bytes (-1: all that is left) from the position of `from` to the position
// of `to`, within the system where it can (no pass through this process's memory), and
// leaves both streams behind what was copied. False (errno set) on a read or write error,
// or when `from` ends before `count` bytes.
bool CopyStreamBytes(FILE* from, FILE* to, int64_t count);

// Writes blocks to a descriptor on a thread of its own, in the order they were queued, so
// that the caller prepares the next block while the system copies the last one. The
// descriptor stays the caller's and must outlive the writer.
class BackgroundWriter {
 public:
  explicit BackgroundWriter(int fd);
  // Ends after the block being written; what is still queued is dropped (Drain() first to
  // keep it).
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Queues `block` to be written at byte `offset`, or at the descriptor's position for -1;
  // `block` comes back empty, with the room of a block already written. Waits while a few
  // blocks are queued, so memory stays bounded. 0, or the errno of a write that failed
  // (the block is then not queued, and nothing more is written).
  int Queue(std::string* block, int64_t offset);
  // Waits until every queued block is written; 0 or the errno of the first failed write.
  int Drain();

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

// Opens `path` for reading and writing, emptied or created ("w+b"), as a stream whose
// writes reach the file behind, by a BackgroundWriter; a read or a seek to the end waits
// for them. For the large work files that a run writes once and reads back. Close()
// reports a write that failed. With `base`, position 0 of the stream is byte `base` of the
// file: the bytes before it are left for the caller to fill later.
File OpenWriteBehind(std::string_view path, int64_t base = 0);

// Opens `path` with a stdio mode ("rb", "r+b", "wb" or "w+b") as a stream whose position 0
// is byte `base` of the file (the counterpart of OpenWriteBehind's `base`); the end of the
// stream is the end of the file. On failure the File is empty and errno tells why.
File OpenFromOffset(std::string_view path, const char* mode, int64_t base);

// Puts the finished work file `from` in the place of `to` in one step (an existing `to`
// goes), giving it the permission bits of the file it replaces, without flushing it to the
// disk: ReplacementFile::CommitWorkFile for a file written under a name of its own. False
// (errno set; EXDEV when the two are on different file systems) when it cannot; `from`
// then stays.
bool PutWorkFileInPlace(std::string_view from, std::string_view to);

// Writes a file under a temporary name in the target's folder and renames it over the
// target only on Commit(), so an existing file is never left half-overwritten. Without
// Commit() the temporary file is removed.
//
// The temporary file is ".~ordavin-" and six random characters, made with O_EXCL, so it
// never takes the place of another file, and locked while it lives: Open() removes the
// temporary files of runs that ended before their commit (killed, crashed) from the
// target's folder, never one that a living run holds. The target is looked up case-blind
// at Open().
//
// The target must be a regular file or not exist. A symbolic link is written through: the
// file it leads to is replaced whole and the link stays. Open() refuses a target that is a
// folder (errno EISDIR), another kind of file, such as a FIFO, a device or a socket
// (ENOTSUP), or a file its owner protected from writing (EACCES: no write permission for
// this process, or, for the superuser, whom permissions do not stop, no write bit for the
// file's owner); the rename would otherwise need only the folder's permission.
class ReplacementFile {
 public:
  // Bytes written between two calls of FlushBehind() while a large file is written.
  static constexpr int64_t kFlushBehindBytes = int64_t{8} << 20;

  ReplacementFile();
  ReplacementFile(ReplacementFile&& o) noexcept;
  ReplacementFile& operator=(ReplacementFile&& o) noexcept;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();
  // Opens the temporary file ("wb" or "w+b"); false (errno set) on failure.
  bool Open(std::string_view target, const char* mode = "wb");
  FILE* get() const { return file_.get(); }
  // Flushes the temporary file to the disk, gives it the permission bits of the file it
  // replaces (of a new file: 0666 less the umask) and renames it over the target; -1 (errno
  // set) on failure, in which case the target is untouched and the temporary file removed.
  int Commit();
  // As Commit(), atomic against a failed or killed run, but nothing is flushed to the disk:
  // for the program's own work files, which it deletes or rebuilds after an abnormal end.
  // Never for a file the user asked for.
  int CommitWorkFile();
  // Starts a flush to the disk of what the temporary file holds so far and returns without
  // waiting for it; while one runs, a call does nothing. Called now and then while a large
  // file is written, the flushes run beside the writing and the commit's own fsync finds
  // little left to wait for (the writers call it every kFlushBehindBytes written). A flush
  // that fails makes Commit() fail.
  void FlushBehind();
  // Hands `block` to a thread of the file's own, which writes it to the file after the
  // blocks handed before, and returns at once; `block` comes back empty (with the room of a
  // block already written). The caller formats the next block while the system copies the
  // last one. Waits while a few blocks are queued, so memory stays bounded. False once a
  // write failed (then Commit() fails too). Before any other use of get(), DrainWrites().
  bool WriteBehind(std::string* block);
  // Waits until every block handed to WriteBehind is in the file, and leaves the stream at
  // the end of what was written; 0, or the errno of the first write that failed (then
  // every later drain, hand-over and Commit() fail too).
  int DrainWrites();
  // Removes the temporary file without touching the target.
  void Discard();

 private:
  struct PendingFlush;
  int Finish(bool durable);
  // Waits for the flush of FlushBehind to end; its errno, or 0.
  int AwaitFlushBehind();

  File file_;
  std::string temp_native_;
  std::string target_native_;
  // The flush started by FlushBehind (kept apart: the system holds its address while it
  // runs, and a ReplacementFile may move).
  std::unique_ptr<PendingFlush> flush_;
  int flush_error_ = 0;
  // The first write behind that failed (its errno), reported by every later drain.
  int write_error_ = 0;
  // The writer of WriteBehind, started by its first block.
  std::unique_ptr<BackgroundWriter> writer_;
};

// An exclusive advisory lock on a lock file, held until Release() or the object's end; the
// system drops it when the process ends, however it ends. Only programs that ask for the
// lock respect it. The lock file itself stays.
class LockFile {
 public:
  LockFile() = default;
  LockFile(LockFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  LockFile& operator=(LockFile&& o) noexcept;
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  ~LockFile() { Release(); }

  // Takes the lock on the file `path` (created when missing) without waiting. False when
  // another holds it (errno EWOULDBLOCK), when the file cannot be made, or when its file
  // system has no locks (errno set).
  bool TryLock(std::string_view path);
  void Release();
  bool held() const { return fd_ >= 0; }
  // Whether `path` names the file whose lock this holds (another name for the same folder).
  bool Covers(std::string_view path) const;

 private:
  int fd_ = -1;
};

// A folder of the run's own inside `parent`, named ".~ordavin-run-" and six characters and
// held by a lock on a file inside it, until Remove() or the object's end removes it with
// all it holds. Folders of this kind whose run has ended are removed by
// RemoveStalePrivateFolders; a held one or one of another user never is.
class PrivateFolder {
 public:
  PrivateFolder() = default;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder() { Remove(); }

  // Makes the folder (0700) in the CP932 folder `parent`; false (errno set) on failure.
  bool Make(std::string_view parent);
  // The folder as a CP932 path ending in '/'; empty when none is held.
  const std::string& path() const { return path_; }
  void Remove();

 private:
  std::string path_;
  LockFile lock_;
};

// Removes from the CP932 folder `parent` the private folders (PrivateFolder) whose run has
// ended.
void RemoveStalePrivateFolders(std::string_view parent);

struct Entry {
  std::string name;  // CP932
  bool is_folder = false;
  uint64_t size = 0;
  std::time_t write_time = 0;
};

// True when the path names an existing file or folder.
bool Exists(std::string_view path);
bool IsFile(std::string_view path);
bool IsFolder(std::string_view path);
// True when the path itself is a symbolic link (whether or not it leads anywhere).
bool IsLink(std::string_view path);
// Size and last-write time of a file; false when it does not exist.
bool Stat(std::string_view path, Entry* entry);

// Entries of `folder` whose names match `pattern` ('*' and '?', case-blind; "*.*" matches
// every name, as on the drawings' home platform), sorted by name. "." and ".." are not
// listed. Names without a CP932 form are skipped.
std::vector<Entry> List(std::string_view folder, std::string_view pattern);

// All of these return false with errno set on failure.
bool Remove(std::string_view path);        // a file
bool RemoveFolder(std::string_view path);  // an empty folder
// Replaces an existing `to` (also a case-variant of it), as rename(2) does.
bool Rename(std::string_view from, std::string_view to);
bool MakeFolder(std::string_view path);  // one level, 0777 less the umask

// The current folder as a CP932 path with a trailing '/'; empty when it has no CP932 form.
std::string CurrentFolder();
// Changes the current folder; false (errno set) when it cannot be entered.
bool ChangeFolder(std::string_view path);
// Bytes free for the user on the file system holding `path`; 0 when unknown.
uint64_t FreeSpace(std::string_view path);

// The system's message for errno `err` (in the C locale), for the user-facing reports.
std::string ErrorText(int err);

// Whether two UTF-8 (Linux) names are equal with ASCII letters compared case-blind, as the
// drawings' home platform compares file names and registry keys. UTF-8 multi-byte sequences
// use only bytes of 0x80 and above, so folding byte by byte is safe; CP932 texts must be
// converted first, as their trail bytes include ASCII letters.
bool EqualsCaseBlind(std::string_view a, std::string_view b);

// Path parts of a CP932 path in the manner of the drawings' home platform: `folder` ends
// with '/', `ext` keeps its dot (the last '.' of the last component; a name whose last '.' has
// only dots before it, such as ".profile" or "..", has none). Linux paths have no drive; `drive`
// stays empty. Only '/' and '.' split, and neither can be the trail byte of a double-byte
// character, so the split never cuts one (unlike '\\', which can).
struct PathParts {
  std::string drive;
  std::string folder;
  std::string name;
  std::string ext;
};
PathParts SplitPath(std::string_view path);
// drive + folder (+ '/' when it lacks one) + name (+ '.' when ext lacks one) + ext.
std::string JoinPath(const PathParts& parts);

}  // namespace plat::fs
