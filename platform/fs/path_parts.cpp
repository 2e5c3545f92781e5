// Splitting and joining CP932 paths.
#include "platform/fs/fs.h"

namespace plat::fs {

PathParts SplitPath(std::string_view path) {
  // '/' (0x2F) and '.' (0x2E) lie below every trail byte (0x40 and up), so a byte search
  // finds only real separators and dots.
  PathParts parts;
  size_t slash = path.rfind('/');
  size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  parts.folder = std::string(path.substr(0, name_start));
  std::string_view last = path.substr(name_start);
  size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || last.find_first_not_of('.') > dot) {
    parts.name = std::string(last);
  } else {
    parts.name = std::string(last.substr(0, dot));
    parts.ext = std::string(last.substr(dot));
  }
  return parts;
}

std::string JoinPath(const PathParts& parts) {
  std::string path = parts.drive + parts.folder;
  if (!parts.folder.empty() && parts.folder.back() != '/') path.push_back('/');
  path += parts.name;
  if (!parts.ext.empty() && parts.ext.front() != '.') path.push_back('.');
  path += parts.ext;
  return path;
}

}  // namespace plat::fs
