// Pictures of the drawing: where the picture file of a record is looked for, and where in
// its box the picture is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The path of a picture as the drawing holds it, in the form the files are opened by: the
// drawings' home platform separates folders with backslashes, which become '/' (a
// backslash that is the trail byte of a double-byte character stays).
std::string LocalPicturePath(std::string_view path);
// The file a picture record names: its path, or for a bare file name (no folder) that name
// in `reading_folder` (the folder of the last JWW drawing read).
std::string ResolvePicturePath(std::string_view path, std::string_view reading_folder);
// The file name and extension of a path the drawing holds (folders separated by '/' or by
// the home platform's backslash).
std::string DrawingFileName(std::string_view path);

// A box in client pixels.
struct PixelBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Fits a picture of cx x cy pixels into the box with its aspect ratio kept, centred on the
// side that has room to spare (integer halves). A box of height 0 takes the height of the
// picture at the box's width, upwards from its top. False (nothing to draw) for an empty
// box or picture.
bool FitPictureBox(PixelBox box, int32_t cx, int32_t cy, PixelBox* drawn);
