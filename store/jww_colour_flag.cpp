/*
 * Holds the shared JWW colour state; a reset clears its flag.
 */
#include "store/jww_colour_flag.h"

JwwColourState QxJwwColour;

void ResetJwwColourState() {
  QxJwwColour = JwwColourState();
}
