// Shared libraries loaded on demand.
#include <dlfcn.h>

#include "platform/sys/sys.h"

namespace plat::sys {

void* SharedLibraryFunction(const char* soname, const char* name, std::string* error) {
  // A library loaded before is found again (the loader counts the references).
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  void* function = library != nullptr ? dlsym(library, name) : nullptr;
  if (function == nullptr && error != nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : std::string(name) + " is missing";
  }
  return function;
}

}  // namespace plat::sys
