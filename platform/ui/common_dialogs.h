// The system's common dialogs: file open and save (with an option panel), folder, colour
// and font, and the list of installed Japanese font families. Each runs on the current
// dialog backend: Qt on screen, a script in tests.
//
// Titles and filters are UTF-8; paths are CP932 program paths ('/' separators), converted
// to Linux names by the backend. A chosen name that has no CP932 form is refused with a
// message, never mangled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ui {

class Dialog;

// One filter of a file dialog: its description and patterns ("*.DXF;*.DWG").
struct FileFilter {
  std::string description;
  std::string patterns;
};
// Splits the filter text the Parts give ("DXFﾌｧｲﾙ(*.DXF)|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||").
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

struct FileDialogRequest {
  bool save = false;
  std::string title;        // UTF-8; empty: the backend's own
  std::string filter;       // in the form ParseFileFilter reads
  int filter_index = 1;     // the filter shown first, from 1
  std::string folder;       // start folder (CP932 path); empty: the current folder
  std::string file_name;    // proposed name (CP932)
  std::string default_ext;  // without dot; a saved name without extension gets it
  bool multi_select = false;
  // An option panel shown with the file list. It runs as a dialog for as long as the file
  // dialog is open: OnInitDialog when it opens, OnDestroy when it closes, Open or Cancel.
  Dialog* panel = nullptr;
};

struct FileDialogResult {
  std::vector<std::string> paths;  // CP932 paths of the chosen files
  int filter_index = 1;            // the filter in use when the dialog closed, from 1
};

// Runs a file dialog; kIdOk with the chosen paths, or kIdCancel.
int RunFileDialog(const FileDialogRequest& request, FileDialogResult* result);

// The folder chooser: starts in *folder (CP932 path), which receives the chosen folder
// (without a trailing '/'). False, *folder unchanged, when the user cancels.
bool ChooseFolder(std::string* folder, std::string_view title_utf8);

// The colour chooser: starts at *colour (red in the low byte), which receives the choice.
// False, *colour unchanged, when the user cancels.
bool ChooseColour(uint32_t* colour);

struct FontChoice {
  std::string face;  // UTF-8
  int points = 10;
  bool bold = false;
  bool italic = false;
};
// The font chooser: starts at *font, which receives the choice; false on cancel.
bool ChooseFont(FontChoice* font);

// The installed scalable font families that carry Japanese, in the system's order (UTF-8).
std::vector<std::string> JapaneseFontFamilies();

}  // namespace plat::ui
