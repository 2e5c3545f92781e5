/*
 * Drives a sample dialog through scripted gestures and checks which hooks ran, in what order, and
 * what state the controls were left in. A test makes a HeadlessDialogs, queues a step with Expect,
 * then calls DoModal, which runs the step while the dialog is open. SampleDialog appends to its
 * log from the hooks it overrides, so comparing the whole log also catches extra or missing calls.
 * Gestures that cannot be carried out and mismatched steps do not stop a run but collect in
 * problems(). The last tests check unit conversion, filter parsing and file dialogs.
 */
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/ui/dialog_events.h"
#include "platform/ui/dialog_units.h"

namespace plat::ui {
namespace {

using headless::DialogDriver;
using headless::HeadlessDialogs;

// The template also uses kNameEdit + 50, which is 250, for the edit beside the spin control, so
// that number must stay free.
constexpr int kNameEdit = 200;
constexpr int kCombo = 201;
constexpr int kList = 202;
constexpr int kSpin = 203;
constexpr int kApply = 204;
constexpr int kArea = 205;
constexpr int kRadioX1 = 210;  // group 1: 210, 211
constexpr int kRadioY1 = 220;  // group 2: 220, 221

// The id 901 is what the Expect calls in the tests are matched against. The Cancel button's style
// is a parameter so that a test can build the dialog with Cancel disabled. The spin control names
// edit 250 as its buddy, and the fourth argument of each Radio is its group.
DialogTemplate Sample(uint32_t cancel_style = kStyleNone) {
  return {901, "sample", 200, 150, {"ＭＳ ゴシック", 10}, {
      Edit(kNameEdit, {5, 5, 60, 12}),
      Combo(kCombo, {5, 20, 60, 60}),
      List(kList, {5, 35, 60, 40}, kNotify),
      Edit(kNameEdit + 50, {70, 5, 30, 12}),
      Spin(kSpin, {100, 5, 10, 12}, kNameEdit + 50),
      Radio(kRadioX1, "x1", {70, 20, 30, 10}, 1),
      Radio(kRadioX1 + 1, "x2", {70, 30, 30, 10}, 1),
      Radio(kRadioY1, "y1", {110, 20, 30, 10}, 2),
      Radio(kRadioY1 + 1, "y2", {110, 30, 30, 10}, 2),
      OwnerDrawn(kArea, {70, 45, 80, 40}),
      Button(kApply, "適用", {150, 5, 40, 14}, kDefaultButton),
      Button(kIdOk, "OK", {150, 22, 40, 14}),
      Button(kIdCancel, "Cancel", {150, 39, 40, 14}, cancel_style),
  }};
}

// Notes every hook it is given, in order.
class SampleDialog : public Dialog {
 public:
  explicit SampleDialog(uint32_t cancel_style = kStyleNone) : Dialog(Sample(cancel_style)) {}
  std::vector<std::string> log;

 protected:
  // The lists are filled in a fixed order that the tests index into: combo item 0 is "b" and item
  // 1 is "a", as neither list is sorted.
  bool OnInitDialog() override {
    log.push_back("init");
    AddString(kCombo, "b");
    AddString(kCombo, "a");
    AddString(kList, "one");
    AddString(kList, "two");
    SetRange(kSpin, 1, 5);
    SetToolTip(kApply, "?");
    return Dialog::OnInitDialog();
  }
  // Logs before handing on to Dialog, so the entry for OK or Cancel stands ahead of "destroy" in
  // the log.
  void OnCommand(int id) override {
    log.push_back("command " + std::to_string(id));
    Dialog::OnCommand(id);
  }
  void OnSelChange(int id) override { log.push_back("select " + std::to_string(id)); }
  void OnDoubleClick(int id) override { log.push_back("double " + std::to_string(id)); }
  // Reads the text back through ItemText, which proves that the control already holds the new text
  // when the hook runs.
  void OnEditChange(int id) override {
    log.push_back("edit " + std::to_string(id) + " " + ItemText(id));
  }
  void OnScroll(int id) override { log.push_back("scroll " + std::to_string(id)); }
  void OnKeyDown(int key) override { log.push_back("key " + std::to_string(key)); }
  void OnMouse(const MouseEvent& e) override {
    // Only presses are logged, so other mouse actions of the same click leave no entries in the
    // expected logs.
    if (e.action == MouseAction::kDown) {
      log.push_back("mouse " + std::to_string(e.control_id) + " " + std::to_string(e.x) + "," +
                    std::to_string(e.y));
    }
  }
  void OnDestroy() override { log.push_back("destroy"); }
};

using Log = std::vector<std::string>;

TEST(DialogTest, GesturesReachTheirHandlers) {
  HeadlessDialogs dialogs;
  SampleDialog dlg;
  dialogs.Expect(901, [](DialogDriver& d) {
    d.Type(kNameEdit, "abc");
    // Index 1 is "a", the second string added in OnInitDialog.
    d.Select(kCombo, 1);
    // A double click selects first, so it accounts for two log entries, "select 202" and then
    // "double 202".
    d.DoubleClick(kList, 1);
    // 9 lies outside the range 1 to 5 set at init, so the position becomes 5. The buddy edit then
    // shows "5" without an "edit 250" entry in the log.
    d.Scroll(kSpin, 9);
    d.Key('A');
    // The owner-drawn area starts at (70, 45) dialog units: (105, 73) pixels at 10 points.
    d.LeftClickAt(110, 80);
    // The name edit starts at (5, 5) dialog units, which is pixel (8, 8), so pixel (5, 5) hits no
    // control and the event carries control id 0.
    d.LeftClickAt(5, 5);
    // Enter presses the default button, kApply, which leaves the dialog open; the click on OK is
    // what ends the run.
    d.Enter();
    d.Click(kIdOk);
  });
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.log, (Log{"init", "edit 200 abc", "select 201", "select 202", "double 202",
                          "scroll 203", "key 65", "mouse 205 110,80", "mouse 0 5,5",
                          "command 204", "command 1", "destroy"}));
  EXPECT_EQ(dlg.ItemText(kCombo), "a");
  EXPECT_EQ(dlg.Selection(kList), 1);
  EXPECT_EQ(dlg.Pos(kSpin), 5) << "clamped to the range";
  EXPECT_EQ(dlg.ItemText(kNameEdit + 50), "5") << "the buddy shows the position";
  EXPECT_TRUE(dialogs.problems().empty());
}

TEST(DialogTest, RadioButtonsClearOnlyTheirOwnGroup) {
  HeadlessDialogs dialogs;
  SampleDialog dlg;
  dialogs.Expect(901, [](DialogDriver& d) {
    d.Click(kRadioX1);
    d.Click(kRadioY1 + 1);
    // Moves the mark within group 1 from x1 to x2. The mark on y2, set in between, must survive
    // it.
    d.Click(kRadioX1 + 1);
    d.Escape();
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.Check(kRadioX1), 0);
  EXPECT_EQ(dlg.Check(kRadioX1 + 1), 1);
  EXPECT_EQ(dlg.Check(kRadioY1), 0);
  EXPECT_EQ(dlg.Check(kRadioY1 + 1), 1);
}

TEST(DialogTest, EscapeAndCloseBoxGiveCancelUnlessItIsDisabled) {
  // Four runs, each with its own driver and dialog so that no step or log entry carries over:
  // Escape and the close box, with Cancel enabled and disabled.
  for (uint32_t style : {kStyleNone, kDisabled}) {
    for (bool close_box : {false, true}) {
      HeadlessDialogs dialogs;
      SampleDialog dlg(style);
      bool open_after = false;
      dialogs.Expect(901, [&](DialogDriver& d) {
        close_box ? d.CloseBox() : d.Escape();
        open_after = d.open();
        // With Cancel disabled the dialog is still open here, and OK has to end it, or the run
        // would count as left open by its step.
        if (open_after) d.Click(kIdOk);
      });
      int result = dlg.DoModal();
      EXPECT_EQ(open_after, style == kDisabled);
      EXPECT_EQ(result, style == kDisabled ? kIdOk : kIdCancel);
    }
  }
}

TEST(DialogTest, UnreachableControlsRefuseGestures) {
  HeadlessDialogs dialogs;
  SampleDialog dlg;
  // Starts as true so that each false must come from the driver's answer.
  bool results[4] = {true, true, true, true};
  dialogs.Expect(901, [&](DialogDriver& d) {
    d.dialog().EnableItem(kApply, false);
    d.dialog().ShowItem(kNameEdit, false);
    results[0] = d.Click(kApply);
    results[1] = d.Type(kNameEdit, "x");
    results[2] = d.Click(999);
    // The list holds two items, so index 5 does not exist. Like the three gestures before it, this
    // adds one problem and reaches no hook.
    results[3] = d.Select(kList, 5);
    d.Escape();
  });
  dlg.DoModal();
  for (bool r : results) EXPECT_FALSE(r);
  EXPECT_EQ(dialogs.problems().size(), 4u);
  EXPECT_EQ(dlg.log, (Log{"init", "command 2", "destroy"}));
}

TEST(DialogTest, TypingIsCutToTheLimitInCharacters) {
  HeadlessDialogs dialogs;
  SampleDialog dlg;
  dialogs.Expect(901, [](DialogDriver& d) {
    d.dialog().SetLimitText(kNameEdit, 3);
    // Five characters of three bytes each in UTF-8. A limit of 3 keeps three characters, or nine
    // bytes, where a limit in bytes would keep only one.
    d.Type(kNameEdit, "用紙サイズ");
    d.Escape();
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.ItemText(kNameEdit), "用紙サ");
}

TEST(DialogTest, ScriptFaultsAreNotedAndTheRunEndsWithCancel) {
  HeadlessDialogs dialogs;
  SampleDialog unscripted;
  EXPECT_EQ(unscripted.DoModal(), kIdCancel);
  dialogs.Expect(901, [](DialogDriver& d) { d.Type(kNameEdit, "x"); });
  SampleDialog left_open;
  EXPECT_EQ(left_open.DoModal(), kIdCancel);
  EXPECT_EQ(left_open.log.back(), "destroy") << "the end hook still runs";
  // A step for another dialog is not used up by the mismatch: 901 ends with Cancel and the step
  // for 902 stays in the queue, which unused() confirms.
  dialogs.Expect(902, [](DialogDriver& d) { d.Click(kIdOk); });
  SampleDialog unexpected;
  EXPECT_EQ(unexpected.DoModal(), kIdCancel);
  ASSERT_EQ(dialogs.problems().size(), 3u);
  EXPECT_EQ(dialogs.problems()[0], "dialog 901 ran without a step");
  EXPECT_EQ(dialogs.problems()[1], "dialog 901 was left open by its step");
  EXPECT_EQ(dialogs.problems()[2], "dialog 901 ran where dialog 902 was expected");
  EXPECT_EQ(dialogs.ran(), (std::vector<int>{901, 901, 901}));
  EXPECT_EQ(dialogs.unused(), 1u) << "the step for 902 still waits";
}

// A handler that opens another dialog: the nested run takes the next step.
class OuterDialog : public SampleDialog {
 public:
  int inner_result = 0;

 protected:
  void OnCommand(int id) override {
    if (id == kApply) {
      SampleDialog inner;
      // Runs while the outer step is still inside its Click(kApply), so the inner dialog takes the
      // next queued step and the outer step goes on once this returns.
      inner_result = inner.DoModal();
      return;
    }
    SampleDialog::OnCommand(id);
  }
};

TEST(DialogTest, NestedRunsTakeTheFollowingSteps) {
  HeadlessDialogs dialogs;
  OuterDialog outer;
  // Both dialogs have id 901, so only the order of the two Expect calls decides which step belongs
  // to which: the outer one must be queued first.
  dialogs.Expect(901, [](DialogDriver& d) {
    d.Click(kApply);
    d.Click(kIdOk);
  });
  dialogs.Expect(901, [](DialogDriver& d) { d.Click(kIdOk); });
  EXPECT_EQ(outer.DoModal(), kIdOk);
  EXPECT_EQ(outer.inner_result, kIdOk);
  EXPECT_TRUE(dialogs.problems().empty());
}

TEST(DialogTest, ModelessDialogTakesQueuedInputAtThePump) {
  HeadlessDialogs dialogs;
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create());
  // Queued input waits for PumpMessages, unlike a step given to Expect, which DoModal runs itself.
  dialogs.QueueInput(901, [](DialogDriver& d) { d.Key(kKeySpace); });
  EXPECT_EQ(dlg.log, (Log{"init"})) << "nothing before the pump";
  PumpMessages();
  EXPECT_EQ(dlg.log, (Log{"init", "key 32"}));
  dlg.DestroyWindow();
  EXPECT_FALSE(dlg.HasWindow());
  EXPECT_EQ(dlg.log.back(), "destroy");
  dialogs.QueueInput(901, [](DialogDriver& d) { d.Key(kKeySpace); });
  PumpMessages();
  EXPECT_EQ(dialogs.problems().size(), 1u) << "input for a closed dialog";
}

TEST(DialogTest, WithoutAWindowNothingRuns) {
  // No HeadlessDialogs exists here, so there is nothing to show a window with: DoModal answers
  // Cancel, Create fails, and not even the init hook runs.
  SampleDialog dlg;
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_FALSE(dlg.Create());
  EXPECT_TRUE(dlg.log.empty());
}

TEST(DialogTest, ToolTipsAndStepping) {
  HeadlessDialogs dialogs;
  SampleDialog dlg;
  ASSERT_TRUE(dlg.Create());
  DialogDriver d = dialogs.Driver(dlg);
  EXPECT_EQ(d.Hover(kApply), "?");
  EXPECT_EQ(d.Hover(kNameEdit), "");
  dlg.SetRange(kSpin, 0, 10);
  dlg.SetStep(kSpin, 4);
  dlg.SetPos(kSpin, 8);
  // Returns the position before the step. 8 + 4 = 12 is 2 past the bound of 10, and that excess is
  // counted on from 0, giving 2.
  EXPECT_EQ(dlg.StepIt(kSpin), 8);
  EXPECT_EQ(dlg.Pos(kSpin), 2) << "past the upper bound the bar starts over";
}

TEST(DialogTest, SortedListsKeepOrder) {
  DialogTemplate t{903, "", 100, 100, {}, {List(1, {0, 0, 50, 50}, kSorted)}};
  // No window is created: the list calls work on the dialog object alone.
  Dialog dlg(t);
  for (const char* s : {"c", "a", "b"}) dlg.AddString(1, s);
  dlg.SetSelection(1, 0);
  // "0" sorts before "a", so it goes in at index 0 and moves the selected "a" to index 1.
  EXPECT_EQ(dlg.AddString(1, "0"), 0);
  EXPECT_EQ(dlg.Selection(1), 1) << "the selected item keeps its selection";
  EXPECT_EQ(dlg.ItemString(1, 1), "a");
  EXPECT_EQ(dlg.ItemString(1, 3), "c");
}

TEST(DialogUnitsTest, PixelsFollowTheFontSize) {
  // 9 points give a cell of (9 * 96 + 36) / 72 = 12 pixels and a width of 6. The x of 4 units is
  // then (4 * 6 + 2) / 4 = 6 pixels.
  EXPECT_EQ(ToPixels({4, 8, 40, 16}, BaseUnitsOf({"ＭＳ Ｐゴシック", 9})),
            (PixelRect{6, 12, 60, 24}));
  EXPECT_EQ(ToPixels({70, 45, 80, 40}, BaseUnitsOf({"ＭＳ ゴシック", 10})),
            (PixelRect{105, 73, 120, 65}));
}

TEST(FileDialogTest, FiltersSplitAsThePartsWriteThem) {
  // Descriptions and patterns alternate between bars, and a double bar ends the list. A pattern
  // with several parts, such as "*.DWG;*.DXF", stays one string.
  auto f = ParseFileFilter("DXFﾌｧｲﾙ(*.DXF)|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "DXFﾌｧｲﾙ(*.DXF)");
  EXPECT_EQ(f[0].patterns, "*.DXF");
  EXPECT_EQ(f[1].patterns, "*.*");
  EXPECT_EQ(ParseFileFilter("DWG・DXF|*.DWG;*.DXF||")[0].patterns, "*.DWG;*.DXF");
  EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileDialogTest, OptionPanelRunsWhileTheFileDialogIsOpen) {
  HeadlessDialogs dialogs;
  SampleDialog panel;
  dialogs.AnswerFileDialog({"/data/a.dxf"}, [](DialogDriver& d) { d.Type(kNameEdit, "p"); });
  // An answer without paths stands for Cancel. Answers are used in the order given, so this one
  // serves the second RunFileDialog.
  dialogs.AnswerFileDialog({});
  FileDialogRequest request;
  request.filter = "DXFﾌｧｲﾙ(*.DXF)|*.DXF||";
  request.panel = &panel;
  FileDialogResult result;
  EXPECT_EQ(RunFileDialog(request, &result), kIdOk);
  EXPECT_EQ(result.paths, (std::vector<std::string>{"/data/a.dxf"}));
  EXPECT_EQ(panel.log, (Log{"init", "edit 200 p", "destroy"}));
  EXPECT_EQ(RunFileDialog(request, &result), kIdCancel);
  EXPECT_EQ(panel.log.back(), "destroy") << "the panel's end hook runs on Cancel too";
  EXPECT_EQ(dialogs.file_requests().size(), 2u);
  EXPECT_TRUE(dialogs.problems().empty());
}

}  // namespace
}  // namespace plat::ui
