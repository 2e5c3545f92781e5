// WriteAnalysisText: reads the DXF line by line and writes each item as one line (with
// continuation lines for long vertex and extended-data runs), behind the rulers, the
// management line and the legend.
#include "analysis_editor/analysis_writer.h"

#include <cstring>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "analysis_editor/analysis_engine.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

namespace {

using plat::text::Cp932Literal;

// Turns a DXF into a readable text whose fifth line records what the way back needs to rebuild the
// DXF. WriteAnalysisText fills that management record, writes the head and the legend, then hands
// code lines and value lines in turn to one BodyComposer, which collects an item and writes it
// once the next item begins. NameTable supplies the item names. The streams, the current line and
// the record are shared through EditorEngine, so two analyses cannot run at once. The number of
// lines before the first item must agree with the record.
constexpr const char* kBanner = "DXF Editer Taldrin";
constexpr const char* kVersion = "Version 1.4f";

// Byte columns (1-based) where the ruler numbers and marks end.
constexpr int kRulerColumns[40] = {10,  20,  29,  39,  48,  58,  67,  77,  86,  96,
                                   105, 115, 124, 134, 143, 153, 162, 172, 181, 191,
                                   201, 211, 220, 230, 239, 249, 258, 268, 277, 287,
                                   296, 306, 315, 325, 334, 344, 353, 363, 372, 382};
// From the tenth entry on each column is one less than in kRulerColumns, as the mark there is one
// byte wide and no longer two.
constexpr int kRuler2Columns[40] = {10,  20,  29,  39,  48,  58,  67,  77,  86,  95,
                                    104, 114, 123, 133, 142, 152, 161, 171, 180, 190,
                                    200, 210, 219, 229, 238, 248, 257, 267, 276, 286,
                                    295, 305, 314, 324, 333, 343, 352, 362, 371, 381};

// Counts bytes, not characters, and leaves a longer text uncut, so a long name pushes the rest of
// its line to the right.
void PadTo(std::string* s, size_t width) {
  if (s->size() < width) s->append(width - s->size(), ' ');
}

// Group code line as a number: blanks around an optional sign and digits; false otherwise.
bool ParseCode(std::string_view s, long* code) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && s[i] == '-') {
    negative = true;
    ++i;
  }
  const size_t digits_from = i;
  long v = 0;
  // Nine digits at most keep v within a 32-bit long; a tenth digit stays unread and makes the end
  // check below fail.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - digits_from < 9) {
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  // A blank line or a lone minus sign has no digits and is refused.
  if (i == digits_from) return false;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i != s.size()) return false;
  *code = negative ? -v : v;
  return true;
}

// Item names by value: header variables and other items are looked up in their own part
// of the index, the first equal name winning.
class NameTable {
 public:
  // first_plain is a 1-based position, and 0 means there are no plain items. With 5 entries and
  // first_plain 4, entries 1 to 3 go to dollar_ and 4 and 5 to plain_. The index is kept by
  // reference, so it must outlive the table.
  explicit NameTable(const ItemIndex& index) : index_(index) {
    const int count = static_cast<int>(index.entries.size());
    const int first_plain = index.first_plain == 0 ? count + 1 : index.first_plain;
    for (int i = 1; i <= count; ++i) {
      auto& map = i < first_plain ? dollar_ : plain_;
      map.emplace(index.entries[i - 1].name, i);  // keeps the first of equal names
    }
  }
  // The comment of the entry named `value`, or nullptr.
  const std::string* Find(const std::string& value) const {
    // A leading '$' alone decides which part is searched; a name filed in the other part is not
    // found.
    const auto& map = (!value.empty() && value[0] == '$') ? dollar_ : plain_;
    const auto it = map.find(value);
    return it == map.end() ? nullptr : &index_.entries[it->second - 1].comment;
  }

 private:
  const ItemIndex& index_;
  std::unordered_map<std::string, int> dollar_;
  std::unordered_map<std::string, int> plain_;
};

// The body of the analysis: the state of one pass over the DXF.
class BodyComposer {
 public:
  BodyComposer(const EditorSettingsRecord& s, const NameTable& names,
               const std::vector<std::string>& chosen)
      : s_(s), names_(names), chosen_(chosen) {
    // Must be the same character as end_code in the management record, because CheckGroupCodeLine
    // ends a value at the data mark followed by that code.
    end_char_ = static_cast<char>(s.KTM == 0 ? s.KDE : ' ');
    c_form_ = s.KTM == 2;
  }

  // A group-code line.
  bool Code(long line_number, const std::string& text, long code) {
    code_ = code;
    // These three codes begin an item. The previous one is flushed first, while keep_ and the
    // banner still belong to it; Value sets them anew for this item.
    if (code == 0 || code == 9 || code == 999) {
      if (!FlushItem()) return false;
      item_line_ = line_number;
      item_pairs_ = 0;
      item_is_eof_ = false;
      composed_.clear();
      args_.clear();
      if (!c_form_) {
        char head[48];
        std::snprintf(head, sizeof head, "%7ld %ld", line_number, code);
        composed_ = head;
        composed_ += s_.KM1;
      }
      item_code_ = code;
      return true;
    }
    if (!CutsCode(code)) {
      // The code line goes in as it was read, with its leading blanks; CheckGroupCodeLine strips
      // them on the way back.
      composed_ += text;
      if (c_form_) {
        composed_ += "\\n";
      } else {
        composed_ += s_.KM1;
      }
    }
    return true;
  }

  // A value line.
  bool Value(const std::string& value) {
    const long code = code_;
    ++item_pairs_;
    // The choice is made per item by exact name. A 999 comment does not touch keep_, so it is kept
    // or dropped along with the item before it.
    if ((code == 0 || code == 9) && s_.KKS && !chosen_.empty()) {
      keep_ = false;
      for (const std::string& c : chosen_) {
        if (value == c) keep_ = true;
      }
    }
    if (code == 0) {
      // Starts at 1 so that the third code 20 brings the count to 4 and breaks the line; 0
      // switches the counting off for other items.
      vertices_ = (value == "LWPOLYLINE" || value == "HATCH") ? 1 : 0;
      extended_read_ = 0;
      extended_added_ = 0;
      if (value == "SECTION") banner_ = kSection;
      if (value == "BLOCK") banner_ = kBlock;
      item_is_eof_ = value == "EOF";
    }
    if (code >= 1000) {
      ++extended_read_;
      if (!CutsValue(code) || c_form_) ++extended_added_;
    }
    if (code == 20 && vertices_ > 0) ++vertices_;
    // The name arrives in a later pair than SECTION or BLOCK, which is why the banner waits until
    // FlushItem.
    if (code == 2 && banner_ != kNone) banner_name_ = value;

    if (code == 0 || code == 9 || code == 999) {
      ItemValue(code, value);
    } else if (c_form_) {
      CValue(code, value);
    } else if (!CutsValue(code)) {
      composed_ += value;
      composed_ += s_.KM2;
      composed_ += end_char_;
    }
    // Continuation: vertex runs of polylines and hatches, and long extended-data runs.
    const bool vertex_break = vertices_ > 0 && !c_form_ && vertices_ % 4 == 0;
    // The count runs 1, 2, 3, 4 and breaks; the extra step below makes it 5, so the next break
    // comes at 8, again after three vertices. Without that step it would stay at 4 and break after
    // each following value. Extended data breaks at its tenth pair, in the C form too.
    if (vertex_break || extended_read_ > 9) {
      if (keep_ && !WriteComposed()) return false;
      if (vertices_ > 0) ++vertices_;
      // The line is restarted even when keep_ is off, so a dropped item does not pile up text. A
      // break on the item's last pair leaves a continuation line without pairs, which FlushItem
      // still writes.
      composed_.assign(1, '^');
      composed_.append(s_.KHO ? 39 : 22, ' ');
      if (extended_added_ == 0) composed_ += ' ';
      if (c_form_) composed_ += "(\"";
      args_.clear();
      extended_read_ = 0;
      extended_added_ = 0;
    }
    return true;
  }

  // The end of the input: the last item is written unless it is the closing 0/EOF, which
  // the way back adds again.
  bool Finish() {
    // An EOF item with further pairs behind it is written like any other, so those pairs are not
    // lost. An empty DXF also gets here and yields just the empty first item.
    if (item_is_eof_ && item_pairs_ == 1) return true;
    return FlushItem();
  }

  // The ENTITIES stop: the stop line in place of the section's end (the item pending is
  // that end itself).
  bool Stop(long line_number) {
    // Drops the pending item by not flushing it; the items before it are already written. The line
    // number is that of the ENDSEC value.
    char head[32];
    std::snprintf(head, sizeof head, "%7ld ", line_number);
    std::string l = head;
    l += Cp932Literal("終了             0:ENDSEC_");
    if (s_.KTM == 0) l += end_char_;
    return WriteEditorLine(l);
  }

 private:
  enum BannerKind { kNone, kSection, kBlock };

  bool CutsCode(long code) const {
    return s_.KCU && (code == 5 || code == 100 || (code >= 300 && code <= 399) || code >= 1000);
  }
  bool CutsValue(long code) const {
    return s_.KCU && (code == 5 || code == 100 || (code >= 330 && code <= 339) || code >= 1000);
  }

  // The lookup comes first for comments too, so a 999 whose text equals an item name gets that
  // item's name. Both fallback texts are 15 bytes and fit the 16-byte field.
  std::string ItemName(long code, const std::string& value) const {
    const std::string* found = names_.Find(value);
    if (found) return *found;
    return code == 999 ? Cp932Literal("       コメント") : ". . . . . . . .";
  }

  // In the C form the item opens a call that WriteComposed closes. Otherwise the value and its two
  // end characters fill at least 14 bytes: with '_' as data mark, LINE takes 6 bytes and 8 blanks
  // follow.
  void ItemValue(long code, const std::string& value) {
    if (c_form_) {
      if (s_.KHO) {
        std::string name = ItemName(code, value);
        PadTo(&name, 16);
        composed_ = "/*" + name + "*/";
      }
      composed_ += "(\"";
      composed_ += std::to_string(code);
      composed_ += "\\n";
      composed_ += value;
      composed_ += "\\n";
      return;
    }
    std::string v = value;
    v += s_.KM2;
    v += end_char_;
    PadTo(&v, 14);
    // The code is written a second time behind the name, since the way back starts reading at
    // column 25, inside the name field, and takes the last word before the code mark.
    if (s_.KHO) {
      std::string name = ItemName(code, value);
      PadTo(&name, 16);
      composed_ += name;
      composed_ += ' ';
      composed_ += std::to_string(code);
      composed_ += s_.KM1;
    }
    composed_ += v;
  }

  // Each placeholder put into the text needs its argument in args_, in the same order. A LINE with
  // layer pair 8 becomes ("0\nLINE\n  8\n%s\n",layer); when names are off.
  void CValue(long code, const std::string& value) {
    if (code == 1) {
      composed_ += "%s";
      args_ += ",strings";
    } else if (code == 5) {
      composed_ += "%lx";
      args_ += ",handle++";
    } else if (code == 8) {
      composed_ += "%s";
      args_ += ",layer";
    } else if (code >= 10 && code <= 59) {
      composed_ += "%f";
      args_ += ",d_" + std::to_string(code);
    } else {
      composed_ += value;
    }
    composed_ += "\\n";
  }

  // Used for whole items and for the pieces cut off by Value; in the C form each piece is closed
  // as a call of its own with the arguments gathered since the last cut.
  bool WriteComposed() {
    if (!c_form_) return WriteEditorLine(composed_);
    std::string l = composed_;
    if (first_line_) {
      // The empty item before the first one.
      l = s_.KHO ? std::string() : std::string("(\"");
    }
    l += '"';
    l += args_;
    l += ");";
    return WriteEditorLine(l);
  }

  // Writes the banner and the item composed so far, as the next item begins.
  bool FlushItem() {
    if (banner_ != kNone && keep_) {
      const std::string b = banner_ == kSection ? "///  SECTION << " + banner_name_ + " >>  ///"
                                                : "//    BLOCK    < " + banner_name_ + " >  //";
      if (!WriteEditorLine(b)) return false;
    }
    banner_ = kNone;
    banner_name_.clear();
    bool ok = true;
    if (keep_) ok = WriteComposed();
    first_line_ = false;
    return ok;
  }

  // These three are references: the settings, the names and the chosen list must live as long as
  // the composer.
  const EditorSettingsRecord& s_;
  const NameTable& names_;
  const std::vector<std::string>& chosen_;
  char end_char_ = 24;
  bool c_form_ = false;
  long code_ = 0;
  long item_code_ = 0;
  long item_line_ = 0;
  int item_pairs_ = 0;
  bool item_is_eof_ = false;
  bool keep_ = true;
  bool first_line_ = true;
  BannerKind banner_ = kNone;
  std::string banner_name_;
  int vertices_ = 0;
  int extended_read_ = 0;
  int extended_added_ = 0;
  std::string composed_;
  std::string args_;
};

// The legend lines, in their order.
std::vector<std::string> Legend(const EditorSettingsRecord& s, const std::vector<std::string>& chosen,
                                const std::vector<std::string>& chosen_full) {
  std::vector<std::string> l;
  auto lit = [&l](const char* utf8) { l.push_back(Cp932Literal(utf8)); };
  // The text must contain %s, or the replace throws. The search can run on the CP932 bytes because
  // '%' does not occur as the second byte of a character; arg goes in unconverted.
  auto with = [&l](const char* utf8, const std::string& arg) {
    std::string t = Cp932Literal(utf8);
    const size_t at = t.find("%s");
    t.replace(at, 2, arg);
    l.push_back(t);
  };
  const std::tm tm = plat::sys::LocalTime(plat::sys::Now());
  char when[160];
  std::snprintf(when, sizeof when,
                "  (この解析ファイルは %04d年%02d月%02d日 %02d時%02d分 に作成されました。)",
                tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
  lit(when);
  lit("");
  lit("◆ＤＸＦファイルは｢グループコード(整数)｣と｢データ(文字や数値)｣がセットになっています。");
  lit("  実際のＤＸＦファイルは行数が多くて１行が短いため読みづらいのでこれを、理解しやすい");
  lit("  形式にまとめています。");
  lit("");
  const std::string m1(1, s.KM1), m2(1, s.KM2);
  with("◆｢%s｣の前にある数字はグループコードです。", m1);
  with("◆｢%s｣はデータの終りを表します。", m2);
  lit("");
  lit("【グループコードについての簡単な解説】");
  with("◆｢%s｣の前にある数字はグループコードです。後に続くデータの種類を定義しています。", m1);
  lit("  以下の内容はグループコードについてポイントに絞りこんだ内容です。");
  for (const char* c :
       {"       0:項目を定義", "       1:文字列", "       2:名前", "       3:文字列",
        "       4:文字列", "       5:ハンドル番号(連番)", "       6:線の種類", "       7:文字の種類",
        "       8:画層（レイヤー）名", "       9:ヘッダーセクションの変数名", " 10～ 19:Ｘ座標",
        " 20～ 29:Ｙ座標", " 30～ 39:Ｚ座標（３Ｄ）", " 40～ 49:文字サイズ", " 50～ 59:角度関連データ",
        " 60～ 69:各種モード設定", " 70～ 79:小さな整数", " 90～ 99:大きな整数",
        "     100:サブクラスマーク", "     999:コメント"}) {
    lit(c);
  }
  lit("");
  lit("◆先頭に表示されている数字はＤＸＦファイルの実際の行数です。");
  lit("");
  if (s.KHO) {
    lit("◆日本語のコメントはTaldrinが、付加したコメントです。");
    lit("");
  }
  if (s.KCU) {
    lit("◆１行を短くするため、グループコード｢5:ハンドル番号｣と｢100:サブクラスマーカー｣のデータを"
        "カットしています。(カットしない設定も可能です)");
    lit("");
  }
  if (s.KKS && !chosen.empty()) {
    char head[160];
    std::snprintf(head, sizeof head, "◆以下に記述した %d種類の項目に絞り込んだ解析を行いました。",
                  static_cast<int>(chosen.size()));
    lit(head);
    // The full KK text is listed, comment included, while the matching uses the shortened name. It
    // is CP932 already and so bypasses lit.
    for (const std::string& c : chosen_full) l.push_back("   " + c);
    lit("");
  }
  return l;
}

}  // namespace

// Each number ends at its column: "10" follows 8 blanks and ends at column 10, and "100" starts
// after byte 93 to end at 96.
std::string RulerLine1() {
  std::string r(8, ' ');
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string((i + 1) * 10);
    PadTo(&r, static_cast<size_t>(kRulerColumns[i]) - n.size());
    r += n;
  }
  return r;
}

std::string RulerLine2() {
  std::string r;
  const std::string full = Cp932Literal("｜");
  for (int i = 0; i < 40; ++i) {
    // The first nine marks are one full-width character of two bytes. The reference keeps the
    // temporary string alive to the end of the loop body.
    const std::string& mark = i < 9 ? full : std::string("|");
    PadTo(&r, static_cast<size_t>(kRuler2Columns[i]) - mark.size());
    r += mark;
  }
  return r;
}

// Compares the 18 letters of the signature, not the control bytes behind them. A short file or one
// that cannot be opened gives false, just as a text DXF does.
bool IsBinaryDxf(const std::string& path) {
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  if (!f) return false;
  char head[22] = {};
  const size_t n = std::fread(head, 1, sizeof head, f.get());
  return n >= 18 && std::memcmp(head, "AutoCAD Binary DXF", 18) == 0;
}

int WriteAnalysisText(const std::string& dxf_path, const std::string& analysis_path,
                      const ItemIndex& index) {
  const EditorSettingsRecord& s = EditorSettings;
  // TMM is a global setting, so the guard puts the user's value back on every return path.
  const int saved_tmm = EditorSettings.TMM;
  struct RestoreTmm {
    int value;
    ~RestoreTmm() { EditorSettings.TMM = value; }
  } restore{saved_tmm};
  EditorSettings.TMM = 1;  // an AnalysisText always has CR LF line ends

  // The chosen items: each KK text up to its first blank, at most 20 characters.
  std::vector<std::string> chosen, chosen_full;
  if (s.KKS) {
    for (const std::string& kk : s.KK) {
      if (kk.empty()) continue;
      // "ARC  (円弧)" gives ARC, the form in which the DXF names the item.
      std::string name = kk.substr(0, kk.find(' '));
      name = name.substr(0, plat::text::SafeCutLength(name, 20));
      chosen.push_back(name);
      chosen_full.push_back(kk);
    }
    // Checked before the output is opened, so an earlier analysis file stays as it was.
    if (chosen.empty()) {
      EditorMessage(1, "選択項目が１つも指定できていないため中止します");
      return -1;
    }
  }

  ManagementRecordFields& m = EditorEngine.ManagementRecord;
  m = ManagementRecordFields();
  m.names = s.KHO ? 1 : 0;
  m.shortened = s.KCU ? 1 : 0;
  m.selection = s.KKS ? 1 : 0;
  m.code_mark = s.KM1;
  m.data_mark = s.KM2;
  // 43 is the 8 head lines plus the 35 fixed legend lines; without the legend 7 stands in. The 2
  // added below cover the separator and the empty first item, giving 45 lines to skip, or 9 for 8
  // head lines and the empty item.
  int header = 43;
  if (s.KKS) header += static_cast<int>(chosen.size()) + 2;
  if (s.KCU) header += 2;
  if (s.KHO) header += 2;
  if (!s.KTS) header = 7;
  m.header_lines = header + 2;
  m.start_column = s.KHO ? 25 : 8;
  m.end_code = s.KTM == 0 ? s.KDE : 32;
  m.form = s.KTM;
  // Must come last: the sum is taken over the filled record, and ReadHead computes it again and
  // refuses the text if it differs.
  m.check_sum = ManagementCheckSum(m);

  plat::fs::ReplacementFile out;
  if (!out.Open(analysis_path)) {
    EditorMessage(3, "%sを作成できませんでした", analysis_path.c_str());
    return -1;
  }
  plat::fs::File in = plat::fs::File::Open(dxf_path, "rb");
  if (!in) {
    EditorMessage(2, "%sを読み取ることができません。", dxf_path.c_str());
    return -1;
  }
  // setvbuf has to come before the first write to the stream.
  std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 16);
  EditorEngine.output = out.get();
  EditorEngine.input = in.get();
  // Declared after both files, so it is destroyed first and EditorEngine does not keep pointers to
  // closed streams.
  struct Detach {
    ~Detach() {
      EditorEngine.output = nullptr;
      EditorEngine.input = nullptr;
    }
  } detach;

  // A Macintosh file header is skipped.
  {
    char head[128];
    const size_t n = std::fread(head, 1, sizeof head, in.get());
    const bool mac = n == 128 && std::memcmp(head + 65, "TEXT", 4) == 0;
    // Also undoes the trial read; for a file under 128 bytes the seek clears the end-of-file state
    // that the read left.
    std::fseek(in.get(), mac ? 128 : 0, SEEK_SET);
  }

  bool ok = true;
  // A failed write keeps ok false for good, so the head can be written without a check after each
  // line.
  auto put = [&ok](std::string_view l) { ok = WriteEditorLine(l) && ok; };
  put(RulerLine1());
  put(RulerLine2());
  put(std::string(kBanner) + " " + kVersion);
  put(Cp932Literal("【 ＤＸＦファイル解析データ 】"));
  put(ManagementLine(m));
  // Not determined here: the value must already belong to this DXF on entry.
  const int kind = EditorEngine.LineEndKind;
  if (kind == kLineEndMac || kind == kLineEndMacHead) {
    put(Cp932Literal("********************** このファイルは <<< Ｍａｃ >>> です！！！ "
                     "**********************"));
  } else if (kind == kLineEndUnix) {
    put(Cp932Literal("********************** このファイルは <<< ＵＮＩＸ >>> です！！！ "
                     "**********************"));
  } else {
    put("");
  }
  // The label is 19 bytes in CP932, and ReadHead cuts exactly 19 to get the path back.
  put(Cp932Literal("◆解析したファイル=") + dxf_path);
  put(Cp932Literal("◆作成したファイル=") + analysis_path);
  if (s.KTS && s.KTM != 2) {
    const std::vector<std::string> legend = Legend(s, chosen, chosen_full);
    for (const std::string& l : legend) put(l);
    const int written = 8 + static_cast<int>(legend.size());
    char sep[200];
    // The number shown is the line of the first item: with the plain legend 43 lines are written,
    // the separator is 44, the empty item 45 and the first item 46.
    std::snprintf(sep, sizeof sep,
                  "-------------------------以下が実際のＤＸＦファイル解析結果です(%d)"
                  "-------------------------",
                  written + 3);
    put(Cp932Literal(sep));
  }

  const NameTable names(index);
  BodyComposer body(s, names, chosen);
  // Code and value lines alternate strictly; this flag alone tells them apart, so each line read
  // must flip it.
  bool expecting_value = false;
  bool in_entities = false;
  long line_number = 0;
  std::string code_text;
  int r = -1;  // the last line's result; -1 when none was read
  while (ok && (r = ReadEditorLine()) != -1) {
    ++line_number;
    if (r == -2) {
      EditorMessage(3, "%sの%ld行目が長すぎるため、解析は完了しませんでした。", dxf_path.c_str(),
                    line_number);
      return -1;
    }
    const std::string& line = EditorEngine.line;
    if (s.KED) {
      if (!in_entities && line == "ENTITIES") {
        in_entities = true;
      } else if (in_entities && line == "ENDSEC") {
        ok = body.Stop(line_number);
        // The 0 before ENDSEC has set the flag; left on, it would be reported below as a DXF cut
        // off after a code.
        expecting_value = false;
        break;
      }
    }
    if (!expecting_value) {
      long code = 0;
      // A blank line where a code is due counts as damage too. Returning without Commit leaves the
      // old analysis in place.
      if (!ParseCode(line, &code) || code < 0 || code > 9999) {
        EditorMessage(1, "%sは壊れているかＣＡＤデータでありません", dxf_path.c_str());
        return -1;
      }
      expecting_value = true;
      ok = body.Code(line_number, line, code);
    } else {
      expecting_value = false;
      ok = body.Value(line);
    }
  }
  if (ok && expecting_value) {
    // A group code without its value: the DXF was cut off.
    EditorMessage(1, "%sは壊れているかＣＡＤデータでありません", dxf_path.c_str());
    return -1;
  }
  // After a stop r is still a line result and the pending ENDSEC item must not be written. When
  // the input ends inside ENTITIES, r is -1 and the last item is flushed as usual.
  if (ok && !(s.KED && in_entities && r != -1)) ok = body.Finish();
  // A failed read can look like the end of the input, so it is ruled out before the result is
  // committed.
  if (ok && std::ferror(in.get())) {
    EditorMessage(2, "%sを読み取ることができません。", dxf_path.c_str());
    return -1;
  }
  // Commit runs only when every write succeeded, and its own failure is reported the same way.
  if (!ok || out.Commit() != 0) {
    EditorMessage(3, "%sを作成できませんでした", analysis_path.c_str());
    return -1;
  }
  return 0;
}
