// The JWW reader: reads a JWW drawing (versions 230, 300, 351, 355, 420, 600, 700) or a JWS
// symbol file (read as version 351) into the section files of the central drawing file and
// has the central file assembled.
//
//   if (set_jww(path) == 0) { ...QxRecordBuffers.header holds the drawing's header... }
//
// The stages, one file each: jww_archive (the archive's forms), jww_header (the header),
// jww_tags (object list, tags, resynchronisation), jww_objects and jww_text (the objects),
// jww_dimensions (dimensions), jww_blocks (block definitions), jww_pictures (the pictures
// a version-700 file carries).
//
// Two passes run over the object list: the first counts the use of the layer slots (and
// scans the block definitions), the layers in use are numbered, the second converts. A
// damaged object list is read up to the damage (after the user's consent a damaged tag is
// skipped by resynchronisation), and what was read is assembled and the damage reported.
#pragma once

// Reads `path` (CP932). A file whose extension is ".jws" (letter case ignored) is a JWS
// symbol file. Returns 0 when the central file was assembled, -1 when a file cannot be
// opened, the header is refused or the assembly fails (after the message); a refused read
// leaves the header buffer as it was.
int set_jww(const char* path);
