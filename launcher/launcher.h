// Pennrow, the launcher: an open dialog for drawings that hands the chosen one to Kelvora
// through the record Pennrow.dat (core/launch_record.h) and starts Kelvora, until the user
// cancels. A drawing whose folder cannot be written is copied into the documents folder
// first, so that Kelvora can write its output beside it.
#pragma once

#include <string>

#include "core/launch_record.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

// Where the launcher works. Folders are CP932 paths with a trailing '/'.
struct LauncherPlaces {
  std::string start_folder;      // the launcher's own folder: Pennrow.dat, Kelvora
  std::string documents_folder;  // the user's documents folder
  std::string kelvora;           // the program to start
  std::string web_page;          // the address button 1009 of the about box opens
  std::string readme;            // the read-me file (UTF-8) the about box shows
  // Whether a file can be made in a folder; unset: a probe with a temporary file. (Tests
  // run as the superuser, whom a read-only folder does not stop.)
  bool (*folder_writable)(const std::string& folder) = nullptr;
};

// The places of an installed launcher: its own folder (beside Kelvora) and the XDG
// documents folder.
LauncherPlaces InstalledLauncherPlaces();

// The launcher's read-me text as the about box shows it: an empty first line, then the
// file's lines (a last line without a line end too), CR LF between them. False when the
// file cannot be read.
bool ReadLauncherReadMe(const std::string& path, std::string* text);

class Launcher {
 public:
  explicit Launcher(LauncherPlaces places);

  // Creates the record when it is missing, reads it, and fills in the converter flag, the
  // documents folder and the notice.
  void Prepare();
  // The dialog loop; 0 when the user cancels.
  int Run();
  // The open dialog's request (title and filter; the caller adds the option panel).
  plat::ui::FileDialogRequest OpenRequest() const;
  // Hands over one chosen drawing (CP932 path): copied under a free name into the documents
  // folder when its own folder cannot be written, then recorded with status 26 and Kelvora
  // started. 0 when Kelvora was started; -1 when nothing was handed over (a message said why).
  int HandOver(const std::string& chosen);
  // Saves the options (status 21).
  void SaveOptions(int monochrome, int save_pdf);

  const LaunchRecord& record() const { return record_; }
  const LauncherPlaces& places() const { return places_; }
  bool converter_present() const { return record_.converter_present == 1; }

 private:
  std::string RecordPath() const;
  int CreateRecordFile();
  int ReadRecordFile();
  int WriteRecord(bool request);
  // Writes the record whole under its lock; 1, or 0 after a message.
  int StoreRecord();

  LauncherPlaces places_;
  LaunchRecord record_;
};

// The open dialog's option panel (dialog 129): the notice, the DWG advice, the about box,
// the monochrome check box and the hidden save-as-PDF one.
class CDwgopen : public plat::ui::Dialog {
 public:
  explicit CDwgopen(Launcher* launcher);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;

 private:
  Launcher* launcher_;
  int monochrome_ = 0;
  int save_pdf_ = 0;
  std::string notice_;
};

// The about box (dialog 130) with the read-me text.
class CAbout : public plat::ui::Dialog {
 public:
  explicit CAbout(const LauncherPlaces& places, plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  const LauncherPlaces& places_;
  std::string text_;
};

// Message box texts the launcher shows (UTF-8 formats with one CP932 argument shown).
void LauncherMessage(const std::string& text_utf8);
