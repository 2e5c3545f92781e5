// The work files of a run and the two header keepers of the central drawing file.
#pragma once

// Deletes the work files of the run (section files, batch list, thumbnail copies, history
// and font lists, reference work file), removes the outside converters' empty work
// folders and the pictures the JWW reader extracted into "JwwBmp/" (BMP, JPG and GIF; the
// folder too once empty). "$QX_DAT$.QOV" stays.
// Missing files are ignored; no result, no messages.
void DeleteTempFiles();

// Removes the run's converter folders "temp$TFC_i$" and "temp$TFC_o$" (RunFilePath) when
// they are empty.
// Returns 0.
int RemoveOdaTempFolders();

// Before a save: when the header's source is the instruction drawing "Mirk_Hlp.JWC" or
// the central file itself, its path becomes that name in the work folder (header rewritten),
// so that saving never writes into the program folder.
void make_cur_path();

// Writes the header buffer back at offset 0 of "$QX_DAT$.QOV"; nothing while the layer
// thumbnails are shown (QxDisplayMode 1). A header whose section table differs from the
// file's is not written (it belongs to another drawing), with an error.
void HedRewrite();
