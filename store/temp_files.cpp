/*
 * Clears away what a run leaves on disk and keeps the header of the central drawing file in step
 * with the shared header buffer. Cleanup works from a fixed table of names, then takes the
 * converter folders and the unpacked pictures. The two header functions move data in opposite
 * directions: make_cur_path loads the file's header into the buffer and may correct its source
 * path, while HedRewrite writes the buffer to the file after comparing section tables.
 */
#include "store/temp_files.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/messages.h"
#include "platform/fs/fs.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

// Selects the path function: kWork names go through RunFilePath, kProgram names through
// DrawingFilePath, which also locates the central file.
enum class Folder { kWork, kProgram };
struct TempFile {
  const char* name;
  Folder folder;
};

// In the order they are deleted.
constexpr TempFile kTempFiles[] = {
    {"$JW_LAY$.TMP", Folder::kWork},    {"$QX_REN$.TMP", Folder::kWork},
    {"$QX_LIN$.TMP", Folder::kWork},    {"$QX_LAY$.TMP", Folder::kWork},
    {"$QX_BRO$.TMP", Folder::kWork},    {"$QX_BDA$.TMP", Folder::kWork},
    {"$QX_DIM$.TMP", Folder::kWork},    {"$QX_STR$.TMP", Folder::kWork},
    {"$QX_SUM$.TMP", Folder::kProgram}, {"$QX_SUB$.TMP", Folder::kWork},
    {"$IND_B$.TMP", Folder::kWork},     {"$QX_FON$.TMP", Folder::kWork},
    {"$QX_REF$.TMP", Folder::kWork},
};

// Compares the offsets and counts that describe where the file's records lie. Fields left out,
// such as the scale or source path, may differ, and those are what a header rewrite can change.
bool SameSectionTable(const QxDrawingHeader& a, const QxDrawingHeader& b) {
  return a.lin_offset == b.lin_offset && a.lay_offset == b.lay_offset &&
         a.bro_offset == b.bro_offset && a.bda_offset == b.bda_offset &&
         a.pool_offset == b.pool_offset && a.ent_offset == b.ent_offset &&
         a.dim_offset == b.dim_offset && a.linetype_count == b.linetype_count &&
         a.layer_count == b.layer_count && a.block_count == b.block_count &&
         a.dim_count == b.dim_count && a.text_count == b.text_count &&
         a.entity_count == b.entity_count;
}

}  // namespace

int RemoveOdaTempFolders() {
  for (const char* name : {"temp$TFC_i$", "temp$TFC_o$"}) {
    char folder[kMaxPath];
    RunFilePath(folder, name);
    // RemoveFolder removes only an empty folder.
    plat::fs::RemoveFolder(folder);
  }
  return 0;
}

void DeleteTempFiles() {
  char path[kMaxPath];
  for (const TempFile& f : kTempFiles) {
    if (f.folder == Folder::kWork) {
      RunFilePath(path, f.name);
      plat::fs::Remove(path);
    } else {
      plat::fs::Remove(DrawingFilePath(f.name));
    }
  }
  RemoveOdaTempFolders();
  // The pictures the JWW reader unpacked (of the kinds a drawing carries), then their folder
  // when nothing else is in it.
  char picture_folder[kMaxPath];
  RunFilePath(picture_folder, "JwwBmp");
  // Listing and deleting use the path with a trailing slash; removing the folder takes it without.
  const std::string pictures = std::string(picture_folder) + "/";
  for (const char* pattern : {"*.bmp", "*.jpg", "*.jpeg", "*.gif"}) {
    for (const plat::fs::Entry& e : plat::fs::List(pictures, pattern)) {
      if (!e.is_folder && e.name.size() > 2) plat::fs::Remove(pictures + e.name);
    }
  }
  // Comes after the deletions because a folder with anything left in it is not removed.
  plat::fs::RemoveFolder(picture_folder);
}

void make_cur_path() {
  const std::string central = DrawingFilePath();
  DrawingFile file;
  // Opening fills the shared buffer from the file, so header changes not yet written to disk are
  // replaced.
  DrawingFile::Result opened = file.Open(central, "r+b", &QxRecordBuffers.header);
  if (opened != DrawingFile::kOk) {
    ReportDrawingFileOpenError(central.c_str(), "make_cur_path", file, opened);
    return;
  }
  QxDrawingHeader& h = QxRecordBuffers.header;
  // The field comes from disk and may lack a terminator, so one is forced before the path is
  // split.
  h.source_path[sizeof h.source_path - 1] = '\0';
  plat::fs::PathParts parts = plat::fs::SplitPath(h.source_path);
  const std::string file_name = parts.name + parts.ext;
  // Case is ignored, but the file name keeps its own spelling in the new path.
  if (strcasecmp(file_name.c_str(), "Mirk_Hlp.JWC") == 0 ||
      strcasecmp(file_name.c_str(), kDrawingFileName) == 0) {
    char path[kMaxPath];
    WorkFolderPath(path, file_name.c_str());
    // Clears the whole field so that no tail of a longer old path is written to the file.
    std::memset(h.source_path, 0, sizeof h.source_path);
    std::snprintf(h.source_path, sizeof h.source_path, "%s", path);
    file.WriteHeader(h);
  }
  file.Close();
}

void HedRewrite() {
  if (QxDrawingMode.QxDisplayMode == 1) return;
  const std::string central = DrawingFilePath();
  DrawingFile file;
  // A separate header receives the file's copy, leaving the buffer that is to be written
  // untouched.
  QxDrawingHeader on_disk;
  DrawingFile::Result opened = file.Open(central, "r+b", &on_disk);
  if (opened != DrawingFile::kOk) {
    ReportDrawingFileOpenError(central.c_str(), "HedRewrite", file, opened);
    return;
  }
  if (!SameSectionTable(on_disk, QxRecordBuffers.header)) {
    ShowErrorBox("%s の図面ヘッダが図面データと合わないため書き戻さない(HedRewrite)",
                 central.c_str());
    return;
  }
  // Close is called here only if the write returned 0; a failure of either is reported.
  if (file.WriteHeader(QxRecordBuffers.header) != 0 || file.Close() != 0) {
    ShowErrorBox("%s をオープンできない(HedRewrite)", central.c_str());
  }
}
