// The hooks through which later parts of the shell reach the start-up and the about box
// reaches the version check.
#pragma once

namespace plat::ui {
class FramePlatform;
}

// What later parts of the shell provide to the start-up; unset hooks are skipped.
struct WindowStartupHooks {
  // Installs the window system and returns its frame platform (the program's entry point
  // sets it, so that a conversion without a window never touches the window system).
  plat::ui::FramePlatform* (*InstallWindowSystem)() = nullptr;
  // The network version check with the important notices at start.
  void (*CheckForNewVersionAtStart)() = nullptr;
  // The version check on demand (the about box's button).
  void (*CheckForNewVersionNow)() = nullptr;
};
extern WindowStartupHooks QxWindowStartupHooks;
