/*
 * Holds the one output path the writers share; a reset empties it.
 */
#include "store/output_target.h"

OutputTargetState QxOutputTarget;

void ResetOutputTarget() {
  QxOutputTarget = OutputTargetState();
}
