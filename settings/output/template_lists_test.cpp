// The steps of the dialog's list filling on the store: user names, DWG templates, the
// built-ins and overseas templates, and the list lines.
#include <gtest/gtest.h>

#include "settings/output/template_store.h"
#include "settings/output/template_test_support.h"

namespace {

using namespace template_test;

// The lists hold names in CP932, as the store does; decoding them lets the tests compare with
// plain literals.
std::vector<std::string> Utf8(const std::vector<std::string>& cp932) {
  std::vector<std::string> out;
  for (const std::string& s : cp932) out.push_back(plat::text::Cp932ToUtf8(s).text);
  return out;
}

// Fills the whole 21-byte name field at byte 160, so nothing of an earlier name survives: "Mine"
// leaves 17 zeros after it, and an empty name clears the field. A 21-byte name leaves no room for
// a closing zero.
void PutName(std::string* store, int record, const std::string& cp932) {
  std::string field(21, '\0');
  field.replace(0, std::min<size_t>(cp932.size(), 21), cp932.substr(0, 21));
  store->replace(static_cast<size_t>(record) * kRecord + 160, 21, field);
}

TEST_F(TemplateStoreTest, DxfModeNamesUserTemplatesAndListsBothHalves) {
  std::string before = NewStore();
  std::vector<std::string> dxf, dwg;
  ASSERT_EQ(BuildTemplateLists(&dxf, &dwg), 0);
  std::vector<std::string> d = Utf8(dxf), w = Utf8(dwg);
  ASSERT_EQ(d.size(), 100u);
  ASSERT_EQ(w.size(), 200u);
  EXPECT_EQ(d[0], "  1:汎用(AutoCAD以外)");
  // The number is padded to three places, and list index 4 is template 5.
  EXPECT_EQ(d[4], "  5:AutoCAD 2000(LT2000)");
  EXPECT_EQ(d[10], " 11:HO_CAD");
  EXPECT_EQ(d[11], " 12:設定(12)");
  EXPECT_EQ(d[99], "100:設定(100)");
  EXPECT_EQ(w[0], "  1:");  // DWG templates are made only in DWG mode
  EXPECT_EQ(w[199], "200:");

  std::string after = StoreBytes();
  for (int n = 12; n <= 100; ++n) {
    std::string expected = Record(before, n);
    std::string name = Cp932("設定(" + std::to_string(n) + ")");
    // Replacing just the length of the name works because these fields are empty in a new store;
    // the rest of each record must stay as it was.
    expected.replace(160, name.size(), name);
    ASSERT_EQ(Record(after, n), expected) << n;
  }
  // Everything else as it was; the current template (5) loaded.
  EXPECT_EQ(after.substr(0, 12 * kRecord), before.substr(0, 12 * kRecord));
  // This range holds the 200 DWG templates and the options record, while the check before it
  // covers the header and templates 1 to 11.
  EXPECT_EQ(after.substr(101 * kRecord), before.substr(101 * kRecord));
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(&QxTemplateStore.CurrentDxfTemplate), kRecord),
      Record(before, 5));

  // A second filling changes nothing.
  ASSERT_EQ(BuildTemplateLists(&dxf, &dwg), 0);
  // The user templates now have names, so the naming step passes over them.
  EXPECT_EQ(StoreBytes(), after);
}

TEST_F(TemplateStoreTest, DwgModeMakesTheDwgTemplatesFromTheDxfOnes) {
  std::string store = NewStore();
  // The user's DXF template 5, which the DWG templates start from.
  std::string& s = store;
  // The bytes set below differ from the fixed settings of DWG templates 5 to 200, except byte 6,
  // which those templates inherit. This separates what is forced from what is copied.
  size_t t5 = 5 * kRecord;
  s[t5 + 0] = 1;     // ASCII layer names
  s[t5 + 4] = 1;     // serial numbers
  s[t5 + 6] = 1;     // explode blocks (kept by every DWG template)
  s[t5 + 26] = 5;    // easy-save note
  s[t5 + 1531] = 1;  // short block names
  PutName(&s, 5, "Mine");
  WriteStore(store);

  // The mode comes first because it decides whether filling the lists names DXF templates or makes
  // DWG ones, and which current template is loaded.
  QxTemplateStore.DwgOutputMode = 1;
  OpenDxfTemplateFile();
  std::vector<std::string> dxf, dwg;
  ASSERT_EQ(BuildTemplateLists(&dxf, &dwg), 0);
  std::string after = StoreBytes();

  const char* dwg_lines[] = {"<<<  自由に設定変更して利用ください  >>>", "設定名を変更する場合は",
                             "「テンプレート名変更」をクリックします。", "", ""};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // DWG template k + 1 starts as DXF template k + 2; with k = 3, DXF record 5 becomes record
    // 104. The user's other settings survive, and just the note and the version byte change.
    std::string expected = Record(store, 2 + k);
    // The note is five lines of 60 bytes each. Clearing all 300 bytes first removes the old text
    // behind shorter lines and in the two empty ones.
    expected.replace(190, 300, std::string(300, '\0'));
    for (int line = 0; line < 5; ++line) {
      std::string text = Cp932(dwg_lines[line]);
      expected.replace(190 + 60 * line, text.size(), text);
    }
    expected[49] = static_cast<char>(k);
    EXPECT_EQ(Record(after, 101 + k), expected);
  }
  // DWG templates 5-200: DWG template 4 with the 2000 settings, named 設定(n).
  std::string base = Record(after, 104);
  SetPublishedFields(&base,
                     "+0 = 0; +1, +2, +3 = 1; +4 = 0; +5, +10, +11 = 1; +17 = 3; +23 = 1; "
                     "+26 = 0; +49 = 3; +1531 = 0");
  EXPECT_EQ(base[6], 1);
  for (int n = 5; n <= 200; ++n) {
    std::string expected = base;
    // The pattern is named "Mine", so the field is emptied before each numbered name goes in.
    expected.replace(160, 21, std::string(21, '\0'));
    std::string name = Cp932("設定(" + std::to_string(n) + ")");
    expected.replace(160, name.size(), name);
    ASSERT_EQ(Record(after, 100 + n), expected) << n;
  }
  std::vector<std::string> w = Utf8(dwg);
  EXPECT_EQ(w[0], "  1:AutoCAD R12(LT R2)");
  // The name comes from the stored DXF template, not from the built-in one.
  EXPECT_EQ(w[3], "  4:Mine");
  EXPECT_EQ(w[4], "  5:設定(5)");
  EXPECT_EQ(w[199], "200:設定(200)");
  // DXF mode's naming does not run in DWG mode; the DXF half is as it was.
  EXPECT_EQ(after.substr(0, 101 * kRecord), store.substr(0, 101 * kRecord));
  // The current DWG template (5) is loaded.
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(&QxTemplateStore.CurrentDxfTemplate), kRecord),
      Record(after, 105));
}

// One named DWG template anywhere in the half is enough to stop the creation, which would
// otherwise overwrite the user's records.
TEST_F(TemplateStoreTest, DwgTemplatesAreMadeOnlyWhenNoneHasAName) {
  std::string fresh = NewStore();
  struct Case {
    const char* what;
    int named_record;  // 0: none
    bool made;
  } cases[] = {
      {"all unnamed, version 0 everywhere", 0, true},
      {"one user template named, set to R12", 250, false},
      {"only the first named", 101, false},
  };
  // In DXF mode CreateDwgTemplates returns at once, and no case would show a change.
  QxTemplateStore.DwgOutputMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string store = fresh;
    // Record 250 is DWG template 150, so the search has to pass 149 unnamed records to find it.
    // Its version byte stays 0, as in an unmade record, so the name alone tells them apart.
    if (c.named_record) PutName(&store, c.named_record, "R12");
    WriteStore(store);
    CreateDwgTemplates();
    EXPECT_EQ(StoreBytes() != store, c.made);
  }
}

// An empty name in template 1 makes the list filling write all eleven built-ins again, which also
// undoes the user's change to template 3.
TEST_F(TemplateStoreTest, BuiltinsAreRewrittenWhenTemplateOneHasNoName) {
  std::string fresh = NewStore();
  std::string store = fresh;
  PutName(&store, 1, "");
  store[3 * kRecord + 17] = 0;  // a built-in the user changed
  PutName(&store, 12, "Keep");  // a user template
  WriteStore(store);
  std::vector<std::string> dxf, dwg;
  ASSERT_EQ(BuildTemplateLists(&dxf, &dwg), 0);
  std::string after = StoreBytes();
  EXPECT_EQ(after.substr(kRecord, 11 * kRecord), fresh.substr(kRecord, 11 * kRecord));
  // Template 12 lies outside the built-ins and already has a name, so neither the rewrite nor the
  // naming step may touch it.
  EXPECT_EQ(Record(after, 12), Record(store, 12));
}

// The name of template 9 decides for both templates 9 and 10, and it must match in full: "海外のCAD"
// without its ending counts as missing.
TEST_F(TemplateStoreTest, OverseasTemplatesReplaceOthersOnlyWhenMissing) {
  std::string fresh = NewStore();
  struct Case {
    const char* what;
    const char* name9;
    bool rewritten;
  } cases[] = {
      {"present", "海外のCAD(AutoCAD)", false},
      {"older store", "JW_WIN", true},
      {"renamed by the user", "海外のCAD", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string store = fresh;
    PutName(&store, 9, Cp932(c.name9));
    // Clearing byte 17 in both records marks them, so a rewrite is visible and a store left alone
    // keeps the zeros.
    store[9 * kRecord + 17] = 0;
    store[10 * kRecord + 17] = 0;
    WriteStore(store);
    AddOverseasTemplates();
    std::string after = StoreBytes();
    std::string expected = store;
    if (c.rewritten)
      expected.replace(9 * kRecord, 2 * kRecord, fresh.substr(9 * kRecord, 2 * kRecord));
    EXPECT_EQ(after, expected);
  }
}

// A full 21-byte field is cut to 20 bytes, and to 19 when byte 20 is the first half of a two-byte
// character. In the third case 1 + 10 * 2 = 21 bytes become "A" and nine characters.
TEST_F(TemplateStoreTest, ListNamesAreCutToTwentyBytesWithoutSplittingACharacter) {
  std::string store = NewStore();
  struct Case {
    int record;
    std::string name;      // CP932, up to 21 bytes, no NUL in the field when 21
    std::string expected;  // UTF-8 line
  } cases[] = {
      {12, "ABCDEFGHIJKLMNOPQRSTU", " 12:ABCDEFGHIJKLMNOPQRST"},
      {13, "ABCDEFGHIJKLMNOPQRS" + Cp932("あ"), " 13:ABCDEFGHIJKLMNOPQRS"},
      {14, "A" + Cp932("設定設定設定設定設定"), " 14:A設定設定設定設定設"},
  };
  // The names go in before the lists are filled, so the naming step finds these three templates
  // named and leaves them.
  for (const Case& c : cases) PutName(&store, c.record, c.name);
  WriteStore(store);
  std::vector<std::string> dxf, dwg;
  ASSERT_EQ(BuildTemplateLists(&dxf, &dwg), 0);
  std::vector<std::string> d = Utf8(dxf);
  for (const Case& c : cases) EXPECT_EQ(d[c.record - 1], c.expected);
}

}  // namespace
