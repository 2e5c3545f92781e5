// CQxDoc: the document of the main window. It holds no drawing (the drawing lives in the
// central drawing file and the record buffers); it takes the launcher hand-off when it is
// made, saves the settings and cleans the work folder when it ends, and keeps the window
// title from the current drawing.
#pragma once

#include <string>

class CQxDoc {
 public:
  // Takes over the launcher's hand-off record (QxShellHooks.ReadLauncherHandoff).
  CQxDoc();
  // Writes the settings with the normal-end mark (WriteSettings 1) and deletes the work
  // files (DeleteTempFiles). The central drawing file stays.
  virtual ~CQxDoc();
  CQxDoc(const CQxDoc&) = delete;
  CQxDoc& operator=(const CQxDoc&) = delete;

  // A new document needs nothing: true.
  virtual bool OnNewDocument() { return true; }
  // No document data exists in any archive; nothing is read or written.
  virtual void Serialize(bool /*storing*/) {}
  // The window title, CP932.
  virtual void SetTitle(const std::string& title) { title_ = title; }
  const std::string& GetTitle() const { return title_; }

  // Before every drawing: the file name of the header's source_path, else "無題".
  void UpdateTitleFromSource();

 private:
  std::string title_;
};
