// CMainFrame and CTaldrinView: the commands of Taldrin's window.
#include "analysis_editor/window/taldrin_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QWheelEvent>

#include <cstdio>

#include "analysis_editor/about_dialog.h"
#include "analysis_editor/analysis_engine.h"
#include "analysis_editor/dxf_from_analysis.h"
#include "analysis_editor/editor_font_file.h"
#include "analysis_editor/editor_settings.h"
#include "analysis_editor/output_name_dialog.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/gdi/face_table.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/qt/qt_ui_backend.h"
#include "platform/qt/qt_ui_dialogs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_lossless.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog_backend.h"
#include "platform/ui/ui.h"

namespace ui = plat::ui;

namespace {

using plat::text::Cp932Literal;

// The main window of the editor and its text view, with the program's start and shutdown. Menu
// items, toolbar buttons, shortcuts, the right-click palette and the dialog backend's command
// handler all end in RunCommand, which carries out a command number and then refreshes the enabled
// states. document_path_ names the file shown in the view, while current_file names the analysis
// text from which a DXF can be made; the two are set separately. Paths are kept in CP932 and
// turned into UTF-8 for display. A document is replaced only after CloseDocument has agreed,
// except during Start.
enum Command : int {
  kNew = 57600,
  kOpen = 57601,
  kSave = 57603,
  kSaveAs = 57604,
  kRecentFirst = 57616,
  kExit = 57665,
  kAbout = 57664,
  kUndo = 57643,
  kCut = 57635,
  kCopy = 57634,
  kPaste = 57637,
  kSelectAll = 57642,
  kFind = 57636,
  kFindNext = 57640,
  kReplace = 57641,
  kOpenDxf = 32771,
  kCreateDxf = 32772,
  kFont = 32773,
  kWordWrap = 32775,
  kGoToMark = 32780,
  kSetMark = 32782,
  kHelpText = 32783,
  kLoadSettings = 32784,
  kToolBar = 59392,
  kStatusBar = 59393,
};

// The recent files take the 16 ids from 57616 to 57631. RunCommand tests this range before its
// switch, so a larger count must not reach kCopy at 57634.
constexpr int kRecentFiles = 16;
constexpr const char* kRecentKey =
    "Software\\Local AppWizard-Generated Applications\\Taldrin\\Recent File List";
constexpr const char* kTitle = "Taldrin";

// Q is for UTF-8, such as the literals here; FromCp932 is for paths and other CP932 text. Passing
// a CP932 path to Q would garble its Japanese characters.
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }
QString FromCp932(const std::string& cp932) { return Q(plat::text::DisplayText(cp932)); }

// Status prompts: the status-bar text and the tool tip.
struct Prompt {
  int id;
  const char* status;
  const char* tip;
};
// BuildMenus looks commands up here by id. A command without a row gets no status text, and an
// empty tip leaves the tool tip Qt derives from the item's text.
constexpr Prompt kPrompts[] = {
    {kOpenDxf, "ＤＸＦファイルを解析して表示します。", "ＤＸＦを開く(解析)"},
    {kCreateDxf, "表示されているデータを元にＤＸＦファイルを作成します", "ＤＸＦファイルを作成"},
    {kFont, "表示するフォントの設定を変更します。", "表示するフォントの設定"},
    {kHelpText, "Taldrinの解説文Taldrin.TXTを表示します。", "解説文の表示"},
    {kLoadSettings, "Taldrinの動作環境を設定するTaldrin.CFGを開きます", ""},
    {kNew, "新規にファイルを作成します", "新規作成"},
    {kOpen, "既存のファイルを開きます", "開く"},
    {kSave, "開いているファイルを上書きして保存します", "上書き保存"},
    {kSaveAs, "ファイルに名前を付けて保存します", "名前を付けて保存"},
    {kExit, "アプリケーションを終了します", "終了"},
    {kUndo, "直前に行った動作を元に戻します", "元に戻す"},
    {kCut, "選択範囲を切り取ってクリップボードに移動します", "切り取り"},
    {kCopy, "選択範囲をコピーしてクリップボードに保存します", "コピー"},
    {kPaste, "クリップボードの内容を挿入します", "貼り付け"},
    {kSelectAll, "ファイル内のすべてを選択します", "すべて選択"},
    {kFind, "指定した文字列を検索します", "検索"},
    {kFindNext, "次の検索文字列を検索します", "次を検索"},
    {kReplace, "指定した文字列を別の文字列で置換します", "置換"},
    {kAbout, "プログラム情報、バージョン、著作権を表示します", "バージョン情報"},
};

// The extension is compared with its dot and in any case, so "a.TXT" and "a.tXt" pass while
// "a.text" and a name without an extension do not.
bool IsTxt(const std::string& path) {
  const plat::fs::PathParts p = plat::fs::SplitPath(path);
  return p.ext.size() == 4 && (p.ext == ".TXT" || p.ext == ".txt" || p.ext == ".Txt" ||
                               plat::fs::EqualsCaseBlind(p.ext, ".txt"));
}

bool HasExtension(const std::string& path, const char* ext) {
  return plat::fs::EqualsCaseBlind(plat::fs::SplitPath(path).ext, ext);
}

// The text of a file split into lines, and its line end (1 CR LF, 2 CR, 3 LF).
QString LoadText(const std::string& bytes, int* line_end) {
  *line_end = 1;
  // The first line end found decides for the whole file: "A\r\nB" gives 1, "A\rB" and a closing
  // "\r" give 2, "A\nB" gives 3, and text without a line end keeps 1. Searching the raw bytes
  // works because neither CR nor LF can be the second byte of a CP932 character.
  const size_t at = bytes.find_first_of("\r\n");
  if (at != std::string::npos) {
    if (bytes[at] == '\n') {
      *line_end = 3;
    } else if (at + 1 >= bytes.size() || bytes[at + 1] != '\n') {
      *line_end = 2;
    }
  }
  const std::u16string u = plat::text::Cp932ToUtf16Lossless(bytes);
  QString text = QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
  const QString end = *line_end == 1 ? QStringLiteral("\r\n") : *line_end == 2 ? QStringLiteral("\r") : QStringLiteral("\n");
  // The view works with LF alone. SaveDocument turns LF back into the line end recorded here.
  if (*line_end != 3) text.replace(end, QStringLiteral("\n"));
  return text;
}

}  // namespace

// ---- CTaldrinView

CTaldrinView::CTaldrinView(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // The line highlight is an extra selection, and any cursor move or edit removes it. Code that
  // moves the cursor must therefore do so before calling HighlightLine.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this,
          [this] { setExtraSelections({}); });
  connect(this, &QPlainTextEdit::textChanged, this, [this] { setExtraSelections({}); });
}

// Marks the line holding the given document position. The cursor is built at the start of the
// block, so with word wrap on only the first screen row of a long line is coloured.
void CTaldrinView::HighlightLine(int position) {
  QTextEdit::ExtraSelection sel;
  sel.cursor = QTextCursor(document()->findBlock(position));
  sel.cursor.select(QTextCursor::LineUnderCursor);
  sel.format.setBackground(QColor(0, 255, 255));
  setExtraSelections({sel});
}

void CTaldrinView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The palette is modal, so the chosen command runs after it has closed and before the base
    // class sees the click. Command 0, from a cancelled palette, sends nothing, and send_command
    // is tested because it stays empty until the frame sets it.
    CEditPaletteDlg palette;
    palette.DoModal();
    const int command = CEditPaletteDlg::CommandOf(palette.choice());
    if (command != 0 && send_command) send_command(command);
  }
  QPlainTextEdit::mousePressEvent(event);
}

void CTaldrinView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  QScrollBar* bar = verticalScrollBar();
  // Moves the scroll bar three steps, down for a zero or negative delta and up for a positive one.
  // The base class then handles the same event and adds its own scrolling.
  bar->setValue(bar->value() + (delta <= 0 ? 3 : -3));
  QPlainTextEdit::wheelEvent(event);
}

// ---- CMainFrame

CMainFrame::CMainFrame() : view_(new CTaldrinView(this)) {
  // The program's boxes carry its own name.
  plat::ui::SetApplicationTitle(kTitle);
  setCentralWidget(view_);
  view_->send_command = [this](int id) { RunCommand(id); };
  // The order matters: BuildToolBar copies texts from the actions BuildMenus creates, and
  // LoadRecentFiles appends to the file menu made there.
  BuildMenus();
  BuildToolBar();
  statusBar()->showMessage(Q("レディ"));
  connect(view_, &QPlainTextEdit::textChanged, this, [this] { UpdateCommandStates(); });
  // The view keeps one QTextDocument for its whole life, as setPlainText and clear change only its
  // content, so this connection holds for every file opened. The modified flag shows at the "[*]"
  // that SetDocumentPath puts in the title.
  connect(view_->document(), &QTextDocument::modificationChanged, this,
          [this](bool m) { setWindowModified(m); });
  LoadRecentFiles();
  SetDocumentPath("");
  ApplyEditorFont();
  resize(900, 640);
}

CMainFrame::~CMainFrame() = default;

// Gives null for an id that was never registered. Toolbar buttons are found under their command id
// plus 100000; the recent-file entries are not registered here at all.
QAction* CMainFrame::action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
  // Creates one item, gives it its prompts, and enters it in actions_ so that UpdateCommandStates
  // and BuildToolBar can find it. The action is returned so that a caller can make it checkable.
  auto add = [this](QMenu* menu, int id, const char* text) {
    QAction* a = menu->addAction(Q(text));
    for (const Prompt& p : kPrompts) {
      if (p.id == id) {
        a->setStatusTip(Q(p.status));
        if (*p.tip) a->setToolTip(Q(p.tip));
      }
    }
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    actions_[id] = a;
    return a;
  };
  QMenu* file = menuBar()->addMenu(Q("ﾌｧｲﾙ(&F)"));
  file_menu_ = file;
  add(file, kNew, "新規作成(&N)\tCtrl+N");
  add(file, kOpen, "開く(&R)...\tCtrl+R");
  add(file, kSave, "上書き保存(&W)\tCtrl+W");
  add(file, kSaveAs, "名前を付けて保存(&A)...");
  file->addSeparator();
  add(file, kOpenDxf, "ＤＸＦファイルを開く(&O)\tCtrl+O");
  add(file, kCreateDxf, "ＤＸＦファイルを作成(&S)\tCtrl+S");
  file->addSeparator();
  add(file, kExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)");
  // This separator is the last fixed entry of the file menu. RebuildRecentMenu appends after it,
  // so an item added later than this would end up among the recent files.
  recent_anchor_ = file->addSeparator();
  QMenu* edit = menuBar()->addMenu(Q("編集(&E)"));
  add(edit, kUndo, "元に戻す(&U)\tCtrl+Z");
  edit->addSeparator();
  add(edit, kCut, "切り取り(&T)\tCtrl+X");
  add(edit, kCopy, "ｺﾋﾟｰ(&C)\tCtrl+C");
  add(edit, kPaste, "貼り付け(&P)\tCtrl+V");
  add(edit, kSelectAll, "すべて選択(&L)\tCtrl+A");
  edit->addSeparator();
  add(edit, kFind, "検索(&F)...\tCtrl+F");
  add(edit, kFindNext, "次を検索(&I)\tF3");
  add(edit, kReplace, "置換(&E)\tCtrl+H");
  edit->addSeparator();
  add(edit, kSetMark, "注目行をセット");
  add(edit, kGoToMark, "注目行に移動");
  QMenu* show = menuBar()->addMenu(Q("表示(&V)"));
  add(show, kToolBar, "ﾂｰﾙ ﾊﾞｰ(&T)")->setCheckable(true);
  add(show, kStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)")->setCheckable(true);
  QMenu* settings = menuBar()->addMenu(Q("設定(&S)"));
  add(settings, kFont, "フォント(&F)");
  add(settings, kWordWrap, "右端で折返し(&W)")->setCheckable(true);
  add(settings, kLoadSettings, "Taldrin.CFGを読み込む");
  QMenu* help = menuBar()->addMenu(Q("ﾍﾙﾌﾟ(&H)"));
  add(help, kAbout, "Taldrin のﾊﾞｰｼﾞｮﾝ情報(&A)...");
  add(help, kHelpText, "解説文の表示(&H)");

  // The accelerators (the shortcut texts of the menu are texts only).
  const std::pair<QKeySequence, int> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), kNew},
      {QKeySequence(Qt::CTRL | Qt::Key_O), kOpen},
      {QKeySequence(Qt::CTRL | Qt::Key_S), kSave},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), kUndo},
      {QKeySequence(Qt::ALT | Qt::Key_Backspace), kUndo},
      {QKeySequence(Qt::CTRL | Qt::Key_X), kCut},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), kCut},
      {QKeySequence(Qt::CTRL | Qt::Key_C), kCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), kCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_V), kPaste},
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), kPaste},
      {QKeySequence(Qt::CTRL | Qt::Key_A), kSelectAll},
      {QKeySequence(Qt::CTRL | Qt::Key_F), kFind},
      {QKeySequence(Qt::Key_F3), kFindNext},
      {QKeySequence(Qt::CTRL | Qt::Key_H), kReplace},
  };
  // Each shortcut belongs to the window and goes through RunCommand like a menu click. Two rows
  // may share a command, as Ctrl+Z and Alt+Backspace do for kUndo, but a key sequence must appear
  // once, since Qt treats duplicates as ambiguous and does not emit activated for them.
  for (const auto& [key, id] : keys) {
    auto* s = new QShortcut(key, this);
    s->setContext(Qt::WindowShortcut);
    const int command = id;
    connect(s, &QShortcut::activated, this, [this, command] { RunCommand(command); });
  }
  // The text view's own key bindings for these give way to the accelerators.
  view_->setContextMenuPolicy(Qt::NoContextMenu);
}

void CMainFrame::BuildToolBar() {
  QToolBar* bar = addToolBar(Q("ﾂｰﾙ ﾊﾞｰ"));
  bar->setObjectName("toolbar128");
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A 0 in the list stands for a separator. Each other id must already have a menu action, because
  // its text and tips are read through the pointer without a null test.
  for (int id : std::initializer_list<int>{kOpenDxf, kCreateDxf, 0, kUndo, 0, kFind, kFindNext, 0, kReplace}) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    QAction* a = new QAction(this);
    const QAction* menu = actions_[id];
    QString text = menu->text();
    // Cuts the shortcut text after the tab, then the mnemonic with its dots: "検索(&F)...\tCtrl+F"
    // becomes "検索".
    text = text.left(text.indexOf('\t') < 0 ? text.size() : text.indexOf('\t'));
    text.remove(QRegularExpression("\\(&.\\)(\\.\\.\\.)?"));
    a->setText(text);
    a->setToolTip(menu->toolTip());
    a->setStatusTip(menu->statusTip());
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    bar->addAction(a);
    // The offset keeps the button from replacing the menu item in actions_. RunCommand takes the
    // offset off again if it is handed such an id.
    actions_[id + 100000] = a;  // the button beside the menu item
  }
  actions_[kToolBar]->setChecked(true);
  actions_[kStatusBar]->setChecked(true);
}

// Brings the DXF command, both menu item and button, and the word-wrap item into line with
// current_file and the view. It must run again after current_file changes, since nothing signals
// that change.
void CMainFrame::UpdateCommandStates() {
  const bool has_current = !current_file.empty();
  for (int id : std::initializer_list<int>{kCreateDxf, kCreateDxf + 100000}) {
    if (QAction* a = action(id)) a->setEnabled(has_current);
  }
  if (QAction* a = action(kWordWrap)) {
    a->setEnabled(!view_->document()->isEmpty());
    a->setChecked(view_->word_wrap == 1);
  }
}

// Sets the path that SaveDocument writes to and the window title; an empty path means an untitled
// document. It leaves current_file alone, so a caller opening an analysis text must set that
// itself.
void CMainFrame::SetDocumentPath(const std::string& path) {
  document_path_ = path;
  const QString name = path.empty() ? Q("無題") : FromCp932(plat::fs::SplitPath(path).name + plat::fs::SplitPath(path).ext);
  setWindowTitle(name + "[*] - " + kTitle);
  UpdateCommandStates();
}

void CMainFrame::ApplyEditorFont() {
  EditorFontRecord f = DefaultEditorFont();
  ReadEditorFont(&f);
  const std::string face_utf8 = plat::text::DisplayText(f.face);
  // StandInFace may name another face to use in place of the stored one; an empty answer keeps the
  // stored face.
  const std::string_view stand_in = plat::gdi::StandInFace(face_utf8);
  QFont font(Q(stand_in.empty() ? face_utf8 : std::string(stand_in)));
  font.setStyleHint(QFont::TypeWriter);
  // The height is in twentieths of a point and becomes pixels at 96 per inch: 180 is 9 points, and
  // 180 * 4 / 3 / 20 gives 12 pixels. The result is never below 6.
  font.setPixelSize(std::max(6, f.height * 4 / 3 / 20));
  font.setBold((f.effects & kFontBold) != 0);
  font.setItalic((f.effects & kFontItalic) != 0);
  font.setUnderline((f.effects & kFontUnderline) != 0);
  font.setStrikeOut((f.effects & kFontStrikeOut) != 0);
  view_->setFont(font);
  if ((f.mask & kMaskColour) && !(f.effects & kFontAutoColour)) {
    QPalette p = view_->palette();
    // The colour holds red in its lowest byte, then green, then blue: 0x000000FF is pure red.
    p.setColor(QPalette::Text, QColor(f.colour & 0xFF, (f.colour >> 8) & 0xFF, (f.colour >> 16) & 0xFF));
    view_->setPalette(p);
  }
}

// Replaces the view's content without asking about unsaved changes, so callers run CloseDocument
// first. If the file cannot be opened, it returns false with the view, the path and the recent
// list untouched.
bool CMainFrame::OpenDocument(const std::string& path) {
  std::string bytes;
  plat::fs::File in = OpenEditorFile(path);
  if (!in) {
    EditorMessage(1, "オープンできません(%s)", path.c_str());
    return false;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) bytes.append(buf, n);
  view_->setPlainText(LoadText(bytes, &document_line_end_));
  // Loading a file is not an edit. Without this reset CloseDocument could ask to save a file the
  // user has not touched.
  view_->document()->setModified(false);
  // Every load starts unwrapped, with the view's margins and font.
  view_->word_wrap = 0;
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ApplyEditorFont();
  SetDocumentPath(path);
  AddRecentFile(path);
  return true;
}

bool CMainFrame::SaveDocument() {
  // SaveAs sets the path and calls back into SaveDocument, which then has a path to write to and
  // goes no further round.
  if (document_path_.empty()) return SaveAs();
  QString text = view_->toPlainText();
  const QString end = document_line_end_ == 1 ? QStringLiteral("\r\n")
                      : document_line_end_ == 2 ? QStringLiteral("\r") : QStringLiteral("\n");
  // toPlainText separates lines with LF, so the line end recorded at loading is put back before
  // encoding. A file read with CR LF is therefore written with CR LF.
  if (document_line_end_ != 3) text.replace(QStringLiteral("\n"), end);
  std::string bytes;
  // A failed conversion is only announced; the save goes on with the bytes the converter produced.
  if (!plat::text::Utf16ToCp932Lossless(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()), &bytes)) {
    EditorMessage(1, "ＣＰ９３２で表せない文字を?に置き換えて保存します(%s)", document_path_.c_str());
  }
  plat::fs::ReplacementFile out;
  // Commit is reached only when the file opened and every byte was written. On failure the
  // document stays marked as modified, so CloseDocument will ask about it again.
  if (!out.Open(document_path_) ||
      (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) ||
      out.Commit() != 0) {
    EditorMessage(3, "%sを作成できませんでした", document_path_.c_str());
    return false;
  }
  view_->document()->setModified(false);
  AddRecentFile(document_path_);
  return true;
}

bool CMainFrame::SaveAs() {
  ui::FileDialogRequest request;
  request.save = true;
  request.filter = "ﾃｷｽﾄﾌｧｲﾙ(*.TXT)|*.TXT|全てのﾌｧｲﾙ(*.*)|*.*||";
  request.file_name = plat::fs::SplitPath(document_path_).name;
  request.default_ext = "TXT";
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return false;
  const std::string chosen = result.paths[0];
  // Choosing the document's present path skips the overwrite question. ConfirmOverwrite must
  // return 0 for the save to go on.
  if (chosen != document_path_ && ConfirmOverwrite(chosen.c_str()) != 0) return false;
  SetDocumentPath(chosen);
  return SaveDocument();
}

// The gate before a document is replaced or the window closes. It returns false when the user
// cancels or when a requested save fails, and the caller must then stop, as the text is still in
// the view. Answering no discards the changes. On true the view is empty and has no path.
bool CMainFrame::CloseDocument() {
  if (view_->document()->isModified()) {
    const std::string name = document_path_.empty() ? std::string("無題") : plat::text::DisplayText(document_path_);
    const int answer = ui::MessageBox(name + " への変更を保存しますか?", ui::Icon::kWarning,
                                      ui::Buttons::kYesNoCancel, ui::kIdYes);
    if (answer == ui::kIdCancel) return false;
    if (answer == ui::kIdYes && !SaveDocument()) return false;
  }
  view_->clear();
  view_->document()->setModified(false);
  SetDocumentPath("");
  return true;
}

void CMainFrame::LoadRecentFiles() {
  recent_files_.clear();
  // The values are File1 to File16. Missing or empty ones are skipped and later ones move up, so
  // File1 and File3 alone become entries 0 and 1.
  for (int i = 1; i <= kRecentFiles; ++i) {
    std::string value;
    if (plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, kRecentKey, "File" + std::to_string(i), &value) &&
        !value.empty()) {
      recent_files_.push_back(value);
    }
  }
  RebuildRecentMenu();
}

// Puts the path first, removing an earlier entry with the same bytes, so a file is not listed
// twice. The argument must not refer to an element of recent_files_, because the erase would
// change it before it is inserted.
void CMainFrame::AddRecentFile(const std::string& path) {
  std::erase(recent_files_, path);
  recent_files_.insert(recent_files_.begin(), path);
  if (recent_files_.size() > kRecentFiles) recent_files_.resize(kRecentFiles);
  for (int i = 0; i < kRecentFiles; ++i) {
    const std::string name = "File" + std::to_string(i + 1);
    if (i < static_cast<int>(recent_files_.size())) {
      plat::sys::RegistryWrite(plat::sys::Hive::kCurrentUser, kRecentKey, name, recent_files_[i]);
    } else {
      // Slots beyond the list's end are deleted, so no old value comes back at the next
      // LoadRecentFiles.
      plat::sys::RegistryDeleteValue(plat::sys::Hive::kCurrentUser, kRecentKey, name);
    }
  }
  RebuildRecentMenu();
}

void CMainFrame::RebuildRecentMenu() {
  for (QAction* a : recent_actions_) {
    file_menu_->removeAction(a);
    // The deletion waits for the event loop because this may run from the action's own triggered
    // signal: choosing a recent file leads through OpenDocument and AddRecentFile to here.
    a->deleteLater();
  }
  recent_actions_.clear();
  if (recent_files_.empty()) {
    // An empty list shows one disabled item in place of the entries. It is kept in recent_actions_
    // too, so the next rebuild removes it.
    QAction* a = new QAction(Q("最近使ったﾌｧｲﾙ"), this);
    a->setEnabled(false);
    file_menu_->addAction(a);
    recent_actions_.push_back(a);
    return;
  }
  for (size_t i = 0; i < recent_files_.size(); ++i) {
    const int id = kRecentFirst + static_cast<int>(i);
    // The entry number is hexadecimal to give one-key mnemonics past nine: the tenth file gets
    // "&a".
    QAction* a = new QAction(QString("&%1 ").arg(i + 1, 0, 16) + FromCp932(recent_files_[i]), this);
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    file_menu_->addAction(a);
    recent_actions_.push_back(a);
  }
}

void CMainFrame::RunCommand(int id) {
  // Toolbar ids carry an offset of 100000 in actions_ and map back to the menu command here.
  if (id >= 100000) id -= 100000;
  if (id >= kRecentFirst && id < kRecentFirst + kRecentFiles) {
    const size_t i = static_cast<size_t>(id - kRecentFirst);
    if (i < recent_files_.size() && CloseDocument()) {
      const std::string path = recent_files_[i];
      if (!plat::fs::IsFile(path)) {
        EditorMessage(1, "%sが見つかりません", path.c_str());
      } else {
        OpenDocument(path);
      }
    }
    return;
  }
  switch (id) {
    case kNew:
      CloseDocument();
      break;
    case kOpen:
      OnFileOpen();
      break;
    case kSave:
      SaveDocument();
      break;
    case kSaveAs:
      SaveAs();
      break;
    case kExit:
      // close() leads to closeEvent, which can still refuse when there are unsaved changes.
      close();
      break;
    case kOpenDxf:
      OnOpenDxf();
      break;
    case kCreateDxf:
      // Tested again here because a command can also arrive through the dialog backend's handler,
      // which does not pass through the disabled menu item.
      if (!current_file.empty()) OnCreateDxf();
      break;
    case kHelpText:
      OnShowHelpText();
      break;
    case kLoadSettings:
      OnLoadSettings();
      break;
    case kAbout: {
      CTaldrinAboutDlg about;
      about.DoModal();
      WriteEditorSettings();
      break;
    }
    case kUndo:
      view_->undo();
      break;
    case kCut:
      view_->cut();
      break;
    case kCopy:
      view_->copy();
      break;
    case kPaste:
      view_->paste();
      break;
    case kSelectAll:
      view_->selectAll();
      break;
    case kFind:
      OnFind(false);
      break;
    case kReplace:
      OnFind(true);
      break;
    case kFindNext:
      // With nothing searched for yet, the find dialog opens instead; a search without a hit only
      // beeps.
      if (last_find_.isEmpty()) {
        OnFind(false);
      } else if (!FindNext(last_find_, last_match_case_)) {
        QApplication::beep();
      }
      break;
    case kSetMark:
      OnSetMark();
      break;
    case kGoToMark:
      OnGoToMark();
      break;
    case kFont:
      OnSetFont();
      break;
    case kWordWrap:
      view_->word_wrap = view_->word_wrap ? 0 : 1;
      view_->setLineWrapMode(view_->word_wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      break;
    case kToolBar:
      for (QToolBar* b : findChildren<QToolBar*>()) b->setVisible(!b->isVisible());
      break;
    case kStatusBar:
      statusBar()->setVisible(!statusBar()->isVisible());
      break;
    default:
      break;
  }
  // Handlers such as OnFileOpen set current_file after OpenDocument has already refreshed the
  // states, so they are refreshed once more here.
  UpdateCommandStates();
}

void CMainFrame::OnFileOpen() {
  ui::FileDialogRequest request;
  request.filter = "ﾃｷｽﾄﾌｧｲﾙ(*.TXT)|*.TXT|DXFﾌｧｲﾙ(*.DXF)|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||";
  request.folder = EditorSettings.FCD;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  const std::string path = result.paths[0];
  // The document is closed only after a file has been picked, so cancelling the file dialog
  // changes nothing.
  if (!CloseDocument()) return;
  current_file.clear();
  // Only a text file counts as an analysis. Any other file is shown with current_file empty, which
  // keeps the DXF command disabled.
  if (OpenDocument(path) && IsTxt(path)) current_file = path;
}

void CMainFrame::OnOpenDxf() {
  ui::FileDialogRequest request;
  request.title = "解析するＤＸＦファイルを指定します";
  request.filter = "DXFﾌｧｲﾙ(*.DXF)|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||";
  request.folder = EditorSettings.FCD;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  const std::string dxf = result.paths[0];
  plat::fs::Entry entry;
  if (!plat::fs::Stat(dxf, &entry) || entry.is_folder) {
    EditorMessage(1, "%sが見つかりません", dxf.c_str());
    return;
  }
  // A file under 20 bytes is refused before the analysis starts.
  if (entry.size < 20) {
    EditorMessage(1, "%sは壊れているかＣＡＤデータでありません", dxf.c_str());
    return;
  }
  const plat::fs::PathParts parts = plat::fs::SplitPath(dxf);
  // The analysis text goes beside the DXF with FHS put before the name: with FHS "_", /a/plan.dxf
  // gives /a/_plan.TXT.
  const std::string analysis = parts.folder + EditorSettings.FHS + parts.name + ".TXT";
  EditorSettings.FCD = parts.folder;
  current_file.clear();
  // The old document is closed only once the analysis has succeeded with 1, so a failed analysis
  // leaves it in the view.
  if (AnalyzeDxfFile(true, dxf, analysis) == 1 && CloseDocument()) {
    if (OpenDocument(analysis)) current_file = analysis;
  }
  UpdateCommandStates();
}

// Works in two calls. The first, with mode 0, takes the analysis path in buffer and leaves there
// the path used as the source for the name dialog. The second, with mode 1, writes to the chosen
// output. It needs a fresh copy of current_file because the first call's argument has been
// changed.
void CMainFrame::OnCreateDxf() {
  std::string buffer = current_file;
  if (CreateDxfFromAnalysis(0, &buffer, "") != 0) return;
  const std::string source = buffer;
  CDxfNameDlg dialog(EditorSettings.FSM, source, plat::fs::SplitPath(current_file).folder);
  if (dialog.DoModal() != ui::kIdOk) return;
  const std::string output = dialog.output_path();
  // Asked after the name dialog has closed, so refusing to overwrite ends the command without
  // writing.
  if (ConfirmOverwrite(output.c_str()) != 0) return;
  std::string analysis = current_file;
  if (CreateDxfFromAnalysis(1, &analysis, output) == 0) {
    statusBar()->showMessage(FromCp932(output) + Q("を作成しました"));
  }
  // A mark set at this point is shown whether or not the conversion succeeded. The test keeps
  // OnGoToMark from reporting that no mark is set.
  if (mark != 0) OnGoToMark();
}

void CMainFrame::OnShowHelpText() {
  const std::string path = EditorSettings.FTX + "Taldrin.txt";
  if (plat::fs::IsFile(path)) {
    if (CloseDocument()) OpenDocument(path);
    return;
  }
  const int answer = ui::MessageBox(
      "Taldrin.txtを見つけられませんでした。ご自分でを探しますか？", ui::Icon::kQuestion,
      ui::Buttons::kYesNo, ui::kIdYes);
  if (answer != ui::kIdYes) return;
  EditorMessage(1, "%s", Cp932Literal("Taldrinﾌｧｲﾙ|Taldrin.txt|全てのﾌｧｲﾙ(*.*)|*.*||").c_str());
  ui::FileDialogRequest request;
  request.title = "環境設定ファイルTaldrin.txtを指定してください";
  request.filter = "Taldrinﾌｧｲﾙ|Taldrin.txt|全てのﾌｧｲﾙ(*.*)|*.*||";
  request.folder = EditorSettings.FTX;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  // Only the folder of the chosen file is kept. Start and this command both build the path of
  // Taldrin.txt from FTX.
  EditorSettings.FTX = plat::fs::SplitPath(result.paths[0]).folder;
  if (CloseDocument()) OpenDocument(EditorSettings.FTX + "Taldrin.txt");
  WriteEditorSettings();
}

// Writes the settings out before looking for the file, then shows it as an ordinary document.
// Nothing here reads it back into EditorSettings.
void CMainFrame::OnLoadSettings() {
  WriteEditorSettings();
  const std::string path = EditorFilePath("Taldrin.CFG");
  if (!plat::fs::IsFile(path)) {
    EditorMessage(1, "%sが見つけられません。", path.c_str());
    return;
  }
  if (CloseDocument()) OpenDocument(path);
}

void CMainFrame::OnSetFont() {
  EditorFontRecord f = DefaultEditorFont();
  ReadEditorFont(&f);
  ui::FontChoice choice;
  choice.face = plat::text::DisplayText(f.face);
  // The record counts in twentieths of a point and the dialog in whole points: 180 is offered as
  // 9, and 9 is stored as 180 again. A height below 20 is offered as 1 point.
  choice.points = std::max(1, f.height / 20);
  choice.bold = (f.effects & kFontBold) != 0;
  choice.italic = (f.effects & kFontItalic) != 0;
  if (ui::ChooseFont(&choice)) {
    std::string face;
    plat::text::FromUserText(choice.face, &face);
    // The name is limited to 31 bytes and the field is zeroed before the copy, so no tail of a
    // longer earlier name remains.
    face = face.substr(0, plat::text::SafeCutLength(face, 31));
    std::memset(f.face, 0, sizeof f.face);
    std::memcpy(f.face, face.data(), face.size());
    f.height = choice.points * 20;
    // The effects are rebuilt from bold and italic alone, so any other effect flag in the old
    // record is cleared.
    f.effects = (choice.bold ? uint32_t{kFontBold} : 0u) | (choice.italic ? uint32_t{kFontItalic} : 0u);
    f.mask = kMaskBold | kMaskItalic | kMaskUnderline | kMaskStrikeOut | kMaskCharset |
             kMaskOffset | kMaskColour | kMaskFace | kMaskSize;
  }
  // Written in any case.
  if (!WriteEditorFont(f)) EditorMessage(3, "%sを作成できませんでした", "QOV_EDIT.JFN");
  ApplyEditorFont();
}

void CMainFrame::OnSetMark() {
  // The mark is the position where the cursor's line starts, not the cursor itself, so it points
  // at the whole line.
  mark = view_->textCursor().block().position();
  OnGoToMark();
}

void CMainFrame::OnGoToMark() {
  if (mark == 0) {
    ui::MessageBox("注目位置がセットされていません", ui::Icon::kNone, ui::Buttons::kOk, ui::kIdOk);
    return;
  }
  QTextCursor c(view_->document());
  // The text may have become shorter since the mark was set, so the position is limited.
  // characterCount includes the closing paragraph separator, which makes count - 1 the last valid
  // position; an empty document has count 1 and gives 0.
  c.setPosition(std::min(mark, view_->document()->characterCount() - 1));
  view_->setTextCursor(c);
  view_->ensureCursorVisible();
  // Comes last because setTextCursor signals a cursor move, and that clears the highlight.
  view_->HighlightLine(c.position());
}

// Searches from the cursor to the end of the text without starting over at the top, and selects
// the hit. The text and case choice are remembered even without a hit, for kFindNext and the next
// find dialog.
bool CMainFrame::FindNext(const QString& text, bool match_case) {
  last_find_ = text;
  last_match_case_ = match_case;
  const QTextDocument::FindFlags flags = match_case ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
  return view_->find(text, flags);
}

int CMainFrame::ReplaceAll(const QString& find, const QString& with, bool match_case) {
  if (find.isEmpty()) return 0;
  int count = 0;
  QTextCursor edit(view_->document());
  // The edit block makes all replacements a single undo step.
  edit.beginEditBlock();
  QTextCursor at(view_->document());
  const QTextDocument::FindFlags flags = match_case ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
  while (true) {
    at = view_->document()->find(find, at, flags);
    if (at.isNull()) break;
    // insertText replaces the selected hit and leaves the cursor behind the new text, so the
    // search never looks inside a replacement. Changing "a" to "aa" in "aba" gives "aabaa" with a
    // count of 2 and then ends.
    at.insertText(with);
    ++count;
  }
  edit.endEditBlock();
  return count;
}

void CMainFrame::OnFind(bool replace) {
  if (find_dialog_) find_dialog_->close();
  // The dialog is shown without blocking, so the text can be edited while it is open. The button
  // handlers read its fields through plain pointers; this holds because the fields and buttons are
  // children of the same dialog and go away together.
  auto* d = new QDialog(this);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle(Q(replace ? "置換" : "検索"));
  auto* grid = new QGridLayout(d);
  auto* what = new QLineEdit(last_find_, d);
  what->setObjectName("find");
  auto* with = new QLineEdit(d);
  with->setObjectName("replace");
  auto* match = new QCheckBox(Q("大文字と小文字を区別する(&C)"), d);
  match->setChecked(last_match_case_);
  // The labels' mnemonics move to their fields (without a buddy the '&' showed as it is).
  auto* what_label = new QLabel(Q("検索する文字列(&N):"), d);
  what_label->setBuddy(what);
  grid->addWidget(what_label, 0, 0);
  grid->addWidget(what, 0, 1);
  int row = 1;
  if (replace) {
    auto* with_label = new QLabel(Q("置換後の文字列(&P):"), d);
    with_label->setBuddy(with);
    grid->addWidget(with_label, 1, 0);
    grid->addWidget(with, 1, 1);
    row = 2;
  } else {
    // The replace field exists in both forms but joins the layout only when replacing, so here it
    // is hidden.
    with->hide();
  }
  grid->addWidget(match, row, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  auto* next = new QPushButton(Q("次を検索(&F)"), d);
  next->setObjectName("next");
  next->setDefault(true);
  buttons->addWidget(next);
  connect(next, &QPushButton::clicked, this, [this, what, match] {
    if (!FindNext(what->text(), match->isChecked())) QApplication::beep();
  });
  if (replace) {
    auto* one = new QPushButton(Q("置換して次に(&R)"), d);
    one->setObjectName("replaceOne");
    auto* all = new QPushButton(Q("すべて置換(&A)"), d);
    all->setObjectName("replaceAll");
    buttons->addWidget(one);
    buttons->addWidget(all);
    connect(one, &QPushButton::clicked, this, [this, what, with, match] {
      QTextCursor c = view_->textCursor();
      const Qt::CaseSensitivity cs = match->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
      // Replaces only when the current selection is itself a hit under the chosen case rule. A
      // first click with nothing matching selected therefore just finds the next hit, and the
      // following click replaces it.
      if (c.hasSelection() && c.selectedText().compare(what->text(), cs) == 0) c.insertText(with->text());
      FindNext(what->text(), match->isChecked());
    });
    connect(all, &QPushButton::clicked, this, [this, what, with, match] {
      ReplaceAll(what->text(), with->text(), match->isChecked());
    });
  }
  auto* cancel = new QPushButton(Q("キャンセル"), d);
  cancel->setObjectName("cancel");
  connect(cancel, &QPushButton::clicked, d, &QDialog::close);
  buttons->addWidget(cancel);
  buttons->addStretch();
  // The button column spans the rows of the fields and the check box: two when finding, three when
  // replacing.
  grid->addLayout(buttons, 0, 2, row + 1, 1);
  find_dialog_ = d;
  d->show();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!CloseDocument()) {
    event->ignore();
    return;
  }
  event->accept();
}

// Returns 0 with current_file set to the new analysis text, or -1 without touching current_file. A
// .cfg name is turned down silently, other wrong extensions and missing files with a message. The
// text is named without FHS: /a/plan.dxf gives /a/plan.TXT.
int CMainFrame::AnalyzeFromArguments(const std::string& argument) {
  if (argument.empty()) return -1;
  if (HasExtension(argument, ".cfg")) return -1;
  if (!HasExtension(argument, ".dxf")) {
    EditorMessage(1, "DXFﾌｧｲﾙでありません(%s)", argument.c_str());
    return -1;
  }
  if (!EditorFileExists(argument)) {
    EditorMessage(1, "オープンできません(%s)", argument.c_str());
    return -1;
  }
  const plat::fs::PathParts parts = plat::fs::SplitPath(argument);
  const std::string analysis = parts.folder + parts.name + ".TXT";
  EditorSettings.FCD = parts.folder;
  if (AnalyzeDxfFile(true, argument, analysis) != 1) return -1;
  current_file = analysis;
  return 0;
}

// Only the first argument is used. Without one, Taldrin.txt is shown if it exists. A text file is
// opened and taken as the analysis directly, while any other name goes through
// AnalyzeFromArguments after its own content has been shown.
void CMainFrame::Start(const std::vector<std::string>& arguments) {
  std::string argument = arguments.empty() ? std::string() : arguments[0];
  // A relative name is taken in the current folder.
  if (!argument.empty() && argument[0] != '/') argument = plat::fs::CurrentFolder() + argument;
  if (argument.empty()) {
    const std::string text = EditorSettings.FTX + "Taldrin.txt";
    if (plat::fs::IsFile(text)) OpenDocument(text);
  } else {
    // The named file is shown first, as it stands.
    if (plat::fs::IsFile(argument)) OpenDocument(argument);
    if (IsTxt(argument)) {
      current_file = argument;
    } else {
      ReadEditorSettings();
      LoadItemDictionary();
      if (AnalyzeFromArguments(argument) == 0) {
        const std::string analysis = current_file;
        view_->document()->setModified(false);
        // Replaces the raw DXF shown above with its analysis.
        if (OpenDocument(analysis)) current_file = analysis;
      } else {
        current_file = argument;
      }
    }
  }
  UpdateCommandStates();
}

int RunTaldrin(int argc, char** argv) {
  QApplication* app = plat::qt::EnsureApplication();
  if (!app) return 1;
  plat::qt::QtUiBackend ui_backend;
  plat::ui::SetBackend(&ui_backend);
  plat::qt::QtDialogBackend dialogs;
  plat::ui::SetDialogBackend(&dialogs);
  ReadEditorSettings();
  LoadItemDictionary();
  int code = 0;
  {
    // The inner block destroys the frame while both backends are still installed. They are locals
    // set by address, so they must outlive the frame and be unset before this function returns.
    CMainFrame frame;
    dialogs.SetMainWindow(&frame);
    dialogs.SetCommandHandler([&frame](int id) { frame.RunCommand(id); });
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
      std::string cp932;
      // An argument that cannot be expressed in CP932 is reported and left out, so the next one
      // moves up and may become the file that Start opens.
      if (!plat::fs::FromNative(argv[i], &cp932)) {
        EditorMessage(1, "オープンできません(%s)", argv[i]);
        continue;
      }
      arguments.push_back(cp932);
    }
    frame.show();
    frame.Start(arguments);
    code = app->exec();
    // The handler holds a reference to frame and must be gone before the frame is destroyed at the
    // end of this block.
    dialogs.SetCommandHandler({});
  }
  WriteEditorSettings();
  DeleteItemIndexFile();
  plat::ui::SetDialogBackend(nullptr);
  plat::ui::SetBackend(nullptr);
  return code;
}
