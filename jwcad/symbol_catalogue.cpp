/*
 * Builds one DXF drawing in memory from a folder of symbol files and writes it to disk only once
 * its parts are complete. BuildSymbolCatalogue drives the work: ListSymbolFiles writes the list
 * file and sets the count and title in QxCatalogue, one reading pass measures the symbols, a
 * second writes their blocks, then the inserts and the frame follow. The list file fixes each
 * symbol's index, which the box records, grid cells and names share, so it must not change during
 * a build. The parts are appended to one string, so the order of the calls is the order of the DXF
 * sections.
 */
#include "jwcad/symbol_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/writer_output.h"
#include "jwcad/catalogue_symbols.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"

CatalogueState QxCatalogue;
CatalogueHooks QxCatalogueHooks;

void ResetCatalogueState() { QxCatalogue = CatalogueState(); }

namespace {

namespace fs = plat::fs;

// Grid of the catalogue sheet (A3, millimetres).
constexpr int kColumns = 10;
constexpr double kColumnPitch = 39;
constexpr double kRowPitch = 54;
constexpr double kFrameEdge = 15;
constexpr int kFrameRows = 5;
constexpr double kSheetWidth = 420;
constexpr double kSheetHeight = 297;
// Symbol files whose path is too long are named in the notice up to this many.
constexpr size_t kNamedLongPaths = 10;

// An empty folder stays empty, so that it does not turn into the root "/".
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The file name of a symbol without folder and extension: its block name.
std::string BlockName(const std::string& path) { return fs::SplitPath(path).name; }

// The DXF text of the build written whole as the catalogue drawing, with the line ends of
// the drawings' home platform.
bool WriteCatalogueFile(const std::string& dxf) {
  std::string out;
  // Room for the added "\r" bytes. The eighth is an estimate: lines shorter than eight bytes on
  // average make the string grow again.
  out.reserve(dxf.size() + dxf.size() / 8);
  for (char c : dxf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  fs::ReplacementFile file;
  if (!file.Open(CataloguePath())) return false;
  if (std::fwrite(out.data(), 1, out.size(), file.get()) != out.size()) return false;
  // A short write has returned above, so a cut drawing is never committed.
  return file.Commit() == 0;
}

// Runs the chooser for a symbol folder from NRJK; the chosen folder (CP932), or empty.
std::string ChooseSymbolFolder(const char* prompt) {
  // Carries the start folder into the chooser and the chosen one back out.
  char folder[kMaxPath];
  std::snprintf(folder, sizeof folder, "%s", ProgramSettings.sNRJK);
  const size_t n = std::strlen(folder);
  // The test n > 1 keeps the root "/" from becoming an empty path.
  if (n > 1 && folder[n - 1] == '/') folder[n - 1] = '\0';
  if (BrowseForFolder(folder, prompt) == 0) return {};
  return folder;
}

}  // namespace

std::string CatalogueWorkFile(const char* name) {
  char path[kMaxPath];
  RunFilePath(path, name);
  return path;
}

std::string CataloguePath() { return CatalogueWorkFile(kCatalogueFileName); }

bool ReadSymbolList(std::vector<std::string>* paths) {
  std::string bytes;
  if (!ReadCatalogueFile(CatalogueWorkFile(kSymbolListFileName), &bytes) ||
      bytes.size() < kSymbolListHeadSize) {
    return false;
  }
  int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  // A count of 3 needs at least 520 + 3 x 260 = 1300 bytes. The negative count is refused first,
  // because as a size_t it would become a huge number. The caller's vector is cleared only after
  // these checks, so it keeps its contents when the result is false.
  if (count < 0 || bytes.size() < kSymbolListHeadSize + kSymbolPathSize * size_t(count)) {
    return false;
  }
  paths->clear();
  for (int32_t i = 0; i < count; ++i) {
    const char* p = bytes.data() + kSymbolListHeadSize + kSymbolPathSize * size_t(i);
    // The limit keeps a record without a zero byte from running into the next one.
    paths->emplace_back(p, strnlen(p, kSymbolPathSize));
  }
  return true;
}


SymbolBoxRecord FitSymbolBox(double max_x, double max_y, double min_x, double min_y) {
  double w = max_x - min_x;
  double h = max_y - min_y;
  // The negated test also catches NaN and an empty box, whose maxima lie below its minima. Such a
  // side counts as 1, so the divisions below never meet zero.
  if (!(w > 0)) w = 1;
  if (!(h > 0)) h = 1;
  SymbolBoxRecord r;
  r.cx = min_x + w / 2;
  r.cy = min_y + h / 2;
  // The smaller factor wins, so the symbol takes at most 80% of the 39 mm column and of 44 mm in
  // height; the rest of the 54 mm row is left for the name. A box of 100 x 10 gives min(0.312,
  // 3.52) = 0.312.
  r.fit = std::min(kColumnPitch / w * 0.8, 44 / h * 0.8);
  return r;
}

int ListSymbolFiles(SymbolKind kind, const std::string& chosen) {
  const std::string folder = WithSlash(chosen);
  const char* pattern = kind == kSymbolJwk ? "*.JWK" : "*.JWS";
  std::vector<std::string> paths;
  std::vector<std::string> too_long;  // paths the list's 260-byte records cannot hold
  for (const fs::Entry& e : fs::List(folder, pattern)) {
    if (e.is_folder) continue;
    // Strictly below 260, so that at least one zero byte follows the path in its record: 259 bytes
    // fit, 260 do not.
    if (folder.size() + e.name.size() < kSymbolPathSize) {
      paths.push_back(folder + e.name);
    } else {
      too_long.push_back(e.name);
    }
  }
  if (!too_long.empty()) {
    std::string names;
    for (size_t i = 0; i < too_long.size() && i < kNamedLongPaths; ++i) names += "\n" + too_long[i];
    if (too_long.size() > kNamedLongPaths) {
      names += plat::text::Cp932Literal("\nほか ") +
               std::to_string(too_long.size() - kNamedLongPaths) + plat::text::Cp932Literal("個");
    }
    ShowInfoBox("パス名が260バイト以上になるため、次の%d個のファイルは読み込みません。%s",
                static_cast<int>(too_long.size()), names.c_str());
  }
  // Zero-filled, so the paths copied in below need no terminator of their own.
  std::string list(kSymbolListHeadSize + kSymbolPathSize * paths.size(), '\0');
  const int32_t count = static_cast<int32_t>(paths.size());
  std::memcpy(list.data(), &count, 4);
  const std::string names = folder + "ZU_NAME.DAT";
  // A ZU_NAME.DAT whose path does not fit its record counts as absent, and the title then comes
  // from the folder.
  const bool has_names = fs::IsFile(names) && names.size() < kSymbolPathSize;
  if (has_names) std::memcpy(list.data() + 260, names.data(), names.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::memcpy(list.data() + kSymbolListHeadSize + kSymbolPathSize * i, paths[i].data(),
                paths[i].size());
  }
  QxCatalogue.SymbolCount = count;

  // The title: the first 17 of the first 200 bytes of ZU_NAME.DAT without trailing blanks,
  // or the folder's own name.
  std::string title;
  if (has_names) {
    std::string bytes;
    ReadCatalogueFile(names, &bytes);
    bytes.resize(std::min<size_t>(bytes.size(), 200));
    // A zero byte ends the title even before the cut at 17.
    title = bytes.substr(0, strnlen(bytes.data(), bytes.size()));
    // Byte 17 may fall inside a two-byte CP932 character, so SafeCutLength chooses the place of
    // the cut.
    title.resize(plat::text::SafeCutLength(title, 17));
    while (!title.empty() && title.back() == ' ') title.pop_back();
  } else {
    // Without the closing slash the last part can be found: "/a/parts/" gives "parts".
    std::string f = folder.substr(0, folder.size() - 1);
    const size_t slash = f.rfind('/');
    title = slash == std::string::npos ? folder : f.substr(slash + 1);
  }
  QxCatalogue.CatalogueTitle = title;

  fs::ReplacementFile file;
  if (!file.Open(CatalogueWorkFile(kSymbolListFileName)) ||
      std::fwrite(list.data(), 1, list.size(), file.get()) != list.size() || file.Commit() != 0) {
    ShowErrorBox("オープンできない(%s)", CatalogueWorkFile(kSymbolListFileName).c_str());
    return -1;
  }
  return 0;
}

// Closes both sections it opens, so the caller can start BLOCKS right after it.
void WriteCatalogueHeader(std::string* dxf) {
  std::string& d = *dxf;
  d += "0\nSECTION\n2\nHEADER\n";
  // The texts are CP932: said so, so that every reader decodes the names and the title.
  d += "9\n$DWGCODEPAGE\n3\nANSI_932\n";
  d += FormatDxf("9\n$EXTMIN\n10\n%0.0f\n20\n%0.0f\n30\n0.0\n", 0.0, 0.0);
  d += FormatDxf("9\n$EXTMAX\n10\n%0.0f\n20\n%0.0f\n30\n0.0\n", kSheetWidth, kSheetHeight);
  d += FormatDxf("9\n$LIMMIN\n10\n%0.0f\n20\n%0.0f\n", 0.0, 0.0);
  d += FormatDxf("9\n$LIMMAX\n10\n%0.0f\n20\n%0.0f\n", kSheetWidth, kSheetHeight);
  d += FormatDxf("9\n$LTSCALE\n40\n%0.3f\n", 1.0);
  d += FormatDxf("9\n$DIMSCALE\n40\n%0.3f\n", 1.0);
  d += "0\nENDSEC\n";

  d += "0\nSECTION\n2\nTABLES\n";
  d += "0\nTABLE\n2\nVPORT\n70\n2\n";
  d += "0\nVPORT\n2\n*ACTIVE\n70\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n12\n195.0\n22\n135.0\n"
       "13\n0.0\n23\n0.0\n14\n1.0\n24\n1.0\n15\n0.0\n25\n0.0\n16\n0.0\n26\n0.0\n36\n1.0\n"
       "17\n0.0\n27\n0.0\n37\n0.0\n40\n312.0\n41\n2.1\n42\n50.0\n43\n0.0\n44\n0.0\n50\n0.0\n"
       "51\n0.0\n71\n0\n72\n100\n73\n1\n74\n1\n75\n0\n76\n0\n77\n0\n78\n0\n";
  d += "0\nENDTAB\n";

  d += "0\nTABLE\n2\nLTYPE\n70\n9\n";
  // A pattern length of 0 with no dash items makes an unbroken line.
  auto plain = [&](const char* name, const char* description) {
    d += FormatDxf("0\nLTYPE\n2\n%s\n70\n0\n3\n%s\n72\n65\n73\n0\n40\n0.0\n", name, description);
  };
  plain("BYBLOCK", "");
  plain("BYLAYER", "");
  plain("CONTINUOUS", "実線");
  struct Pattern {
    const char* name;
    const char* description;
    double length;
    std::vector<double> dashes;
  };
  // A positive number is a drawn dash and a negative one a gap: DASHED2 draws 3.75 and skips 1.25,
  // twice.
  const Pattern patterns[] = {
      {"DOT", "--  --  --  --  --  --  --  --  ", 10.0,
       {1.25, -1.25, 1.25, -1.25, 1.25, -1.25, 1.25, -1.25}},
      {"DASHED", "----    ----    ----    ----    ", 10.0, {2.5, -2.5, 2.5, -2.5}},
      {"DASHED2", "------  ------  ------  ------  ", 10.0, {3.75, -1.25, 3.75, -1.25}},
      {"CENTER", "----- - ----- - ----- - ----- - ", 10.0, {6.25, -1.25, 1.25, -1.25}},
      {"CENTER2", "----------  --  ----------  --  ", 20.0, {12.5, -2.5, 2.5, -2.5}},
      {"PHANTOM", "--- - - --- - - --- - - --- - - ", 10.0,
       {3.25, -1.25, 1.25, -1.25, 1.25, -1.25}},
      {"PHANTOM2", "--------  -  -  --------  -  -  ", 20.0,
       {10.0, -2.5, 1.25, -2.5, 1.25, -2.5}},
  };
  for (const Pattern& p : patterns) {
    // Group 73 takes its count from the vector, so it agrees with the 49 groups that follow;
    // DASHED gives 4.
    d += FormatDxf("0\nLTYPE\n2\n%s\n70\n0\n3\n%s\n72\n65\n73\n%d\n40\n%0.1f\n", p.name,
                   p.description, static_cast<int>(p.dashes.size()), p.length);
    for (double dash : p.dashes) d += FormatDxf("49\n%0.2f\n", dash);
  }
  d += "0\nENDTAB\n";

  d += "0\nTABLE\n2\nSTYLE\n70\n1\n";
  for (const char* style : {"STANDARD", "TATEGAKI"}) {
    // Flag 4 in group 70 marks a style for vertical text.
    d += FormatDxf(
        "0\nSTYLE\n2\n%s\n70\n%d\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\ntxt.shx\n"
        "4\nextfont.shx\n",
        style, std::strcmp(style, "TATEGAKI") == 0 ? 4 : 0);
  }
  d += "0\nENDTAB\n";

  d += "0\nTABLE\n2\nLAYER\n70\n10\n";
  d += "0\nLAYER\n2\n0\n      70\n64\n62\n  7\n  6\nCONTINUOUS\n";
  d += "0\nLAYER\n2\n0-0Waku\n   70\n64\n62\n  4\n  6\nCONTINUOUS\n";
  d += "0\nLAYER\n2\n0-1Fname\n  70\n64\n62\n  4\n  6\nCONTINUOUS\n";
  d += "0\nLAYER\n2\n0-2Zukei\n  70\n64\n62\n  7\n  6\nCONTINUOUS\n";
  // A negative layer colour switches the layer off in DXF, so what lies on 0-3Add is in the
  // drawing but hidden at first.
  d += "0\nLAYER\n2\n0-3Add\n  70\n64\n62\n  -5\n  6\nDOT\n";
  d += "0\nENDTAB\n";
  d += "0\nENDSEC\n";
}

// Leaves the ENTITIES section open for WriteCatalogueFrame; BuildSymbolCatalogue closes it. After
// -1 the string holds a section only just begun, so the caller has to drop it.
int WriteCatalogueInserts(std::string* dxf, SymbolKind kind) {
  *dxf += "0\nSECTION\n2\nENTITIES\n";
  std::vector<std::string> paths;
  if (!ReadSymbolList(&paths)) {
    ShowInfoBox("オープンできない(%s)", CatalogueWorkFile(kSymbolListFileName).c_str());
    return -1;
  }
  std::string boxes;
  // Box i belongs to path i, so there must be a 48-byte record for every path: 12 symbols need 576
  // bytes.
  if (!ReadCatalogueFile(CatalogueWorkFile(kSymbolBoxFileName), &boxes) ||
      boxes.size() < paths.size() * sizeof(SymbolBoxRecord)) {
    ShowInfoBox("オープンできない(%s)", CatalogueWorkFile(kSymbolBoxFileName).c_str());
    return -1;
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    SymbolBoxRecord b;
    std::memcpy(&b, boxes.data() + i * sizeof b, sizeof b);
    // Cells fill from left to right, then downwards: index 11 is column 1 of row 1.
    const int c = static_cast<int>(i % kColumns);
    const int r = static_cast<int>(i / kColumns);
    const double centre_x = kColumnPitch * c + kFrameEdge + 19.5;
    // Row 0 has its centre at 216 + 14.2 + 32 = 262.2 and row 1 at 208.2, above the middle of the
    // cell because the name stands below the symbol.
    const double centre_y = 216 - kRowPitch * r + 14.2 + 32;
    // An insert places the block's origin, so the scaled centre is taken off: a box centre of 50
    // with fit 0.312 in column 0 gives 34.5 - 15.6 = 18.9.
    double x = centre_x - b.cx * b.fit;
    double y = centre_y - b.cy * b.fit;
    double scale = b.fit;
    if (kind == kSymbolJws) {
      // The blocks of JWS symbols hold (x - x0) x k, so the origin is taken off here and k is
      // divided out of the scale. With cx 20, x0 10, k 2 and fit 1.56, x is 34.5 - 15.6 = 18.9 and
      // the scale 0.78; the block's centre at 20 then lands on 18.9 + 15.6 = 34.5.
      x = centre_x - (b.cx - b.x0) * b.fit;
      y = centre_y - (b.cy - b.y0) * b.fit;
      scale = b.fit / (b.k != 0 ? b.k : 1);
    }
    *dxf += FormatDxf("0\nINSERT\n8\n%s\n6\nBYBLOCK\n2\n%s\n10\n%0.3f\n20\n%0.3f\n41\n%f\n42\n%f\n",
                      "0-2Zukei", BlockName(paths[i]), x, y, scale, scale);
  }
  return 0;
}

// Must follow WriteCatalogueInserts, whose open ENTITIES section it continues.
int WriteCatalogueFrame(std::string* dxf) {
  auto line = [&](double x1, double y1, double x2, double y2) {
    *dxf += FormatDxf(
        "0\nLINE\n8\n%s\n6\n%s\n62\n%3d\n10\n%0.3f\n20\n%0.3f\n11\n%0.3f\n21\n%0.3f\n",
        "0-0Waku", "CONTINUOUS", 4, x1, y1, x2, y2);
  };
  const double top = kFrameEdge + kRowPitch * kFrameRows;
  const double right = kFrameEdge + kColumnPitch * kColumns;
  // The bound is included to draw the closing edge: 10 columns take 11 upright lines, 5 rows take
  // 6 level ones.
  for (int j = 0; j <= kColumns; ++j) {
    const double x = kFrameEdge + kColumnPitch * j;
    line(x, kFrameEdge, x, top);
  }
  for (int j = 0; j <= kFrameRows; ++j) {
    const double y = kFrameEdge + kRowPitch * j;
    line(kFrameEdge, y, right, y);
  }
  auto text = [&](const char* layer, double x, double y, double height, const std::string& s) {
    *dxf += FormatDxf("0\nTEXT\n8\n%s\n62\n%3d\n", layer, 7);
    *dxf += FormatDxf("10\n%0.3f\n20\n%0.3f\n40\n%0.3f\n41\n%0.3f\n", x, y, height, 1.0);
    *dxf += FormatDxf("1\n%s\n", s);
  };
  const std::string& title = QxCatalogue.CatalogueTitle;
  // Each byte of the title counts as 7 mm, so a longer title starts further left: four bytes start
  // at 420 - 28 = 392. The height 270 + 16.2 = 286.2 is just above the frame's top at 285.
  text("0-0Waku", kSheetWidth - 7.0 * static_cast<double>(title.size()),
       kRowPitch * kFrameRows + 14.2 + 2, 7, title);

  std::vector<std::string> paths;
  if (!ReadSymbolList(&paths)) {
    ShowInfoBox("オープンできない(%s)", CatalogueWorkFile(kSymbolListFileName).c_str());
    return -1;
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    const int c = static_cast<int>(i % kColumns);
    const int r = static_cast<int>(i / kColumns);
    // In row 0 the name stands at 233.2, over the cell's lower edge at 231 and under the lowest
    // point a fitted symbol reaches, 262.2 - 17.6 = 244.6.
    text("0-1Fname", kFrameEdge + 10 + kColumnPitch * c, 216 - kRowPitch * r + 3 + 14.2, 4,
         BlockName(paths[i]));
  }
  return 0;
}

int BuildSymbolCatalogue(SymbolKind kind, const std::string& chosen) {
  const bool jwk = kind == kSymbolJwk;
  // Stored before any step can fail, so the next chooser starts in this folder even after a failed
  // build.
  std::snprintf(ProgramSettings.sNRJK, sizeof ProgramSettings.sNRJK, "%s", chosen.c_str());
  if (ListSymbolFiles(kind, chosen) != 0) return -1;
  if (QxCatalogue.SymbolCount == 0) {
    ShowInfoBox(jwk ? "%sには\nＪＷＫファイルが１つもありません。"
                    : "%sには\nＪＷＳファイルが１つもありません。",
                chosen.c_str());
    return -1;
  }
  std::string dxf;
  const int measured = jwk ? ReadJwkSymbols(1, &dxf) : ReadJwsSymbols(1, &dxf);
  if (measured != 0) {
    ShowErrorBox(jwk ? "ＪＷＫファイルを読込できませんでした(init)"
                     : "ＪＷＳファイルを読込できませんでした(init)");
    return -1;
  }
  // Asked before any block is written; cancelling ends the build without a message.
  if (jwk && QxCatalogueHooks.RunTextTypeDialog &&
      QxCatalogueHooks.RunTextTypeDialog() != plat::ui::kIdOk) {
    return -1;
  }
  TakeJwTextTypes();
  WriteCatalogueHeader(&dxf);
  dxf += "0\nSECTION\n2\nBLOCKS\n";
  const int written = jwk ? ReadJwkSymbols(0, &dxf) : ReadJwsSymbols(0, &dxf);
  dxf += "0\nENDSEC\n";
  // The order matters: the inserts name blocks that must exist, and the frame needs the section
  // the inserts opened. A failure drops the whole string.
  if (written != 0 || WriteCatalogueInserts(&dxf, kind) != 0 || WriteCatalogueFrame(&dxf) != 0) {
    ShowErrorBox("ＤＸＦファイル作成できませんでした(2)");
    return -1;
  }
  dxf += "0\nENDSEC\n0\nEOF\n";
  if (!WriteCatalogueFile(dxf)) {
    ShowErrorBox("オープンできない\n(%s)", CataloguePath().c_str());
    return -1;
  }
  // Both files are needed up to here: the inserts read list and boxes, the frame reads the list
  // again.
  fs::Remove(CatalogueWorkFile(kSymbolListFileName));
  fs::Remove(CatalogueWorkFile(kSymbolBoxFileName));
  return 0;
}

int OpenJwkFolderAsThumbnails() {
  const std::string folder =
      ChooseSymbolFolder("読込対象のＪＷＫファイルを収納した\nフォルダを指定してください");
  // An empty folder means the chooser was cancelled, so nothing is built and sNRJK keeps its
  // value.
  return folder.empty() ? -1 : BuildSymbolCatalogue(kSymbolJwk, folder);
}

int OpenJwsFolderAsThumbnails() {
  const std::string folder =
      ChooseSymbolFolder("読込対象のＪＷＳファイルを収納した\nフォルダを指定してください");
  return folder.empty() ? -1 : BuildSymbolCatalogue(kSymbolJws, folder);
}
