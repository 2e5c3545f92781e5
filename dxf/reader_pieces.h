// A large ENTITIES section read in pieces side by side.
//
// When the section starts, the rest of the file is cut at item boundaries ("  0" and the
// name of an item that stands alone, such as LINE) and each piece is read by a forked copy
// of the reader, into files of its own (this process reads only the items before the first
// that stands alone); the last piece runs to the section's end. A piece's copy starts a
// little before its piece, so that the state one item leaves for the next (the layer
// buffer, a LEADER's text, an array INSERT's attributes...) is rebuilt as the single pass
// builds it. This process takes the pieces in order as their copies end them:
// it takes a piece's records only if the piece ended where it must and the state its copy
// had at that start is the state this process has there; the copy then writes the piece's
// records and texts at their places in the section files while later pieces are still
// read, and this process goes on at the end of the pieces taken. Otherwise it reads the
// rest itself, as without pieces. The result is the single pass's in every case.
#pragma once

#include <cstdint>

// Called when the ENTITIES section starts (its name line just read): starts the pieces'
// copies when the rest of the file is large enough. Nothing happens otherwise.
void StartEntityPieces();

// Called by the pair loop on a group-0 value line at or beyond DxfReaderState::piece_watch.
// True when the tokenizer was moved on (to the end of the pieces taken) and the loop must
// read its next line; false when the current line is to be handled as usual.
bool ReachPieceStart();

// False for a group-0 value that a piece cannot read on its own (table entries, section
// marks, the end marker): a piece's copy gives up, and this process drops the pieces.
bool PieceCanRead(const char* group0_value);

// In a piece's copy, at a group-0 value it cannot read alone: true when that is the end of
// the section that ends the last piece (the piece is read whole), false when the piece
// cannot be read alone.
bool PieceEndsHere(const char* group0_value);

// Ends the pieces' copies and frees what they hold (the read goes on alone, or is over).
void DropEntityPieces();

// For tests: the least size of the part of the file after the ENTITIES name and of a piece
// that pieces are made for, and the most pieces, whatever the processors (0 restores each
// default).
void SetEntityPieceSizesForTests(int64_t least_rest, int64_t least_piece, int most_pieces);
