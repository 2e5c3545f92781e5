// Starting the DXF analysis editor Taldrin from the main window: a DXF chosen by the user,
// or a DWG converted to DXF first, is handed to Taldrin on its command line.
#pragma once

#include <string>

// The Taldrin program: in the folder NTLD, else beside this program, else in a folder the
// user chooses (then stored in NTLD). 0 with `program` (CP932 path) set, or -1 after the
// message. `beside` (CP932, trailing '/'): this program's folder; empty: the running one's.
int FindTaldrin(std::string* program, const std::string& beside = {});

// DXF analysis (command 32808): the DXF chosen in the open dialog goes to Taldrin.
void AnalyseDxfInTaldrin();

// DWG analysis (command 32859): the DWG chosen is converted by the DWG route, the DXF kept
// in the work folder under the DWG's name, and handed to Taldrin.
void AnalyseDwgInTaldrin();
