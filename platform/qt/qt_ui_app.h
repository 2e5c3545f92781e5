// The one QApplication of a process that shows windows. Programs create it at start;
// tools and tests that only need widgets ask for it here.
#pragma once

class QApplication;

namespace plat::qt {

// The running QApplication, created on first use when there is none. Without a display
// (no DISPLAY and no WAYLAND_DISPLAY) and no platform chosen, the offscreen platform is
// used, so widgets can be built and rendered anywhere. Returns nullptr when another kind of
// Qt application object already runs (widgets cannot be made then).
// Qt's own Japanese texts are loaded with it.
QApplication* EnsureApplication();

}  // namespace plat::qt
