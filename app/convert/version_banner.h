// The name and version the about box, the maintenance report, the version check and the
// DXF template report show.
#pragma once

// The program's version banner: the product name and "Version" followed by the version.
inline constexpr const char* kVersionBanner = "Ordavin Version 1.00";
