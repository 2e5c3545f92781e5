// make_jww_templates FOLDER: writes the JWW header templates of the four versions (and the
// variant with AutoCAD colours) and the dimension tail into FOLDER.
#include <cstdio>
#include <string>

#include "jwcad/jww_templates.h"

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = f != nullptr && std::fclose(f) == 0;
  if (!ok || !closed) std::fprintf(stderr, "make_jww_templates: cannot write %s\n", path.c_str());
  return ok && closed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_jww_templates FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  for (int choice = 0; choice < 5; ++choice) {
    const std::string bytes =
        MakeJwwHeaderTemplate(JwwVersionOfChoice(choice), choice == 4);
    if (!WriteWhole(folder + JwwTemplateFileName(choice), bytes)) return 1;
  }
  return WriteWhole(folder + kJwwDimensionTailFile, MakeJwwDimensionTail()) ? 0 : 1;
}
