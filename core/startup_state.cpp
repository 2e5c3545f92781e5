/*
 * Keeps the start-up record and substitutes 1920 for an unknown screen width.
 */
#include "core/startup_state.h"

StartupState QxStartup;

void ResetStartupState() {
  QxStartup = StartupState();
}

int ScreenWidthForSettings() {
  return QxStartup.PrimaryScreenWidth > 0 ? QxStartup.PrimaryScreenWidth : kHeadlessScreenWidth;
}
