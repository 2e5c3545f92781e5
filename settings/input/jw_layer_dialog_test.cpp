/*
 * Checks the splitting and composing of layer names directly, then runs the layer dialog by script
 * against layer files on disk. The fixture puts five layers of groups 0, 2 and F into both the
 * drawing and the thumbnail copy and sets the group states. The tests compare controls while the
 * dialog is open, and records and header after it has closed.
 */
#include "settings/input/jw_layer_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless_dialogs.h"
#include "settings/input/layer_test_support.h"

namespace store_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

// These helpers repeat the id arithmetic of the dialog, whose constants are local to its source
// file, and must change with it. Row 5 has its slot boxes at 1042 and 1043.
int GroupShown(int r) { return 1020 + 4 * r; }
int GroupEditable(int r) { return 1021 + 4 * r; }
int SlotShown(int r) { return 1022 + 4 * r; }
int SlotEditable(int r) { return 1023 + 4 * r; }
int GroupName(int r) { return 1288 + 2 * r; }
int SlotName(int r) { return 1289 + 2 * r; }

class JwLayerDialogTest : public LayerFileTest {
 protected:
  // The layer fields the dialog reads. The prefix covers both digits, the group name and the '-':
  // 3 without a group name, 6 with "ABC".
  struct Spec {
    const char* name;
    int16_t prefix;
    int32_t used;
    int32_t flags;
  };
  void SetUp() override {
    LayerFileTest::SetUp();
    // Flag value 4 is locked and 1 is hidden. Group F's only layer has use count 0, which makes
    // the group count as unused though it has a record.
    const Spec specs[] = {
        {"0-0base", 3, 1, 0}, {"0-1wall", 3, 1, 0}, {"2ABC-5wall", 6, 1, 0},
        {"2ABC-6door", 6, 1, 4}, {"F-0top", 3, 0, 1},
    };
    std::vector<std::string> names;
    for (const Spec& s : specs) names.push_back(s.name);
    LoadLayers(names, "/data/plan.jww", 0, kSourceJww);
    // LoadLayers is given the names but not these fields, so each record is completed here and put
    // into both copies.
    for (size_t i = 0; i < names.size(); ++i) {
      QxLayerRecord r = LayerOf(int64_t(i));
      r.group_prefix_len = specs[i].prefix;
      r.use_count = specs[i].used;
      r.flags = specs[i].flags;
      PutLayer(int64_t(i), r, false);
      PutLayer(int64_t(i), r, true);
    }
    QxDrawingHeader& h = QxRecordBuffers.header;
    h.jw_write_group = 2;
    h.jw_group_state[0] = 2;
    h.jw_group_state[2] = 1;
    h.jw_group_state[15] = 2;
    // The dialog takes the states from memory when it opens, but OK starts from the header in the
    // file, so both have to hold them.
    HedRewrite();
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  HeadlessDialogs dialogs_;
};

TEST(JwLayerNameTest, SplitAndCompose) {
  struct Case {
    const char* name;
    int16_t prefix;
    int group, slot;
    const char* group_name;
    const char* own;
  };
  const Case cases[] = {
      {"2ABC-5wall", 6, 2, 5, "ABC", "wall"},
      {"0-1wall", 3, 0, 1, "", "wall"},
      {"F-F", 3, 15, 15, "", ""},
      {"A-3x", 99, 10, 0, "", ""},  // a prefix length past the name reads nothing beyond it
  };
  for (const Case& c : cases) {
    QxLayerRecord r = {};
    std::strcpy(r.name, c.name);
    r.group_prefix_len = c.prefix;
    const JwLayerName p = SplitJwLayerName(r);
    EXPECT_EQ(p.group, c.group) << c.name;
    EXPECT_EQ(p.slot, c.slot) << c.name;
    EXPECT_EQ(p.group_name, c.group_name) << c.name;
    EXPECT_EQ(p.own_name, c.own) << c.name;
  }
  QxLayerRecord r = {};
  ComposeJwLayerName(&r, 2, "XY", 5, "wall");
  EXPECT_STREQ(r.name, "2XY-5wall");
  EXPECT_EQ(r.group_prefix_len, 5);
  // Too long for the field: the own name is cut, never inside a double-byte character.
  ComposeJwLayerName(&r, 1, std::string(61, 'G'), 2, "\x8A\xBF" "abc");
  // 1 + 61 + 2 = 64 bytes fill the field, which leaves nothing for the own name.
  EXPECT_EQ(std::strlen(r.name), 64u);
  EXPECT_EQ(std::string(r.name).substr(62), "-2");
  // 1 + 59 + 2 = 62 bytes leave room for two: "a" takes one, and the pair after it needs two more.
  ComposeJwLayerName(&r, 1, std::string(59, 'G'), 2, "a\x8A\xBF" "bc");
  EXPECT_EQ(std::string(r.name).substr(62), "a");  // the pair would end past byte 64
}

// Covers the first screen, a change of group by the "*" button and one by a group's check box,
// then Cancel.
TEST_F(JwLayerDialogTest, OpensOnTheWriteGroupAndItsLayers) {
  dialogs_.Expect(209, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(1341), "2 ABC");
    EXPECT_EQ(dlg.ItemText(1117 + 2), "◆");
    EXPECT_EQ(dlg.ItemText(1117), "");
    EXPECT_EQ(dlg.ItemText(GroupName(0)), "");  // used layers without a group name
    EXPECT_EQ(dlg.ItemText(GroupName(2)), "ABC");
    EXPECT_EQ(dlg.ItemText(GroupName(1)), "   未使用");
    EXPECT_EQ(dlg.ItemText(GroupName(15)), "   未使用");  // its only layer is unused
    EXPECT_EQ(dlg.Check(GroupShown(0)), 1);
    EXPECT_EQ(dlg.Check(GroupEditable(0)), 1);
    // State 1 means shown but not editable.
    EXPECT_EQ(dlg.Check(GroupShown(2)), 1);
    EXPECT_EQ(dlg.Check(GroupEditable(2)), 0);
    // The fixture gives group 15 state 2, but an unused group shows clear boxes.
    EXPECT_EQ(dlg.Check(GroupShown(15)), 0);
    EXPECT_EQ(dlg.ItemText(SlotName(5)), "wall");
    EXPECT_EQ(dlg.Check(SlotShown(5)), 1);
    EXPECT_EQ(dlg.Check(SlotEditable(5)), 1);
    EXPECT_EQ(dlg.ItemText(SlotName(6)), "door");
    EXPECT_EQ(dlg.Check(SlotEditable(6)), 0);
    EXPECT_EQ(dlg.ItemText(SlotName(0)), "   未使用");
    // Group F's layers come from the last run.
    d.Click(1340);
    // 1340 is the "*" button of row 15. The marker stays in the caption although the slots do show
    // the group's layer.
    EXPECT_EQ(dlg.ItemText(1341), "F    未使用");
    EXPECT_EQ(dlg.ItemText(SlotName(0)), "top");
    EXPECT_EQ(dlg.Check(SlotShown(0)), 0);
    // A group's check box selects its group.
    d.Click(GroupShown(0));
    // Group 0 has no name, so only its digit and the space remain.
    EXPECT_EQ(dlg.ItemText(1341), "0 ");
    EXPECT_EQ(dlg.ItemText(SlotName(1)), "wall");
    d.Escape();
  });
  EXPECT_EQ(CJwLayerDlg().DoModal(), ui::kIdCancel);
  // Cancel keeps what the group changes stored; the header's states are OK's.
  EXPECT_EQ(HeaderOnDisk().jw_group_state[0], 2);
}

// The order of the script matters: the slot edits are stored by selecting group 2 again, while the
// new name of group 0 waits for OK. Both ways of reaching the files are covered by this.
TEST_F(JwLayerDialogTest, OkWritesNamesFlagsAndGroupStates) {
  QxDrawingMode.QxDisplayMode = 1;  // the thumbnail copy takes the same records
  dialogs_.Expect(209, [](DialogDriver& d) {
    d.Type(GroupName(2), "XY");
    d.Click(SlotEditable(5));
    d.Click(SlotShown(6));
    d.Type(SlotName(6), "gate");
    d.Click(GroupEditable(2));  // selects group 2 again, storing it first
    d.Type(GroupName(0), "G0");  // renamed while group 2 is selected
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CJwLayerDlg().DoModal(), ui::kIdOk);
  // The drawing and the thumbnail copy have to end up with the same records.
  for (bool sum : {false, true}) {
    const QxLayerRecord wall = LayerOf(2, sum);
    EXPECT_STREQ(wall.name, "2XY-5wall");
    EXPECT_EQ(wall.group_prefix_len, 5);
    EXPECT_EQ(wall.flags, 4);  // locked
    const QxLayerRecord gate = LayerOf(3, sum);
    EXPECT_STREQ(gate.name, "2XY-6gate");
    EXPECT_EQ(gate.flags, 1 | 4);  // hidden, still locked
    EXPECT_STREQ(LayerOf(0, sum).name, "0G0-0base");
    EXPECT_EQ(LayerOf(0, sum).group_prefix_len, 5);
    // Layers of a group marked unused are left out of the renaming.
    EXPECT_STREQ(LayerOf(4, sum).name, "F-0top");
  }
  const QxDrawingHeader h = HeaderOnDisk();
  EXPECT_EQ(h.jw_group_state[0], 2);
  // The click that selected group 2 also ticked its editable box, so state 1 became 2.
  EXPECT_EQ(h.jw_group_state[2], 2);
  // OK writes the clear boxes of the unused group as 0, replacing the 2 from the fixture.
  EXPECT_EQ(h.jw_group_state[15], 0);
  EXPECT_EQ(h.jw_write_group, 2);
}

// The last row in use decides the new value. Row 15 is unused, so for the groups that is row 2.
TEST_F(JwLayerDialogTest, AllButtonsFollowTheLastNamedRow) {
  dialogs_.Expect(209, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    d.Type(SlotName(5), "kept");
    d.Click(1320);  // the last named group (2) is displayed: all named groups hidden
    EXPECT_EQ(dlg.Check(GroupShown(0)), 0);
    EXPECT_EQ(dlg.Check(GroupShown(2)), 0);
    EXPECT_EQ(dlg.Check(GroupShown(15)), 0);
    EXPECT_EQ(dlg.ItemText(SlotName(5)), "kept");  // typed text survives the refresh
    d.Click(1320);
    EXPECT_EQ(dlg.Check(GroupShown(0)), 1);
    EXPECT_EQ(dlg.Check(GroupShown(2)), 1);
    EXPECT_EQ(dlg.Check(GroupShown(1)), 0);  // unused groups stay as they are
    d.Click(1323);  // slot 6 (locked) decides: every slot editable
    EXPECT_EQ(dlg.Check(SlotEditable(5)), 1);
    EXPECT_EQ(dlg.Check(SlotEditable(6)), 1);
    // Group 2 has no layer in slot 0, so the button passes it over.
    EXPECT_EQ(dlg.Check(SlotEditable(0)), 0);
    d.Escape();
  });
  EXPECT_EQ(CJwLayerDlg().DoModal(), ui::kIdCancel);
}

}  // namespace
}  // namespace store_test
