// The nine line types every Jw_cad drawing brings into the central file: Jw_cad line type n
// (1-9) is line-type class n, named CONTINUOUS, DOT, DASHED, DASHED2, CENTER, CENTER2,
// PHANTOM, PHANTOM2 and HIDDEN.
#pragma once

inline constexpr int kJwLinetypeCount = 9;

// Writes the nine QxLinetypeRecords into "$QX_LIN$.TMP" of the work folder ("wb") and sets
// the header buffer's linetype_count to 9. When the file cannot be written: the error box
// "ファイルを開けない(ZQ_LIN_TMP)", linetype_count 0 (the drawing then has no line types)
// and -1.
int WriteStandardLinetypes();
