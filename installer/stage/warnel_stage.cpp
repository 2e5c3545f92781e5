// warnel_stage: prepares the folder Warnel installs the suite from. Beside the installer
// (the folder of the main program's build) it writes Warnel.INF, naming the programs and
// every file of the staged program folder (the program's own read-me among them), and the
// installer's read-me ReadMe.txt (CP932, CR LF; shown by the wizard, not installed) from its
// UTF-8 source. Programs built elsewhere are copied beside the installer first.
//
//   warnel_stage <installer folder> <read-me source> <data folder name> Name=program ...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

namespace stdfs = std::filesystem;

// Writes `bytes` to `path` unless it holds them already (so builds leave it alone).
bool WriteIfChanged(const stdfs::path& path, const std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  if (in && old.str() == bytes) return true;
  std::string cp932;
  if (!plat::fs::FromNative(path.string(), &cp932)) return false;
  plat::fs::ReplacementFile out;
  if (!out.Open(cp932)) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) return false;
  return out.Commit() == 0;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: warnel_stage <installer folder> <read-me> <data folder> Name=program ...\n");
    return 2;
  }
  const stdfs::path folder = argv[1];
  const std::string data = argv[3];
  std::error_code ec;

  std::ifstream readme_in(argv[2], std::ios::binary);
  std::stringstream readme;
  readme << readme_in.rdbuf();
  plat::text::Converted readme_cp932 = plat::text::Utf8ToCp932(readme.str());
  if (!readme_in || !readme_cp932.ok()) {
    std::fprintf(stderr, "warnel_stage: cannot read %s as CP932 text\n", argv[2]);
    return 1;
  }

  std::string files;
  std::string group;
  int n = 0;
  int g = 0;
  for (int i = 4; i < argc; ++i) {
    std::string arg = argv[i];
    size_t eq = arg.find('=');
    if (eq == std::string::npos) continue;
    const stdfs::path program = arg.substr(eq + 1);
    const std::string file = program.filename().string();
    if (program.parent_path() != folder) {
      stdfs::copy_file(program, folder / file, stdfs::copy_options::update_existing, ec);
      if (ec) {
        std::fprintf(stderr, "warnel_stage: cannot stage %s: %s\n", program.c_str(), ec.message().c_str());
        return 1;
      }
    }
    files += std::to_string(++n) + "=" + file + "\n";
    group += std::to_string(++g) + "=" + arg.substr(0, eq) + "," + file + "\n";
  }
  std::vector<std::string> shipped;
  for (const auto& e : stdfs::directory_iterator(folder / data, ec)) {
    if (e.is_regular_file()) shipped.push_back(e.path().filename().string());
  }
  std::sort(shipped.begin(), shipped.end());
  for (const std::string& f : shipped) {
    files += std::to_string(++n) + "=" + data + "/" + f + "," + f + "\n";
  }
  const std::string inf = "; What Warnel installs: made by the build.\n"
                          "[Warnel]\nTitle=Ordavin\nFolder=Ordavin\n" + files +
                          "[Group]\n" + group +
                          "[Reg]\n1=HKEY_CURRENT_USER\\Software\\Halvet\\Ordavin\n"
                          "2=HKEY_LOCAL_MACHINE\\Software\\Halvet\\Ordavin\n";
  if (!WriteIfChanged(folder / "Warnel.INF", WithCrLf(inf)) ||
      !WriteIfChanged(folder / "ReadMe.txt", WithCrLf(readme_cp932.text))) {
    std::fprintf(stderr, "warnel_stage: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
