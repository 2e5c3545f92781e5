// make_instruction_drawing GUIDE.dxf FOLDER: reads the operation guide drawing into a
// central drawing file of its own (a scratch folder, the default settings) and stores it as
// the instruction drawing Mirk_Hlp2.QOV in FOLDER, as the maintenance mode stores one. Its
// source is named Mirk_Hlp.JWC, so that output named after it goes to the work folder.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/convert/load_drawing.h"
#include "app/commands/maintenance.h"
#include "core/folders.h"
#include "core/settings.h"
#include "platform/headless/headless_ui.h"
#include "platform/ui/ui.h"
#include "store/drawing_reader.h"
#include "store/transforms.h"

namespace {

int Make(const char* guide, const std::string& folder) {
  char path[kMaxPath] = {};
  if (std::strlen(guide) >= kMaxPath) return 1;
  std::strcpy(path, guide);
  if (LoadDrawing(1, path) != 0) {
    std::fprintf(stderr, "make_instruction_drawing: %s could not be read\n", guide);
    return 1;
  }
  // Measured and placed on its paper as the window's first walk does after a DXF read, so
  // that the stored extents are the drawing's own.
  zoom_all();
  // Only the stored header's source changes.
  DrawingFile central;
  QxDrawingHeader stored;
  bool written = central.Open(DrawingFilePath(), "r+b", &stored) == DrawingFile::kOk;
  if (written) {
    std::memset(stored.source_path, 0, sizeof stored.source_path);
    std::strcpy(stored.source_path, "Mirk_Hlp.JWC");
    written = central.WriteHeader(stored) == 0 && central.Close() == 0;
  }
  if (!written) {
    std::fprintf(stderr, "make_instruction_drawing: the central file cannot be written\n");
    return 1;
  }
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", folder.c_str());
  if (SaveInstructionDrawing() != 0) {
    std::fprintf(stderr, "make_instruction_drawing: %s%s cannot be written\n", folder.c_str(),
                 kInstructionDrawingName);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_instruction_drawing GUIDE.dxf FOLDER\n");
    return 2;
  }
  std::string folder = argv[2];
  if (folder.empty() || folder.size() + 16 >= kMaxPath) return 2;
  if (folder.back() != '/') folder += '/';
  plat::headless::HeadlessUi ui(true);  // a failure's message goes to standard error
  plat::ui::SetBackend(&ui);
  char scratch[] = "/tmp/instruction-drawing-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::perror("make_instruction_drawing: scratch folder");
    return 1;
  }
  SetDefaultSettings(0);
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s/", scratch);
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s/", scratch);
  std::snprintf(QxFolders.ConverterFolder, kMaxPath, "%s/", scratch);
  const int result = Make(argv[1], folder);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  plat::ui::SetBackend(nullptr);
  return result;
}
