/*
 * Resetting assigns a fresh ShellState, so the header's initialisers apply again.
 */
#include "app/convert/shell_state.h"

ShellState QxShell;

void ResetShellState() {
  QxShell = ShellState();
}
