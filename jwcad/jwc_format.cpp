/*
 * Searches the table because the codes skip from 4 to 8.
 */
#include "jwcad/jwc_format.h"

const JwcPaper& JwcPaperOfCode(int code) {
  for (const JwcPaper& p : kJwcPapers) {
    if (p.code == code) return p;
  }
  return kJwcPapers[2];  // A2
}
