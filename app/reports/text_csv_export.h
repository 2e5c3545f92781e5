// The text CSV export (view command 32950): every text record of the central drawing file,
// one CSV row each with its layer's visibility, number and name, into a file the user
// names.
#pragma once

// Returns the number of rows written when the user then has the file shown, 0 when the
// user declines that, cancels or refuses an overwrite, -1 when a file cannot be opened.
int ExportTextsToCsv();
