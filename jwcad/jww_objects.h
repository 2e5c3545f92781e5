// The record readers of the JWW reader: each turns one object of the file (its tag already
// read) into entity records of the central drawing file, appended to the current entity
// output (the entity file, or the block content file inside a definition). They start at
// the object's first byte after the tag and leave the file after the object; each returns
// the number of records it wrote (mode 1) or would write (mode 2), or -1 when the object
// runs past the end of the file.
//
// Object head (every class, after the tag; 13 bytes before version 351, 15 from it):
// | +0 int32 curve attribute | +4 uint8 line type | +5 int16 pen colour
// | +7 int16 pen width (version 351 on) | then int16 layer, int16 group, int16 flags |
#pragma once

#include <cstdint>
#include <string>

#include "jwcad/jww_reader_state.h"
#include "store/entity_record.h"

struct JwwHead {
  int64_t p = 0;  // the object's first byte after its tag
  int32_t curve = 0;
  uint8_t line_type = 0;
  uint16_t colour = 0;
  int16_t width = 0;
  uint16_t layer = 0;
  uint16_t group = 0;
  uint16_t flags = 0;
  int slot = 0;  // group x 16 + layer; 0 when that is 256 or more
};

// Reads the head at the current position.
bool ReadJwwHead(JwwHead* head);
// Counts the use of the head's layer slot (mode 0).
void CountJwwLayerUse(const JwwHead& head);

// Jw_cad line types 10-45 (special and random lines) as the nine line types; 0-9 kept.
int MapJwwLineType(int line_type);
// Extended colours 101-116 as the nearest of the nine pens; 0-9 kept, others 1.
int MapJwwPenColour(int colour);
// The layer number (1-based) of a slot: its output number + 1.
int JwwLayerNumber(int slot);

// A point of the file in the central file's coordinates (the group's scale, the paper
// centre as origin, the cell of its group when the drawing is split by group).
void ConvertJwwPoint(const JwwHead& head, double* x, double* y);
// The factor r from paper millimetres of the head's group to drawing units.
double JwwFactor(const JwwHead& head);

// Appends the entity buffer (or the dimension buffer for type 20) to the current entity
// output. A record with a value that is no number is not written (counted instead).
// Returns 1 when written, else 0.
int WriteJwwRecord();

int ReadJwwLine(int mode);
int ReadJwwArc(int mode);
int ReadJwwPoint(int mode);
int ReadJwwText(int mode);
int ReadJwwSolid(int mode);
int ReadJwwBlockInsert(int mode);
// The reader of a class code (1-7); nullptr for others.
using JwwRecordReader = int (*)(int mode);
JwwRecordReader JwwReaderOfClass(int code);

// The data of a text after its head: start and end point, text type, character width,
// height and spacing (mm on paper), angle (degrees), font name and text.
struct JwwTextData {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t type = 0;
  double width = 0, height = 0, spacing = 0, angle = 0;
  std::string font, text;
};
bool ReadJwwTextData(JwwTextData* data);

// The text of a picture ("^@BM" name "," width "," height) as a picture record: the path
// of its file, its displayed size. False when the text is no picture text.
bool ParseJwwPictureText(const JwwHead& head, std::string* text);

// The name of a picture file inside the picture folder: the last component of `name`
// (after '\\' or '/'), with bytes that no file name takes replaced. Empty when nothing
// usable is left ("", ".", "..").
std::string SafePictureName(const std::string& name);
