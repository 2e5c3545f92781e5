/*
 * Defines the shared JWW read options and their reset to defaults, where QxJwOpenIsJww is 1.
 */
#include "store/jw_read_options.h"

JwReadOptionsState QxJwRead;

void ResetJwReadOptions() {
  QxJwRead = JwReadOptionsState();
}
