// The JWC reader: a JWC drawing or symbol file into the central drawing file. Every Jw_cad
// slot that carries a record becomes one layer, named after its group and layer; every
// record becomes one entity record. Pens, line types, text types, group scales and layer
// states are mapped by the settings (7LC, 7LW, 6JNY).
#pragma once

// Reads `path` (CP932) and assembles the central file. 0 when the file was read; -1 after
// the reader's error box when the file cannot be opened, is no JWC file or is damaged, or a
// work file cannot be written. After -1 the central file and the header buffer hold the
// previous drawing as they were.
int ReadJwcFile(const char* path);
