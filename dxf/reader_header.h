// DXF header variables (group 9) and the inch correction of the DXF reader.
//
// Each variable reader is called on the group-9 value line that names its variable and
// returns after the code line of the next group 0 or 9, or right after the pair it needs.
#pragma once

#include "store/entity_record.h"

// Runs the reader of the variable named by the current group-9 value, if it is one.
void ReadHeaderVariable();

void ReadAcadVer();                      // $ACADVER: version text, UTF-8 texts from AC1021
void ReadExtentsVariable(bool minimum);  // $EXTMIN/$LIMMIN (minimum), $EXTMAX/$LIMMAX
void ReadDimScale();                     // $DIMSCALE: the header scale
void ReadPaperLimMax();                  // $PLIMMAX
void ReadPaperLimMin();                  // $PLIMMIN
void ProbeAutocadOrigin();               // $USERR5: was the file written by AutoCAD?
void ReadMeasurement();                  // $MEASUREMENT 0: an inch drawing

// Converts the header and the block content and entity files of the read from inches to
// millimetres (before the assembly).
void ConvertInchDrawingToMetric();
void ScaleHeaderInch();
void ScaleEntityRecordInch(QxEntityRecord* record);
