// A picture of a dialog as it looks right after it opened, with a title bar that shows its
// caption: for people checking layouts (the dialog screenshot tool).
#pragma once

#include <functional>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/ui.h"

namespace plat::qt {

// Renders `dialog` (OnInitDialog, then `prepare`, then OnDestroy) and writes it as a PNG
// to `png_path` (a Linux path); false when the file cannot be written.
bool SaveDialogShot(ui::Dialog& dialog, const std::string& png_path,
                    const std::function<void()>& prepare = {});

// The same for the file dialog of `request` with its option panel; the caption is the
// request's title.
bool SaveFileDialogShot(const ui::FileDialogRequest& request, const std::string& png_path);

// The same for the message box of `request`, as the program shows it.
bool SaveMessageBoxShot(const ui::MessageBoxRequest& request, const std::string& png_path);

}  // namespace plat::qt
