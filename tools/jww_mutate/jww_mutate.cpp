// Reads mutated JWW and JWS files with the JWW reader and checks that each read ends in a
// refusal (-1) or a central file that holds together: sections within the file, layer and
// block numbers within their sections, coordinates that are numbers. Crashes, hangs and
// undefined behaviour show as such (best in a sanitizer build).
//
// Usage: jww_mutate [--count N] [--seed N] [--keep FOLDER]
// Exit code 0 when every case held, 1 otherwise (the failing cases are listed, and kept in
// FOLDER when given).
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "jwcad/jww_reader.h"
#include "jwcad/jww_reader_state.h"
#include "jwcad/jww_test_file.h"
#include "platform/headless/headless_ui.h"
#include "platform/ui/ui.h"
#include "store/drawing_reader.h"
#include "store/jw_read_options.h"
#include "store/record_buffers.h"

namespace {

// A small generator: the same cases for the same seed on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : x_(seed * 2654435761u + 1) {}
  uint64_t Next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 7;
    x_ ^= x_ << 17;
    return x_;
  }
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }

 private:
  uint64_t x_;
};

// The seeds: a drawing of every class for each version family, one with many objects (for
// the resynchronisation, which is not offered near the end of a list), one that uses every
// layer slot, and a JWS file.
std::vector<std::pair<std::string, std::string>> Seeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  for (int version : {230, 300, 351, 420, 600, 700}) {
    jww_test::JwwFile f = jww_test::EveryClassDrawing(version);
    seeds.emplace_back("v" + std::to_string(version) + ".jww", f.Bytes());
  }
  jww_test::JwwFile many(600);
  for (int i = 0; i < 40; ++i) {
    many.Line(jww_test::Head().On(i % 3, i % 5), 0, 0, i, i);
    many.Text(jww_test::Head(), jww_test::Texted("t" + std::to_string(i), i, 0));
  }
  seeds.emplace_back("many.jww", many.Bytes());
  // Every layer slot in use: more slots than the central file has layers.
  jww_test::JwwFile slots(351);
  for (int slot = 0; slot < 256; ++slot) {
    slots.Line(jww_test::Head().On(slot / 16, slot % 16), 0, 0, slot, 1);
  }
  seeds.emplace_back("slots.jww", slots.Bytes());
  jww_test::JwwFile sym(351, /*jws=*/true);
  sym.Line(jww_test::Head(), 0, 0, 1, 1);
  sym.BeginBlock(1, "s");
  sym.Arc(jww_test::Head(), 0, 0, 1, 0, 1);
  sym.EndBlock();
  seeds.emplace_back("sym.jws", sym.Bytes());
  return seeds;
}

void PutAt(std::string* s, size_t at, const void* p, size_t n) {
  if (at + n <= s->size()) std::memcpy(s->data() + at, p, n);
}

// One to three mutations of `bytes`.
std::string Mutate(std::string bytes, Random& r) {
  const int rounds = 1 + static_cast<int>(r.Below(3));
  for (int k = 0; k < rounds && !bytes.empty(); ++k) {
    const size_t at = r.Below(bytes.size());
    switch (r.Below(8)) {
      case 0:  // flipped bytes
        for (int i = 0, n = 1 + static_cast<int>(r.Below(8)); i < n; ++i) {
          bytes[r.Below(bytes.size())] ^= static_cast<char>(1 + r.Below(255));
        }
        break;
      case 1:  // cut
        bytes.resize(at);
        break;
      case 2:  // bytes inserted
        bytes.insert(at, std::string(1 + r.Below(40), static_cast<char>(r.Below(256))));
        break;
      case 3:  // bytes deleted
        bytes.erase(at, 1 + r.Below(40));
        break;
      case 4: {  // a word of the archive's special values
        static constexpr uint16_t kWords[] = {0xFFFF, 0xFFFE, 0x7FFF, 0xFF7F, 0x8000,
                                              0x8001, 0x8005, 0x0000, 0x00FF, 0x80FF};
        const uint16_t w = kWords[r.Below(std::size(kWords))];
        PutAt(&bytes, at, &w, 2);
        break;
      }
      case 5: {  // a huge or negative 32-bit value (counts, sizes, numbers)
        static constexpr uint32_t kValues[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x10000,
                                               1000000000, 0xFFFF};
        const uint32_t v = kValues[r.Below(std::size(kValues))];
        PutAt(&bytes, at, &v, 4);
        break;
      }
      case 6: {  // a real that is no number, or far out
        static const double kReals[] = {NAN, INFINITY, -INFINITY, 1e300, -1e308, 0, 1e-310};
        const double v = kReals[r.Below(std::size(kReals))];
        PutAt(&bytes, at, &v, 8);
        break;
      }
      default:  // a run repeated
        bytes.insert(at, bytes.substr(at, 1 + r.Below(60)));
        break;
    }
  }
  return bytes;
}

// What a central file must hold after a read that succeeded; empty when it holds.
std::string CheckCentralFile() {
  DrawingFile file;
  QxDrawingHeader h;
  if (file.Open(DrawingFilePath(), "rb", &h) != DrawingFile::kOk) {
    return "the central file does not open: " + file.fault().what;
  }
  const int64_t layers = file.records(QxSection::kLay);
  const int64_t blocks = file.records(QxSection::kBro);
  for (QxSection s : {QxSection::kEnt, QxSection::kBda}) {
    for (int64_t i = 0; i < file.records(s); ++i) {
      QxEntityRecord e;
      if (file.Read(s, i, &e) != 0) return "a record cannot be read";
      if (e.type == kEntDropped) continue;
      // Dimensions keep their layer elsewhere in the record.
      const int16_t layer = IsDimensionType(e.type) ? reinterpret_cast<QxDimRecord&>(e).layer
                                                    : e.layer;
      if (layer < 0 || layer > layers) return "a layer number beyond the layers";
      if (IsDimensionType(e.type)) continue;
      if (e.type == kEntBlock && (e.block < 0 || e.block > blocks)) {
        return "a block number beyond the blocks";
      }
      for (double v : {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4, e.radius, e.angle}) {
        if (!std::isfinite(v)) return "a value that is no number";
      }
      if (e.text_len < 0) return "a negative text length";
    }
  }
  for (int64_t i = 0; i < blocks; ++i) {
    QxBlockRecord b;
    if (file.Read(QxSection::kBro, i, &b) != 0) return "a block cannot be read";
    if (b.count < 0 || b.first < 0 ||
        b.first + static_cast<int64_t>(b.count) > file.records(QxSection::kBda)) {
      return "a block's contents beyond the block section";
    }
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  long count = 3000;
  uint64_t seed = 1;
  std::string keep;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--count") count = std::strtol(argv[i + 1], nullptr, 10);
    if (option == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (option == "--keep") keep = argv[i + 1];
  }
  char folder[] = "/tmp/jww-mutate-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string root = std::string(folder) + "/";
  std::filesystem::create_directories(root + "work");
  std::filesystem::create_directories(root + "program");
  plat::headless::HeadlessUi ui(/*report_on_stderr=*/false);
  plat::ui::SetBackend(&ui);
  ResetProgramSettings();
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%swork/", root.c_str());
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%sprogram/", root.c_str());

  const auto seeds = Seeds();
  Random r(seed);
  long refused = 0, read = 0, failed = 0;
  for (long n = 0; n < count; ++n) {
    const auto& [name, bytes] = seeds[r.Below(seeds.size())];
    const std::string mutant = Mutate(bytes, r);
    const std::string path = root + "work/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(mutant.data(), 1, mutant.size(), f);
      std::fclose(f);
    }
    ui.Reset();
    // Half of the reads take up the resynchronisation.
    ui.PushAnswer(r.Below(2) == 0 ? plat::ui::kIdYes : plat::ui::kIdNo);
    ResetMessageLog();
    QxJwRead.QxJwSplitByGroup = r.Below(8) == 0 ? 1 : 0;
    const int result = set_jww(path.c_str());
    std::string fault;
    if (result == 0) {
      ++read;
      fault = CheckCentralFile();
    } else if (result == -1) {
      ++refused;
      if (ui.shown().empty()) fault = "refused without a message";
    } else {
      fault = "result " + std::to_string(result);
    }
    if (!fault.empty()) {
      ++failed;
      std::printf("case %ld (%s): %s\n", n, name.c_str(), fault.c_str());
      if (!keep.empty()) {
        std::filesystem::create_directories(keep);
        std::filesystem::copy_file(path, keep + "/case" + std::to_string(n) + "-" + name,
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
  }
  std::printf("%ld cases: %ld read, %ld refused, %ld failed\n", count, read, refused, failed);
  plat::ui::SetBackend(nullptr);
  std::filesystem::remove_all(root);
  return failed == 0 ? 0 : 1;
}
