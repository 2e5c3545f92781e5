// QxStringPool: the STR section file "$QX_STR$.TMP" (work folder). Texts are appended
// back to back without terminators; a text record holds the offset and length of its text.
// The DXF reader and the JWC reader both append to it:
//
//   OpenStringPool();                      // the DXF reader does this in OpenDxfSectionFiles
//   rec.text_offset = AppendToStringPool(text);
//   CloseStringPool();                     // before AssembleDrawingFile
#pragma once

#include <cstdint>
#include <string_view>

// Creates the pool file anew ("w+b") with size 0. 0, or -1 when it cannot be created.
int OpenStringPool();
// Writes the bytes of `text` to the end of the pool and returns the offset at which they
// start; the pool size (QxDxfReader.string_pool_size) grows by their length. -1 when the
// pool is not open, cannot be written or would pass 2 GiB (remembered as a write failure).
int32_t AppendToStringPool(std::string_view text);
// Closes the pool file; -1 when a write did not reach it.
int CloseStringPool();
