// Section work files and the assembly of the central drawing file.
//
// A reader never writes the central file itself. While it works through its source it
// appends whole records to the section files below (work folder) and keeps the counts in
// the header buffer (QxRecordBuffers.header); at the end it closes its section files and
// calls AssembleDrawingFile, which joins them behind the header into "$QX_DAT$.QOV"
// (program folder) and deletes them. The entity file, by far the largest, keeps room for
// the header in front of its records (OpenSectionFile and OpenEntitySectionBehind hide
// it): a drawing with entities has its other sections appended behind the entities and
// the file becomes the central file, so the entities are written once (order ENT, STR,
// LAY, LIN, BRO, BDA, DIM); a drawing without entities is joined in the order STR, LAY,
// LIN, BRO, BDA, DIM. Readers of the central file go by the offsets, whatever the order.
//
// | file           | section | content                                                  |
// | "$QX_STR$.TMP" | STR     | QxStringPool: texts back to back, no terminators          |
// | "$QX_LAY$.TMP" | LAY     | QxLayerRecord x layer_count                               |
// | "$QX_LIN$.TMP" | LIN     | QxLinetypeRecord x linetype_count                         |
// | "$QX_BRO$.TMP" | BRO     | QxBlockRecord x block_count                               |
// | "$QX_BDA$.TMP" | BDA     | QxEntityRecord: block contents, block after block         |
// | "$QX_ENT$.TMP" | ENT     | QxEntityRecord x entity_count (types 20/21 as QxDimRecord) |
// | "$QX_DIM$.TMP" | DIM     | dimension groups: head QxDimRecord + group_count-1 members |
//
// A section is present only when its count (text_count, layer_count, linetype_count,
// block_count, entity_count, dim_count) is not 0; BDA follows BRO when block_count is not 0.
#pragma once

#include <string>

#include "platform/fs/fs.h"
#include "store/drawing_reader.h"

// Name of a section's work file ("$QX_LAY$.TMP"...).
const char* SectionFileName(QxSection section);
// Its path in the work folder.
std::string SectionFilePath(QxSection section);
// Opens a section work file with a stdio mode (readers use "w+b"). On failure the File is
// empty and errno tells why. The entity file's stream starts at its first record.
plat::fs::File OpenSectionFile(QxSection section, const char* mode);
// The entity file emptied or created for reading and writing, written behind
// (plat::fs::OpenWriteBehind), its stream starting at the first record.
plat::fs::File OpenEntitySectionBehind();

// Deletes the seven section work files (missing ones are passed over). A read that fails
// calls it, so that its files do not stay behind (on a full disk, they would keep it full).
void RemoveSectionFiles();

// Builds "$QX_DAT$.QOV" from the header buffer and the section files. flag 0 (DXF reader):
// paper and scale are decided first; flag 1 (JWC and JWW readers): they set them.
// Returns 0, or -1 after its message when the file cannot be created, a present section's
// file is missing or does not hold exactly its count of records (BDA and DIM: whole
// records), or a ceiling of drawing_file.h is passed (kMaxLayers, kMaxBlocks,
// kMaxDimRecords; readers must stop below them). A missing "$QX_BDA$.TMP" is reported and
// the blocks are kept without contents (first, last, count 0; BDA empty). A failed assembly leaves
// the previous central file as it was: the new file is written under a temporary name and renamed
// over it only when complete; the section files are deleted (RemoveSectionFiles) after a failure
// too. The caller's section files must be closed (complete on disk) before the call.
// References inside blocks that close a circle of blocks, or that would nest blocks deeper
// than kMaxInsertNesting levels, are left out (dropped records), each with a note on
// standard error.
int AssembleDrawingFile(int flag);

// Called by the DXF reader right after the assembly; does nothing.
int FinishDxfRead();

// The paper step of the assembly: FitPaperAndScale(0), QxExtentsVarCount := 2,
// QxZoomAllRequest := 1.
void ApplyReadingPaper();
