// The user-interface services the program asks for (message boxes, sounds, the text
// clipboard), behind one backend: Qt when a window runs, headless in tests and in
// conversions without a window. Texts here are UTF-8; callers convert from CP932 at
// this edge (plat::text::DisplayText).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ui {

enum class Icon { kNone, kInformation, kWarning, kQuestion, kError };
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel, kAbortRetryIgnore };

// Results, numbered as the program's callers compare them.
enum : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

struct MessageBoxRequest {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  Icon icon = Icon::kNone;
  Buttons buttons = Buttons::kOk;
  int default_button = kIdOk;  // the result that Enter gives
};

enum class Sound { kDefault, kAsterisk, kExclamation, kQuestion, kHand };

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows a modal box and returns the button pressed.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  virtual void PlaySound(Sound sound) = 0;
  // Text clipboard; false when it cannot be used.
  virtual bool SetClipboardText(std::string_view utf8) = 0;
  virtual bool GetClipboardText(std::string* utf8) = 0;

  // The metafile clipboard, in the steps the metafile output takes and reports one by one:
  // take the clipboard for the program, empty it, put an enhanced metafile on it, let it
  // go. Each returns false when its step failed. SetClipboardMetafile offers the metafile
  // as "image/emf" and "image/x-emf" and a PNG picture of it as "image/png", so that
  // programs that cannot read metafiles still paste the drawing.
  virtual bool OpenClipboard() = 0;
  virtual bool EmptyClipboard() = 0;
  virtual bool SetClipboardMetafile(const std::vector<uint8_t>& emf) = 0;
  // As SetClipboardMetafile, for a finished metafile file (CP932 path), which is read only
  // when a program asks the clipboard for it: a large metafile is not held in memory.
  virtual bool SetClipboardMetafileFile(std::string_view path) = 0;
  virtual bool CloseClipboard() = 0;
  // The metafile on the clipboard; false when there is none.
  virtual bool GetClipboardMetafile(std::vector<uint8_t>* emf) = 0;
};

// The backend in use. Until a program installs another, a headless backend that answers
// every box with its default button and reports the text on standard error.
Backend& CurrentBackend();
// Installs `backend` (not owned; nullptr restores the default headless one).
void SetBackend(Backend* backend);

// The application title shown as every message box caption: the suite's name, unless the
// program names itself (Taldrin's and Pennrow's boxes carry their own names).
inline constexpr std::string_view kApplicationTitle = "Ordavin";
std::string_view ApplicationTitle();
void SetApplicationTitle(std::string_view utf8);

// Shorthands over the current backend.
int MessageBox(std::string_view text_utf8, Icon icon, Buttons buttons, int default_button);
void PlaySound(Sound sound);

}  // namespace plat::ui
