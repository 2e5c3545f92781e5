// What the batch dialog and the easy-save dialog share: the naming-rule text and its two
// buttons, paths cut in the middle to fit a line, the help panel, CP932 formatting, and the
// hooks to the output settings dialogs they open.
#pragma once

#include <string>
#include <vector>

#include "core/messages.h"  // ORDAVIN_PRINTF
#include "platform/gdi/device.h"
#include "platform/ui/dialog_units.h"

// A CP932 text from a UTF-8 literal format and CP932 arguments (empty when formatting
// failed).
std::string Cp932Printf(const char* format, ...) ORDAVIN_PRINTF(1, 2);

// The rule text of the naming mode 1FNM (CP932), with the prefix 1FNB or suffix 1FNT.
std::string NamingRuleText();
// The naming buttons: "変更" takes the next mode (from 4 back to 0); "？" runs the naming
// rule dialog when there is one. Both change the setting at once.
void NextNamingMode();
void RunNamingRuleDialog();

// A CP932 text of more than `head` + `tail` + the marker's bytes, as its first `head` bytes,
// `marker` and its last `tail` bytes (never splitting a double-byte character); a shorter
// one as it is.
std::string CutMiddle(const std::string& cp932, size_t limit, size_t head, const char* marker, size_t tail);

// The help panel: `lines` (UTF-8) in a Terminal font of height 13, opaque on the button
// face, each centred in a field of `width` characters of 6 pixels (a longer line starts at
// the left), the first in the active-caption colour, one every `row` pixels.
void DrawHelpLines(plat::gdi::Device& device, const plat::ui::PixelRect& area,
                   const std::vector<std::string>& lines, int width, int row);

inline constexpr uint32_t kDialogFace = 0xF0F0F0;  // the button-face colour

// Dialogs of the output settings that the batch dialog opens; null leaves the button to
// the folder chooser (output folder) or disabled (naming rule).
struct BatchDialogHooks {
  int (*OutputFolderDialog)(int scope) = nullptr;  // dialog 132; scope 0 all, 1 DXF, 2 JWC
  int (*NamingRuleDialog)() = nullptr;             // dialog 198
};
extern BatchDialogHooks QxBatchDialogHooks;
