/*
 * Defines the one hook table that the whole program shares.
 */
#include "app/window_startup_hooks.h"

WindowStartupHooks QxWindowStartupHooks;
