/*
 * Holds the one shared hook table.
 */
#include "app/commands/window_startup_hooks.h"

// Constant-initialised to null pointers, so hooks set during static initialisation survive.
WindowStartupHooks QxWindowStartupHooks;
