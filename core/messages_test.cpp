/*
 * Calls the message helpers against a test UI that records boxes, sounds and clipboard text and
 * can be given answers in advance. Each test then compares those records with the log in
 * QxMessages. Log and debug switch are process-wide, so the fixture sets them to a known state,
 * and tests that loop over cases also reset the UI to count from zero.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

using plat::testing::Ui;
namespace ui = plat::ui;

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMessageLog();
    ProgramSettings.sKDEB = 0;
  }
  // ProgramSettings outlives the test, so a debug switch left on would make later tests copy their
  // log to the clipboard.
  void TearDown() override { ProgramSettings.sKDEB = 0; }
};

TEST_F(MessagesTest, FirstMessageReplacesTheLogAndLaterOnesJoinWithCrLf) {
  ShowInfoBox("A");
  EXPECT_EQ(QxMessages.MessageLog, "A");
  ShowErrorBox("B%d", 2);
  EXPECT_EQ(QxMessages.MessageLog, "A\r\nB2");
  EXPECT_EQ(QxMessages.MessageLogCount, 2);
  ASSERT_EQ(Ui().shown().size(), 2u);
  EXPECT_EQ(Ui().shown()[0].icon, ui::Icon::kInformation);
  EXPECT_EQ(Ui().shown()[1].icon, ui::Icon::kError);
  EXPECT_EQ(Ui().shown()[1].caption, "Ordavin");
  // Two boxes but one sound: the information box is silent.
  ASSERT_EQ(Ui().sounds().size(), 1u);
  EXPECT_EQ(Ui().sounds()[0], ui::Sound::kExclamation);
}

TEST_F(MessagesTest, BadInformationTextsShowTheReplacementButAreLogged) {
  // 1001 bytes still fit the formatting buffer, so it is the length limit and not a cut that
  // brings up the replacement.
  struct Case {
    const char* what;
    std::string text;
    bool shown_as_is;
  } cases[] = {
      {"empty", "", false},
      {"exactly 1000", std::string(1000, 'x'), true},
      {"1001", std::string(1001, 'x'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetMessageLog();
    Ui().Reset();
    // An earlier entry makes even the empty text visible in the log, which then ends in CR LF.
    ShowInfoBox("A");
    ShowInfoBox("%s", c.text.c_str());
    ASSERT_EQ(Ui().shown().size(), 2u);
    const auto& box = Ui().shown()[1];
    if (c.shown_as_is) {
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.icon, ui::Icon::kInformation);
    } else {
      EXPECT_EQ(box.text, "Eroor in MessageBox");
      EXPECT_EQ(box.icon, ui::Icon::kWarning);
    }
    EXPECT_EQ(QxMessages.MessageLog, "A\r\n" + c.text);
  }
}

TEST_F(MessagesTest, LongTextsAreCutAtTheBufferWithoutSplittingACharacter) {
  // 1022 ASCII bytes then a double-byte character: the 1024-byte buffer holds 1023 bytes,
  // which would end in the middle of the character.
  std::string text = std::string(1022, 'x') + "\x95\x5C";
  ShowErrorBox("%s", text.c_str());
  // Only one byte of the double-byte character would fit, so it is dropped whole and 1022 bytes
  // remain.
  EXPECT_EQ(QxMessages.MessageLog, std::string(1022, 'x'));
  ShowMessageByType(3, "%s", std::string(300, 'y').c_str());
  // The first entry's 1022 bytes and the CR LF put the second entry at offset 1024. Typed messages
  // use a buffer of 256, so 255 of the 300 characters are left.
  EXPECT_EQ(QxMessages.MessageLog.substr(1024), std::string(255, 'y'));
}

TEST_F(MessagesTest, AskYesNoDefaultsToNoAndLogsNothing) {
  ShowInfoBox("A");
  // No answer has been queued yet, so the default No comes back.
  EXPECT_EQ(AskYesNo("Really %s?", "x"), ui::kIdNo);
  ASSERT_EQ(Ui().shown().size(), 2u);
  EXPECT_EQ(Ui().shown()[1].buttons, ui::Buttons::kYesNo);
  EXPECT_EQ(Ui().shown()[1].default_button, ui::kIdNo);
  Ui().PushAnswer(ui::kIdYes);
  EXPECT_EQ(AskYesNo("Again?"), ui::kIdYes);
  EXPECT_EQ(QxMessages.MessageLog, "A");
  EXPECT_EQ(QxMessages.MessageLogCount, 1);
}

TEST_F(MessagesTest, TypedMessagesLogFirstAndPickSoundAndIcon) {
  // The row for type 7 expects no box; its icon and sound are placeholders that the loop skips
  // before comparing.
  struct Case {
    int type;
    bool shown;
    ui::Icon icon;
    ui::Sound sound;
  } cases[] = {
      {0, true, ui::Icon::kInformation, ui::Sound::kDefault},
      {1, true, ui::Icon::kWarning, ui::Sound::kAsterisk},
      {2, true, ui::Icon::kQuestion, ui::Sound::kDefault},
      {3, true, ui::Icon::kError, ui::Sound::kExclamation},
      {7, false, ui::Icon::kNone, ui::Sound::kDefault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ResetMessageLog();
    Ui().Reset();
    ShowMessageByType(c.type, "T%d", c.type);
    EXPECT_EQ(QxMessages.MessageLog, "T" + std::to_string(c.type));
    ASSERT_EQ(Ui().shown().size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    EXPECT_EQ(Ui().shown()[0].icon, c.icon);
    ASSERT_EQ(Ui().sounds().size(), 1u);
    EXPECT_EQ(Ui().sounds()[0], c.sound);
  }
}

TEST_F(MessagesTest, DebugModeCopiesTheWholeLogAfterInfoAndErrorOnly) {
  ProgramSettings.sKDEB = 1;
  ShowInfoBox("one");
  EXPECT_EQ(Ui().clipboard(), "one");
  ShowErrorBox("two");
  EXPECT_EQ(Ui().clipboard(), "one\r\ntwo");
  // The typed message does enter the log, but the clipboard keeps the copy made by the error box
  // before it.
  ShowMessageByType(3, "three");
  EXPECT_EQ(Ui().clipboard(), "one\r\ntwo");
  AskYesNo("four");
  EXPECT_EQ(Ui().clipboard(), "one\r\ntwo");
}

TEST_F(MessagesTest, JapaneseFormatsAndCp932ArgumentsMeetInCp932) {
  // The trail byte 0x5C is also the ASCII backslash, so code that treats the name byte by byte
  // could take it for an escape or a separator.
  std::string path = "C\x95\x5C.jww";  // a file name with the trail byte 0x5C
  ShowErrorBox("%s をオープンできない(make_cur_path)", path.c_str());
  // The format's words are converted to CP932 while the argument, already CP932, must go in
  // unchanged; converting it as well would garble the name.
  EXPECT_EQ(QxMessages.MessageLog,
            path + plat::text::Cp932Literal(" をオープンできない(make_cur_path)"));
  // The box receives UTF-8, unlike the log checked just before.
  EXPECT_EQ(Ui().shown()[0].text, "C表.jww をオープンできない(make_cur_path)");
  // A '%' inside an argument is text, not a conversion.
  ShowInfoBox("%s", "100%s");
  EXPECT_EQ(Ui().shown()[1].text, "100%s");
}

TEST_F(MessagesTest, ClipboardLineGetsCrLf) {
  CopyLineToClipboard("\x95\x5C");
  // The input is CP932 and the clipboard holds UTF-8, so the conversion is checked along with the
  // line end.
  EXPECT_EQ(Ui().clipboard(), "表\r\n");
}

}  // namespace
