// The common dialogs of the Qt dialog backend: Qt's own file, folder, colour and font
// dialogs (the toolkit's widgets, not the desktop's, so an option panel can join the file
// dialog), and the font families from fontconfig through Qt.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QImage>

#include "platform/fs/fs.h"
#include "platform/qt/qt_ui_dialog_window.h"
#include "platform/qt/qt_ui_dialogs.h"
#include "platform/text/cp932.h"
#include "platform/ui/dialog_events.h"

namespace plat::qt {
namespace {

QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A pattern of the drawings' home platform as a Qt pattern: names match whatever their
// case, and "*.*" matches every name.
QString CaseBlindPattern(const QString& pattern) {
  if (pattern == "*.*") return "*";
  QString out;
  for (QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += QString("[%1%2]").arg(c.toLower()).arg(c.toUpper());
    } else {
      out += c;
    }
  }
  return out;
}

QStringList NameFilters(std::string_view filter) {
  QStringList filters;
  for (const ui::FileFilter& f : ui::ParseFileFilter(filter)) {
    QStringList patterns;
    for (const QString& p : Q(f.patterns).split(';', Qt::SkipEmptyParts)) {
      patterns << CaseBlindPattern(p.trimmed());
    }
    // Qt reads the patterns from the last parentheses of the entry.
    filters << Q(f.description) + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

// A CP932 path as a Linux name for Qt; empty when it has none.
QString NativeName(const std::string& cp932) {
  std::string native;
  if (cp932.empty() || !fs::ToNative(cp932, &native)) return {};
  return QString::fromStdString(native);
}

// A Linux name as a CP932 path; false, with a message, when it has none.
bool ProgramPath(const QString& native, std::string* cp932) {
  if (fs::FromNative(native.toStdString(), cp932)) return true;
  ui::MessageBox(native.toStdString() +
                     "\n\nこの名前は Shift-JIS で表せないため使えません。",
                 ui::Icon::kWarning, ui::Buttons::kOk, ui::kIdOk);
  return false;
}

QWidget* Owner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QStringList SetUpFileDialog(QFileDialog& dialog, const ui::FileDialogRequest& request,
                            QtDialogWindow** panel) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The list shows the filters' own descriptions, not the case-blind patterns made of them.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save           ? QFileDialog::AnyFile
                     : request.multi_select ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
  QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    int index = std::clamp(request.filter_index, 1, static_cast<int>(filters.size())) - 1;
    dialog.selectNameFilter(filters[index]);
  }
  QString folder = NativeName(request.folder);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (!request.file_name.empty()) {
    dialog.selectFile(Q(text::DisplayText(request.file_name)));
  }
  if (!request.default_ext.empty()) dialog.setDefaultSuffix(Q(request.default_ext));

  *panel = nullptr;
  if (request.panel) {
    *panel = new QtDialogWindow(*request.panel, &dialog, /*modal=*/false);
    (*panel)->setWindowFlags(Qt::Widget);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      grid->addWidget(*panel, grid->rowCount(), 0, 1, grid->columnCount());
    }
    ui::DialogEvents::Attach(*request.panel, *panel);
  }
  // Room for the file list beside the panel: with the panel under it, the dialog's own size
  // left two and a half rows of files.
  constexpr int kMinWidth = 720;
  constexpr int kListRoom = 260;
  const QSize hint = dialog.sizeHint();
  dialog.resize(std::max(hint.width(), kMinWidth),
                *panel != nullptr ? std::max(hint.height(), (*panel)->height() + kListRoom + 120) : hint.height());
  return filters;
}

void DetachPanel(const ui::FileDialogRequest& request, QtDialogWindow* panel) {
  if (!panel) return;
  ui::DialogEvents::Detach(*request.panel);
  panel->Disconnect();
}

}  // namespace

QImage RenderFileDialog(const ui::FileDialogRequest& request) {
  QFileDialog dialog(nullptr, Q(request.title));
  dialog.setAttribute(Qt::WA_DontShowOnScreen);
  QtDialogWindow* panel = nullptr;
  SetUpFileDialog(dialog, request, &panel);
  dialog.show();
  // The folder's listing fills in over a few turns of the event loop.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QImage image = dialog.grab().toImage();
  dialog.hide();
  DetachPanel(request, panel);
  return image;
}

int QtDialogBackend::RunFileDialog(const ui::FileDialogRequest& request,
                                   ui::FileDialogResult* result) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return ui::kIdCancel;
  QFileDialog dialog(Owner(), Q(request.title));
  QtDialogWindow* panel = nullptr;
  const QStringList filters = SetUpFileDialog(dialog, request, &panel);
  bool accepted = dialog.exec() == QDialog::Accepted;
  DetachPanel(request, panel);
  if (!accepted) return ui::kIdCancel;

  result->paths.clear();
  for (const QString& name : dialog.selectedFiles()) {
    std::string path;
    if (!ProgramPath(name, &path)) return ui::kIdCancel;
    result->paths.push_back(std::move(path));
  }
  qsizetype index = filters.indexOf(dialog.selectedNameFilter());
  result->filter_index = index < 0 ? request.filter_index : static_cast<int>(index) + 1;
  return result->paths.empty() ? ui::kIdCancel : ui::kIdOk;
}

bool QtDialogBackend::ChooseFolder(std::string* folder, std::string_view title_utf8) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  // A prompt written for the system's folder chooser may break its line; a window title
  // shows a line break as a box.
  QString title = Q(title_utf8);
  title.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  QString chosen = QFileDialog::getExistingDirectory(
      Owner(), title, NativeName(*folder),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty()) return false;
  while (chosen.size() > 1 && chosen.endsWith('/')) chosen.chop(1);
  std::string path;
  if (!ProgramPath(chosen, &path)) return false;
  *folder = std::move(path);
  return true;
}

bool QtDialogBackend::ChooseColour(uint32_t* colour) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QColor start(*colour & 0xFF, (*colour >> 8) & 0xFF, (*colour >> 16) & 0xFF);
  QColor chosen = QColorDialog::getColor(start, Owner());
  if (!chosen.isValid()) return false;
  *colour = static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << 8) |
            (static_cast<uint32_t>(chosen.blue()) << 16);
  return true;
}

bool QtDialogBackend::ChooseFont(ui::FontChoice* font) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QFont start(Q(font->face), font->points > 0 ? font->points : 10);
  start.setBold(font->bold);
  start.setItalic(font->italic);
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, start, Owner());
  if (!ok) return false;
  font->face = chosen.family().toStdString();
  font->points = chosen.pointSize();
  font->bold = chosen.bold();
  font->italic = chosen.italic();
  return true;
}

std::vector<std::string> QtDialogBackend::JapaneseFontFamilies() {
  std::vector<std::string> families;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return families;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    if (QFontDatabase::isSmoothlyScalable(family)) families.push_back(family.toStdString());
  }
  return families;
}

}  // namespace plat::qt
