// The PDF hand-off of a five-token start: once the conversion is done, the drawing is saved
// as a PDF next to the drawing that was asked for and shown with the desktop's handler.
#pragma once

// Saves the drawing of the central file as PDF, named after `drawing_path` (CP932) the way
// same-name outputs are named (OutputFilePath, mode 0), in monochrome or colour, opens it
// with the desktop's handler and removes the intermediate DXF of a DWG source. Only a file
// the program made itself in the converter's output folder is ever removed; the user's own
// drawing never is. 0, or -1 when the PDF could not be written (after the writer's message).
int SaveAsPdfAndShow(const char* drawing_path, bool monochrome);
