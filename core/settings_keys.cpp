// The key table: every line of Mirk.CFG in file order. One row per key gives its storage,
// type, default, reset group, line form and comment; fixed lines stand between them as in
// the file. Japanese texts are UTF-8 here and become CP932 when the table is built.
#include "core/settings_keys.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/text_utils.h"  // kMaxTabBlanks
#include "platform/text/cp932.h"

// Entry i is the default of key 7DCi: entry 0 is the screen background, 1 to 8 are the line
// colours and 9 the auxiliary line.
const int32_t kDefaultScreenPenColours[10] = {0,        16776960, 16777215, 65280, 65535,
                                              16711935, 16711680, 8421376,  255,   8421504};
// Entry i is the default of key 7WCi. It differs from the screen table in two places: entry 2 is 0
// instead of 16777215, and entry 9 is the darker 4210752 instead of 8421504.
const int32_t kDefaultPrinterPenColours[10] = {0,        16776960, 0,       65280, 65535,
                                               16711935, 16711680, 8421376, 255,   4210752};

namespace {

using S = ProgramSettingsState;
using F = SettingsLineForm;
using G = SettingsGroup;
using Rule = SettingRule;
// A kept key holds its value through a reset with either flag, so its default in the table matters
// only where the defaults are applied without regard to the group.
constexpr G kKept = G::kKept;
// Reset keys go back to their defaults with flag 1 as well as flag 0.
constexpr G kReset = G::kReset;
// Folder keys go back with flag 0 and survive flag 1, so a user can reset the options without
// losing the paths.
constexpr G kFolder = G::kFolder;

// The address of the DCONVERT archive that NDCU holds by default.
constexpr const char* kDconvertDownloadAddress = "https://www.halvet.example/download/dconvert.zip";
// Line of the program's version banner at the head of the file.
constexpr const char* kVersionBanner = "Ordavin Ver1.00 運用設定ファイル";
// The line-type names, in the order of the Jw_cad line types.
constexpr const char* kLineTypeNames[9] = {"CONTINUOUS", "DOT",     "DASHED",   "DASHED2", "CENTER",
                                           "CENTER2",    "PHANTOM", "PHANTOM2", "HIDDEN"};
// Runs parallel to kLineTypeNames: the same index must mean the same line type in both, because
// one loop counter reads them together.
constexpr const char* kLineTypeCaptions[9] = {
    "実線", "点線", "破線", "長破線", "一点鎖線", "長一点鎖線", "二点鎖線", "長二点鎖線", "補助線"};
// One character for each of the eleven text types, so that type 10 and type 11 still give
// four-byte keys: 75EA and 75EB.
constexpr const char* kTypeSuffixes = "123456789AB";
// Indexed by the digit itself, so entry 1 is the full-width one.
constexpr const char* kFullWidthDigits[10] = {"０", "１", "２", "３", "４",
                                              "５", "６", "７", "８", "９"};

// Appends the unit whole each time, so a multi-byte character is never split. A count of 0 or less
// gives an empty string.
std::string Repeat(const char* unit, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += unit;
  return s;
}

// Formats one int. The format may hold at most one conversion, and it must be one for an int;
// anything else would read arguments that were not passed. Results beyond 127 bytes are cut, so
// keep the captions short.
std::string Printf(const char* format, int n) {
  char text[128];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// The general form has no body, so a field whose type lacks a specialisation below fails to build
// instead of getting a wrong storage type.
template <typename T>
constexpr SettingType TypeOf();
template <>
constexpr SettingType TypeOf<int32_t>() {
  return SettingType::kInt32;
}
template <>
constexpr SettingType TypeOf<int16_t>() {
  return SettingType::kInt16;
}
template <>
constexpr SettingType TypeOf<uint16_t>() {
  return SettingType::kUInt16;
}
template <>
constexpr SettingType TypeOf<int8_t>() {
  return SettingType::kInt8;
}
template <>
constexpr SettingType TypeOf<float>() {
  return SettingType::kFloat;
}
template <>
constexpr SettingType TypeOf<double>() {
  return SettingType::kDouble;
}

// Builds the rows; values are addressed through a probe state so that a row keeps only
// the offset of its value.
class LayoutBuilder {
 public:
  // The vector stays the caller's and must outlive the builder; rows are appended in the order of
  // the calls, which is the order of the lines in the file.
  explicit LayoutBuilder(std::vector<SettingRow>* rows) : rows_(rows) {}
  // Lends the probe so that callers can name fields by address. Its values mean nothing; writing
  // to it has no effect on the rows.
  S& p() { return probe_; }

  // Adds a numeric key. The storage type and the offset both come from the field pointer, so they
  // cannot disagree with the struct. The default travels as a double, which holds every 32-bit
  // integer exactly. The returned reference points into the vector: finish with it before adding
  // the next row, as growth of the vector would leave it dangling.
  template <typename T>
  SettingRow& Num(const std::string& key, T* field, double def, F form, G group,
                  const std::string& comment_utf8) {
    SettingRow& r = Key(key, form, group, comment_utf8);
    r.type = TypeOf<T>();
    r.offset = Offset(field);
    r.number = def;
    return r;
  }

  // Adds a text key. N is taken from the array, so the length limit follows the struct when a
  // field is resized; passing a plain pointer would not compile.
  template <size_t N>
  SettingRow& Text(const std::string& key, char (&field)[N], const std::string& def_utf8, F form,
                   G group, const std::string& comment_utf8) {
    SettingRow& r = Key(key, form, group, comment_utf8);
    r.type = SettingType::kText;
    r.offset = Offset(field);
    // One byte is held back for the closing zero: a char[64] field takes at most 63 bytes of text.
    r.text_max = static_cast<int>(N) - 1;
    // The default becomes CP932 here because the stored texts are in that encoding and text_max
    // counts its bytes, not those of UTF-8.
    r.text = plat::text::Cp932Literal(def_utf8);
    return r;
  }

  // A key that shows the work folder itself; it has no value of its own.
  void WorkFolderInfo(const std::string& key, const std::string& comment_utf8) {
    // No offset is set for this row, so its storage must not be addressed. SettingText,
    // SetSettingText and ApplySettingDefault each test the rule first for that reason.
    SettingRow& r = Key(key, F::kQT, kKept, comment_utf8);
    r.type = SettingType::kText;
    r.text_max = kMaxPath - 1;
    r.rule = Rule::kWorkFolderInfo;
  }

  // A fixed line has no key or value; its whole text travels in the comment member, and an empty
  // string gives an empty line.
  void Line(const std::string& utf8) {
    SettingRow r;
    r.kind = SettingsLineKind::kFixed;
    r.comment = plat::text::Cp932Literal(utf8);
    rows_->push_back(std::move(r));
  }

  // Adds a marker without text. The kind alone tells that a block of lines belongs at this place
  // in the file.
  void Special(SettingsLineKind kind) {
    SettingRow r;
    r.kind = kind;
    rows_->push_back(std::move(r));
  }

 private:
  // Common part of the key rows. It fills in everything but the type, the offset and the default,
  // which the caller must add through the returned reference.
  SettingRow& Key(const std::string& key, F form, G group, const std::string& comment_utf8) {
    SettingRow r;
    // Exactly four bytes are copied, so a key must have at least four characters, and a fifth
    // would be lost without notice. The loops that build keys from numbers keep to this width.
    std::memcpy(r.key, key.data(), 4);
    r.form = form;
    r.group = group;
    r.comment = plat::text::Cp932Literal(comment_utf8);
    rows_->push_back(std::move(r));
    return rows_->back();
  }
  // The distance in bytes from the start of the probe. The field must lie inside probe_; the
  // address of a field in ProgramSettings would give a meaningless offset.
  size_t Offset(const void* field) const {
    return static_cast<size_t>(static_cast<const char*>(field) -
                               reinterpret_cast<const char*>(&probe_));
  }

  std::vector<SettingRow>* rows_;
  // Exists to have addresses to measure from and goes away with the builder. The offsets stay
  // valid for any other object of the same struct.
  S probe_{};
};

// Records the allowed range in the row and hands the row back, so that it can wrap a Num call. It
// changes no value: the setters at the end store what they are given without looking at the range,
// so whoever takes a value from outside has to apply low and high.
SettingRow& Clamp(SettingRow& r, double low, double high) {
  r.clamped = true;
  r.low = low;
  r.high = high;
  return r;
}

// The banner and the notice at the top of the file. It must come first, since the position in the
// vector is the position in the file.
void AddHeader(LayoutBuilder& L) {
  const std::string diamonds = Repeat("◆", 36);
  L.Line(diamonds);
  L.Line(kVersionBanner);
  L.Line(diamonds);
  L.Line("・・・・・・・・・・・・・お・こ・と・わ・り・・・・・・・・・・・・・・");
  L.Line("このファイルは作者もしくはＯｒｄａｖｉｎが使用するシステムファイル");
  L.Line("だと思ってください。ＣＦＧファイル中のデータ書換えに関しては原則として");
  L.Line("Ｏｒｄａｖｉｎ実行中に設定できるようにしています。もし設定画面が");
  L.Line("無ければ、項目は存在していても未対応だと解釈ください。書換により動作が");
  L.Line("おかしくなったら、このＣＦＧファイルを削除して再度Ｏｒｄａｖｉｎ");
  L.Line("を起動してみてください。初期値のＣＦＧファイルを再生成します。");
  L.Line("");
  L.Line("");
}

void AddRunStateAndWindow(LayoutBuilder& L) {
  S& p = L.p();
  // The stored field does not decide what the file says: FormatSettingsFile derives CPOS from its
  // flag, 1 for flag 0 and 0 for flag 1.
  L.Num("CPOS", &p.sCPOS, 0, F::kI2, kKept, "実行中:1 正常終了:0").rule = Rule::kRunState;
  L.Num("CDIN", &p.sCDIN, 0, F::kI2, kKept, "起動時に前データを読み込まない:1");
  L.Text("CDAT", p.sCDAT, "2001/06/30", F::kQT, kReset, "最終使用日");
  // Shares the run state rule with CPOS but sits in the reset group, so a reset puts the start
  // count back to 0.
  L.Num("CRCN", &p.sCRCN, 0, F::kI1, kReset, "起動回数").rule = Rule::kRunState;
  L.Num("KWIS", &p.sKWIS, 0, F::kI1, kKept, "起動時のウィンドウサイズ 0:標準 1:最大化");
  L.Num("KJNP", &p.sKJNP, 1, F::kI2, kKept, "日本語モード:1");
  L.Num("KSCO", &p.sKSCO, 0, F::kI2, kKept, "画面の背景 0:黒 1:白1(線色を暗くする) 2:白2");
  L.Num("KSZO", &p.sKSZO, 0, F::kI2, kKept, "ホイールを奥に回した時 0:拡大 1:縮小");
  L.Num("KSBO", &p.sKSBO, 0, F::kI2, kKept, "左ボタンのドラッグを両ボタンのドラッグにする:1");
  L.Num("KSWA", &p.sKSWA, 1, F::kI2, kKept, "図面枠を表示する:1");
  L.Num("KDWX", &p.sKDWX, 50, F::kI2, kKept, "起動時のウィンドウ位置X");
  L.Num("KDWY", &p.sKDWY, 50, F::kI2, kKept, "起動時のウィンドウ位置Y");
  L.Num("KDWW", &p.sKDWW, 1230, F::kI2, kKept, "起動時のウィンドウ幅");
  L.Num("KDWH", &p.sKDWH, 890, F::kI2, kKept, "起動時のウィンドウ高さ");
  L.Num("KDWM", &p.sKDWM, 1, F::kI2, kKept,
        "起動時のウィンド指定(1:サイズ&位置記憶 2:サイズ記憶 3:位置記憶 4:全固定)")
      .rule = Rule::kWindowMode;
  L.Num("KDEB", &p.sKDEB, 0, F::kI2, kKept, "デバッグモード:1");
  L.Num("KDLG", &p.sKDLG, 0, F::kI2, kKept, "ログ出力モード:1(Ordavinメンテナンス用)");
  L.Num("KSFL", &p.sKSFL, 0, F::kI2, kKept, "ファイルリスト生成を使用する:1");
  // A step of the circle drawing: 0 or less would never end.
  Clamp(L.Num("KEBU", &p.sKEBU, 20, F::kI2, kKept, "円・楕円の滑らかさ 小さいほど細かい 標準20"), 1,
        1000);
}

// Mixes the three groups on purpose of the reset: paths are mostly in the folder group, the solid
// area options in the reset group, and the converter and DWG choices are largely kept.
void AddFoldersAndPrograms(LayoutBuilder& L) {
  S& p = L.p();
  L.WorkFolderInfo("NQXV", "作業フォルダ(参照用)");
  // The empty default text is not used for a row with this mark. ApplySettingDefault reads the
  // work folder at the time of the reset, so that folder must have its final form, closing slash
  // included, before the defaults are applied.
  L.Text("NTLD", p.sNTLD, "", F::kQT, kFolder, "DXF解析エディタのフォルダ").default_is_work_folder =
      true;
  L.Text("NDCV", p.sNDCV, "", F::kQT, kFolder, "DCONVERTのフォルダ").default_is_work_folder = true;
  L.Text("NDGC", p.sNDGC, "", F::kQT, kFolder, "DwgCvtで変換するファイルのフォルダ")
      .default_is_work_folder = true;
  // Unlike the three folders above, this one has a fixed default path and does not follow the work
  // folder.
  L.Text("NDGV", p.sNDGV, "/Program Files/Autodesk/Migration Tools/", F::kQT, kFolder,
         "DwgCvtのフォルダ");
  L.Num("NDCF", &p.sNDCF, 0, F::kI1, kKept, "Dconvertの参照先 0:Ordavinと同一 1:特定フォルダ指定");
  L.Num("NEDW", &p.sNEDW, 0, F::kI1, kKept,
        "ODAFileConverter.exeを使用する 0:未設定 1:無効\u30002:無効\u30003:自動\u30004:手動");
  // Kept, although it holds a path like its neighbours: neither flag clears the converter chosen
  // by the user.
  L.Text("NTFC", p.sNTFC, "", F::kQT, kKept, "ODAFileConverterのフルパス");
  L.Num("NTFF", &p.sNTFF, 1, F::kQI, kReset,
        "起動時に一度だけODAFileConverter関連のメッセージを表示する");
  L.Text("NJWW", p.sNJWW, "", F::kQT, kFolder, "JW_WINのフォルダ");
  L.Text("NJWC", p.sNJWC, "", F::kQT, kFolder, "Jw_cadのフォルダ");
  L.Text("NBRO", p.sNBRO, "", F::kQT, kFolder, "ブロック属性を読み込むフォルダ");
  L.Text("NAPP", p.sNAPP, "", F::kQT, kFolder, "起動アプリケーション");
  L.Text("NAPF", p.sNAPF, "", F::kQT, kFolder, "起動アプリケーションの保存フォルダ");
  L.Num("NAPG", &p.sNAPG, 0, F::kQI, kKept, "起動アプリケーションの保存フォルダに保存する:1");
  L.Num("NAPK", &p.sNAPK, 0, F::kQI, kKept,
        "起動アプリケーションの出力形式 0:DXF 1:JWW 2:JWC 3:SFC 4:PDF");
  L.Num("NAPM", &p.sNAPM, 0, F::kQI, kKept, "起動アプリケーションモード 0:無効 1:有効");
  L.Num("NAPS", &p.sNAPS, 0, F::kQI, kKept,
        "読込専用メディア時に保存フォルダ変更メッセージをする0 しない1");
  L.Text("NAED", p.sNAED, "", F::kQT, kFolder, "テキストエディタ");
  L.Text("NDCU", p.sNDCU, kDconvertDownloadAddress, F::kQT, kReset, "DCONVERTのダウンロード先");
  L.Num("NDVE", &p.sNDVE, 1, F::kQI, kKept, "DWG Ver 0:12 1:13 2:14 4:2000");
  L.Text("NRVE", p.sNRVE, "", F::kQT, kKept, "DWG読込み時のDXFバージョン名").rule =
      Rule::kDwgReadVersion;
  L.Num("NR13", &p.sNR13, 1, F::kQI, kKept, "DWGをDXF R13に変換して読み込む:1");
  L.Num("NRSK", &p.sNRSK, 102, F::kQI, kReset, "ソリッド求積読み込み 小数点桁数 0～12");
  L.Num("NRSM", &p.sNRSM, 0, F::kQI, kReset, "ソリッド求積読み込み JWW=0 DWG=1 DXF=2");
  L.Num("NRSL", &p.sNRSL, 1, F::kQI, kReset, "ソリッド求積読み込み 非表示レイヤーも集計する:1");
  L.Text("NRSO", p.sNRSO, "", F::kQT, kFolder, "ソリッド求積読み込みのフォルダ");
}

void AddColourNames(LayoutBuilder& L) {
  S& p = L.p();
  // Names count from 0, so key, array index and default share one number: NJ07 is sNJ[7] and
  // starts as "JW-7".
  for (int n = 0; n < 48; ++n) {
    L.Text(Printf("NJ%02d", n), p.sNJ[n], Printf("JW-%d", n), F::kQT, kReset,
           Printf("Jw_cadソリッドパレットカラー(No%d)", n));
  }
  // Here the names count from 1 while the array counts from 0: NA01 is sNA[0] and starts as
  // "AC-1". The literal 0 in the key leaves room for one digit, which is why the loop ends at 9.
  for (int n = 1; n <= 9; ++n) {
    L.Text(Printf("NA0%d", n), p.sNA[n - 1], Printf("AC-%d", n), F::kQT, kReset,
           Printf("AutoCADカラー(No%d)", n));
  }
}

void AddReadingAndSavingFolders(LayoutBuilder& L) {
  S& p = L.p();
  // The one reading folder outside the folder group, so it also survives a reset with flag 0.
  L.Text("NRJP", p.sNRJP, "", F::kQT, kKept, "JPG読込みフォルダ");
  L.Text("NRDW", p.sNRDW, "", F::kQT, kFolder, "DWG読込みフォルダ");
  L.Text("NRDX", p.sNRDX, "", F::kQT, kFolder, "DXF読込みフォルダ");
  L.Text("NRJC", p.sNRJC, "", F::kQT, kFolder, "JWC読込みフォルダ");
  L.Text("NRWW", p.sNRWW, "", F::kQT, kFolder, "JWW読込みフォルダ");
  L.Text("NRJK", p.sNRJK, "", F::kQT, kFolder, "JWK読込みフォルダ");
  L.Text("NRJS", p.sNRJS, "", F::kQT, kFolder, "SFC読込みフォルダ");
  L.Text("NRJF", p.sNRJF, "", F::kQT, kFolder, "JWF読込みフォルダ");
  // NRJG and NRJH name a JWF file and not a folder, yet they follow the folder group. After a
  // reset with flag 1 the names are still there, while the switches NRAG and NRAH that use them
  // are back at 0.
  L.Text("NRJG", p.sNRJG, "", F::kQT, kFolder, "JWC読込み時に自動で読み込むJWF");
  L.Text("NRJH", p.sNRJH, "", F::kQT, kFolder, "JWW読込み時に自動で読み込むJWF");
  L.Num("NRAG", &p.sNRAG, 0, F::kQI, kReset, "JWC読込み時にJWFを自動で読み込む:1");
  L.Num("NRAH", &p.sNRAH, 0, F::kQI, kReset, "JWW読込み時にJWFを自動で読み込む:1");
  L.Num("NRAI", &p.sNRAI, 0, F::kQI, kKept, "JWFの認識");
  L.Num("NRNO", &p.sNRNO, 0, F::kQI, kReset, "JWF読込み後にレイヤー一覧を表示しない:1");
  L.Num("NRNB", &p.sNRNB, 0, F::kQI, kReset, "JWW読込み時にブロック名に連番を付けない:1");
  L.Num("NRNP", &p.sNRNP, 1, F::kQI, kReset, "JWW読込み時に印刷設定の文字を読み込まない:1");
  L.Text("NRAL", p.sNRAL, "", F::kQT, kFolder, "全種類の読込みフォルダ");
  L.Text("NRCR", p.sNRCR, "", F::kQT, kFolder, "現在の読込みフォルダ");
  // In CP932 this default takes 13 bytes: four for the two wide letters, one for the blank and
  // eight for the four kana.
  L.Text("NWJF", p.sNWJF, "ＭＳ ゴシック", F::kQT, kReset, "画面表示・JWW・EMF保存時のフォント");
  L.Text("NWDX", p.sNWDX, "", F::kQT, kFolder, "DXF保存フォルダ");
  L.Text("NWJC", p.sNWJC, "", F::kQT, kFolder, "JWC保存フォルダ");
  L.Text("NWJW", p.sNWJW, "", F::kQT, kFolder, "JWW保存フォルダ");
  L.Text("NWDW", p.sNWDW, "", F::kQT, kFolder, "DWG保存フォルダ");
  L.Text("NWSF", p.sNWSF, "", F::kQT, kFolder, "SFC保存フォルダ");
  L.Text("NWPD", p.sNWPD, "", F::kQT, kFolder, "PDF保存フォルダ");
  L.Text("NWPA", p.sNWPA, "", F::kQT, kFolder, "携帯用PDF保存フォルダ");
  L.Text("NWEM", p.sNWEM, "", F::kQT, kFolder, "EMF保存フォルダ");
}

void AddPdfTextAndView(LayoutBuilder& L) {
  S& p = L.p();
  L.Num("PDUM", &p.sPDUM, 1, F::kI1, kKept, "PDFにタイトル・作成者・サブタイトルを入れる:1");
  // SetDefaultSettings clears author and subtitle, so both are in the reset group.
  L.Text("PDAU", p.sPDAU, "", F::kQT, kReset, "PDFの作成者");
  L.Text("PDSU", p.sPDSU, "", F::kQT, kReset, "PDFのサブタイトル");
  // The display modes for dimensions from here to VDRM belong to the reset group, whereas the
  // metafile and stroke font options after them are kept.
  L.Num("VDDM", &p.sVDDM, 1, F::kI1, kReset,
        "寸法図形の表示モード0:そのまま 1:端部を点 2:端部を矢印 3:端部を塗り潰しの矢印");
  L.Num("VDDO", &p.sVDDO, 0, F::kI1, kReset,
        "独自の寸法図形の表示 0:無視する\u30001:優先して表示する");
  L.Num("VDLI", &p.sVDLI, 0, F::kI1, kReset, "寸法図形の引き出し線処理方法 0:LINE 1:POINT");
  L.Num("VDST", &p.sVDST, 0, F::kI1, kReset, "線から離れた寸法文字を検出して処理する:1");
  L.Num("VDRM", &p.sVDRM, 1, F::kI1, kReset,
        "引き出し線の表示モード0:矢印 1:端部を塗り潰しの矢印 2:点");
  // An index into the twenty metafile widths of the EMF and clipboard dialogs.
  Clamp(L.Num("VMET", &p.sVMET, 3, F::kI1, kKept,
              "メタファイル出力時の幅サイズインデックス 標準は3(0～9)"),
        0, 19);
  L.Num("VMEZ", &p.sVMEZ, 100, F::kI1, kKept, "メタファイル出力時の縮尺補正値％");
  // The metafile dimming divides by 1000 / VMEX; the dialogs keep it within 1-100.
  Clamp(L.Num("VMEX", &p.sVMEX, 66, F::kI1, kKept, "メタファイル出力時の明るさ調整％"), 1, 100);
  L.Num("VMEC", &p.sVMEC, 1, F::kI1, kKept, "モノクロコピー時にソリッドをカラー出力する:1");
  L.Num("VMEF", &p.sVMEF, 0, F::kI1, kKept, "クリップボードへのコピーと同時にファイルを作成する:1");
  L.Num("VMCM", &p.sVMCM, 0, F::kI1, kKept, "0:カラー  1:モノクロ EMF保存のみで使用");
  L.Num("VSSC", &p.sVSSC, 7, F::kI1, kKept, "特定色(1～254)");
  L.Num("VSTF", &p.sVSTF, 0, F::kI1, kKept, "画面表示ストロークフォント 0:表示しない 1:表示");
  L.Num("VSTP", &p.sVSTP, 0, F::kI1, kKept, "PDFストロークフォント  0:使用しない 1:全て使用");
  L.Num("VSTE", &p.sVSTE, 0, F::kI1, kKept, "EMFストロークフォント  0:使用しない 1:全て使用");
  L.Num("VSTJ", &p.sVSTJ, 0, F::kI1, kKept, "JWWストロークフォント  0:使用しない 1:全て使用");
  L.Num("VSTD", &p.sVSTD, 0, F::kI1, kKept,
        "DXFストロークフォント  0:使用しない 1:全て使用 2:２バイト文字のみ使用");
  L.Num("VSTL", &p.sVSTL, 0, F::kI1, kKept,
        "保護(表示のみ)レイヤーのみをストロークフォント  0:使用しない 1:全て使用");
  L.Num("VMON", &p.sVMON, 1, F::kI1, kKept, "ＰＤＦ文字出力をすべて黒にする  0:カラー 1:全て黒");
  L.Num("VJSL", &p.sVJSL, 0, F::kI1, kReset, "JWW出力時に縮尺を固定する:1");
  // A real setting, unlike most of its neighbours: the scale may have decimals, so it is read and
  // written through SettingReal and SetSettingReal.
  L.Num("VNSL", &p.sVNSL, 100, F::kR3, kReset, "JWW出力時に固定する縮尺");
  // The blanks of a tab are written whole into a fixed buffer.
  Clamp(L.Num("VTAB", &p.sVTAB, 8, F::kI1, kKept, "TABを置き換える空白の数"), 0, kMaxTabBlanks);
  L.Num("VATL", &p.sVATL, 0, F::kI1, kKept, "JWW出力時に円弧・楕円を線分に分割する:1");
}

// Continues the caption of the row added just before it: the captions of 6TEN and 7TEN end in an
// open bracket, and each of these lines closes it. Call it directly after such a row, or the lines
// explain the wrong key.
void AddTemplateLines(LayoutBuilder& L) {
  // Thirty single-byte blanks push the text towards the comment column of the key lines.
  const std::string indent(30, ' ');
  L.Line(indent + "  0～ 99    までデフォルト値)");
  L.Line(indent + "100～199 ユーザが設定したテンプレート)");
}

void AddNaming(LayoutBuilder& L) {
  S& p = L.p();
  L.Num("1FNM", &p.s1FNM, 0, F::kI1, kKept, "生成するファイルの命名規則(0～5)");
  // The explanation of the naming rules has to follow 1FNM directly, as it describes the values of
  // that key.
  L.Special(SettingsLineKind::kNamingHelp);
  L.Text("1FNB", p.s1FNB, "_", F::kQT, kReset, "ファイル名の前に付ける文字");
  L.Text("1FNT", p.s1FNT, "$", F::kQT, kReset, "ファイル名の後ろに付ける文字");
  L.Num("1FIK", &p.s1FIK, 0, F::kQI, kKept,
        "一括変換時のファイルリストソート方法\u30000:名前 1:時間");
  L.Num("1FIN", &p.s1FIN, 0, F::kQI, kKept, "一括変換時に１ファイルずつ確認する:1");
  L.Num("1FIW", &p.s1FIW, 0, F::kQI, kKept, "一括変換時に上書きを確認する:1");
  L.Num("1FJC", &p.s1FJC, 0, F::kQI, kKept, "一括変換時にJWFを読み込む(JWC):1");
  L.Num("1FJW", &p.s1FJW, 0, F::kQI, kKept, "一括変換時にJWFを読み込む(JWW):1");
  L.Text("1FRN", p.s1FRN, "電子製本", F::kQT, kReset, "一括変換時の製本ファイル名");
  L.Num("6FNM", &p.s6FNM, 0, F::kI1, kKept, "DXF保存時のモード 0:同一フォルダ 1:指定フォルダ");
  L.Num("6TEN", &p.s6TEN, 0, F::kI1, kKept, "使用中のDXFテンプレート番号(");
  AddTemplateLines(L);
  L.Num("7FNM", &p.s7FNM, 0, F::kI1, kKept, "JWC保存時のモード 0:同一フォルダ 1:指定フォルダ");
  L.Num("7GNM", &p.s7GNM, 0, F::kI1, kKept, "JWW保存時のモード 0:同一フォルダ 1:指定フォルダ");
  L.Num("7TEN", &p.s7TEN, 0, F::kI1, kKept, "使用中のJWCテンプレート番号(");
  AddTemplateLines(L);
  L.Num("8FNM", &p.s8FNM, 0, F::kI1, kKept, "DWG保存時のモード 0:同一フォルダ 1:指定フォルダ");
  L.Num("9FNM", &p.s9FNM, 0, F::kI1, kKept, "SFC保存時のモード 0:同一フォルダ 1:指定フォルダ");
  L.Num("PFNM", &p.sPFNM, 0, F::kI1, kKept, "PDF保存時のモード 0:同一フォルダ 1:指定フォルダ");
  L.Num("PFNE", &p.sPFNE, 0, F::kI1, kKept, "EMF保存時のモード 0:同一フォルダ 1:指定フォルダ");
}

void AddDxfOutput(LayoutBuilder& L) {
  S& p = L.p();
  L.Line("//ＤＸＦ出力時の設定値");
  L.Num("6LST", &p.s6LST, 0, F::kI1, kKept, "レイヤースタイル");
  L.Num("6LAD", &p.s6LAD, 0, F::kI1, kKept, "補助線をまとめる:1");
  L.Num("6LDM", &p.s6LDM, 0, F::kI1, kKept, "寸法線をまとめる:1");
  L.Num("6LZU", &p.s6LZU, 0, F::kI1, kKept, "Jw_cadの図形データをまとめる:1");
  L.Num("6BBU", &p.s6BBU, 0, F::kI1, kKept, "ブロックを分解する:1");
  L.Num("6PWA", &p.s6PWA, 0, F::kI1, kKept, "図面枠をペーパー空間に出力する:1");
  L.Num("6FFI", &p.s6FFI, 0, F::kI1, kKept, "ファイル名を埋め込む:1");
  L.Num("6FDA", &p.s6FDA, 0, F::kI1, kKept, "日付を埋め込む:1");
  L.Num("6DBR", &p.s6DBR, 0, F::kI1, kKept, "寸法をブロックにする:1");
  L.Num("6DBU", &p.s6DBU, 0, F::kI1, kKept, "寸法を分解する:1");
  L.Num("6SMO", &p.s6SMO, 0, F::kI1, kKept, "ソリッドの出力 0:塗り潰し 1:ハッチング");
  L.Num("6LNM", &p.s6LNM, 0, F::kI1, kKept, "出力時に線種名を変更する:1");
  // The names written (6LN0 to 6LN8) and the names recognised on reading (6LR0 to 6LR8) start from
  // the same list, so with the defaults a line type keeps its name both ways. A change to the list
  // moves both sets.
  for (int i = 0; i < 9; ++i) {
    L.Text(Printf("6LN%d", i), p.s6LN[i], kLineTypeNames[i], F::kT16, kReset,
           std::string("出力する線種名(") + kLineTypeCaptions[i] + ")");
  }
  L.Num("6LNR", &p.s6LNR, 0, F::kI1, kKept, "読込み時に線種名で線種を決める:1");
  for (int i = 0; i < 9; ++i) {
    L.Text(Printf("6LR%d", i), p.s6LR[i], kLineTypeNames[i], F::kT16, kReset,
           std::string("読み込む線種名(") + kLineTypeCaptions[i] + ")");
  }
  // The radius of a DOTS circle is the paper width divided by this.
  Clamp(L.Num("6DOS", &p.s6DOS, 10000, F::kI1, kKept,
              "ハッチングDOTSを小さな円で描く時の用紙サイズの分母"),
        1, std::numeric_limits<int32_t>::max());
  L.Num("6LGM", &p.s6LGM, 0, F::kI1, kKept, "DXF出力時に表示のみレイヤーを6LGCの色にする:1");
  L.Num("6LGN", &p.s6LGN, 0, F::kI1, kKept, "EMF・PDF出力時に表示のみレイヤーを6LGVの色にする:1");
  L.Num("6LGC", &p.s6LGC, 8, F::kI1, kKept, "DXF出力時の表示のみレイヤーの色");
  L.Num("6LGV", &p.s6LGV, 8, F::kI1, kKept, "EMF・PDF出力時の表示のみレイヤーの色");
  L.Num("6LPI", &p.s6LPI, 100, F::kI1, kKept, "線種ピッチ");
  L.Num("6LPM", &p.s6LPM, 0, F::kI1, kKept, "連続線をポリラインにする・ポリラインを分解する");
  L.Num("6ABU", &p.s6ABU, 0, F::kI1, kKept, "円・円弧を線分に分割する:1");
  L.Num("6EBU", &p.s6EBU, 0, F::kI1, kKept, "楕円・楕円弧を線分に分割する:1");
  L.Num("6PMO", &p.s6PMO, 0, F::kI1, kKept, "点の出力 0:点 1:塗り潰した円 2:円");
  L.Num("6TXS", &p.s6TXS, 1, F::kR3, kKept, "文字サイズ補正X");
  L.Num("6TYS", &p.s6TYS, 1, F::kR3, kKept, "文字サイズ補正Y");
  L.Num("6TSX", &p.s6TSX, 0, F::kR3, kKept, "文字位置補正X");
  L.Num("6TSY", &p.s6TSY, 0, F::kR3, kKept, "文字位置補正Y");
  L.Num("6DSA", &p.s6DSA, 0, F::kR0, kKept, "指定した縮尺(分母)で出力する 0:無効");
  const char* const kScaleNotes[8] = {
      "ここに縮尺の分母を指定するとＤＸＦ・ＤＷＧ保存時に",
      "線種パターンや矢印の大きさが安定します。",
      "０を指定すると無効になります。",
      "分母は整数で記述してください。",
      "例）Ｓ＝１／３０の場合は３０と記述します。",
      "指定した場合はＤＸＦ・ＤＷＧ保存設定画面の",
      "ラインパターンピッチの横に縮尺が",
      "表示されます。",
  };
  // The four wide blanks take eight bytes in CP932 and indent the notes below the key line.
  for (const char* note : kScaleNotes) L.Line(std::string("\u3000\u3000\u3000\u3000") + note);
  L.Num("6TMO", &p.s6TMO, 0, F::kI1, kKept, "文字の出力 0:TEXT 1:全てMTEXT 2:特殊文字のみMTEXT");
  L.Num("6COL", &p.s6COL, 0, F::kI1, kKept,
        "0:全色使用 1:BLAYER,BYBLOCK使用しない 2:7色のみ使用 3:６色のみ使用");
  L.Num("6VER", &p.s6VER, 13, F::kI1, kKept, "出力するバージョン");
  L.Num("6SEV", &p.s6SEV, 1000, F::kI1, kKept,
        "円の滑らかさ(VIEWRESの値)R13・R14・2000を指定した場合のみ有効");
  // One dash or gap length of a line type. The list exists so that the unit can be added to the
  // captions in one place and the rows share form and group.
  struct Pattern {
    const char* key;
    int32_t* field;
    int def;
    const char* comment;
  };
  // Lengths count in tenths of a millimetre: the default 10 of 6TE1 is a dash of 1.0 mm, and 25
  // for 6HO3 a gap of 2.5 mm.
  const Pattern patterns[] = {
      {"6TE1", &p.s6TE1, 10, "点線の線長"},       {"6TE3", &p.s6TE3, 20, "点線の間隔"},
      {"6H11", &p.s6H11, 20, "破線の線長"},       {"6H13", &p.s6H13, 30, "破線の間隔"},
      {"6H21", &p.s6H21, 40, "長破線の線長"},     {"6H23", &p.s6H23, 60, "長破線の間隔"},
      {"61S1", &p.s61S1, 60, "一点鎖線の線長"},   {"61S2", &p.s61S2, 10, "一点鎖線の点長"},
      {"61S3", &p.s61S3, 30, "一点鎖線の間隔"},   {"61T1", &p.s61T1, 120, "長一点鎖線の線長"},
      {"61T2", &p.s61T2, 20, "長一点鎖線の点長"}, {"61T3", &p.s61T3, 50, "長一点鎖線の間隔"},
      {"62S1", &p.s62S1, 50, "二点鎖線の線長"},   {"62S2", &p.s62S2, 10, "二点鎖線の点長"},
      {"62S3", &p.s62S3, 30, "二点鎖線の間隔"},   {"62T1", &p.s62T1, 60, "長二点鎖線の線長"},
      {"62T2", &p.s62T2, 20, "長二点鎖線の点長"}, {"62T3", &p.s62T3, 50, "長二点鎖線の間隔"},
      {"6HO1", &p.s6HO1, 5, "補助線の線長"},      {"6HO3", &p.s6HO3, 25, "補助線の間隔"},
  };
  for (const Pattern& pattern : patterns) {
    L.Num(pattern.key, pattern.field, pattern.def, F::kI1, kReset,
          std::string(pattern.comment) + "(0.1mm)");
  }
  // The index of the caption slot filled last.
  Clamp(L.Num("6SIN", &p.s6SIN, 0, F::kI1, kReset, "最後に使用した文字サイズ補正の番号"), 0, 9);
  // Pointers to whole arrays, not to characters: the size of 64 stays part of the type, and Text
  // needs it to work out the limit of 63 bytes.
  char(*const slots[10])[64] = {&p.s6SI0, &p.s6SI1, &p.s6SI2, &p.s6SI3, &p.s6SI4,
                                &p.s6SI5, &p.s6SI6, &p.s6SI7, &p.s6SI8, &p.s6SI9};
  for (int i = 0; i < 10; ++i) {
    // The captions run from " 96%" in slot 0 to "105%" in slot 9. The width of 3 pads the
    // two-digit numbers, so all ten are four characters long.
    L.Text(Printf("6SI%d", i), *slots[i], Printf("%3d%%", 96 + i), F::kQT, kReset,
           "過去に使用した文字サイズ補正");
  }
  L.Text("6DIM", p.s6DIM, "QOV_DIM", F::kQT, kReset, "寸法スタイル名(31バイトまで)");
  L.Text("6STA", p.s6STA, "TATEGAKI", F::kQT, kReset, "縦書き文字のスタイル名(31バイトまで)");
  L.Text("6SDI", p.s6SDI, "DIM", F::kQT, kReset, "寸法文字のスタイル名(31バイトまで)");
  L.Text("6SGT", p.s6SGT, "_Gothic_", F::kQT, kReset, "ゴシック文字のスタイル名(31バイトまで)");
  L.Text("6STG", p.s6STG, "_TateGothic_", F::kQT, kReset,
         "縦書きゴシック文字のスタイル名(31バイトまで)");
  L.Num("6LTS", &p.s6LTS, 0, F::kI1, kReset, "線種の尺度 0:自動");
}

// All rows here are kept, so the choices for reading DXF and DWG outlive a reset with either flag.
void AddDxfInput(LayoutBuilder& L) {
  S& p = L.p();
  L.Line("//ＤＸＦ入力時の設定値");
  L.Num("6STB", &p.s6STB, 128, F::kI1, kKept, "文字サイズ補正(％)");
  L.Num("6SU2", &p.s6SU2, 0, F::kI1, kKept, "縦書き文字の補正");
  L.Num("6RHD", &p.s6RHD, 0, F::kI1, kKept, "線種HIDDENを補助線にする:1");
  L.Num("6RPL", &p.s6RPL, 1, F::kI1, kKept, "ポリラインの幅を無視する:1");
  L.Num("6DDL", &p.s6DDL, 1, F::kI1, kKept, "DWG読込み後に中間のDXFを削除する:1");
  L.Num("6DDC", &p.s6DDC, 0, F::kI1, kKept, "DWG読込みにDCONVERTを使用する:1");
  L.Num("6DMO", &p.s6DMO, 0, F::kI1, kKept, "読込み時にサイズを優先:0 縮尺を優先:1");
  L.Num("6DDO", &p.s6DDO, 0, F::kI1, kKept,
        "長さがゼロの直線の扱い\u30000:削除 1:実点 2:小さな円 3:そのまま");
  L.Num("6DDS", &p.s6DDS, 2, F::kI1, kKept,
        "読込み時の基準サイズ 0:A0 1:A1 2:A2 3:A3 4:A4 5:2A 6:3A 7:4A 8:5A 9:10m 10:50m "
        "11:100m");
  L.Num("6DDD", &p.s6DDD, 0, F::kI1, kKept, "読込み時に基準サイズと縮尺を固定する:1");
  // The one real value among the reading options; it has its own line form because the reference
  // scale may carry decimals.
  L.Num("6DSC", &p.s6DSC, 100, F::kRG, kKept, "読込み時の基準縮尺");
  L.Num("6DAS", &p.s6DAS, 1, F::kI1, kKept, "文字の縦横比を読み込む:1");
  L.Num("6DVP", &p.s6DVP, 0, F::kI1, kKept, "ビューポートを読み込む:1");
  L.Num("6DLS", &p.s6DLS, 0, F::kI1, kKept, "レイヤー名をソートしない:1");
  L.Num("6DLP", &p.s6DLP, 1, F::kI1, kKept, "POINTを専用のレイヤーにする:1(AutoCADのファイルのみ)");
  L.Num("6REK", &p.s6REK, 6, F::kI1, kKept, "DXFの小数点桁数");
  L.Num("6RWK", &p.s6RWK, 6, F::kI1, kKept, "DWGの小数点桁数");
  L.Num("6DUN", &p.s6DUN, 0, F::kI1, kKept, "常にUnicode(UTF-8)で読み込む:1");
  L.Num("6DKI", &p.s6DKI, 1, F::kI1, kKept, "文字の末尾の「・」の後に空白を加える:1");
}

void AddJwwOutput(LayoutBuilder& L) {
  S& p = L.p();
  L.Line("//ＪＷＷ出力時の設定値");
  L.Num("7SHN", &p.s7SHN, 1, F::kI1, kKept, "ソリッドを輪郭線にする:1");
  L.Num("7WEK", &p.s7WEK, 4, F::kI1, kKept, "小数点以下の有効桁数");
  L.Num("7PSC", &p.s7PSC, 1, F::kI1, kReset, "JWWのペン設定画面を開く前にJWFを読み込む:1");
  const int32_t* kScreenColours = kDefaultScreenPenColours;
  const int32_t* kPrinterColours = kDefaultPrinterPenColours;
  constexpr int kPrinterWidths[10] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
  // Radii for the keys 7WP0 to 7WP9 in order, so 7WP2 starts at 0.3.
  constexpr double kPointRadii[10] = {0.2, 0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2};
  for (int i = 0; i < 10; ++i) {
    // The first and last entries are not ordinary pens, so they get captions of their own:
    // background for 0 and auxiliary line for 9.
    const std::string comment = i == 0   ? std::string("画面の背景色(RGB)")
                                : i == 9 ? std::string("画面の補助線の色(RGB)")
                                         : Printf("画面の線色%d(RGB)", i);
    L.Num(Printf("7DC%d", i), &p.s7DC[i], kScreenColours[i], F::kI1, kReset, comment);
  }
  for (int i = 0; i < 10; ++i) {
    L.Num(Printf("7DW%d", i), &p.s7DW[i], 1, F::kI1, kReset,
          i == 9 ? std::string("画面の補助線の幅") : Printf("画面の線幅%d", i));
  }
  for (int i = 0; i < 10; ++i) {
    // The printer captions count from 1 while the keys count from 0: 7WC0 is described as printer
    // colour 1. The screen captions above use the key's own digit.
    L.Num(Printf("7WC%d", i), &p.s7WC[i], kPrinterColours[i], F::kI1, kReset,
          Printf("プリンタの線色%d(RGB)", i + 1));
  }
  for (int i = 0; i < 10; ++i) {
    L.Num(Printf("7WW%d", i), &p.s7WW[i], kPrinterWidths[i], F::kI1, kReset,
          Printf("プリンタの線幅%d", i + 1));
  }
  // NormaliseTextTypesLine sets this field again from the second number of 7COM, so a value given
  // here lasts only until that function runs. With the default 100, which is not below 0, it comes
  // out as 0.
  L.Num("7WWM", &p.s7WWM, 0, F::kI1, kReset, "プリンタの線幅をmm単位にする:1");
  L.Num("7WWP", &p.s7WWP, 0, F::kI1, kReset, "プリンタの点をmm単位にする:1");
  L.Num("7WWS", &p.s7WWS, 0, F::kI1, kReset, "文字サイズを設定した文字種にする:1");
  for (int i = 0; i < 10; ++i) {
    L.Num(Printf("7WP%d", i), &p.s7WP[i], kPointRadii[i], F::kR1, kReset,
          Printf("プリンタの点の半径%d", i + 1));
  }
  // The default is in a looser spacing than the stored form. NormaliseTextTypesLine reads its nine
  // numbers and rewrites it as "S_COMM_2=  0  100  0" and so on, so compare with that form and not
  // with this text.
  L.Text("7COM", p.s7COM, "S_COMM_2 =     0  100    0    0    0    0    0    0    0", F::kQT,
         kReset, "JWFの線幅情報")
      .rule = Rule::kTextTypesLine;
  L.Num("7ACD", &p.s7ACD, 0, F::kI1, kReset, "JWWを255色で出力する:1");
  L.Num("7APB", &p.s7APB, 0, F::kI1, kReset, "JWW出力時に印刷倍率で縮尺を補正する:1");
  L.Num("7BBK", &p.s7BBK, 0, F::kI1, kKept, "JWW出力時にブロックを分解する:1");
}

void AddOtherAndPdf(LayoutBuilder& L) {
  S& p = L.p();
  L.Line("//ＪＷＣ入力時の設定値");
  L.Num("6JNY", &p.s6JNY, 0, F::kI1, kKept, "JWC読込み時にレイヤー番号をカットする:1");
  L.Line("//その他");
  L.Num("6ALA", &p.s6ALA, 20, F::kI1, kKept, "寸法の矢印の角度");
  L.Num("6ALL", &p.s6ALL, 2, F::kI1, kKept, "寸法の矢印の長さ");
  L.Num("6ALH", &p.s6ALH, 2, F::kI1, kKept, "引出線の矢印の長さ");
  L.Num("6DHI", &p.s6DHI, 0, F::kI1, kKept, "寸法補助線を常に描く:1");
  L.Num("6SCD", &p.s6SCD, 0, F::kI1, kKept, "寸法図形を特定色にする 0:しない それ以外:その色");
  L.Num("6SCS", &p.s6SCS, 0, F::kI1, kKept, "文字を特定色にする 0:しない それ以外:その色");
  L.Num("6SCB", &p.s6SCB, 0, F::kI1, kKept, "ブロック図形を特定色にする 0:しない それ以外:その色");
  L.Num("6DCV", &p.s6DCV, 0, F::kI1, kKept, "DCONVERT実行中のウィンドウを隠す:1");
  L.Num("6SKA", &p.s6SKA, 0, F::kI1, kKept, "保存するファイルの拡張子 0:小文字 1:大文字");
  // The JWC hatch pitch is divided by this percentage.
  Clamp(L.Num("6HPI", &p.s6HPI, 100, F::kI1, kKept, "ハッチングのピッチ 標準100"), 1, 1000);
  // -1 lies outside the colour numbers and means that the colour is chosen automatically; code
  // that uses it as an index must test for it first.
  L.Num("6HCO", &p.s6HCO, -1, F::kI1, kKept, "ハッチングの色 -1:自動");
  L.Num("6ZOO", &p.s6ZOO, 0, F::kI1, kKept,
        "一括変換(DXF/DWG読込み)時にファイル毎に全体表示する:1");
  L.Num("6ZOA", &p.s6ZOA, 1, F::kI1, kKept, "DXF/DWG読込み後に全体表示する:1");
  L.Line("//ＰＤＦ出力時の設定値");
  // PDPR and PJPR go back to 1 on a reset; the PDF options after them are kept.
  L.Num("PDPR", &p.sPDPR, 1, F::kI2, kReset,
        "ＰＤＦ出力時にdxf,dwgの線太さを反映させる:1 しない:0");
  L.Num("PJPR", &p.sPJPR, 1, F::kI2, kReset,
        "ＰＤＦ出力時にＪＷＷの印刷設定を反映させる:1 しない:0");
  L.Num("PLIW", &p.sPLIW, 20, F::kI2, kKept, "ＰＤＦ出力時の線巾 1～200");
  L.Num("PPOW", &p.sPPOW, 40, F::kI2, kKept, "ＰＤＦ出力時の点大きさ 1～400");
  L.Num("PLIM", &p.sPLIM, 0, F::kI2, kKept, "ＰＤＦ出力時の線巾モード");
  L.Num("PCOL", &p.sPCOL, 0, F::kI2, kKept, "ＰＤＦをカラーで出力する:1");
  L.Num("PSFC", &p.sPSFC, 0, F::kI2, kKept, "ＰＤＦ出力時にＪＷＷのＳＸＦ色を減色しない:1");
  L.Num("PCOG", &p.sPCOG, 0, F::kI2, kKept,
        "ＰＤＦ出力時に書込み禁止レイヤーをグレーにする:1(JWW,JWC)");
  L.Num("PPDA", &p.sPPDA, 0, F::kI2, kKept, "ＰＤＦを携帯(PDA)用に出力する:1");
  L.Num("PPSI", &p.sPPSI, 2, F::kI2, kKept,
        "ＰＤＦ出力時に用紙サイズを固定\u30000:しない 1:A4 2:A3");
  L.Num("PFON", &p.sPFON, 1, F::kI2, kKept,
        "ＰＤＦ出力時のフォント\u30000:Ｐゴシック 1:ゴシック 2:Ｐ明朝  3:明朝");
  L.Num("PMEN", &p.sPMEN, 0, F::kI2, kKept, "ＰＤＦメンテナンス用");
  L.Num("PARI", &p.sPARI, 1, F::kI2, kKept, "ＰＤＦの出力範囲を確認する:1");
  L.Num("PHOJ", &p.sPHOJ, 1, F::kI2, kKept, "ＰＤＦ出力時にJw_cadの補助線・補助色を出力しない:1");
  L.Num("PHO2", &p.sPHO2, 0, F::kI2, kKept, "ＰＤＦ出力時にソリッドを常に補助色で出力する:1");
  L.Num("PIKN", &p.sPIKN, 1, F::kI2, kKept, "製本ＰＤＦの左上にファイル名を書く:1");
}

void AddJwcOutput(LayoutBuilder& L) {
  S& p = L.p();
  L.Line("//ＪＷＣ出力時の設定値");
  const char* const kNotes[11] = {
      "//  以下はＪＷＣファイルを出力する時にヘッダーに書き込む値です。",
      "//  値はこのファイルで直接書き換えることもできますが、",
      "//  基準となるＪＷＣファイルから取り込むことをお勧めします。",
      "//  取り込みはＪＷＣ出力設定画面の「標準ＪＷＣ読込」で行います。",
      "//  基準とするＪＷＣファイルはＪＷ_ＣＡＤで作成し、",
      "//  線色・線種・寸法・文字の設定を済ませてから保存してください。",
      "//  取り込んだ値はＯｒｄａｖｉｎ終了時にこのファイルへ書き込まれます。",
      "//  7LC0～7LC9と7S00～7S15は色の変換表(3001～3355)と同じ値で、",
      "//  両方がある場合は後にある3001～3355の行が優先されます。",
      "//  75E1～75EBは文字種1～11のペン、75W・75M・75H・75Pは",
      "//  幅・読込みサイズ・高さ・間隔(0.1mm単位)です。",
  };
  for (const char* note : kNotes) L.Line(note);
  L.Line("//");
  L.Num("72HP", &p.s72HP, 5, F::kI2, kReset, "破線のピッチ");
  L.Num("72SP", &p.s72SP, 10, F::kI2, kReset, "鎖線のピッチ");
  // The ten rows are views into the colour map, not storage of their own: 7LC0 is slot 1 and 7LC9
  // is slot 10. Slot 0 has no key.
  for (int i = 0; i < 10; ++i) {
    SettingRow& r = L.Num(Printf("7LC%d", i), &p.ColorMapJwwToDxf[i + 1], 0, F::kI1, kReset,
                          Printf("ペン%dの表示色", i + 1));
    // Marks the 0 given above as no real default. ApplySettingDefault skips such rows; otherwise a
    // reset would overwrite the values that SetDefaultColourMaps puts there.
    r.table_cell = true;
    // Index 8 is pen 9, map slot 9, which has a rule apart from the other cells.
    r.rule = i == 8 ? Rule::kPen9Colour : Rule::kMapCell;
  }
  // The pen widths have a field of their own and are kept, so a reset restores the pen colours but
  // leaves the widths.
  for (int i = 0; i < 10; ++i) {
    L.Num(Printf("7LW%d", i), &p.s7LW[i], 0, F::kI1, kKept, Printf("ペン%dの線幅", i + 1));
  }
  for (int i = 0; i < 16; ++i) {
    // Goes on where 7LC9 stopped: 7S00 is slot 11 and 7S15 is slot 26. Two digits are needed in
    // the key to keep it at four bytes for all sixteen.
    SettingRow& r = L.Num(Printf("7S%02d", i), &p.ColorMapJwwToDxf[11 + i], 0, F::kI1, kReset,
                          Printf("SXF拡張ペン%dの表示色", i + 1));
    r.table_cell = true;
    r.rule = Rule::kMapCell;
  }
  // The values skip 1: pen 1 starts at 0, pen 2 at 2, and from there the value equals the pen
  // number, up to 6 for 72E5.
  constexpr int kPrinterPens[6] = {0, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) {
    L.Num(Printf("72E%d", i), &p.s72E[i], kPrinterPens[i], F::kI2, kReset,
          Printf("ペン%dのプリンタ線幅", i + 1));
  }
  L.Num("72EX", &p.s72EX, 5, F::kI2, kReset, "グリッドの間隔X");
  L.Num("72EY", &p.s72EY, 5, F::kI2, kReset, "グリッドの間隔Y");
  L.Num("72DX", &p.s72DX, 0, F::kR4, kKept, "グリッドの原点X");
  L.Num("72DY", &p.s72DY, 0, F::kR4, kKept, "グリッドの原点Y");
  L.Num("72EB", &p.s72EB, 0, F::kR4, kKept, "グリッドの表示倍率");
  L.Num("72HO", &p.s72HO, 0, F::kI2, kKept, "プリンタ出力時に細線にする:1");
  L.Num("73HA", &p.s73HA, 0.5, F::kR4, kReset, "寸法線と寸法値の間隔");
  L.Num("73HI", &p.s73HI, 0, F::kR4, kKept, "引出線の突出寸法");
  L.Num("73SI", &p.s73SI, 3, F::kR4, kReset, "矢印の長さ");
  L.Num("73AN", &p.s73AN, 15, F::kR4, kReset, "矢印の角度");
  L.Num("73IC", &p.s73IC, 1, F::kI2, kReset, "半径(r)直径(φ)表示位置(0:無 1:前付 2:後付)");
  L.Num("73CA", &p.s73CA, 1, F::kI2, kReset, "寸法値にカンマを付ける:1");
  L.Num("73SY", &p.s73SY, 0, F::kI2, kKept, "小数点以下の０表示(0:無 1:有１ 2:有２)");
  L.Num("73TA", &p.s73TA, 0, F::kI2, kKept, "寸法線端部の形状(0:点 1:矢印)");
  L.Num("73TN", &p.s73TN, 0, F::kI2, kKept, "寸法値の単位(0:mm 1:m)");
  L.Num("73KE", &p.s73KE, 1, F::kI2, kReset, "寸法の小数点以下の桁数");
  L.Num("73YL", &p.s73YL, 0, F::kR4, kKept, "横文字(左基準)の位置補正");
  L.Num("73YM", &p.s73YM, 0, F::kR4, kKept, "横文字(中基準)の位置補正");
  L.Num("73YR", &p.s73YR, 0, F::kR4, kKept, "横文字(右基準)の位置補正");
  L.Num("73TB", &p.s73TB, 0, F::kR4, kKept, "縦文字(下基準)の位置補正");
  L.Num("73TM", &p.s73TM, 0, F::kR4, kKept, "縦文字(中基準)の位置補正");
  L.Num("73TU", &p.s73TU, 0, F::kR4, kKept, "縦文字(上基準)の位置補正");
  L.Num("73SE", &p.s73SE, 0, F::kI2, kKept, "文字整理の１行の文字数");
  L.Num("73YK", &p.s73YK, 0, F::kI2, kKept, "横文字の基準位置(0:左 1:中 2:右)");
  L.Num("73TK", &p.s73TK, 0, F::kI2, kKept, "縦文字の基準位置(0:下 1:中 2:上)");
  L.Num("73UK", &p.s73UK, 1000, F::kR4, kReset, "前回の複線間隔");
  for (int i = 0; i < 5; ++i) {
    // The choices rise in steps of 100, from 100 for 73U0 to 500 for 73U4.
    L.Num(Printf("73U%d", i), &p.s73U[i], 100.0 * (i + 1), F::kR4, kReset,
          Printf("複線間隔の選択値%d", i + 1));
  }
  L.Num("74D1", &p.s74D1, 36, F::kR4, kReset, "緯度");
  L.Num("74D2", &p.s74D2, -23.45, F::kR4, kReset, "日赤緯");
  L.Num("74SO", &p.s74SO, 0, F::kR4, kKept, "測定面の高さ");
  L.Num("74OK", &p.s74OK, 0, F::kI2, kKept, "北海道:1");
  L.Num("745T", &p.s745T, -1, F::kI2, kReset, "2.5Dをm単位にする");
  L.Num("74UT", &p.s74UT, 0, F::kI2, kReset, "ごみ箱を有効にする:1").rule = Rule::kDustBox;
  L.Num("74E2", &p.s74E2, 5, F::kI2, kReset, "文字整理の行間");
  // Describes one row of the text type table: the letter becomes the third character of the key,
  // row is the first index into the table, and the caption ends the comment.
  struct TypeRow {
    const char* letter;
    int row;
    const char* caption;
  };
  const TypeRow type_rows[5] = {{"E", kJwTextPen, "ペン"},
                                {"W", kJwTextWidth, "幅(0.1mm)"},
                                {"M", kJwTextReadSize, "読込みサイズ(0.1mm)"},
                                {"H", kJwTextHeight, "高さ(0.1mm)"},
                                {"P", kJwTextSpacing, "間隔(0.1mm)"}};
  // Five properties by eleven types. The property letter and the type suffix together name a cell:
  // 75H5 is the height of type 5, stored at JwTextTypeTable[kJwTextHeight][4].
  for (const TypeRow& t : type_rows) {
    for (int i = 0; i < kJwTextTypes; ++i) {
      const std::string key = std::string("75") + t.letter + kTypeSuffixes[i];
      SettingRow& r = L.Num(key, &p.JwTextTypeTable[t.row][i], 0, F::kI2, kReset,
                            Printf("文字種%dの", i + 1) + t.caption);
      // As with the colour cells, the 0 is a filler, and the starting values come from
      // SetDefaultTextTypeTable.
      r.table_cell = true;
      // The width cells alone carry a rule of their own; pen, read size, height and spacing are
      // plain cells.
      if (t.row == kJwTextWidth) r.rule = Rule::kTextTypeWidth;
    }
  }
  L.Num("75LK", &p.s75LK, 1, F::kI2, kKept, "曲線属性を書き込む:1");
  L.Num("75CF", &p.s75CF, 0, F::kI2, kKept, "保存時にペン別の線色を変更する:1");
  L.Num("75CM", &p.s75CM, 0, F::kI2, kKept, "ペン別の線色を変更の表示モード");
  for (int i = 0; i < 9; ++i) {
    // Pen numbers 1-9 that replace the pen when saving.
    Clamp(L.Num(Printf("75C%d", i + 1), &p.s75C[i], i + 1, F::kI2, kReset,
                std::string("ペン") + kFullWidthDigits[i + 1] + "の線色"),
          1, 9);
  }
  // Added outside the loop because "75C10" would be five characters long and because its default,
  // 10, lies above the limit of 9 set for the others.
  L.Num("75CA", &p.s75C[9], 10, F::kI2, kReset, "ペン１０線色");
}

// These keys stand after the colour tables, at the very end of the file. All of them are kept, so
// a reset does not forget the version check or the batch file types.
void AddLastKeys(LayoutBuilder& L) {
  S& p = L.p();
  L.Num("NDEC", &p.sNDEC, 0, F::kI1, kKept, "");
  L.Num("NDEV", &p.sNDEV, 0, F::kI1, kKept, "");
  L.Num("CNCO", &p.sCNCO, 0, F::kI1, kKept,
        "Ordavin起動時にインターネット接続し最新バージョンのチェック\u3000 0:未指定 1:する  "
        "\u30002:しない");
  L.Text("CNVE", p.sCNVE, "", F::kQT, kKept, "インターネットで確認した最新バージョン");
  L.Num("CNVC", &p.sCNVC, 0, F::kI1, kKept, "「最新バージョンがあります」の表示確認有無 0:未 1:済");
  L.Num("CNOH", &p.sCNOH, 0, F::kI1, kKept, "既読のお知らせの日付");
  L.Num("1FRK", &p.s1FRK, 4, F::kI1, kKept,
        "一括変換時の読み込みするファイル種類 0:JWC  1:DXF  2:DWG  3:JWW  4:ALL");
  L.Num("1FWK", &p.s1FWK, 6, F::kI1, kKept,
        "一括変換時の書き込みするファイル種類 0:JWC  1:DXF  2:DWG  3:JWW  4:EMF  5:PDF  "
        "6:製本PDF");
  L.Num("6DNA", &p.s6DNA, 0, F::kI1, kKept, "参照されていないブロックを削除する:1");
}

// Puts the sections together. The order of the calls is the order of the lines in the file, so a
// new section goes where its lines should appear, not simply at the end.
std::vector<SettingRow> BuildLayout() {
  std::vector<SettingRow> rows;
  // Space taken in advance to avoid copying the rows as the table grows. It is no limit: more rows
  // would still fit.
  rows.reserve(720);
  LayoutBuilder L(&rows);
  AddHeader(L);
  AddRunStateAndWindow(L);
  AddFoldersAndPrograms(L);
  AddColourNames(L);
  AddReadingAndSavingFolders(L);
  AddPdfTextAndView(L);
  AddNaming(L);
  AddDxfOutput(L);
  AddDxfInput(L);
  AddJwwOutput(L);
  AddOtherAndPdf(L);
  AddJwcOutput(L);
  // The colour table lines come after the 7LC and 7S rows. The notes in the file tell the user
  // that the later lines win when both name the same colour, and this order makes that true for a
  // file read from top to bottom.
  L.Special(SettingsLineKind::kColourTables);
  AddLastKeys(L);
  return rows;
}

// Turns a row's byte offset into a typed pointer in the given state. T must be the type that the
// row names, since nothing here checks it, and the row must be a key with storage of its own.
// Fixed lines and the work folder row have none.
template <typename T>
T* At(ProgramSettingsState* s, const SettingRow& row) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(s) + row.offset);
}
template <typename T>
const T* At(const ProgramSettingsState& s, const SettingRow& row) {
  return reinterpret_cast<const T*>(reinterpret_cast<const char*>(&s) + row.offset);
}

}  // namespace

const std::vector<SettingRow>& SettingsLayout() {
  // Built on the first call and never changed afterwards, so references and pointers to rows stay
  // valid until the program ends. FindSettingRow relies on this.
  static const std::vector<SettingRow> rows = BuildLayout();
  return rows;
}

// Looks a key up by its four bytes, case included. The result is null for an unknown name or for a
// name of another length; the row belongs to the table and must not be freed. Cells of the colour
// and text type tables are found too.
const SettingRow* FindSettingRow(std::string_view key) {
  static const std::unordered_map<std::string, const SettingRow*> index = [] {
    std::unordered_map<std::string, const SettingRow*> m;
    for (const SettingRow& r : SettingsLayout()) {
      // Fixed lines and markers have no key and stay out of the index. Should two rows share a
      // key, emplace keeps the one that comes first in the file.
      if (r.kind == SettingsLineKind::kKey) m.emplace(std::string(r.key, 4), &r);
    }
    return m;
  }();
  auto it = index.find(std::string(key));
  return it != index.end() ? it->second : nullptr;
}

bool IsRealSetting(const SettingRow& row) {
  return row.type == SettingType::kFloat || row.type == SettingType::kDouble;
}

// Reads a setting as an integer, whatever its storage type. The 64-bit result holds each integer
// type without change, with uint16_t staying positive up to 65535. Reals lose their fraction
// towards zero, so -23.45 gives -23. Text gives 0, which a caller cannot tell from a stored 0.
int64_t SettingInt(const ProgramSettingsState& s, const SettingRow& row) {
  switch (row.type) {
    case SettingType::kInt32:
      return *At<int32_t>(s, row);
    case SettingType::kInt16:
      return *At<int16_t>(s, row);
    case SettingType::kUInt16:
      return *At<uint16_t>(s, row);
    case SettingType::kInt8:
      return *At<int8_t>(s, row);
    case SettingType::kFloat:
      return static_cast<int64_t>(*At<float>(s, row));
    case SettingType::kDouble:
      return static_cast<int64_t>(*At<double>(s, row));
    case SettingType::kText:
      return 0;
  }
  return 0;
}

// Reads a setting as a real. Integer types go through SettingInt, and as 32 bits at most are
// stored, the conversion to double is exact. Text gives 0.0.
double SettingReal(const ProgramSettingsState& s, const SettingRow& row) {
  switch (row.type) {
    case SettingType::kFloat:
      return *At<float>(s, row);
    case SettingType::kDouble:
      return *At<double>(s, row);
    case SettingType::kText:
      return 0.0;
    default:
      return static_cast<double>(SettingInt(s, row));
  }
}

const char* SettingText(const ProgramSettingsState& s, const SettingRow& row) {
  // Must come before the type test: the row is of type text but has no field, and its unset offset
  // would point at some other setting.
  if (row.rule == SettingRule::kWorkFolderInfo) return QxFolders.WorkFolder;
  // The result is not a copy but the live field, so it changes with the next SetSettingText on the
  // same row. Numeric rows give an empty string, never null.
  return row.type == SettingType::kText ? At<char>(s, row) : "";
}

// Stores an integer in the row's own type. The value is narrowed without a range check and the
// row's low and high are not applied: 300 put into an int8_t field would come back as 44. Bring it
// into range before the call.
void SetSettingInt(ProgramSettingsState* s, const SettingRow& row, int64_t value) {
  switch (row.type) {
    case SettingType::kInt32:
      *At<int32_t>(s, row) = static_cast<int32_t>(value);
      break;
    case SettingType::kInt16:
      *At<int16_t>(s, row) = static_cast<int16_t>(value);
      break;
    case SettingType::kUInt16:
      *At<uint16_t>(s, row) = static_cast<uint16_t>(value);
      break;
    case SettingType::kInt8:
      *At<int8_t>(s, row) = static_cast<int8_t>(value);
      break;
    case SettingType::kFloat:
    case SettingType::kDouble:
      // Handed over so that the limit for float values applies here as well. SetSettingReal stores
      // both real types itself, so the two functions do not call each other in circles.
      SetSettingReal(s, row, static_cast<double>(value));
      break;
    case SettingType::kText:
      break;
  }
}

// Stores a real. A double is kept as it is, while integer fields get the value cut towards zero,
// so 2.9 becomes 2. Like SetSettingInt it ignores the row's own range.
void SetSettingReal(ProgramSettingsState* s, const SettingRow& row, double value) {
  switch (row.type) {
    case SettingType::kFloat: {
      // Narrowed within the float range, so that a huge text never becomes infinity.
      constexpr double kMax = std::numeric_limits<float>::max();
      *At<float>(s, row) = static_cast<float>(value > kMax ? kMax : value < -kMax ? -kMax : value);
      break;
    }
    case SettingType::kDouble:
      *At<double>(s, row) = value;
      break;
    case SettingType::kText:
      break;
    default:
      SetSettingInt(s, row, static_cast<int64_t>(value));
      break;
  }
}

// Stores a text, shortened to fit, and does nothing for numeric rows or for the work folder row.
// The value must be in CP932 already and must not point into the field being written, as memcpy
// does not allow overlapping ranges.
void SetSettingText(ProgramSettingsState* s, const SettingRow& row, std::string_view value) {
  if (row.type != SettingType::kText || row.rule == SettingRule::kWorkFolderInfo) return;
  // The cut must not exceed text_max, because the length given to memset below is what remains of
  // the field and would wrap around if n were larger.
  const size_t n = plat::text::SafeCutLength(value, static_cast<size_t>(row.text_max));
  char* dst = At<char>(s, row);
  std::memcpy(dst, value.data(), n);
  // Clears the field to its end, which closes the text and leaves nothing of a longer old one.
  // Three bytes put into a char[64] field are followed by 61 zeros.
  std::memset(dst + n, 0, static_cast<size_t>(row.text_max) + 1 - n);
}

// Puts one key back to its default. It does not look at the group: choosing which rows to reset is
// up to the caller.
void ApplySettingDefault(ProgramSettingsState* s, const SettingRow& row) {
  // Table cells are left alone because their rows hold no true default; their arrays are refilled
  // as a whole by the functions below.
  if (row.kind != SettingsLineKind::kKey || row.table_cell) return;
  if (row.rule == SettingRule::kWorkFolderInfo) return;  // no value of its own
  if (row.type == SettingType::kText) {
    SetSettingText(s, row,
                   row.default_is_work_folder ? std::string_view(QxFolders.WorkFolder)
                                              : std::string_view(row.text));
  } else if (IsRealSetting(row)) {
    SetSettingReal(s, row, row.number);
  } else {
    // Exact for the large colour values too: 8421504 comes through the double unchanged.
    SetSettingInt(s, row, static_cast<int64_t>(row.number));
  }
}

// Fills both colour maps completely, including the slots shown as 7LC0 to 7LC9 and 7S00 to 7S15,
// so changes made through those keys are lost.
void SetDefaultColourMaps(ProgramSettingsState* s) {
  // Slot 0 stands for no colour number of its own and is set by hand; the preset is asked from
  // slot 1 on.
  s->ColorMapDxfToJww[0] = 0;
  for (int slot = 1; slot < kDxfToJwwEntries; ++slot) {
    s->ColorMapDxfToJww[slot] =
        static_cast<uint16_t>(DxfToJwwPresetValue(DxfToJwwPreset::kAllColours, slot));
  }
  s->ColorMapJwwToDxf[0] = 0;
  for (int slot = 1; slot < kJwwToDxfEntries; ++slot) {
    // For example slot 1 gets 4 and slot 200 gets 190, as the tests for the defaults expect.
    s->ColorMapJwwToDxf[slot] = static_cast<uint16_t>(JwwToDxfDefaultValue(slot));
  }
}

// Fills the legacy colour bytes. SetDefaultSettings does not restore them, so a value changed
// later stays through a reset with flag 1.
void SetStartupLegacyColorBytes(ProgramSettingsState* s) {
  static constexpr int8_t kLegacy[kLegacyColorLines] = {
      1,  4,  2,  6,  3,  5,  7,  15, 14, 1,  5,  1,  5,  1,  5,  9,  9,  9,  9,  1, 5,  1,  5,  1,
      5,  4,  5,  4,  5,  4,  5,  9,  10, 9,  4,  11, 4,  11, 4,  11, 4,  2,  9,  2, 11, 11, 11, 11,
      11, 11, 9,  9,  9,  9,  10, 5,  10, 9,  10, 9,  9,  9,  9,  9,  10, 4,  10, 4, 10, 9,  10, 9,
      10, 9,  5,  2,  2,  2,  2,  2,  11, 2,  11, 2,  11, 2,  11, 2,  2,  2,  2,  2, 2,  2,  2,  2,
      2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  6,  2,  6,  2,  12, 2, 12, 2,  12, 6,
      6,  6,  6,  6,  6,  12, 12, 12, 12, 6,  6,  6,  6,  6,  6,  6,  12, 12, 12, 6, 6,  6,  6,  12,
      12, 12, 12, 3,  12, 12, 6,  12, 12, 3,  12, 3,  12, 3,  12, 12, 12, 3,  12, 3, 12, 3,  12, 3,
      3,  3,  12, 3,  12, 3,  12, 3,  3,  3,  3,  3,  13, 3,  13, 3,  13, 3,  13, 3, 13, 13, 13, 13,
      13, 13, 13, 13, 13, 3,  13, 13, 13, 13, 13, 13, 13, 13, 13, 3,  13, 5,  5,  5, 5,  5,  5,  5,
      13, 6,  13, 5,  5,  5,  5,  5,  13, 6,  13, 6,  13, 5,  5,  5,  5,  5,  13, 8, 13, 8,  13, 1,
      5,  1,  5,  1,  5,  8,  13, 8,  13, 15, 15, 15, 14, 14};
  s->LegacyColorBytes[0] = 0;
  // The source list counts from 0 and the target from 1, so entry 33 is read from kLegacy[32].
  // Entry 0 is no part of the list and is cleared above.
  for (int n = 1; n <= kLegacyColorLines; ++n) s->LegacyColorBytes[n] = kLegacy[n - 1];
}

// Fills the five properties of the eleven text types. Type 5, at index 4, gets pen 2, a size of 40
// and a spacing of 5, which is 4.0 mm and 0.5 mm in the table's unit of 0.1 mm.
void SetDefaultTextTypeTable(ProgramSettingsState* s) {
  constexpr int16_t kPens[kJwTextTypes] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  // One list serves width, read size and height alike, so by default the characters are as wide as
  // they are high. To give them different values, the list has to be split first.
  constexpr int16_t kSizes[kJwTextTypes] = {10, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
  constexpr int16_t kSpacings[kJwTextTypes] = {0, 0, 0, 5, 5, 5, 10, 10, 10, 10, 10};
  for (int i = 0; i < kJwTextTypes; ++i) {
    s->JwTextTypeTable[kJwTextPen][i] = kPens[i];
    s->JwTextTypeTable[kJwTextWidth][i] = kSizes[i];
    s->JwTextTypeTable[kJwTextReadSize][i] = kSizes[i];
    s->JwTextTypeTable[kJwTextHeight][i] = kSizes[i];
    s->JwTextTypeTable[kJwTextSpacing][i] = kSpacings[i];
  }
}
