// CP932 paths to Linux names and back, with the case-blind lookup of missing components.
#include "platform/fs/fs.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/fs/folder_names.h"
#include "platform/text/cp932.h"

namespace plat::fs {
namespace {

bool EntryExists(const std::string& native) {
  struct stat st;
  return lstat(native.c_str(), &st) == 0;
}

}  // namespace

bool ToNative(std::string_view path, std::string* native) {
  text::Converted utf8 = text::Cp932ToUtf8(path);
  if (!utf8.ok()) {
    errno = EILSEQ;
    return false;
  }
  const std::string& written = utf8.text;
  if (written.empty() || EntryExists(written)) {
    *native = written;
    return true;
  }
  // Walk the components; the first one that exists neither as written nor as a single
  // case-variant ends the lookup, and the rest stays as written (a file to be created).
  std::string out;
  size_t pos = 0;
  if (written[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool resolving = true;
  while (pos <= written.size()) {
    size_t slash = written.find('/', pos);
    size_t end = slash == std::string::npos ? written.size() : slash;
    std::string_view part(written.data() + pos, end - pos);
    std::string folder = out;
    out.append(part);
    if (resolving && !part.empty() && part != "." && part != ".." && !EntryExists(out)) {
      std::string match = UniqueCaseBlindMatch(folder, part);
      if (match.empty()) {
        resolving = false;
      } else {
        out = folder + match;
      }
    }
    if (slash == std::string::npos) break;
    out.push_back('/');
    pos = slash + 1;
  }
  *native = std::move(out);
  return true;
}

bool FromNative(std::string_view native, std::string* path) {
  // A name that would come back as another name is refused like one without a CP932 form.
  text::Converted cp932 = text::Utf8ToCp932Exact(native);
  if (!cp932.ok()) {
    errno = EILSEQ;
    return false;
  }
  *path = std::move(cp932.text);
  return true;
}

}  // namespace plat::fs
