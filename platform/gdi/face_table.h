// The installed faces that stand in for the face names the drawings, settings and dialogs
// use. One table; the Qt device looks faces up here. The metafile writer keeps the
// original names, which the metafile's readers expect.
#pragma once

#include <string_view>

namespace plat::gdi {

// The face most of the suite's texts fall back to.
inline constexpr std::string_view kFallbackFace = "IPAGothic";

// The installed face for a face name (UTF-8, without a leading "@"; ASCII letters compared
// case-blind, as face names are). Empty when the name is not in the table; the caller
// then asks for the name itself, with kFallbackFace behind it.
std::string_view StandInFace(std::string_view face_utf8);

}  // namespace plat::gdi
