/*
 * Runs a small form on the headless dialog backend and checks the exchange in both directions.
 * Each form test queues a script with Expect before it calls DoModal; the script plays the user
 * and has to close the dialog itself. Afterwards the members are compared with the typed values or
 * with the defaults set in FormDialog. The last test calls the number parser and formatter
 * directly, without a dialog.
 */
#include "platform/ui/data_exchange.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"

namespace plat::ui {
namespace {

using headless::DialogDriver;
using headless::HeadlessDialogs;

constexpr int kIntEdit = 100;
constexpr int kDoubleEdit = 101;
constexpr int kNameEdit = 102;
constexpr int kCheck = 103;
constexpr int kRadioA = 110;  // group 1: 110-112
constexpr int kCombo = 120;

// The three radio buttons stand together and in index order because DdxRadio counts along this
// list from kRadioA; the combo box after them ends its walk.
DialogTemplate Form() {
  return {900, "form", 200, 120, {}, {
      Edit(kIntEdit, {5, 5, 40, 12}),
      Edit(kDoubleEdit, {5, 20, 40, 12}),
      Edit(kNameEdit, {5, 35, 80, 12}),
      CheckBox(kCheck, "check", {5, 50, 60, 10}),
      Radio(kRadioA, "a", {5, 62, 30, 10}, 1),
      Radio(kRadioA + 1, "b", {40, 62, 30, 10}, 1),
      Radio(kRadioA + 2, "c", {75, 62, 30, 10}, 1),
      Combo(kCombo, {5, 75, 60, 50}, kDropDownList),
      Button(kIdOk, "OK", {120, 5, 50, 14}, kDefaultButton),
      Button(kIdCancel, "Cancel", {120, 22, 50, 14}),
  }};
}

// A dialog with one member of each kind the exchange handles.
class FormDialog : public Dialog {
 public:
  FormDialog() : Dialog(Form()) {}
  int count = 3;
  double factor = 0.5;
  // Eight bytes of text and the NUL. DdxCp932 takes the 9 from the array type, which is where the
  // 8 and 4 in the expected length message come from.
  char name[9] = "ABC";
  int checked = 1;
  int choice = 2;
  int pick = 1;

 protected:
  bool OnInitDialog() override {
    // The items go in before the base class call, since pick = 1 can select "二" only if the list
    // is already filled when the members are loaded.
    AddString(kCombo, "一");
    AddString(kCombo, "二");
    return Dialog::OnInitDialog();
  }
  void DoDataExchange(DataExchange& dx) override {
    DdxInt(dx, kIntEdit, count, 0, 10);
    DdxDouble(dx, kDoubleEdit, factor, 0.1, 100.0);
    DdxCp932(dx, kNameEdit, name);
    DdxCheck(dx, kCheck, checked);
    DdxRadio(dx, kRadioA, choice);
    DdxSelection(dx, kCombo, pick);
  }
};

TEST(DataExchangeTest, MembersReachTheControlsOnOpening) {
  HeadlessDialogs dialogs;
  FormDialog form;
  dialogs.Expect(900, [](DialogDriver& d) {
    Dialog& f = d.dialog();
    EXPECT_EQ(f.ItemText(kIntEdit), "3");
    EXPECT_EQ(f.ItemText(kDoubleEdit), "0.5");
    EXPECT_EQ(f.ItemText(kNameEdit), "ABC");
    EXPECT_EQ(f.Check(kCheck), 1);
    EXPECT_EQ(f.Check(kRadioA), 0);
    EXPECT_EQ(f.Check(kRadioA + 2), 1);
    EXPECT_EQ(f.ItemText(kCombo), "二");
    d.Escape();
  });
  EXPECT_EQ(form.DoModal(), kIdCancel);
  EXPECT_TRUE(dialogs.problems().empty());
}

TEST(DataExchangeTest, TypedValuesReachTheMembersOnOk) {
  HeadlessDialogs dialogs;
  FormDialog form;
  dialogs.Expect(900, [](DialogDriver& d) {
    // Covers the blanks and the plus sign the parser strips, and also the upper bound, as 10 is
    // still in range. The 1e2 below does the same for the limit of 100.
    d.Type(kIntEdit, " +10 ");
    d.Type(kDoubleEdit, "1e2");
    d.Type(kNameEdit, "用紙ｱ");
    d.Click(kCheck);
    d.Click(kRadioA);
    d.Select(kCombo, 0);
    d.Enter();
  });
  EXPECT_EQ(form.DoModal(), kIdOk);
  EXPECT_EQ(form.count, 10);
  EXPECT_EQ(form.factor, 100.0);
  EXPECT_STREQ(form.name, "\x97\x70\x8E\x86\xB1");  // 用紙ｱ in CP932
  EXPECT_EQ(form.checked, 0);
  EXPECT_EQ(form.choice, 0);
  EXPECT_EQ(form.pick, 0);
  EXPECT_TRUE(dialogs.problems().empty());
}

// Bad input keeps the dialog open with a message and leaves every member after the bad
// one unchanged; Cancel then ends it.
TEST(DataExchangeTest, BadInputIsRefusedWithItsMessage) {
  struct Case {
    int id;
    const char* typed;
    const char* message;
  };
  // A number too big for an int gets the "not a whole number" message, because parsing fails
  // before the range is looked at; 11 and -1 parse and fail on the range.
  const Case cases[] = {
      {kIntEdit, "abc", "整数を入力してください。"},
      {kIntEdit, "", "整数を入力してください。"},
      {kIntEdit, "3x", "整数を入力してください。"},
      {kIntEdit, "99999999999", "整数を入力してください。"},
      {kIntEdit, "11", "0 から 10 までの整数を入力してください。"},
      {kIntEdit, "-1", "0 から 10 までの整数を入力してください。"},
      {kDoubleEdit, "1,5", "数値を入力してください。"},
      {kDoubleEdit, "nan", "数値を入力してください。"},
      {kDoubleEdit, "1e400", "数値を入力してください。"},
      {kDoubleEdit, "0.05", "0.1 から 100 までの数値を入力してください。"},
      {kNameEdit, "123456789", "半角 8 文字（全角 4 文字）以内で入力してください。"},
      {kNameEdit, "全角五文字", "半角 8 文字（全角 4 文字）以内で入力してください。"},
      {kNameEdit, "\xF0\xA0\xAE\xB7", "Shift-JIS で表せない文字が含まれています。"},
  };
  for (const Case& c : cases) {
    testing::Ui().Reset();
    HeadlessDialogs dialogs;
    FormDialog form;
    bool stayed_open = false;
    dialogs.Expect(900, [&](DialogDriver& d) {
      d.Type(c.id, c.typed);
      // Changes the check box control to 0, so that a member still at 1 afterwards shows that
      // DdxCheck, which comes after all the bad fields, did not run.
      d.Click(kCheck);
      d.Click(kIdOk);
      // Has to be read before the Cancel click, which closes the dialog in any case.
      stayed_open = d.open();
      d.Click(kIdCancel);
    });
    EXPECT_EQ(form.DoModal(), kIdCancel) << c.typed;
    EXPECT_TRUE(stayed_open) << c.typed;
    ASSERT_EQ(testing::Ui().shown().size(), 1u) << c.typed;
    EXPECT_EQ(testing::Ui().shown()[0].text, c.message);
    EXPECT_EQ(testing::Ui().shown()[0].icon, Icon::kWarning);
    // Members ahead of the bad field may have been stored, but their controls still held the
    // loaded values, so they compare equal too.
    EXPECT_EQ(form.count, 3);
    EXPECT_EQ(form.factor, 0.5);
    EXPECT_STREQ(form.name, "ABC");
    EXPECT_EQ(form.checked, 1) << "the exchange stops at the bad member";
  }
}

TEST(DataExchangeTest, NumbersAreParsedAndWrittenInTheCLocale) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"0.1", true, 0.1}, {"-2.5e3", true, -2500}, {" 7 ", true, 7},
      {"1.", true, 1},    {".5", true, 0.5},       {"1,5", false, 0},
      {"inf", false, 0},  {"", false, 0},          {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ParseDouble(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(FormatDouble(42000), "42000");
  EXPECT_EQ(FormatDouble(-0.25), "-0.25");
}

}  // namespace
}  // namespace plat::ui
