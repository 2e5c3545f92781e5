// The pictures a version-700 JWW file carries after its block definitions: an int32 count,
// then per picture its file name (a string ending in ".gz"), an int32 size and that many
// bytes of gzip data. They are unpacked into the run's folder "JwwBmp" (RunFilePath: in the
// work folder, or in the private folder of a run beside another, so that runs at once never
// take each other's pictures), where the picture texts of the drawing name them.
#pragma once

inline constexpr const char* kJwwPictureFolder = "JwwBmp";

// Unpacks the pictures whose count the reading state noted. Every picture stays inside the
// picture folder under the last component of its name; a size beyond the file ends the
// pictures. Returns the number of pictures unpacked.
int ExtractJwwImages();
