/*
 * Writes layer records through the test support, sets the output options, runs BuildJwLayerMap and
 * compares the global QxJwLayerMap and JwSlotOfLayer with the expected slots, names and states.
 * The build works from the records and options as they are at the call, so both have to be set
 * before it. For names taken back, a slot number holds the group in its high hex digit and the
 * layer in its low one. The build then returns 1; it returns 0 when it copies or numbers the names
 * or finds no central file. Argument 1 maps sample names instead of the records.
 */
#include "jwcad/layer_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "jwcad/test_support.h"
#include "store/layer_record.h"
#include "store/store_state.h"

namespace {

using jwcad_test::LayerSpec;
using jwcad_test::Sj;

// The two constants are bit numbers, while the flags of a layer record take masks, hence the
// shift.
constexpr int32_t kHidden = 1 << kLayerHiddenBit;
constexpr int32_t kLocked = 1 << kLayerLockedBit;

// The defaults switch on the split alone, so a test sets just what differs from that.
struct Options {
  bool serial = false, split = true, half = false, unique = false, jww_target = false;
};

struct Placed {
  int layer;          // 0-based record index
  int slot;           // expected JwLayerSlotMap entry
  const char* name;   // expected name of the slot (UTF-8)
};

// An empty `groups` list checks no group name; a group expected to stay unnamed has to be listed
// with "".
struct Case {
  const char* what;
  std::vector<std::pair<const char*, int32_t>> layers;  // UTF-8 name, flags (all in use)
  int32_t source_kind;
  Options options;
  int result;
  std::vector<Placed> placed;
  std::vector<std::pair<int, const char*>> groups;  // group, expected name
};

std::vector<std::string> Repeat(const char* name, int n) {
  return std::vector<std::string>(n, Sj(name));
}

class LayerMapTest : public jwcad_test::JwcadTest {
 protected:
  // Writes all five values, off as well as on, so that a case in the loop does not inherit an
  // option from the case before it.
  void SetOptions(const Options& o) {
    JwOutputOptionsState& s = QxJwOutputOptions;
    s.LayerNamesSerialOnly = o.serial;
    s.LayerNamesSplitGroup = o.split;
    s.LayerNamesHalfWidth = o.half;
    s.LayerNamesUnique = o.unique;
    QxJwLayerMap.JwLongLayerNames = o.jww_target ? 1 : 0;
  }
  static std::string SlotName(int slot) {
    return QxJwLayerMap.JwLayerNameTable[slot];
  }
};

TEST_F(LayerMapTest, PlacesAndNamesLayersByTheThreeWays) {
  const Options split;
  Options serial;
  serial.serial = true;
  Options copied;
  copied.split = false;
  // Built on `copied`, so the split is off here too. The long name of this case ends up as one
  // half-width byte and 14 double-byte characters, 29 bytes; the next character would make it 31.
  Options half = copied;
  half.half = true;
  // The split stays on here, so a duplicate gets the digit of its own layer and not a running
  // count: the second LINE lies on layer 3 and becomes LINE__3. "line" counts as a duplicate of
  // LINE but keeps its lower case.
  Options taken_unique;
  taken_unique.unique = true;
  // Taking back "1図面-2本体" gives group 1 the name 図面 and slot 0x12 the name 本体. One free name such
  // as ABC stops this for the whole drawing. Fixed names such as "0" do not stop it, but do not
  // bring it about on their own either; they take slots from 0xFF downward.
  const Case cases[] = {
      {"names taken back, the fixed name 0 on the highest slot",
       {{"0", 0}, {"1図面-0枠", 0}, {"1図面-2本体", 0}},
       kSourceDxf, split, 1,
       {{0, 0xFF, "0"}, {1, 0x10, "枠"}, {2, 0x12, "本体"}},
       {{1, "図面"}}},
      {"one name without the form: all names copied",
       {{"0", 0}, {"1図面-0枠", 0}, {"1図面-2本体", 0}, {"ABC", 0}},
       kSourceDxf, split, 0,
       {{0, 0, "0"}, {1, 1, "1図面-0枠"}, {2, 2, "1図面-2本体"}, {3, 3, "ABC"}},
       {{1, ""}}},
      {"the later layer of a group names the group",
       {{"1A-B", 0}, {"1X-C", 0}},
       kSourceDxf, split, 1,
       {{0, 0x1B, ""}, {1, 0x1C, ""}},
       {{1, "X"}}},
      {"a lower-case group digit is not taken back",
       {{"a-1x", 0}},
       kSourceDxf, split, 0,
       {{0, 0, "a-1x"}},
       {}},
      {"only fixed names: copied",
       {{"0", 0}, {"DEFPOINTS", 0}},
       kSourceDxf, split, 0,
       {{0, 0, "0"}, {1, 1, "DEFPOINTS"}},
       {}},
      {"fixed names keep their own spelling and fill the slots downward",
       {{"defpoints", 0}, {"2-3A", 0}, {"_j_point", 0}},
       kSourceDxf, split, 1,
       {{0, 0xFF, "DEFPOINTS"}, {1, 0x23, "A"}, {2, 0xFE, "_J_POINT"}},
       {}},
      {"JWC sources are taken back without the split option",
       {{"1-2WALL", 0}},
       kSourceJwc, copied, 1,
       {{0, 0x12, "WALL"}},
       {}},
      {"serial names in record order",
       {{"A", 0}, {"1-1B", 0}, {"C", 0}},
       kSourceDxf, serial, 0,
       {{0, 0, "00"}, {1, 1, "01"}, {2, 2, "02"}},
       {}},
      {"half width before the cut",
       {{"ガイド", 0}, {"テスト１", 0}, {"ア漢字名前ですよ長い名前の層です十六文字", 0}},
       kSourceDxf, half, 0,
       {{0, 0, "ｶﾞｲﾄﾞ"}, {1, 1, "ﾃｽﾄ１"}, {2, 2, "ｱ漢字名前ですよ長い名前の層で"}},
       {}},
      {"taken-back duplicates in a group get their layer digit",
       {{"0-1LINE", 0}, {"0-3LINE", 0}, {"0-4line", 0}},
       kSourceDxf, taken_unique, 1,
       {{0, 0x01, "LINE"}, {1, 0x03, "LINE__3"}, {2, 0x04, "line__4"}},
       {{0, ""}}},
  };
  // The cases share one fixture, so each build starts on the tables of the case before. The second
  // case depends on this: it expects group 1 to be unnamed right after the first case named it 図面.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<LayerSpec> layers;
    for (const auto& [name, flags] : c.layers) layers.push_back({Sj(name), true, flags});
    jwcad_test::WriteCentralLayers(layers, c.source_kind);
    SetOptions(c.options);
    EXPECT_EQ(BuildJwLayerMap(0), c.result);
    for (const Placed& p : c.placed) {
      SCOPED_TRACE(p.layer);
      EXPECT_EQ(QxJwLayerMap.JwLayerSlotMap[p.layer], p.slot);
      EXPECT_EQ(SlotName(p.slot), Sj(p.name));
      // JwSlotOfLayer counts layers from 1, the slot map from 0.
      EXPECT_EQ(JwSlotOfLayer(p.layer + 1), p.slot);
    }
    for (const auto& [group, name] : c.groups) {
      EXPECT_EQ(std::string(QxJwLayerMap.JwGroupNameTable[group]), Sj(name));
    }
  }
}

TEST_F(LayerMapTest, RenamesDuplicatesForTheTargetsWidth) {
  Options o;
  o.split = false;
  o.unique = true;
  {
    SCOPED_TRACE("JWC: eleven layers LINE");
    std::vector<LayerSpec> layers;
    for (const std::string& n : Repeat("LINE", 11)) layers.push_back({n});
    jwcad_test::WriteCentralLayers(layers, kSourceDxf);
    SetOptions(o);
    EXPECT_EQ(BuildJwLayerMap(0), 0);
    // The first layer keeps its name. The number takes two places with '_' for a missing tens
    // digit, so 9 gives LINE_9 and 10 gives LINE10.
    const char* expected[] = {"LINE",   "LINE_2", "LINE_3", "LINE_4", "LINE_5", "LINE_6",
                              "LINE_7", "LINE_8", "LINE_9", "LINE10", "LINE11"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(SlotName(i), expected[i]);
  }
  {
    SCOPED_TRACE("JWC: a double-byte character at the sixth byte gives way to '_'");
    // The names differ only in case and still count as duplicates. The number needs bytes 7 and 8,
    // which leaves six for the name; the sixth would be the first half of 漢, so '_' fills it.
    jwcad_test::WriteCentralLayers({{Sj("ABCDE漢字")}, {Sj("abcde漢字")}}, kSourceDxf);
    SetOptions(o);
    BuildJwLayerMap(0);
    EXPECT_EQ(SlotName(1), "abcde__2");
  }
  {
    SCOPED_TRACE("JWW: two layers ab");
    jwcad_test::WriteCentralLayers({{"ab"}, {"ab"}}, kSourceDxf);
    o.jww_target = true;
    SetOptions(o);
    BuildJwLayerMap(0);
    EXPECT_EQ(SlotName(0), "ab");
    // Here the number stands at a fixed place at the end: 2 bytes of name, 26 of filling and 2 of
    // number make 30.
    EXPECT_EQ(SlotName(1), "ab" + std::string(26, '_') + "_2");
  }
}

TEST_F(LayerMapTest, StatesFollowTheLayerFlags) {
  jwcad_test::WriteCentralLayers({{"1-1A", true, kHidden},
                                  {"1-2B", true, kLocked},
                                  {"2-3C", false, kHidden},
                                  {"1-4D", true, 0}},
                                 kSourceDxf);
  BuildJwLayerMap(0);
  // A reference to the global map, so the checks after the later builds see the new values.
  const JwLayerMapState& m = QxJwLayerMap;
  // The hidden bit alone also makes a layer not editable, while a locked layer stays shown.
  EXPECT_EQ(m.JwLayerShown[0x11], 0);
  EXPECT_EQ(m.JwLayerEditable[0x11], 0);
  EXPECT_EQ(m.JwLayerShown[0x12], 1);
  EXPECT_EQ(m.JwLayerEditable[0x12], 0);
  EXPECT_EQ(m.JwLayerShown[0x14], 1);
  EXPECT_EQ(m.JwLayerEditable[0x14], 1);
  EXPECT_EQ(m.JwSlotHidden[0x11], 1);
  EXPECT_EQ(m.JwSlotLocked[0x12], 1);
  EXPECT_EQ(m.JwLayerSlotMap[2], kJwNoSlot);  // not in use: no slot
  // Group 1 has shown layers in 0x12 and 0x14. The one layer of group 2 is not in use and group 0
  // has none, so neither counts as shown or editable.
  EXPECT_EQ(m.JwGroupShown[1], 1);
  EXPECT_EQ(m.JwGroupShown[2], 0);
  EXPECT_EQ(m.JwGroupEditable[0], 0);

  SCOPED_TRACE("omitting hidden layers keeps their slot shown and editable");
  QxJwOutputOptions.HiddenLayersLeftOut = 1;
  BuildJwLayerMap(0);
  EXPECT_EQ(m.JwLayerShown[0x11], 1);
  EXPECT_EQ(m.JwLayerEditable[0x11], 1);
  // Switched off again so that the next step shows the effect of the launch mode alone.
  QxJwOutputOptions.HiddenLayersLeftOut = 0;

  SCOPED_TRACE("launch-application mode: every layer and group shown and editable");
  QxLoadSource.QxStartFileState = 1;
  ProgramSettings.sNAPM = 1;
  BuildJwLayerMap(0);
  EXPECT_EQ(m.JwLayerShown[0x11], 1);
  EXPECT_EQ(m.JwLayerEditable[0x12], 1);
  // A sum of 2 stands for both flags being 1, also for the groups that have no layer.
  for (int g = 0; g < kJwGroups; ++g) EXPECT_EQ(m.JwGroupShown[g] + m.JwGroupEditable[g], 2);
}

// Regression: the states of a slot that no layer reaches came from the drawing mapped
// before (a hidden layer there stayed hidden in every later output).
TEST_F(LayerMapTest, SlotsWithoutALayerDoNotKeepAnEarlierDrawingsState) {
  jwcad_test::WriteCentralLayers({{"1-1A", true, kHidden}}, kSourceDxf);
  BuildJwLayerMap(0);
  // Without this state from the first drawing, the checks after the second build would prove
  // nothing.
  ASSERT_EQ(QxJwLayerMap.JwLayerShown[0x11], 0);
  jwcad_test::WriteCentralLayers({{"2-2B"}}, kSourceDxf);
  BuildJwLayerMap(0);
  // The second drawing fills 0x22 only. A slot without a layer starts as shown and editable,
  // unlike a group without layers.
  EXPECT_EQ(QxJwLayerMap.JwLayerShown[0x11], 1);
  EXPECT_EQ(QxJwLayerMap.JwLayerEditable[0x11], 1);
}

// Regression: more than 256 layers wrote past the slot map, and a fixed-name layer left
// without a free slot had its records on no slot at all.
TEST_F(LayerMapTest, LayersBeyondTheMapAndWithoutAFreeSlotLandOnASlotThatExists) {
  std::vector<LayerSpec> layers;
  for (int i = 0; i < 300; ++i) layers.push_back({"L" + std::to_string(i)});
  jwcad_test::WriteCentralLayers(layers, kSourceDxf);
  Options o;
  o.split = false;
  SetOptions(o);
  EXPECT_EQ(BuildJwLayerMap(0), 0);
  EXPECT_EQ(QxJwLayerMap.JwMappedLayerCount, kJwMaxMappedLayers);
  // Without the split a layer's slot is its record index, so layer 10 lies on slot 9; layer 300 is
  // past the end of the map.
  EXPECT_EQ(JwSlotOfLayer(10), 9);
  EXPECT_EQ(JwSlotOfLayer(300), kJwFallbackSlot);

  layers.clear();
  for (int s = 0; s < kJwSlots; ++s) {
    char name[8];
    // Gives each slot a layer of its own, for example s = 0x1B the name "1-BN". The digits have to
    // be upper case, as a lower-case group digit is not taken back. "F-FN" then holds slot 0xFF,
    // where the fixed name "0" would otherwise go.
    std::snprintf(name, sizeof name, "%X-%XN", s / 16, s % 16);
    layers.push_back({name});
  }
  layers.push_back({"0"});
  jwcad_test::WriteCentralLayers(layers, kSourceDxf);
  SetOptions(Options{});
  EXPECT_EQ(BuildJwLayerMap(0), 1);
  EXPECT_EQ(JwSlotOfLayer(1), 0x00);
  EXPECT_EQ(JwSlotOfLayer(256), 0xFF);
  EXPECT_EQ(JwSlotOfLayer(257), kJwFallbackSlot);  // the fixed name "0": no slot left
}

TEST_F(LayerMapTest, JwwSourcesFindTheirAddedLayer) {
  jwcad_test::WriteCentralLayers({{"0-0A"}, {"0-1B"}, {"F-F_j_add"}}, kSourceJww);
  BuildJwLayerMap(0);
  // The index is 0-based and the name matches in either case. The DXF build below has such a layer
  // too, but sets the index back to 0.
  EXPECT_EQ(QxJwLayerMap.JwAddLayerIndex, 2);
  jwcad_test::WriteCentralLayers({{"0-0A"}, {"0-1B"}, {"F-F_J_ADD"}}, kSourceDxf);
  BuildJwLayerMap(0);
  EXPECT_EQ(QxJwLayerMap.JwAddLayerIndex, 0);
}

TEST_F(LayerMapTest, AMissingCentralFileLeavesClearedTablesAndSaysSo) {
  // Plants a name first, so that the empty slot after the failed build shows that the tables were
  // cleared.
  std::snprintf(QxJwLayerMap.JwLayerNameTable[3], kJwNameTableField, "%s", "old");
  EXPECT_EQ(BuildJwLayerMap(0), 0);
  EXPECT_EQ(SlotName(3), "");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("をオープンできない"), std::string::npos);
}

TEST_F(LayerMapTest, SampleNamesForThePreview) {
  Options o;
  o.half = true;
  SetOptions(o);
  // No central layers are written in this test: the sample names do not need them, but they do
  // follow the output options.
  EXPECT_EQ(BuildJwLayerMap(1), 1);
  EXPECT_EQ(QxJwLayerMap.JwLayerSlotMap[0], 0x00);
  EXPECT_EQ(SlotName(0x00), Sj("ﾚｲﾔｰ0"));
  EXPECT_EQ(QxJwLayerMap.JwLayerSlotMap[5], 0x5A);
  EXPECT_EQ(SlotName(0x5A), Sj("本体図面"));
  EXPECT_EQ(std::string(QxJwLayerMap.JwGroupNameTable[8]), Sj("ﾃﾞｰﾀｺﾝﾊﾞｰﾄ"));
  EXPECT_EQ(std::string(QxJwLayerMap.JwGroupNameTable[0xC]), "Vantrel");

  o.split = false;
  SetOptions(o);
  EXPECT_EQ(BuildJwLayerMap(1), 0);
  EXPECT_EQ(SlotName(3), Sj("5図面-4"));
  EXPECT_EQ(SlotName(0), Sj("0ｻﾝﾌﾟﾙ-0"));

  o.serial = true;
  SetOptions(o);
  EXPECT_EQ(BuildJwLayerMap(1), 0);
  // Serial names are two hex digits of the slot: 19 is 0x13.
  EXPECT_EQ(SlotName(19), "13");
}

}  // namespace
