// WriteSettings: the whole of ProgramSettings into Mirk.CFG in the work folder, in the
// order and line forms of the key table, followed by the numbered colour-table lines.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/colour_tables.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_keys.h"
#include "core/startup_state.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

void AppendLine(std::string* out, const std::string& line) {
  out->append(line);
  out->append(kLineEnd);
}

void AppendUtf8Line(std::string* out, const char* utf8) {
  AppendLine(out, plat::text::Cp932Literal(utf8));
}

// A real in the C locale whatever the user's locale: fixed with `decimals`, or with
// decimals < 0 the shortest form of "%g".
std::string FormatReal(double value, int decimals) {
  char text[512];
  const std::to_chars_result r =
      decimals >= 0
          ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals)
          : std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  if (r.ec != std::errc()) return "0";
  return std::string(text, r.ptr);
}

// A text as it can stand in one line of the file: cut at a line end (which would split the
// line), and for the quoted form with every double quote doubled so the reader finds the
// closing one.
std::string FileText(const char* text, bool quoted) {
  std::string value(text);
  const size_t line_end = value.find_first_of("\r\n");
  if (line_end != std::string::npos) value.resize(line_end);
  if (!quoted) return value;
  std::string out = "\"";
  for (char c : value) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

std::string KeyLine(const SettingRow& row, int flag) {
  const ProgramSettingsState& s = ProgramSettings;
  std::string value;
  const char* separator = " ";
  switch (row.form) {
    case SettingsLineForm::kI1:
    case SettingsLineForm::kI2:
    case SettingsLineForm::kQI: {
      // CPOS records whether this run is still going (flag 0) or ended normally (flag 1).
      const int64_t number =
          row.key == std::string_view("CPOS") ? (flag == 0 ? 1 : 0) : SettingInt(s, row);
      value = std::to_string(number);
      if (row.form == SettingsLineForm::kQI) value = "\"" + value + "\"";
      if (row.form == SettingsLineForm::kI2) separator = "  ";
      break;
    }
    case SettingsLineForm::kQT:
      value = FileText(SettingText(s, row), true);
      break;
    case SettingsLineForm::kT16:
      value = FileText(SettingText(s, row), false);
      if (value.size() < 16) value.resize(16, ' ');
      break;
    case SettingsLineForm::kR0:
      value = FormatReal(SettingReal(s, row), 0);
      break;
    case SettingsLineForm::kR1:
      value = FormatReal(SettingReal(s, row), 1);
      break;
    case SettingsLineForm::kR3:
      value = FormatReal(SettingReal(s, row), 3);
      break;
    case SettingsLineForm::kR4:
      value = FormatReal(SettingReal(s, row), 4);
      separator = "  ";
      break;
    case SettingsLineForm::kRG:
      value = FormatReal(SettingReal(s, row), -1);
      break;
  }
  return std::string(row.key, 4) + "=" + value + separator + row.comment;
}

void AppendNamingHelp(std::string* out) {
  const std::string indent(30, ' ');
  const std::string before = FileText(ProgramSettings.s1FNB, false);
  const std::string after = FileText(ProgramSettings.s1FNT, false);
  using plat::text::Cp932Literal;
  AppendLine(out, indent + Cp932Literal("0:同じ名前にする。拡張子が同一の場合は前に") + before +
                      Cp932Literal("を付ける"));
  AppendLine(
      out,
      indent + Cp932Literal("1:同じ名前にする。拡張子が同一の場合は変換前のファイル名を変更する"));
  AppendLine(
      out, indent + Cp932Literal("2:前に指定文字") + "\"" + before + "\"" + Cp932Literal("を付加"));
  AppendLine(out, indent + Cp932Literal("3:後ろに指定文字") + "\"" + after + "\"" +
                      Cp932Literal("を付加"));
  AppendLine(out, indent + Cp932Literal("4:後ろに$と連番を加える"));
  AppendLine(out, indent + Cp932Literal("5:８文字のファイル名にする"));
}

void AppendColourTables(std::string* out) {
  const ProgramSettingsState& s = ProgramSettings;
  const std::string slashes(69, '/');
  char line[512];

  AppendLine(out, slashes);
  AppendUtf8Line(out, "//0001から0254はVer3.13u以降未使用です。");
  AppendLine(out, slashes);
  for (int n = 1; n <= kLegacyColorLines; ++n) {
    std::snprintf(line, sizeof line, "%04d=%d", n, s.LegacyColorBytes[n]);
    AppendLine(out, line);
  }

  AppendLine(out, slashes);
  AppendUtf8Line(out,
                 "//  2001から2255はAutoCADの色番号1～255をJw_cadの色番号に対応させる設定値です。");
  AppendUtf8Line(out, "//  3001から後はJw_cadの色番号をAutoCADの色番号に対応させる設定値です。");
  AppendUtf8Line(out, "//  AutoCADの色はインデックスカラー(1～255)のみを扱います。");
  AppendUtf8Line(out, "//  Jw_cadの色番号101以上は100＋SXFの色番号です。");
  AppendUtf8Line(out,
                 "//  各行の値より後ろの文字は編集する必要はありません。Ordavinが書き直します。");
  AppendUtf8Line(out,
                 "//  初期値に戻すには色変換設定画面で初期化するか、その行を削除してください。");
  AppendLine(out, slashes);

  const std::string direction = plat::text::Cp932Literal(
      "2000=%-3d 色変換設定画面の変換モード 0:DWG/DXF=>JWW  1:JWW=>DWG/DXF");
  std::snprintf(line, sizeof line, direction.c_str(), s.ColorDialogDirection);
  AppendLine(out, line);

  const std::string to_jww = plat::text::Cp932Literal("2%03d=%-3u  DWG/DXF色%3d_%s=>JWW色%3u_%s");
  for (int c = 1; c <= 255; ++c) {
    const unsigned v = s.ColorMapDxfToJww[c < 10 ? c : c + 1];
    std::snprintf(line, sizeof line, to_jww.c_str(), c, v, c, FormatAciRgb(c).c_str(), v,
                  FormatPaletteRgb(static_cast<int>(v)).c_str());
    AppendLine(out, line);
  }
  AppendLine(out, slashes);

  const std::string to_dxf = plat::text::Cp932Literal("3%03d=%-3u  JWW色%3d_%s=>DWG/DXF色%3u_%s");
  const std::string extended_note = plat::text::Cp932Literal(
      "//3101から3116はJw_cadがSXF対応拡張色として定義されている固有設定値です。");
  auto append_code = [&](int j) {
    const unsigned v = s.ColorMapJwwToDxf[j <= 9 ? j : j - 90];
    std::snprintf(line, sizeof line, to_dxf.c_str(), j, v, j, FormatPaletteRgb(j).c_str(), v,
                  FormatAciRgb(static_cast<int>(v)).c_str());
    AppendLine(out, line);
  };
  for (int j = 1; j <= 9; ++j) append_code(j);
  AppendUtf8Line(out, "//3100は未使用");
  AppendLine(out, extended_note);
  for (int j = 101; j <= 355; ++j) {
    append_code(j);
    if (j == 116) AppendLine(out, extended_note);
  }
  AppendLine(out, slashes);
}

// The folder the settings go to when the work folder is unknown: the program's data folder.
std::string FallbackWorkFolder() {
  std::string folder;
  if (!plat::fs::FromNative(plat::sys::DataFolder(), &folder)) folder.clear();
  return folder;
}

}  // namespace

std::string FormatSettingsFile(int flag) {
  std::string out;
  out.reserve(160 * 1024);
  for (const SettingRow& row : SettingsLayout()) {
    switch (row.kind) {
      case SettingsLineKind::kKey:
        AppendLine(&out, KeyLine(row, flag));
        break;
      case SettingsLineKind::kFixed:
        AppendLine(&out, row.comment);
        break;
      case SettingsLineKind::kNamingHelp:
        AppendNamingHelp(&out);
        break;
      case SettingsLineKind::kColourTables:
        AppendColourTables(&out);
        break;
    }
  }
  return out;
}

void WriteSettings(int flag) {
  if (QxStartup.QxCmdBatchFlag != 0) return;
  char* work = QxFolders.WorkFolder;
  if (std::strlen(work) < 2) {
    const std::string fallback = FallbackWorkFolder();
    const size_t n = plat::text::SafeCutLength(fallback, kMaxPath - 1);
    std::memcpy(work, fallback.data(), n);
    work[n] = '\0';
  }

  // The file goes into the work folder; a work folder that cannot be entered leaves the
  // file in the current folder.
  const std::string previous = plat::fs::CurrentFolder();
  plat::fs::ChangeFolder(work);
  if (FileExists(kSettingsFileName) == 0) SetDefaultSettings(0);

  const std::tm now = plat::sys::LocalTime(plat::sys::Now());
  char date[32];
  std::strftime(date, sizeof date, "%Y/%m/%d", &now);
  std::snprintf(ProgramSettings.sCDAT, sizeof ProgramSettings.sCDAT, "%.11s", date);

  // The whole file is written under a temporary name and only then put in the old one's
  // place, so a failed write never leaves a damaged settings file.
  const std::string content = FormatSettingsFile(flag);
  plat::fs::ReplacementFile file;
  int error = 0;
  if (!file.Open(kSettingsFileName, "wb")) {
    error = errno;
  } else if (std::fwrite(content.data(), 1, content.size(), file.get()) != content.size()) {
    error = errno != 0 ? errno : EIO;
    file.Discard();
  } else if (file.Commit() != 0) {
    error = errno;
  }
  if (error != 0) {
    ShowMessageByType(3, "%s%sを作成できませんでした(1092)\n%s", work, kSettingsFileName,
                      plat::fs::ErrorText(error).c_str());
  }
  if (!previous.empty()) plat::fs::ChangeFolder(previous);
}
