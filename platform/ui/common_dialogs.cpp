/*
 * Splits filter text into pairs of description and patterns, and passes each dialog request on to
 * the backend that is current at the moment of the call; no state is kept here between calls.
 */
#include "platform/ui/common_dialogs.h"

#include "platform/ui/dialog_backend.h"

namespace plat::ui {

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<FileFilter> filters;
  while (!filter.empty()) {
    size_t bar = filter.find('|');
    std::string_view description = filter.substr(0, bar);
    // An empty description ends the list, so the closing bar of "A|*.a||" adds no pair: after the
    // first pair only "|" is left.
    if (bar == std::string_view::npos || description.empty()) break;
    filter.remove_prefix(bar + 1);
    bar = filter.find('|');
    std::string_view patterns = filter.substr(0, bar);
    filters.push_back({std::string(description), std::string(patterns)});
    if (bar == std::string_view::npos) break;
    filter.remove_prefix(bar + 1);
  }
  return filters;
}

int RunFileDialog(const FileDialogRequest& request, FileDialogResult* result) {
  return CurrentDialogBackend().RunFileDialog(request, result);
}

bool ChooseFolder(std::string* folder, std::string_view title_utf8) {
  return CurrentDialogBackend().ChooseFolder(folder, title_utf8);
}

bool ChooseColour(uint32_t* colour) { return CurrentDialogBackend().ChooseColour(colour); }

bool ChooseFont(FontChoice* font) { return CurrentDialogBackend().ChooseFont(font); }

std::vector<std::string> JapaneseFontFamilies() {
  return CurrentDialogBackend().JapaneseFontFamilies();
}

}  // namespace plat::ui
