// Taldrin.CFG, _QOV_.CSV and $J_KOU$.TMP in Taldrin's own configuration folder.
#include "analysis_editor/editor_settings.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "analysis_editor/analysis_engine.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

// The one settings record of the process, changed in place by the functions below. FTX, FCD and
// the KK texts start empty here; their first-start values come from SetDefaultEditorSettings.
EditorSettingsRecord EditorSettings;

namespace {

using plat::text::Cp932Literal;

constexpr const char* kSettingsName = "Taldrin.CFG";
constexpr const char* kDictionaryName = "_QOV_.CSV";
constexpr const char* kIndexName = "$J_KOU$.TMP";
// A settings file is a few kilobytes; anything far larger is not ours.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Written in UTF-8 and turned into CP932 by SetDefaultEditorSettings. The last three places are
// left empty.
const char* const kDefaultChosen[kChosenItems] = {
    "$ACADVER  (AutoCADのﾊﾞｰｼﾞｮﾝ)", "LINE  (ライン)", "LAYER  (画層名(レイヤー))",
    "CIRCLE  (円)", "POINT  (点)", "MTEXT  (マルチテキスト)", "TEXT  (文字)", "", "", ""};

// The limit counts CP932 bytes, not characters. With kPrefixLimit "abcdefghijk" becomes
// "abcdefgh".
std::string CutText(std::string_view text, size_t limit) {
  return std::string(text.substr(0, plat::text::SafeCutLength(text, limit)));
}

}  // namespace

bool MakeEditorStartFolder() {
  const std::string folder = EditorStartFolder();
  if (folder.empty()) return false;
  // Every missing folder on the way, the configuration folder's parents included.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    // The folder ends in '/', so the last part tried is the folder itself: "/a/b/Taldrin/" gives
    // "/a", "/a/b" and "/a/b/Taldrin". A failed MakeFolder is not looked at here; the test after
    // the loop decides.
    const std::string part = folder.substr(0, slash);
    if (!plat::fs::IsFolder(part)) plat::fs::MakeFolder(part);
  }
  return plat::fs::IsFolder(folder);
}

namespace {

// Writes `bytes` whole to `path` in the start folder; false when it cannot.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool work_file) {
  // The folder is made first because the replacement file is opened inside it. A failed open or
  // short write returns before either commit. Empty `bytes` skip fwrite and give an empty file.
  if (!MakeEditorStartFolder()) return false;
  plat::fs::ReplacementFile out;
  if (!out.Open(path)) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) {
    return false;
  }
  return (work_file ? out.CommitWorkFile() : out.Commit()) == 0;
}

// *bytes is cleared only once the file is open. After a false return it may hold part of the file,
// so callers must not use it then.
bool ReadWholeFile(const std::string& path, std::string* bytes, size_t limit) {
  plat::fs::File in = OpenEditorFile(path);
  if (!in) return false;
  bytes->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
    bytes->append(buf, n);
    // Tested after each block, so a huge file is given up at most one buffer past the limit.
    if (bytes->size() > limit) return false;
  }
  // fread gives 0 both at the end of the file and on an error; only ferror tells a complete text
  // from a broken one.
  return !std::ferror(in.get());
}

// The half-width dot is one byte in CP932, so n dots fill n columns. Zero or a negative n gives an
// empty text.
std::string Dots(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Cp932Literal("･");
  return s;
}

std::string DefaultTextFolder() { return plat::sys::ExecutableFolder() + "share/"; }

// A mark must be one printable ASCII character that cannot be read as part of a number
// or a blank, or the analysis text could not be split again.
bool ValidMark(char c) {
  // The bytes of double-byte characters fail here whether char is signed (below ' ') or unsigned
  // (above 0x7F).
  return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && c != '-' && c != '+';
}
// The analysis is split into lines, so CR and LF cannot serve as the end code. The code is stored
// as one byte, hence the upper limit of 255.
bool ValidEndCode(int code) { return code >= 1 && code <= 255 && code != '\r' && code != '\n'; }

}  // namespace

std::string EditorStartFolder() {
  const std::string config = plat::sys::ConfigFolder();
  if (config.empty()) return {};
  return config + "Taldrin/";
}

std::string EditorFilePath(std::string_view name) { return EditorStartFolder() + std::string(name); }

// Builds the text that ApplyEditorSettingsText can read back. The reader takes only lines with '='
// as their fourth byte, so the legend between the key lines must not have one there.
std::string EditorSettingsText() {
  const EditorSettingsRecord& s = EditorSettings;
  std::string t;
  auto line = [&t](std::string_view cp932) {
    t.append(cp932);
    t += "\r\n";
  };
  auto lit = [&line](const char* utf8) { line(Cp932Literal(utf8)); };
  // The comment has to begin with a blank, because the reader ends an unquoted value at the first
  // one.
  auto num = [&line](const char* key, int value, const char* comment_utf8) {
    char head[32];
    std::snprintf(head, sizeof head, "%s=%d", key, value);
    std::string l = head;
    l += Cp932Literal(comment_utf8);
    line(l);
  };
  // The reader stops at the closing quote, so values may hold blanks, as the KK items do, and a
  // tail may follow without one, as with KM1 and KM2.
  auto quoted = [&line](const char* key, std::string_view value, const char* tail_utf8) {
    std::string l = key;
    l += "=\"";
    l.append(value);
    l += '"';
    l += Cp932Literal(tail_utf8);
    line(l);
  };
  line(Dots(80));
  lit("･･････････････････････････     Taldrin設定ファイル     ･････････････････････････");
  const std::string own = EditorFilePath(kSettingsName);
  // Centres the path in 80 columns: a path of 40 bytes gives n = 15, and 15 + 5 + 40 + 5 + 15 is
  // 80. From 70 bytes on, max keeps n at 0.
  const int n = std::max(0, 35 - static_cast<int>(own.size()) / 2);
  line(Dots(n) + "     " + own + "     " + Dots(n));
  line(Dots(80));
  {
    const std::tm tm = plat::sys::LocalTime(plat::sys::Now());
    char when[64];
    std::snprintf(when, sizeof when, "%d年%02d月%02d日 %02d時%02d分", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
    // 51 blanks, 6 bytes for the label and 23 for a date with a four-digit year end the line at
    // column 80.
    line(std::string(51, ' ') + Cp932Literal("作成：") + Cp932Literal(when));
  }
  lit("このファイルはTaldrinの動作条件を設定するためのファイルです");
  line("");
  lit("設定値はすべてTaldrinの中で変更できます。");
  lit("このファイルを直接書き換えることはなるべく避けてください。");
  lit("範囲外の値は読み込み時に初期値に戻されます。");
  line("");
  lit("書き換えた後でTaldrinの動作がおかしくなった時は、このファイル(Taldrin.CFG)を");
  lit("削除してTaldrinを起動し直してください。初期値のファイルが作成されます。");
  line("");
  lit("TaldrinはこのファイルをTaldrin専用の設定フォルダに置きます。");
  lit("解析するＤＸＦファイルのフォルダには作成しません。");
  lit("単独で起動しても他のプログラムから起動しても同じ設定を使います。");
  line("");
  lit("･･フォルダ関連");
  quoted("FTX", s.FTX, " Taldrin.txtが収納されているフォルダ");
  quoted("FCD", s.FCD, " 終了直前のフォルダ");
  line("");
  lit("･･ＤＸＦ解析関連");
  num("FSM", s.FSM, "           ＤＸＦファイル生成する場合の新しいファイル名のつけ方");
  lit("                     0:前に_ 1:後ろに$ + 連番 2:ファイル名を８文字にする");
  num("FCO", s.FCO, "           ＤＸＦファイル生成する時に先頭行にコメント付ける:1 付けない:0");
  quoted("FHS", s.FHS, " Taldrinが生成するファイル名先頭に付加する文字");
  quoted("KM1", std::string(1, s.KM1), "(len=2-1) 解析時、グループコード直後の文字");
  quoted("KM2", std::string(1, s.KM2), "(len=2-1) 解析時、データ終了直後の文字");
  num("KDE", s.KDE, "           ＤＸＦデータの直後に付ける特殊コード");
  num("KHO", s.KHO, "           解析時、項目名の日本語訳を挿入=1  しない=0");
  num("KCU", s.KCU, "           解析時、ハンドル番号とサブクラスマーカーをカットして、");
  lit("                 １行を短くする=1  しない=0");
  num("KTS", s.KTS, "           解析時に簡単な解説を付ける:1 付けない:0");
  num("KKS", s.KKS, "           解析時、項目を選択して解析:1 全て解析:0");
  num("KTM", s.KTM, "           解析ファイル生成方法 0:QOVオリジナル 1:テキスト 2:Ｃ言語");
  num("KED", s.KED, "           エンティティセクション終了行で読込みを中断　する=1 しない=0");
  line("");
  lit("以下１０ケのデータは解析時に、項目を選択して解析する際に使用します");
  for (int i = 0; i < kChosenItems; ++i) {
    // The single digit works only while kChosenItems is at most 10; the reader likewise knows just
    // KK0 to KK9.
    char key[4] = {'K', 'K', static_cast<char>('0' + i), '\0'};
    quoted(key, s.KK[i], "");
  }
  line("");
  // KKS is written a second time with the same value. On reading the later line wins, so a change
  // made by hand counts only if it is made here.
  num("KKS", s.KKS, "            解析時、項目を選択して解析 する=1  しない=0");
  num("KCS", s.KCS, "            項目名ＣＳＶファイル(_QOV_.CSV)を上書きする:1  しない:0");
  line("");
  lit("･･テキストファイルの出力方法");
  num("TMM", s.TMM, " (MS-DOS=1  MAC=2  UNIX=3)テキストファイルの出力スタイル");
  return t;
}

// Works through the lines in order, a later key replacing an earlier one. A key that does not
// occur leaves its field as it is in memory, and unknown keys are passed over.
void ApplyEditorSettingsText(std::string_view text) {
  EditorSettingsRecord& s = EditorSettings;
  // These are the values of the record itself, not those of SetDefaultEditorSettings. No key whose
  // first-start value is set there falls back on them.
  const EditorSettingsRecord defaults;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    // Takes CR LF, CR or LF as one line end, so a file with any of the three is read. At least one
    // byte is consumed per end, which keeps the loop moving.
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    // The key is exactly three bytes at the start of the line. Empty lines and headings drop out
    // here.
    if (line.size() < 4 || line[3] != '=') continue;
    const std::string_view key = line.substr(0, 3);
    std::string_view value = line.substr(4);
    if (!value.empty() && value[0] == '"') {
      value.remove_prefix(1);
      // Without a closing quote find gives npos, and the rest of the line is the value.
      value = value.substr(0, value.find('"'));
    } else {
      // Cuts off the explanation behind the number: "1           ..." becomes "1".
      value = value.substr(0, value.find(' '));
    }
    // Numbers: decimal, 0 when not a number (as the file was always read); a value out of
    // the key's range gives the key's default.
    auto number = [&value]() {
      // from_chars does not skip blanks by itself. It stops at the first byte that is no digit, so
      // "12ab" gives 12, while a number too large for long ends as 0.
      size_t i = 0;
      while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
      long v = 0;
      const auto r = std::from_chars(value.data() + i, value.data() + value.size(), v);
      if (r.ec != std::errc()) v = 0;
      return v;
    };
    // Text that is no number counts as 0 before the range is tested. For TMM, which starts at 1,
    // that gives the default; for FSM 0 is in range and is taken as rule 0.
    auto ranged = [&number](int* field, long low, long high, int fallback) {
      const long v = number();
      *field = (v >= low && v <= high) ? static_cast<int>(v) : fallback;
    };
    if (key == "FTX") {
      s.FTX = CutText(value, kFolderLimit);
    } else if (key == "FCD") {
      s.FCD = CutText(value, kFolderLimit);
    } else if (key == "FHS") {
      // A prefix is part of a file name: no folder separators.
      const std::string v = CutText(value, kPrefixLimit);
      s.FHS = v.find('/') == std::string::npos ? v : defaults.FHS;
    } else if (key == "FSM") {
      ranged(&s.FSM, 0, 2, defaults.FSM);
    } else if (key == "FCO") {
      ranged(&s.FCO, 0, 1, defaults.FCO);
    } else if (key == "KM1") {
      // Only the first byte of the value counts; an empty value gives the default.
      s.KM1 = (value.size() >= 1 && ValidMark(value[0])) ? value[0] : defaults.KM1;
    } else if (key == "KM2") {
      s.KM2 = (value.size() >= 1 && ValidMark(value[0])) ? value[0] : defaults.KM2;
    } else if (key == "KDE") {
      const long v = number();
      // The long itself is tested against 255 as well, because 4294967320 would turn into 24 when
      // cast to a 32-bit int.
      s.KDE = ValidEndCode(static_cast<int>(v)) && v <= 255 ? static_cast<int>(v) : defaults.KDE;
    } else if (key == "KHO") {
      ranged(&s.KHO, 0, 1, defaults.KHO);
    } else if (key == "KCU") {
      ranged(&s.KCU, 0, 1, defaults.KCU);
    } else if (key == "KTS") {
      ranged(&s.KTS, 0, 1, defaults.KTS);
    } else if (key == "KKS") {
      ranged(&s.KKS, 0, 1, defaults.KKS);
    } else if (key == "KTM") {
      ranged(&s.KTM, 0, 2, defaults.KTM);
    } else if (key == "KED") {
      ranged(&s.KED, 0, 1, defaults.KED);
    } else if (key == "KCS") {
      ranged(&s.KCS, 0, 1, defaults.KCS);
    } else if (key == "TMM") {
      ranged(&s.TMM, 1, 3, defaults.TMM);
    } else if (key == "KMS") {
      // EditorSettingsText has no line for KMS, so one added by hand is gone after the next write.
      ranged(&s.KMS, 0, 1, defaults.KMS);
    } else if (key[0] == 'K' && key[1] == 'K' && key[2] >= '0' && key[2] <= '9') {
      s.KK[key[2] - '0'] = CutText(value, kChosenItemLimit);
    }
  }
  // A text mark or end code that could stand for the other breaks the splitting.
  if (s.KM1 == s.KM2) {
    // Both marks go back, not just one: if both were '_', resetting KM2 alone would leave them
    // equal. The test waits until the loop is done because the two keys may come in either order.
    s.KM1 = defaults.KM1;
    s.KM2 = defaults.KM2;
  }
}

void SetDefaultEditorSettings() {
  // The fresh record empties the folders and the chosen items, so they are filled in afterwards
  // and before the file is written. A failed write shows its message, and the dictionary is loaded
  // all the same.
  EditorSettings = EditorSettingsRecord();
  EditorSettings.FTX = DefaultTextFolder();
  EditorSettings.FCD = plat::fs::CurrentFolder();
  for (int i = 0; i < kChosenItems; ++i) EditorSettings.KK[i] = Cp932Literal(kDefaultChosen[i]);
  WriteEditorSettings();
  LoadItemDictionary();
}

void WriteEditorSettings() {
  if (!WriteWholeFile(EditorFilePath(kSettingsName), EditorSettingsText(), false)) {
    EditorMessage(3, "%s%sを作成できませんでした", EditorStartFolder().c_str(), kSettingsName);
  }
}

void ReadEditorSettings() {
  const std::string path = EditorFilePath(kSettingsName);
  std::string text;
  // A file that is not a line text, or far too large for one, is not read: defaults.
  if (ClassifyTextFile(path) <= 0 || !ReadWholeFile(path, &text, kMaxSettingsBytes)) {
    SetDefaultEditorSettings();
    return;
  }
  // Applied on top of the values in memory, so a key missing from the file keeps what it had. This
  // path does not rebuild the dictionary; the one through the defaults does.
  ApplyEditorSettingsText(text);
}

bool WriteItemDictionary() {
  std::string csv;
  for (int i = 0; i < kItemDictionaryRows; ++i) {
    // LoadItemDictionary expects exactly one comma per row, so neither a name nor a comment in the
    // table may contain one.
    csv += kItemDictionary[i].name;
    csv += ',';
    csv += Cp932Literal(kItemDictionary[i].comment);
    csv += "\r\n";
  }
  return WriteWholeFile(EditorFilePath(kDictionaryName), csv, true);
}

bool LoadItemDictionary() {
  const std::string csv_path = EditorFilePath(kDictionaryName);
  // The old file goes first, so that a failed write cannot leave earlier rows to be read as the
  // present ones.
  plat::fs::Remove(csv_path);
  std::string csv;
  if (!WriteItemDictionary() || !ReadWholeFile(csv_path, &csv, kMaxSettingsBytes)) {
    EditorMessage(1, "%sをオープンできません。", kDictionaryName);
    return false;
  }
  // Record 0 is a header of the same 38 bytes. Its first eight bytes receive the count and the
  // first plain entry once the loop knows them; the rest stays zero.
  std::string index(kIndexRecordSize, '\0');
  int32_t count = 0;
  int32_t first_plain = 0;
  size_t pos = 0;
  while (pos < csv.size() && count < kMaxIndexEntries) {
    size_t end = csv.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = csv.size();
    const std::string_view row(csv.data() + pos, end - pos);
    pos = end;
    while (pos < csv.size() && (csv[pos] == '\r' || csv[pos] == '\n')) ++pos;
    const size_t comma = row.find(',');
    if (comma == std::string_view::npos || row.find(',', comma + 1) != std::string_view::npos) {
      // A row without a comma, or with more than one, ends the table: the rows before it are kept
      // and those after it are not read.
      break;
    }
    // The name is cut to 20 bytes and the comment to 16, one less than their fields, so the
    // zero-filled record leaves a zero byte behind each.
    const std::string_view name = row.substr(0, std::min<size_t>(comma, kIndexNameSize - 1));
    const std::string_view comment_all = row.substr(comma + 1);
    const std::string_view comment =
        comment_all.substr(0, plat::text::SafeCutLength(comment_all, kIndexCommentSize - 1));
    char record[kIndexRecordSize] = {};
    std::memcpy(record, name.data(), name.size());
    std::memcpy(record + kIndexNameSize, comment.data(), comment.size());
    index.append(record, kIndexRecordSize);
    ++count;
    // `count` has already been raised, so the number is 1-based and 0 can mean that no such entry
    // was found. Later plain names do not change it.
    if (first_plain == 0 && (name.empty() || name[0] != '$')) first_plain = count;
  }
  // Both numbers are stored in the machine's own byte order, and ReadItemIndex copies them back
  // the same way.
  std::memcpy(index.data(), &count, 4);
  std::memcpy(index.data() + 4, &first_plain, 4);
  if (!WriteWholeFile(EditorFilePath(kIndexName), index, true)) {
    EditorMessage(1, "%sをオープンできません。", kIndexName);
    return false;
  }
  return true;
}

void DeleteItemIndexFile() { plat::fs::Remove(EditorFilePath(kIndexName)); }

int EditorFileExists(std::string_view path) { return OpenEditorFile(path) ? 1 : 0; }

plat::fs::File OpenEditorFile(std::string_view path) {
  if (!plat::fs::IsFile(path)) return plat::fs::File();
  return plat::fs::File::Open(path, "rb");
}

bool ReadItemIndex(ItemIndex* index) {
  std::string bytes;
  // The limit is the header and 300 entries: 38 * 301 = 11438 bytes.
  if (!ReadWholeFile(EditorFilePath(kIndexName), &bytes,
                     kIndexRecordSize * (kMaxIndexEntries + 1))) {
    return false;
  }
  if (bytes.size() < kIndexRecordSize) return false;
  int32_t count = 0;
  int32_t first_plain = 0;
  std::memcpy(&count, bytes.data(), 4);
  std::memcpy(&first_plain, bytes.data() + 4, 4);
  // The count must fit the file and the limit; the first plain entry must be one of them.
  if (count < 0 || count > kMaxIndexEntries ||
      bytes.size() < kIndexRecordSize * (static_cast<size_t>(count) + 1) || first_plain < 0 ||
      first_plain > count) {
    return false;
  }
  // *index is changed only from here on, after the checks, so a damaged file leaves the caller's
  // entries as they were.
  index->entries.clear();
  index->first_plain = first_plain;
  for (int i = 1; i <= count; ++i) {
    // Record 0 is the header, so entry i starts at byte 38 * i.
    const char* rec = bytes.data() + kIndexRecordSize * i;
    ItemIndex::Entry e;
    // strnlen stops at the end of the field, so a name that fills its 21 bytes without a zero does
    // not run on into the comment.
    e.name.assign(rec, strnlen(rec, kIndexNameSize));
    e.comment.assign(rec + kIndexNameSize, strnlen(rec + kIndexNameSize, kIndexCommentSize));
    index->entries.push_back(std::move(e));
  }
  return true;
}
