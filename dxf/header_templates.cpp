/*
 * Builds the LTYPE and STYLE tables, and for dialects above 12 also VIEW, UCS and APPID, as text
 * and writes them to the work folder as one file per dialect. One TemplateText object passes
 * through the table writers in file order, collecting the text and handing out the handles, so the
 * order of the calls fixes both. Names and pattern lengths are read from ProgramSettings at each
 * build, so files written earlier keep the old values until they are written again.
 */
#include "dxf/header_templates.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "platform/fs/fs.h"
#include "settings/output/template_store.h"

namespace {

// Pattern lengths are settings in tenths of a millimetre.
enum class Element { kDash, kDot, kGap };

// The lengths are pointers to settings, not copies. The dot pointer is null where elements is 2.
struct LinetypeEntry {
  std::string_view pattern;
  int elements;  // 2, 4 or 6: dash, gap (, dot, gap (, dot, gap))
  const int32_t* dash;
  const int32_t* dot;
  const int32_t* gap;
};

// Entries 2 to 9 (entry 1, CONTINUOUS, has no elements).
const LinetypeEntry* PatternEntries() {
  const ProgramSettingsState& s = ProgramSettings;
  // Built once, yet later changes of the settings still show, because the entries hold addresses.
  // The order must match the names in s6LN: entry k goes with s6LN[k + 1].
  static const LinetypeEntry entries[8] = {
      {"--  --  --  --  --  --  --  --     ", 2, &s.s6TE1, nullptr, &s.s6TE3},
      {"----    ----    ----    ----    ", 2, &s.s6H11, nullptr, &s.s6H13},
      {"------  ------  ------  ------ ", 2, &s.s6H21, nullptr, &s.s6H23},
      {"----- - ----- - ----- - ----- - ", 4, &s.s61S1, &s.s61S2, &s.s61S3},
      {"----------  --  ----------  -- ", 4, &s.s61T1, &s.s61T2, &s.s61T3},
      {"--- - - --- - - --- - - --- - -", 6, &s.s62S1, &s.s62S2, &s.s62S3},
      {"--------  -  -  --------  -  -", 6, &s.s62T1, &s.s62T2, &s.s62T3},
      {"-   -   -   -   -   -   -   -   ", 2, &s.s6HO1, nullptr, &s.s6HO3},
  };
  return entries;
}

// Collects the text of one template file. Its handle counter runs on across the tables: with R13
// the LTYPE table and its eleven records take 1f4 to 1ff, so the STYLE table gets 200.
class TemplateText {
 public:
  explicit TemplateText(bool r13) : r13_(r13) {}

  template <typename... A>
  void Print(std::string_view format, const A&... args) {
    const std::array<DxfArg, sizeof...(A)> a = {DxfArg(args)...};
    AppendFormatted(&text_, format, a.data(), a.size());
  }
  // Each call uses up a number, so call it once for each handle printed.
  long Handle() { return handle_++; }
  bool r13() const { return r13_; }
  std::string& text() { return text_; }

 private:
  bool r13_;
  long handle_ = kTemplateFirstHandle;
  std::string text_;
};

// R13 and later need subclass markers, a handle for the table itself and the BYBLOCK and BYLAYER
// records; for R12 the prefix and suffix are empty and those records are left out.
void WriteLinetypes(TemplateText& t) {
  const char* prefix = t.r13() ? "100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n" : "";
  const char* suffix = t.r13() ? "74\n0\n" : "";
  if (t.r13()) {
    t.Print("0\nTABLE\n2\nLTYPE\n5\n%lx\n100\nAcDbSymbolTable\n70\n9\n", t.Handle());
    t.Print("0\nLTYPE\n5\n%lx\n%s2\nBYBLOCK\n70\n 64\n3\n\n72\n 65\n73\n  0\n40\n0.0\n", t.Handle(),
            prefix);
    t.Print("0\nLTYPE\n5\n%lx\n%s2\nBYLAYER\n70\n 64\n3\n\n72\n 65\n73\n  0\n40\n0.0\n", t.Handle(),
            prefix);
  } else {
    t.Print("0\nTABLE\n2\nLTYPE\n70\n9\n");
  }
  t.Print("0\nLTYPE\n5\n%lx\n%s2\n%s\n70\n64\n3\nSolidLine\n72\n65\n73\n0\n40\n0.0\n", t.Handle(),
          prefix, ProgramSettings.s6LN[0]);
  const LinetypeEntry* entries = PatternEntries();
  for (int k = 0; k < 8; ++k) {
    const LinetypeEntry& e = entries[k];
    // Dash, gap, then (dot, gap) pairs; gaps are printed negative.
    double lengths[6];
    // With dash 30, dot 5, gap 10 and four elements the lengths become 3.0, -1.0, 0.5, -1.0.
    lengths[0] = *e.dash / 10.0;
    lengths[1] = -(*e.gap / 10.0);
    // With two elements this loop does not run, so the null dot pointer is not read.
    for (int j = 2; j < e.elements; j += 2) {
      lengths[j] = *e.dot / 10.0;
      lengths[j + 1] = -(*e.gap / 10.0);
    }
    // The pattern length counts gaps as positive: the example above gives 5.500, where a plain sum
    // would give 1.5.
    double total = 0;
    for (int j = 0; j < e.elements; ++j) total += std::fabs(lengths[j]);
    t.Print("0\nLTYPE\n5\n%lx\n%s2\n%s\n70\n64\n3\n%s\n72\n65\n73\n%d\n40\n%0.3f\n", t.Handle(),
            prefix, ProgramSettings.s6LN[k + 1], e.pattern, e.elements, total);
    for (int j = 0; j < e.elements; ++j) t.Print("49\n%0.3f\n%s", lengths[j], suffix);
  }
  t.Print("0\nENDTAB\n");
}

constexpr const char* kStyleRecord =
    "0\nSTYLE\n5\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n";

// Writes two styles for the stroke variant and five for the normal one. The table is left open;
// the caller must add its ENDTAB.
void WriteStyles(TemplateText& t, int32_t dialect, int variant) {
  const ProgramSettingsState& s = ProgramSettings;
  const bool normal = variant == kTemplateNormal;
  // An empty name still leaves its value line in place, which keeps the pairs of group code and
  // value in step.
  const char* big_font = normal ? "extfont.shx" : "";
  if (t.r13()) {
    t.Print("0\nTABLE\n2\nSTYLE\n5\n%lx\n100\nAcDbSymbolTable\n70\n1\n", t.Handle());
  } else {
    t.Print("0\nTABLE\n2\nSTYLE\n70\n1\n");
  }
  t.Print(std::string(kStyleRecord) +
              "2\nSTANDARD\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\ntxt.shx\n4\n%s\n",
          t.Handle(), big_font);
  if (normal) {
    t.Print(std::string(kStyleRecord) +
                "2\n%s\n70\n4\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\ntxt.shx\n4\n%s\n",
            t.Handle(), s.s6STA, big_font);
  }
  // The R13 stroke file gives the dimension style the width factor 1.0.
  const char* dimension_width = dialect == kDxfR13 && !normal ? "1.0" : "0.75";
  t.Print(std::string(kStyleRecord) +
              "2\n%s\n70\n0\n40\n0.0\n41\n%s\n50\n0.0\n71\n0\n42\n0.0\n3\ntxt.shx\n4\n%s\n",
          t.Handle(), s.s6SDI, dimension_width, big_font);
  if (!normal) return;
  // Above R12 the font is named in extended data under the application ACAD, which
  // WriteViewUcsAppid registers. For R12 the font name stands in group 3 and the style name gets a
  // trailing "_".
  if (t.r13()) {
    t.Print(std::string(kStyleRecord) +
                "2\n%s\n70\n0\n40\n1.0\n41\n1.0\n50\n0.0\n71\n0\n42\n10.0\n3\n\n4\n\n1001\nACAD\n"
                "1000\n%s\n1071\n32817\n",
            t.Handle(), s.s6SGT, "MS Gothic");
  } else {
    t.Print(std::string(kStyleRecord) +
                "2\n%s_\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\n%s\n4\n\n",
            t.Handle(), s.s6SGT, "MS Gothic");
  }
  // On Windows a leading "@" in a font name selects its glyphs for vertical writing.
  t.Print(std::string(kStyleRecord) +
              "2\n%s\n70\n4\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\n@%s\n4\n\n",
          t.Handle(), s.s6STG, "MS Gothic");
}

// VIEW and UCS are written as empty tables; APPID holds the single record ACAD.
void WriteViewUcsAppid(TemplateText& t) {
  t.Print("0\nTABLE\n2\nVIEW\n5\n%lx\n100\nAcDbSymbolTable\n70\n0\n", t.Handle());
  t.Print("0\nENDTAB\n");
  t.Print("0\nTABLE\n2\nUCS\n5\n%lx\n100\nAcDbSymbolTable\n70\n0\n", t.Handle());
  t.Print("0\nENDTAB\n");
  t.Print("0\nTABLE\n2\nAPPID\n5\n%lx\n100\nAcDbSymbolTable\n70\n1\n", t.Handle());
  t.Print(
      "0\nAPPID\n5\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n2\nACAD\n70\n0\n",
      t.Handle());
  t.Print("0\nENDTAB\n");
}

}  // namespace

// Compares by range: 2000 passes the first test, 13 the second, and 0 and 12 fall through to the
// last line.
const char* DxfLinetypeTemplateName(int32_t dialect, int variant) {
  const bool stroke = variant == kTemplateStroke;
  if (dialect > 14) return stroke ? "ZQ_HED2K_ST.DAT" : "ZQ_HED2K.DAT";
  if (dialect > 12) return stroke ? "ZQ_HED13_ST.DAT" : "ZQ_HED13.DAT";
  return stroke ? "ZQ_HED_ST.DAT" : "ZQ_HED.DAT";
}

int DxfTemplateVariantForWrite() {
  return QxTemplateStore.CurrentDxfTemplate.stroke_mode != 0 || ProgramSettings.sVSTL != 0
             ? kTemplateStroke
             : kTemplateNormal;
}

// ENDTAB closes the STYLE table that WriteStyles left open, so it must come before the VIEW table.
std::string BuildDxfLinetypeTemplate(int32_t dialect, int variant) {
  TemplateText t(dialect > 12);
  WriteLinetypes(t);
  WriteStyles(t, dialect, variant);
  t.Print("0\nENDTAB\n");
  if (t.r13()) WriteViewUcsAppid(t);
  // text() returns a reference to a member, so without the move the whole string would be copied.
  return std::move(t.text());
}

// Stops at the first failure; files of earlier dialects in the loop have then already been
// replaced.
int WriteDxfLinetypeTemplate(int variant) {
  for (int32_t dialect : {kDxfR12, kDxfR13, kDxf2000}) {
    char path[kMaxPath];
    WorkFolderPath(path, DxfLinetypeTemplateName(dialect, variant));
    // Text-mode files of the drawings' home platform: CR LF line ends.
    std::string bytes;
    for (char c : BuildDxfLinetypeTemplate(dialect, variant)) {
      // The file is opened in binary mode, so the CR is added here: "0\nTABLE\n" becomes
      // "0\r\nTABLE\r\n".
      if (c == '\n') bytes.push_back('\r');
      bytes.push_back(c);
    }
    plat::fs::ReplacementFile file;
    // The order matters: Commit is reached only after a successful open and a write of the full
    // length.
    if (!file.Open(path, "wb") ||
        std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        file.Commit() != 0) {
      ShowErrorBox("ヘッダーファイル(%s)書込みエラー", path);
      return -1;
    }
  }
  return 0;
}
