// QOV_EDIT.JFN read and written whole.
#include "analysis_editor/editor_font_file.h"

#include <cstdio>
#include <cstring>

#include "analysis_editor/editor_settings.h"
#include "platform/fs/fs.h"

namespace {
constexpr const char* kFontFile = "QOV_EDIT.JFN";
}

EditorFontRecord DefaultEditorFont() {
  EditorFontRecord f;
  f.mask = kMaskFace | kMaskSize | kMaskCharset;
  return f;
}

bool ReadEditorFont(EditorFontRecord* font) {
  plat::fs::File in = plat::fs::File::Open(EditorFilePath(kFontFile), "rb");
  if (!in) return false;
  EditorFontRecord f;
  char extra;
  // The second read must find nothing: a file longer than the record is refused just like a
  // shorter one.
  if (std::fread(&f, sizeof f, 1, in.get()) != 1 || std::fread(&extra, 1, 1, in.get()) != 0) {
    return false;
  }
  // The zero byte must lie within the 32 bytes, or reading the face as a C string would run past
  // the field. The checks work on the local copy, which keeps *font untouched on failure.
  if (f.size != sizeof f || std::memchr(f.face, '\0', sizeof f.face) == nullptr ||
      f.height < 1 || f.height > 32767) {
    return false;
  }
  *font = f;
  return true;
}

bool WriteEditorFont(const EditorFontRecord& font) {
  // The folder has to exist before the replacement file can be opened in it.
  if (!MakeEditorStartFolder()) return false;
  plat::fs::ReplacementFile out;
  if (!out.Open(EditorFilePath(kFontFile))) return false;
  if (std::fwrite(&font, sizeof font, 1, out.get()) != 1) return false;
  return out.Commit() == 0;
}
