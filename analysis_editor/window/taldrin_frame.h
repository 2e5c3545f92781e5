// Taldrin's main window: a plain-text editor with the analysis commands, its menus,
// accelerators, tool bar, status prompts, find and replace, the recent-file list, the
// mark line, word wrap and the editor font.
#pragma once

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QLineEdit;
class QCheckBox;
class QMenu;

// The text view: the right-click palette, the wheel, word wrap and the mark highlight.
class CTaldrinView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CTaldrinView(QWidget* parent);
  // Runs a command of the main window (the palette's choices).
  std::function<void(int)> send_command;
  int word_wrap = 0;
  // Paints the marked line on cyan until the next change of the caret or the text.
  void HighlightLine(int position);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Runs command `id` as the menu, an accelerator or the tool bar would.
  void RunCommand(int id);
  // Opens a file as the document (CP932 path); false after a message when it cannot.
  bool OpenDocument(const std::string& path);
  // Saves the document to its file (asks for a name when it has none); false on failure.
  bool SaveDocument();

  CTaldrinView* view() const { return view_; }
  const std::string& document_path() const { return document_path_; }
  QAction* action(int id) const;
  // The analysis text whose DXF command 32772 makes (empty: none).
  std::string current_file;
  // Character index of the marked line's start; 0 none.
  int mark = 0;
  // The start as the Parts say: arguments (CP932) after the program's name.
  void Start(const std::vector<std::string>& arguments);
  // Finds `text` from the caret; true when found (selected).
  bool FindNext(const QString& text, bool match_case);
  // Replaces every occurrence; the count.
  int ReplaceAll(const QString& find, const QString& with, bool match_case);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void UpdateCommandStates();
  bool CloseDocument();  // asks to save changes; false when the user cancels
  void SetDocumentPath(const std::string& path);
  void AddRecentFile(const std::string& path);
  void LoadRecentFiles();
  void RebuildRecentMenu();
  void ApplyEditorFont();

  void OnFileOpen();
  void OnOpenDxf();
  void OnCreateDxf();
  void OnShowHelpText();
  void OnLoadSettings();
  void OnSetFont();
  void OnSetMark();
  void OnGoToMark();
  void OnFind(bool replace);
  bool SaveAs();
  int AnalyzeFromArguments(const std::string& argument);

  CTaldrinView* view_;
  std::map<int, QAction*> actions_;
  QMenu* file_menu_ = nullptr;
  QAction* recent_anchor_ = nullptr;
  std::vector<QAction*> recent_actions_;
  std::vector<std::string> recent_files_;
  std::string document_path_;
  int document_line_end_ = 1;  // 1 CR LF, 2 CR, 3 LF
  QString last_find_;
  bool last_match_case_ = false;
  QPointer<QDialog> find_dialog_;
};

// The program: settings read, the window shown, the event loop run; the exit code.
int RunTaldrin(int argc, char** argv);
