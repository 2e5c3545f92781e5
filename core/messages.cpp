/*
 * Turns printf-style calls into CP932 text, shows it through the platform's UI layer and collects
 * it in one running log. The variadic functions all format through FormatCp932, and the boxes go
 * through ShowBox, which converts the text for display. Information and error boxes are logged
 * after the box closes, typed messages before it opens. While sKDEB is not 0, each information or
 * error box also puts the whole log on the clipboard.
 */
#include "core/messages.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"

MessageLogState QxMessages;

void ResetMessageLog() { QxMessages = MessageLogState(); }

namespace {

constexpr size_t kBoxBufferSize = 1024;    // information, error and question boxes
constexpr size_t kTypedBufferSize = 256;   // ShowMessageByType
constexpr size_t kMaxInfoLength = 1000;    // longer information texts are not shown
constexpr const char* kBadMessage = "Eroor in MessageBox";

void AppendToLog(const std::string& text) {
  // The count decides, not an empty log, so an empty first message still counts as an entry and
  // the next one follows it after CR LF.
  if (QxMessages.MessageLogCount == 0) {
    QxMessages.MessageLog = text;
  } else {
    QxMessages.MessageLog += "\r\n";
    QxMessages.MessageLog += text;
  }
  ++QxMessages.MessageLogCount;
}

void CopyLogIfDebugging() {
  if (ProgramSettings.sKDEB != 0) CopyStringToClipboard(QxMessages.MessageLog);
}

int ShowBox(const std::string& cp932, plat::ui::Icon icon, plat::ui::Buttons buttons,
            int default_button) {
  return plat::ui::MessageBox(plat::text::DisplayText(cp932), icon, buttons, default_button);
}

}  // namespace

bool FormatCp932(std::string* out, size_t limit, const char* format, va_list args) {
  out->clear();
  // Without this, limit - 1 below would wrap around to a huge value.
  if (limit == 0) return false;
  // The format is the program's own literal; only its non-ASCII words need converting, and
  // conversion specifications are ASCII, so they survive unchanged.
  std::string fmt = plat::text::Cp932Literal(format);
  std::string buf(limit, '\0');
  // The return value is the length the full text would need, so a value of `limit` or more means
  // the text was cut.
  int n = std::vsnprintf(buf.data(), limit, fmt.c_str(), args);
  if (n < 0) return false;
  size_t len = static_cast<size_t>(n);
  if (len >= limit) {
    // Cut at the buffer's last byte, never leaving half of a double-byte character: the
    // view includes the terminator so a lead byte just before the cut is seen as cut.
    len = plat::text::SafeCutLength(std::string_view(buf.data(), limit), limit - 1);
  }
  out->assign(buf.data(), len);
  return true;
}

void ShowInfoBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  bool ok = FormatCp932(&text, kBoxBufferSize, format, args);
  va_end(args);
  // The formatting buffer holds up to 1023 bytes, so texts of 1001 bytes and more arrive here long
  // enough to be caught. The log below still gets the original text, not the replacement.
  bool bad = !ok || text.empty() || text.size() > kMaxInfoLength;
  if (bad) {
    ShowBox(kBadMessage, plat::ui::Icon::kWarning, plat::ui::Buttons::kOk, plat::ui::kIdOk);
  } else {
    ShowBox(text, plat::ui::Icon::kInformation, plat::ui::Buttons::kOk, plat::ui::kIdOk);
  }
  AppendToLog(text);
  CopyLogIfDebugging();
}

void ShowErrorBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  // The result is not checked: a failed format leaves the text empty, and the box appears all the
  // same.
  FormatCp932(&text, kBoxBufferSize, format, args);
  va_end(args);
  plat::ui::PlaySound(plat::ui::Sound::kExclamation);
  ShowBox(text, plat::ui::Icon::kError, plat::ui::Buttons::kOk, plat::ui::kIdOk);
  AppendToLog(text);
  CopyLogIfDebugging();
}

void NoteOnStandardError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  FormatCp932(&text, kBoxBufferSize, format, args);
  va_end(args);
  // The text passes through %s because it may itself contain percent signs. Only this output is
  // converted; the log stays in CP932.
  std::fprintf(stderr, "%s\n", plat::text::DisplayText(text).c_str());
  AppendToLog(text);
}

int AskYesNo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  FormatCp932(&text, kBoxBufferSize, format, args);
  va_end(args);
  int answer =
      ShowBox(text, plat::ui::Icon::kInformation, plat::ui::Buttons::kYesNo, plat::ui::kIdNo);
  // Any result other than Yes counts as No, so callers need to handle just two values.
  return answer == plat::ui::kIdYes ? plat::ui::kIdYes : plat::ui::kIdNo;
}

int ShowMessageByType(int type, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  FormatCp932(&text, kTypedBufferSize, format, args);
  va_end(args);
  // Logging comes before the type check so that messages of unknown type are kept as well.
  AppendToLog(text);

  struct Kind {
    plat::ui::Sound sound;
    plat::ui::Icon icon;
  };
  // Indexed by type, so the order of the rows must follow the type numbers.
  static constexpr Kind kKinds[] = {
      {plat::ui::Sound::kDefault, plat::ui::Icon::kInformation},
      {plat::ui::Sound::kAsterisk, plat::ui::Icon::kWarning},
      {plat::ui::Sound::kDefault, plat::ui::Icon::kQuestion},
      {plat::ui::Sound::kExclamation, plat::ui::Icon::kError},
  };
  if (type < 0 || type > 3) return 0;  // unknown types are logged only
  plat::ui::PlaySound(kKinds[type].sound);
  return ShowBox(text, kKinds[type].icon, plat::ui::Buttons::kOk, plat::ui::kIdOk);
}

void CopyStringToClipboard(std::string_view text) {
  plat::ui::CurrentBackend().SetClipboardText(plat::text::DisplayText(text));
}

void CopyLineToClipboard(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  CopyStringToClipboard(line);
}
