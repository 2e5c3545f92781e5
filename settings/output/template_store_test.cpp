// A new store byte by byte against the published layout, and the load's handling of
// missing, unreadable and damaged stores.
#include "settings/output/template_store.h"

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "settings/output/template_test_support.h"

namespace {

using namespace template_test;

struct Builtin {
  int n;
  const char* name;
  const char* fields;  // as published: "+4, +6 = 1; +27 = 4"
  const char* lines;   // the five description lines, '|' between them
};

constexpr const char* kOverseasLines =
    "<<<  海外CAD(文字化け対策)  >>>|文字やレイヤー名に日本語を使用すると読込み停止や|文字化け"
    "する、海外のCAD向けの設定です。レイヤー名は|全て半角英数字にして、半角カタカナと全角文字が"
    "混ざった|文字列は細かな直線で文字を出力します。";

// The built-in DXF templates as published: name, the fields set (all others zero but the
// created defaults) and the description lines.
const Builtin kBuiltins[] = {
    {1, "汎用(AutoCAD以外)", "+4, +6, +13, +14, +16, +21 = 1; +27 = 4",
     "<<<  汎用(AutoCAD以外)  >>>|AutoCAD以外のＣＡＤでＤＸＦファイルを読みとる場合の|"
     "モードです。ＤＸＦ保存アイコンの「汎用」と同一の設定|となります。最も無難な出力をしますが、"
     "受け側ＣＡＤ|の機能を活かしきれない可能性もあります。"},
    {2, "AutoCAD R12(LT R2)", "+0, +3, +5, +12, +18, +19, +21 = 1; +17 = 1; +1531 = 1",
     "<<<  AutoCAD R12(LT R2)用  >>>|ご注意：AutoCAD以外のＣＡＤに対しては使用しないでください|"
     "AutoCAD R12でＤＸＦ読み込み時にエラーとなってしまう|場合に効果があります。AutoCAD専用モー"
     "ドです。他ＣＡＤ|で利用される場合は｢汎用｣等を選択してください。"},
    {3, "AutoCAD R13(LT95)", "+1, +2, +3, +5, +10, +11, +12, +18, +19, +21 = 1; +17 = 2; +1531 = 1",
     "<< AutoCAD R13(LT95)用 >>|AutoCAD R14でも問題なく読み取りできます。|AutoCAD R14用との違い"
     "はレイヤー名の変換内容と|全角記号文字の適正化です。文字に？マークが|表示される可能性があり"
     "ます"},
    {4, "AutoCAD R14(LT97･98)", "+1, +2, +3, +5, +10, +11, +12, +18, +19, +21 = 1; +17 = 2",
     "<<<  AutoCAD R14(LT97･98)用  >>>|実際に出力するＤＸＦファイルはR13になりますが、|レイヤー"
     "等の出力設定にR14独自の処理をしています。|R12やR13ではデータによってはエラーとなり|読み込み"
     "を中断する可能性があります。"},
    {5, "AutoCAD 2000(LT2000)", "+1, +2, +3, +5, +10, +11, +12, +18, +19, +21, +23 = 1; +17 = 3",
     "<<<  AutoCAD 2000(LT2000)～用  >>>|このスタイルで保存したデータはAutoCAD R14(LT98)|以前で"
     "読み込んだ場合、エラーと|なりますので注意してください。|"},
    {6, "JW_CAD", "+6, +13, +14, +16, +21 = 1; +26 = 1; +27 = 4",
     "<<<  JW_CAD用  >>>|JW_CADにはＪＷＣ保存を利用してください。ＤＸＦで|読み込むより、精度の"
     "高い変換ができます。何らかの理由に|より、ＤＸＦファイルをJW_CADで利用したい|場合のみに用意"
     "したモードです。"},
    {7, "JW_WIN", "+21 = 1; +27 = 4",
     "<<<  JW_WIN用(DXF保存)  >>>|JW_WINには、JW_CADが持っていない機能(ブロック・寸法図形|・塗"
     "りつぶし・１６色対応等)が有ります。ＪＷＣファイル|には、これらのデータは存在しないためＤＸ"
     "Ｆファイル|から読みとる必要があります。このためのモードです。"},
    {8, "JW_WIN(ブロック分解)", "+6, +21 = 1; +26 = 5; +27 = 4",
     "<<<  JW_WIN(ブロック分解)  >>>|JW_WINはＤＸＦファイル内のブロックや寸法図形を読み込む|こ"
     "とができます。これはJW_CADには無いメリットの大きな|機能です。しかしながらブロックデータに"
     "よってブロック・|寸法の位置等がずれる場合があり、これを解消するモードです"},
    {9, "海外のCAD(AutoCAD)", "+0, +3, +5, +12, +16, +18, +21 = 1; +17 = 2; +1530 = 2; +1531 = 1",
     kOverseasLines},
    {10, "海外のCAD(その他)", "+0, +3, +5, +16, +21 = 1; +17 = 1; +1530 = 2; +1531 = 1",
     kOverseasLines},
    {11, "HO_CAD", "+13, +14, +16, +21 = 1; +26 = 1; +27 = 4; +1531 = 1",
     "<<<  HO_CAD  >>>||HO_CADはＪＷＣファイルからの読み込みをお奨めします||"},
};

// The record a built-in template must be, built from the published figures only.
std::string ExpectedBuiltin(const Builtin& b) {
  std::string r = CreatedRecordBytes();
  SetPublishedFields(&r, b.fields);
  std::string name = Cp932(b.name);
  EXPECT_LE(name.size(), 20u) << b.name;
  r.replace(160, name.size(), name);
  std::string lines = b.lines;
  size_t start = 0;
  for (int line = 0; line < 5; ++line) {
    size_t bar = lines.find('|', start);
    std::string text = Cp932(lines.substr(start, bar - start));
    EXPECT_LT(text.size(), 60u) << b.name << " line " << line + 1;
    r.replace(190 + 60 * line, text.size(), text);
    start = bar == std::string::npos ? lines.size() : bar + 1;
  }
  return r;
}

TEST_F(TemplateStoreTest, NewStoreIsByteExact) {
  std::string store = NewStore();
  ASSERT_EQ(store.size(), 546560u);

  // Record 0: the header, then zeros.
  std::string header = Record(store, 0);
  std::string title = Cp932("Ordavin DXF書き込み設定ファイル");
  EXPECT_EQ(header.substr(0, title.size()), title);
  EXPECT_EQ(header.substr(title.size(), 60 - title.size()), std::string(60 - title.size(), '\0'));
  EXPECT_EQ(I32(header, 60), 4);  // current DWG template: 5
  EXPECT_EQ(I32(header, 64), 300);
  EXPECT_EQ(I32(header, 68), 0);
  EXPECT_EQ(I32(header, 72), 4);  // current DXF template: 5
  EXPECT_EQ(header.substr(76), std::string(kRecord - 76, '\0'));

  for (const Builtin& b : kBuiltins) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(Record(store, b.n), ExpectedBuiltin(b));
  }

  // User DXF templates, all DWG templates and the spare records as created.
  std::string created = CreatedRecordBytes();
  EXPECT_EQ(F64(created, 80), 0.4);
  for (int n : {12, 50, 100, 101, 105, 300, 303, 304}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Record(store, n), created);
  }
  for (int n = 12; n <= 300; ++n) ASSERT_EQ(Record(store, n), created) << n;

  // Record 301: the Jw_cad output options at their start-up values.
  std::string options(kRecord, '\0');
  options[84] = 2;   // JWW version choice 2 (3.51)
  options[89] = 1;   // file comment with paper and scale
  options[98] = 1;   // unique layer names
  options[99] = 1;   // half-width layer names
  options[100] = 1;  // split group names
  EXPECT_EQ(Record(store, 301), options);

  // Record 302: the option path record as created.
  std::string paths(kRecord, '\0');
  double milli = 0.001;
  std::memcpy(paths.data() + 96, &milli, 8);
  std::memcpy(paths.data() + 104, &milli, 8);
  paths.replace(490, 11, "UnSettingUp");
  paths.replace(750, 11, "UnSettingUp");
  EXPECT_EQ(Record(store, 302), paths);
}

TEST_F(TemplateStoreTest, FirstLoadTakesTemplateFive) {
  OpenDxfTemplateFile();
  EXPECT_TRUE(Shown().empty());
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  EXPECT_EQ(TextAt(std::string(reinterpret_cast<const char*>(&t), kRecord), 160, 21),
            "AutoCAD 2000(LT2000)");
  EXPECT_EQ(t.dxf_style, kDxfStyle2000);
  EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dxf, 4);
  EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dwg, 4);
  // Text lineweight choice 0 (規定値).
  EXPECT_EQ(QxTemplateStore.DxfTextLineweight, -3);

  // A later load reads the store as it stands and does not make it again.
  std::string store = StoreBytes();
  store[160 + 5 * kRecord] = 'X';
  WriteStore(store);
  ResetTemplateStore();
  OpenDxfTemplateFile();
  EXPECT_EQ(QxTemplateStore.CurrentDxfTemplate.name[0], 'X');
  EXPECT_EQ(StoreBytes(), store);
}

TEST_F(TemplateStoreTest, NewStoreInDwgModeTakesTheDwgVersionSetting) {
  struct Case {
    int32_t ndve;
    int32_t current_dwg;
    const char* message;  // nullptr: no box
  } cases[] = {
      {0, 0, "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R12(LT R12)です。"},
      {1, 1, "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R13(LT95)です。"},
      {2, 2, "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R14(LT97･LT98)です。"},
      {3, 3, "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R2000(LT2000)です。"},
      {7, 7, nullptr},
      // Beyond the 200 DWG templates: the new-store choice stays.
      {200, 4, nullptr},
      {-1, 4, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ndve);
    plat::fs::Remove(StorePath());
    plat::testing::Ui().Reset();
    ResetTemplateStore();
    QxTemplateStore.DwgOutputMode = 1;
    ProgramSettings.sNDVE = c.ndve;
    OpenDxfTemplateFile();
    EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dwg, c.current_dwg);
    std::vector<std::string> shown = Shown();
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.message);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    // The index lives in memory until the dialog stores the header.
    EXPECT_EQ(I32(StoreBytes(), 60), 4);
  }
  // Only a creation takes the setting.
  plat::testing::Ui().Reset();
  ProgramSettings.sNDVE = 2;
  OpenDxfTemplateFile();
  EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dwg, 4);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TemplateStoreTest, StoreThatCannotBeMadeOrOpenedIsReported) {
  // Cannot be made: the work folder does not exist. Nothing is left behind.
  std::strcpy(QxFolders.WorkFolder, (work_.path() + "missing/").c_str());
  OpenDxfTemplateFile();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], work_.path() + "missing/QovWD.QOV を作成できない1");
  EXPECT_FALSE(plat::fs::Exists(work_.path() + "missing"));
  EXPECT_EQ(std::string(QxTemplateStore.CurrentDxfTemplate.name), "");

  // Exists but cannot be opened (a folder of that name): reported, never replaced.
  std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
  plat::testing::Ui().Reset();
  ASSERT_TRUE(plat::fs::MakeFolder(StorePath()));
  OpenDxfTemplateFile();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], StorePath() + " を読み込めない");
  EXPECT_TRUE(plat::fs::IsFolder(StorePath()));
}

// Regression: a store of the wrong size was read at computed offsets past its end. Such a
// store is refused as it stands; the current template stays empty.
TEST_F(TemplateStoreTest, StoreOfTheWrongSizeIsRefusedUntouched) {
  std::string good = NewStore();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 76)},
      {"one record short", good.substr(0, good.size() - kRecord)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte long", good + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::Ui().Reset();
    WriteStore(c.bytes);
    QxTemplateStore.CurrentDxfTemplate.dxf_style = 9;
    OpenDxfTemplateFile();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], StorePath() + " は壊れています(" + std::to_string(c.bytes.size()) +
                              "バイト、正しくは546560バイト)");
    EXPECT_EQ(QxTemplateStore.CurrentDxfTemplate.dxf_style, 0);
    EXPECT_EQ(StoreBytes(), c.bytes);
    // The other entries refuse it quietly and leave it alone.
    plat::testing::Ui().Reset();
    WriteBuiltinDxfTemplates();
    AddOverseasTemplates();
    NameUserDxfTemplates();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(StoreBytes(), c.bytes);
  }
}

// Regression: the header's indices picked a record unchecked, so a damaged index read
// another half of the store or past its end. An index outside its half goes back to the
// new-store value (template 5), with a message, and the header is repaired in the file.
TEST_F(TemplateStoreTest, HeaderIndicesOutsideTheirHalvesAreRepaired) {
  std::string good = NewStore();
  struct Case {
    const char* what;
    int32_t dxf, dwg;
    int32_t want_dxf, want_dwg;
  } cases[] = {
      {"DXF index one past the DXF half", 100, 3, 4, 3},
      {"negative DXF index", -1, 3, 4, 3},
      {"DWG index one past the DWG half", 7, 200, 7, 4},
      {"huge DWG index", 7, 0x7fffffff, 7, 4},
      {"both", -5, -5, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int dwg_mode : {0, 1}) {
      plat::testing::Ui().Reset();
      std::string bytes = good;
      PutI32(&bytes, 72, c.dxf);
      PutI32(&bytes, 60, c.dwg);
      WriteStore(bytes);
      ResetTemplateStore();
      QxTemplateStore.DwgOutputMode = dwg_mode;
      OpenDxfTemplateFile();
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0],
                StorePath() + " の現在のテンプレート番号が壊れていたため、初期値に戻しました");
      EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dxf, c.want_dxf);
      EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dwg, c.want_dwg);
      std::string after = StoreBytes();
      EXPECT_EQ(I32(after, 72), c.want_dxf);
      EXPECT_EQ(I32(after, 60), c.want_dwg);
      PutI32(&bytes, 72, c.want_dxf);
      PutI32(&bytes, 60, c.want_dwg);
      EXPECT_EQ(after, bytes);  // nothing but the two indices changed
      int record = dwg_mode ? 101 + c.want_dwg : 1 + c.want_dxf;
      EXPECT_EQ(
          std::string(reinterpret_cast<const char*>(&QxTemplateStore.CurrentDxfTemplate), kRecord),
          Record(bytes, record));
    }
  }
}

}  // namespace
