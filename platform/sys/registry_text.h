// The registry stand-in's file as text and in memory (format: sys.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::sys {

struct RegistryLine {
  std::string name;   // UTF-8
  std::string value;  // UTF-8
  std::string kept;   // when not empty: a line not understood, written back as it was
};

struct RegistrySection {
  std::string path;  // "HKEY_CURRENT_USER\Software\...", UTF-8; empty before the first section
  std::vector<RegistryLine> lines;
};

struct RegistryDocument {
  std::vector<RegistrySection> sections;
};

RegistryDocument ParseRegistryText(std::string_view text);
std::string FormatRegistryText(const RegistryDocument& doc);

}  // namespace plat::sys
