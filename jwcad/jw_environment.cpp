/*
 * Carries layer, pen and text type settings between the program and Jw_cad's JWF text files, in
 * both directions. Writing goes from the central file's layer records through JwLayerSlotMap into
 * grids of sixteen values a group; that map must already describe the written drawing. Reading
 * splits the bytes into lines, gathers what they ask for in a Staged and hands it to Apply only
 * when no line stopped the reading, so a damaged file leaves pens and layers as they were. The
 * remaining functions find Jw_cad's folder and read or show files in it. ProgramSettings is the
 * state they share.
 */
#include "jwcad/jw_environment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour_tables.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/settings_jw_environment.h"
#include "core/text_lines.h"
#include "jwcad/layer_map.h"
#include "jwcad/ref_variables.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/ui.h"
#include "settings/output/output_option_record.h"
#include "store/drawing_reader.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

namespace {

// JwfLines drops what lies beyond this many bytes up to the line's end, so the rest of a long line
// is not taken for a line of its own.
constexpr size_t kMaxLine = 1023;
constexpr size_t kMaxRefPath = 259;
constexpr size_t kMaxSComm2 = 254;

// "\r\n"-ended lines of the companion file.
void Line(std::string* out, const std::string& text) {
  *out += text;
  *out += "\r\n";
}

// The literals here are UTF-8 but a JWF is CP932, so text for the file or for the caller's buffer
// is converted first. The message boxes are given the UTF-8 literals as they are.
std::string Sj(const char* utf8) {
  return plat::text::Cp932Literal(utf8);
}

// The values lines of one kind ("LAYCOL_" or "LAYTYP_") for the groups 0 to last_group.
void ValueLines(std::string* out, const char* head, const int* values, int last_group) {
  // A last_group of -1 (no layer on any slot) writes no line. Groups below the last are written
  // even when they hold no layer, as sixteen zeros.
  for (int g = 0; g <= last_group; ++g) {
    char line[160];
    int n = std::snprintf(line, sizeof line, "%s%X =", head, g);
    // n is the length so far, so each value lands behind the one before. The %X above writes group
    // 10 as "A", the form GroupOfByte reads back.
    for (int l = 0; l < 16; ++l) {
      n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "  %d", values[g * 16 + l]);
    }
    Line(out, line);
  }
}

void GridHead(std::string* out) {
  Line(out, Sj("# ｸﾞﾙｰﾌﾟ   |←               レイヤ                      →|"));
  Line(out, Sj("#   ↓     (0)(1)(2)(3)(4)(5)(6)(7)(8)(9)(a)(b)(c)(d)(e)(f)"));
}

// The lines of a JWF as GetCfg reads them: ended by LF, CR or NUL; a last line without an
// end is not a line; each cut to kMaxLine bytes.
std::vector<std::string> JwfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n' || c == '\r' || c == '\0') {
      // Dropping empty lines also makes CR LF one end: the CR closes the line and the LF then
      // finds nothing to add.
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else if (line.size() < kMaxLine) {
      line.push_back(c);
    }
  }
  return lines;
}

// '0'-'9' give 0-9 and 'A'-'F' give 10-15 ('A' is 65, less 55). Letters beyond 'F' fall back to
// group 0, lower-case ones too: 'a' is 97, less 55 is 42. A byte below '0' gives a negative
// number, which GetCfg skips.
int GroupOfByte(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code <= '9') return code - '0';
  const int g = code - 55;
  return g > 15 ? 0 : g;
}

// The single-character values behind the last '='.
std::vector<int> CharValues(const std::string& line) {
  std::vector<int> values;
  const size_t eq = line.rfind('=');
  if (eq == std::string::npos) return values;
  // Each byte that is not a blank is a value of its own, so "5 12" gives 5, 1, 2. Other characters
  // give numbers outside 0-9 ('x' gives 72); checking the range is left to the caller.
  for (size_t i = eq + 1; i < line.size(); ++i) {
    if (line[i] != ' ') values.push_back(static_cast<unsigned char>(line[i]) - '0');
  }
  return values;
}

// The blank-separated values behind the first '='.
struct Fields {
  std::vector<std::string> values;
  // One entry for each value: whether a blank stands behind it. False means that the value ends
  // the line, which the pen readers accept only in certain places.
  std::vector<bool> blank_after;
};
Fields BlankFields(const std::string& line) {
  Fields f;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return f;
  size_t pos = eq + 1;
  while (true) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    // Blanks at the end of the line stop here, so they add no empty value but still leave
    // blank_after true for the last one.
    if (pos >= line.size()) break;
    const size_t end = line.find(' ', pos);
    const size_t stop = end == std::string::npos ? line.size() : end;
    f.values.push_back(line.substr(pos, stop - pos));
    f.blank_after.push_back(end != std::string::npos);
    pos = stop;
  }
  return f;
}

// What a JWF asks for, gathered before anything is applied.
struct Staged {
  // Both lists keep the order of the file and are applied in it, so the later of two values for
  // one slot wins.
  std::vector<std::pair<int, int>> layer_pens;   // slot, pen
  std::vector<std::pair<int, int>> layer_types;  // slot, line type
  // Entry 0 belongs to pen 1. An entry of -1 marks a pen the line did not give.
  std::optional<std::vector<int>> pen_map;       // nine pens
  std::optional<std::string> scomm2;
  struct PrinterPen {
    int pen;
    int32_t rgb, width;
    double radius;
  };
  struct ScreenPen {
    int pen;
    int32_t rgb, width;
  };
  std::vector<PrinterPen> printer;
  std::vector<ScreenPen> screen;
  std::optional<std::string> ref_file;
};

// The length is tested first because compare throws when `at` lies beyond the end of the line.
bool StartsWith(const std::string& line, size_t at, std::string_view text) {
  return line.size() >= at + text.size() && line.compare(at, text.size(), text) == 0;
}

// A printer pen line; 0 when taken, else the error code.
int PrinterPenLine(const std::string& line, Staged* st, int* error_pen) {
  // The pen stands right behind the eight bytes of "PCOLLOR_". A line that ends there gives NUL,
  // which matches no pen.
  const char p = line.size() > 8 ? line[8] : '\0';
  int pen;
  if (p >= '0' && p <= '9') {
    pen = p - '0';
  } else if (p == 'G') {
    pen = 9;
  } else {
    *error_pen = static_cast<unsigned char>(p) - '0';
    // This number is only a code for GetCfg, which shows a message when it is above 0: 'A' (65)
    // gives 17.
    return -1;
  }
  const ProgramSettingsState& s = ProgramSettings;
  // The pen's held settings are the start values. They matter for pen 9, whose line may end early:
  // colour parts it does not reach keep what they had.
  int red = s.s7WC[pen] & 0xFF, green = s.s7WC[pen] >> 8 & 0xFF, blue = s.s7WC[pen] >> 16 & 0xFF;
  int width = s.s7WW[pen];
  double radius = s.s7WP[pen];
  const Fields f = BlankFields(line);
  int* ints[4] = {&red, &green, &blue, &width};
  for (int k = 0; k < 5; ++k) {
    const bool present = k < static_cast<int>(f.values.size());
    const bool followed = present && f.blank_after[static_cast<size_t>(k)];
    // The first four values must have a blank behind them; only the radius may end the line. Pens
    // 0-8 need all five, so "9 9 9" fails at k = 2, where blue has no blank after it.
    if (!present || (k < 4 && !followed)) {
      if (pen != 9) {
        *error_pen = pen;
        return -1;
      }
      // Pen 9 still takes the value that ends its line, then stops.
      if (present) {
        if (k < 4) *ints[k] = std::atoi(f.values[static_cast<size_t>(k)].c_str());
        else radius = std::atof(f.values[static_cast<size_t>(k)].c_str());
      }
      // Unlike the colour parts, a width or radius that pen 9's line does not give becomes 0: "10
      // 20 30" ends at k = 2 with blue 30, width 0 and radius 0.
      if (k < 4) width = k == 3 && present ? width : 0;
      radius = k == 4 && present ? radius : 0;
      break;
    }
    if (k < 4) {
      *ints[k] = std::atoi(f.values[static_cast<size_t>(k)].c_str());
    } else {
      radius = std::atof(f.values[static_cast<size_t>(k)].c_str());
    }
  }
  st->printer.push_back({pen, static_cast<int32_t>(MakeColorRef(red, green, blue)), width, radius});
  return 0;
}

// A screen pen line; 0 when taken or ignored, else -1 with the error pen.
int ScreenPenLine(const std::string& line, Staged* st, int* error_pen) {
  const char p = line.size() > 8 ? line[8] : '\0';
  int pen;
  if (p >= '0' && p <= '9') {
    pen = p - '0';
  } else if (p == 'B') {
    pen = 0;
  } else if (p == 'G') {
    pen = 9;
  } else {
    // An unknown pen is passed over here and the reading goes on, whereas an unknown printer pen
    // stops it.
    return 0;
  }
  const ProgramSettingsState& s = ProgramSettings;
  int rgb[3] = {s.s7DC[pen] & 0xFF, s.s7DC[pen] >> 8 & 0xFF, s.s7DC[pen] >> 16 & 0xFF};
  int width = s.s7DW[pen];
  // Pens 0 and 9 take three colour values and no width; the width pushed for them below is the
  // held one.
  const bool has_width = pen >= 1 && pen <= 8;
  const Fields f = BlankFields(line);
  const int wanted = has_width ? 4 : 3;
  for (int k = 0; k < wanted; ++k) {
    const bool present = k < static_cast<int>(f.values.size());
    const bool may_end = k == wanted - 1;
    // Only the last value wanted may end the line. Values behind it are not looked at.
    if (!present || (!may_end && !f.blank_after[static_cast<size_t>(k)])) {
      *error_pen = pen;
      return -1;
    }
    const int v = std::atoi(f.values[static_cast<size_t>(k)].c_str());
    if (k < 3) rgb[k] = v;
    else width = v;
  }
  st->screen.push_back({pen, static_cast<int32_t>(MakeColorRef(rgb[0], rgb[1], rgb[2])),
                        has_width ? width : s.s7DW[pen]});
  return 0;
}

// Applies what a JWF read whole asked for. Mode 0 rewrites the layer records; false after
// the message when the central file cannot be written.
bool Apply(const Staged& st, int mode, DrawingFile* central) {
  ProgramSettingsState& s = ProgramSettings;
  // GetCfg opens the central file for mode 0 alone, so `central` must not be used in the other
  // modes.
  if (mode == 0 && (!st.layer_pens.empty() || !st.layer_types.empty())) {
    auto change = [&](int slot, auto&& set) {
      const int index = FindLayerByJwSlot(slot);
      // A JWF can give values for slots on which the drawing has no layer; these are passed over.
      if (index < 0 || index > 255) return;
      QxLayerRecord r;
      if (central->Read(QxSection::kLay, index, &r) != 0) return;
      set(&r);
      // The whole record was read and goes back with one member changed, which keeps the rest of
      // the layer's data.
      central->WriteRecords(QxSection::kLay, index, 1, &r);
    };
    for (const auto& [slot, pen] : st.layer_pens) {
      // GetCfg has already turned pens outside 1-9 into 9, so this index stays within the map's
      // pens.
      change(slot, [&](QxLayerRecord* r) { r->colour = s.ColorMapJwwToDxf[pen]; });
    }
    for (const auto& [slot, type] : st.layer_types) {
      change(slot, [&](QxLayerRecord* r) { r->linetype = static_cast<int16_t>(type); });
    }
  }
  if (st.pen_map) {
    for (int l = 0; l < 9; ++l) {
      const int d = (*st.pen_map)[static_cast<size_t>(l)];
      if (d >= 0) s.ColorMapJwwToDxf[l + 1] = static_cast<uint16_t>(JwPenToAci(d));  // -1: not given
    }
  }
  if (st.scomm2) {
    // The line is held with its "S_COMM_2" key. It has to be stored before NormaliseTextTypesLine
    // is called, which is given no text of its own.
    std::snprintf(s.s7COM, sizeof s.s7COM, "%s", st.scomm2->c_str());
    NormaliseTextTypesLine();
  }
  for (const Staged::PrinterPen& p : st.printer) {
    s.s7WC[p.pen] = p.rgb;
    s.s7WW[p.pen] = p.width;
    s.s7WP[p.pen] = p.radius;
  }
  for (const Staged::ScreenPen& p : st.screen) {
    s.s7DC[p.pen] = p.rgb;
    s.s7DW[p.pen] = p.width;
  }
  if (st.ref_file) {
    // A REF_FILE line without a path arrives as an empty text and clears the held one.
    std::snprintf(QxJwEnvironment.RefFilePath, sizeof QxJwEnvironment.RefFilePath, "%s",
                  st.ref_file->c_str());
    WriteRefFile();
  }
  return true;
}

}  // namespace

// The fixed cases give colours their pen directly, for example 1 (red) pen 8 and 86 pen 7. Other
// colours go through AciToPenAndColour, with pen 1 as the start value.
int JwfPenOfColour(int aci) {
  switch (aci) {
    case 1: return 8;
    case 2: return 4;
    case 3: return 3;
    case 4: return 1;
    case 5: return 6;
    case 6: return 5;
    case 7: return 2;
    case 8: return 9;
    case 86: return 7;
    default: {
      int pen = 1;
      uint32_t rgb = 0;
      AciToPenAndColour(aci, &pen, &rgb);
      // The sign is dropped because CharValues would read a '-' in a LAYCOL_ line as a value of
      // its own and shift those behind it.
      return std::abs(pen);
    }
  }
}

int lay_jwf(int report) {
  if (QxJwOutputOptions.JwfLayerAttributes == 0) return 0;
  const std::string output = QxOutputTarget.QxOutputPath;
  const plat::fs::PathParts parts = plat::fs::SplitPath(output);
  // "plan.jww" becomes "plan.JWF", while `name` keeps the drawing's extension for the comment
  // lines.
  const std::string path = output.substr(0, output.size() - parts.ext.size()) + ".JWF";
  const std::string name = std::string(parts.name) + std::string(parts.ext);

  const std::string central_path = DrawingFilePath();
  DrawingFile central;
  QxDrawingHeader h;
  if (central.Open(central_path, "rb", &h) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(lay_jwf)", central_path.c_str());
    return -1;
  }
  // Pens and line types by slot, as the layer map placed the layers in the written drawing.
  int pens[kJwSlots] = {};
  int types[kJwSlots] = {};
  int last_group = -1;
  const int count = std::min<int>(h.layer_count, kJwMaxMappedLayers);
  for (int i = 0; i < count; ++i) {
    const int slot = QxJwLayerMap.JwLayerSlotMap[i];
    // Layers without a slot in the map have no place in the grid.
    if (slot < 0 || slot >= kJwSlots) continue;
    QxLayerRecord r;
    if (central.Read(QxSection::kLay, i, &r) != 0) continue;
    // When layers share a slot, the one with the highest index stays. Slots without a layer keep
    // 0, which the legend written below calls unspecified.
    pens[slot] = JwfPenOfColour(r.colour);
    types[slot] = r.linetype;
    last_group = std::max(last_group, slot / 16);
  }

  std::string text;
  char line[600];
  Line(&text, Sj("# Ordavinが生成したレイヤー別線種・線色データ"));
  Line(&text, Sj("# このファイルはJW_CAD と Jw_Win 共用で利用できます"));
  std::snprintf(line, sizeof line, Sj("# このファイルは\"%s\"とセットで使用します。").c_str(),
                name.c_str());
  Line(&text, line);
  Line(&text, Sj("# 他で利用すると悪影響が発生しますので注意ください。"));
  std::snprintf(line, sizeof line, Sj("# ///////////////////%s専用/////////////////////////").c_str(),
                name.c_str());
  Line(&text, line);
  Line(&text, Sj("# 線色の設定"));
  Line(&text, Sj("#           0:無指定 1:水 2:白 3:緑 4:黄 5:青 6:紫 7:深緑 8:赤"));
  GridHead(&text);
  ValueLines(&text, "LAYCOL_", pens, last_group);
  Line(&text, Sj("# 線種の設定"));
  Line(&text, Sj("#           0:無指定 1:実 2:点 3:破 4:長破 5:１点鎖 6:長１点鎖 7:２点鎖 8:長２点鎖 9:補助"));
  GridHead(&text);
  ValueLines(&text, "LAYTYP_", types, last_group);

  plat::fs::ReplacementFile out;
  // Each step runs only when the one before succeeded, and Commit comes last, so a short write
  // never replaces an existing JWF.
  const bool written = out.Open(path, "wb") &&
                       std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() &&
                       out.Commit() == 0;
  if (!written) {
    out.Discard();
    ShowErrorBox("%s をオープンできない", path.c_str());
    return -1;
  }
  if (report != 0) {
    ShowInfoBox("レイヤー別の線種・線色を記述した\n\n%s\n\nを併せて生成しました。", path.c_str());
  }
  return 0;
}

int FindLayerByJwSlot(int slot) {
  // Needs the map and the header's layer count to belong to the same drawing; GetCfg sets both
  // before Apply searches here.
  const int count = std::min<int>(QxRecordBuffers.header.layer_count, kJwMaxMappedLayers);
  for (int i = 0; i < count; ++i) {
    if (QxJwLayerMap.JwLayerSlotMap[i] == slot) return i;
  }
  return -1;
}

int GetCfg(int mode) {
  ProgramSettingsState& s = ProgramSettings;
  std::string path;
  if (mode == 3 || mode == 4) {
    path = mode == 3 ? s.sNRJG : s.sNRJH;
    if (FileExists(path.c_str()) == 0) return -1;
  } else {
    plat::ui::FileDialogRequest request;
    request.title = "ＪＷ_ＣＡＤの運用設定が記述されたＪＷＦファイルを指定します";
    request.filter = "JWFﾌｧｲﾙ(*.JWF)|*.JWF||";
    request.folder = s.sNRJF;
    plat::ui::FileDialogResult result;
    if (plat::ui::RunFileDialog(request, &result) != plat::ui::kIdOk || result.paths.empty()) {
      return -1;
    }
    path = result.paths[0];
    const plat::fs::PathParts parts = plat::fs::SplitPath(path);
    // The folder is remembered as soon as a file is chosen, even if reading it fails, and the next
    // dialog starts there.
    std::snprintf(s.sNRJF, sizeof s.sNRJF, "%s", std::string(parts.folder).c_str());
    const size_t n = strnlen(s.sNRJF, sizeof s.sNRJF);
    // The '/' is added only when both it and the closing NUL still fit.
    if (n > 0 && n + 1 < sizeof s.sNRJF && s.sNRJF[n - 1] != '/') {
      s.sNRJF[n] = '/';
      s.sNRJF[n + 1] = '\0';
    }
  }
  // Modes 3 and 4 differ from 0 only in where the path comes from.
  const int layer_mode = mode == 3 || mode == 4 ? 0 : mode;

  // A pipe or device chosen under a JWF's name would stop the open or the read.
  plat::fs::File jwf =
      plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
  std::string bytes;
  if (jwf) {
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, jwf.get())) > 0) bytes.append(buffer, n);
  }
  if (!jwf || std::ferror(jwf.get()) != 0) {
    ShowInfoBox("%sを開けない(in GetCfg)", path.c_str());
    return -1;
  }
  jwf.Close();

  DrawingFile central;
  if (layer_mode == 0) {
    const std::string central_path = DrawingFilePath();
    QxDrawingHeader h;
    if (central.Open(central_path, "r+b", &h) != DrawingFile::kOk) {
      ShowInfoBox("%s をオープンできない(LAY_fp)", central_path.c_str());
      return -1;
    }
    // FindLayerByJwSlot ends its search at this count, so it must be that of the file just opened.
    QxRecordBuffers.header.layer_count = h.layer_count;
    BuildJwLayerMap(0);
  }

  Staged st;
  int error = 0;
  std::string error_line;
  for (const std::string& line : JwfLines(bytes)) {
    if (StartsWith(line, 0, "REF_FILE")) {
      // Skips any run of '=' and blanks behind the key. This line is followed in every mode, and
      // the last one in the file wins.
      size_t at = 8;
      while (at < line.size() && (line[at] == '=' || line[at] == ' ')) ++at;
      std::string ref = line.substr(at);
      while (!ref.empty() && ref.back() == ' ') ref.pop_back();
      ref.resize(plat::text::SafeCutLength(ref, kMaxRefPath));
      st.ref_file = ref;
      continue;
    }
    // The first three bytes are not compared, so the kind is told by bytes 3-6 and the group by
    // byte 7.
    if (layer_mode == 0 && (StartsWith(line, 3, "COL_") || StartsWith(line, 3, "TYP_"))) {
      const int g = line.size() > 7 ? GroupOfByte(line[7]) : -1;
      if (g < 0) continue;
      const bool colour = StartsWith(line, 3, "COL_");
      const std::vector<int> values = CharValues(line);
      for (size_t k = 0; k < values.size() && k < 16; ++k) {
        // Group 1, third value: 1 x 16 + 2 = slot 18. Values beyond the sixteenth would run into
        // the next group and are ignored.
        const int slot = g * 16 + static_cast<int>(k);
        int v = values[k];
        if (colour) {
          if (v < 1 || v > 9) v = 9;
          st.layer_pens.emplace_back(slot, v);
        } else {
          if (v < 0 || v > 9) v = 0;
          st.layer_types.emplace_back(slot, v);
        }
      }
    } else if (layer_mode == 1 && StartsWith(line, 0, "LCOLLOR") && !StartsWith(line, 7, "_")) {
      std::vector<int> values = CharValues(line);
      // Every pen-map line starts again at entry 1; entries it does not give stay.
      std::vector<int> map(9, -1);
      // A value below 1 becomes pen 1, so that -1 stays free to mean "not given".
      for (size_t l = 0; l < 9 && l < values.size(); ++l) map[l] = std::max(values[l], 1);
      st.pen_map = map;
    } else if (layer_mode == 2 && StartsWith(line, 0, "S_COMM_2")) {
      st.scomm2 = line.substr(0, plat::text::SafeCutLength(line, kMaxSComm2));
    } else if (layer_mode == 2 && StartsWith(line, 0, "PCOLLOR_")) {
      int pen = 0;
      if (PrinterPenLine(line, &st, &pen) != 0) {
        error = pen;
        const char p = line.size() > 8 ? line[8] : '\0';
        error_line = (p >= '0' && p <= '9') || p == 'G' ? line : "error";
        if (error == 0) error = -1;  // pen 0: stopped without a message
        break;
      }
    } else if (layer_mode == 2 && StartsWith(line, 0, "LCOLLOR_")) {
      int pen = 0;
      if (ScreenPenLine(line, &st, &pen) != 0) {
        error = pen == 0 ? -1 : pen;
        error_line = line;
        break;
      }
    }
  }
  if (error != 0) {
    // Codes below 0 end the reading without a message. Either way the return comes before Apply,
    // so nothing staged takes effect.
    if (error > 0) ShowInfoBox("ＪＷＦファイル読込を失敗しました(%d)%s", error, error_line.c_str());
    return 0;
  }
  Apply(st, layer_mode, &central);
  return 0;
}

void GetJwCadFolder(char* folder) {
  folder[0] = '\0';
  std::string value;
  if (!plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, "Software\\Jw_cad\\jw_win\\Folder",
                               "JWF", &value)) {
    return;
  }
  // A quoted value counts up to its second quote, so anything behind it, such as arguments, is
  // dropped.
  if (!value.empty() && value[0] == '"') {
    value.erase(0, 1);
    const size_t quote = value.find('"');
    if (quote != std::string::npos) value.resize(quote);
  }
  if (value.empty() || value.back() != '/') value += '/';
  std::snprintf(folder, kJwFolderSize, "%s", value.c_str());
}

int ReadJwWinTextTypes(char* buffer) {
  // `buffer` is both input and output, so the folder is copied out before a message or line
  // overwrites it.
  std::string folder(buffer, strnlen(buffer, kJwWinLineSize));
  if (folder.empty() || folder.back() != '/') folder += '/';
  const std::string path = folder + "Jw_win.jwf";
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  auto put = [buffer](const std::string& text) {
    std::snprintf(buffer, kJwWinLineSize, "%s", text.c_str());
  };
  const std::string no_line = Sj("Jw_win.jwfが無いか、S_COMM_2が未定義です。");
  if (!f) {
    std::string text(buffer, strnlen(buffer, kJwWinLineSize));
    put(text + Sj("が見つかりません"));
    return -1;
  }
  std::string found;
  char line[kJwWinLineSize];
  // Unlike JwfLines, fgets also delivers a last line without an end, so an S_COMM_2 line closing
  // the file is found here.
  while (std::fgets(line, sizeof line, f.get()) != nullptr) {
    if (std::strncmp(line, "S_COMM_2", 8) == 0) {
      found = line;
      while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
      break;
    }
  }
  f.Close();
  if (found.empty()) {
    ProgramSettings.s7WWM = -1;
    put(no_line);
    return -1;
  }
  int32_t values[kSComm2ValueCount];
  const size_t eq = found.find('=');
  // A missing second value counts as 0, not as the default of the held line.
  NormaliseSComm2Line(found, values);
  const bool has_second = eq != std::string::npos && BlankFields(found).values.size() >= 2;
  const int second = has_second ? values[1] : 0;
  // Only the sign of the second value decides: -100 gives 1, 50 gives 0, and 0 gives -1, for which
  // the caller gets the message instead of the line.
  ProgramSettings.s7WWM = second < 0 ? 1 : second > 0 ? 0 : -1;
  put(ProgramSettings.s7WWM == -1 ? no_line : found);
  return ProgramSettings.s7WWM;
}

void OpenInNotepad(const char* file_name) {
  char folder[kJwFolderSize];
  GetJwCadFolder(folder);
  const std::string path = std::string(folder) + file_name;
  // Tested first so that a missing file is reported here and the desktop's handler is not started
  // for it.
  if (FileExists(path.c_str()) == 0) {
    ShowInfoBox("%sが\n見つかりません。", path.c_str());
    return;
  }
  OpenWithDesktopHandler(path);
}
