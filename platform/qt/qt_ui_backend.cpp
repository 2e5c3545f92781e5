#include "platform/qt/qt_ui_backend.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/fs/regular_file.h"
#include "platform/gdi/emf_player.h"
#include "platform/qt/qt_gdi_device.h"

namespace plat::qt {
namespace {

struct ButtonInfo {
  QMessageBox::StandardButton button;
  int id;
  const char* caption;
};

constexpr std::array<ButtonInfo, 7> kButtons = {{
    {QMessageBox::Ok, ui::kIdOk, "OK"},
    {QMessageBox::Cancel, ui::kIdCancel, "キャンセル"},
    {QMessageBox::Abort, ui::kIdAbort, "中止(&A)"},
    {QMessageBox::Retry, ui::kIdRetry, "再試行(&R)"},
    {QMessageBox::Ignore, ui::kIdIgnore, "無視(&I)"},
    {QMessageBox::Yes, ui::kIdYes, "はい(&Y)"},
    {QMessageBox::No, ui::kIdNo, "いいえ(&N)"},
}};

QMessageBox::StandardButtons ButtonSet(ui::Buttons buttons) {
  switch (buttons) {
    case ui::Buttons::kOk: return QMessageBox::Ok;
    case ui::Buttons::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case ui::Buttons::kYesNo: return QMessageBox::Yes | QMessageBox::No;
    case ui::Buttons::kYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case ui::Buttons::kRetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case ui::Buttons::kAbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon BoxIcon(ui::Icon icon) {
  switch (icon) {
    case ui::Icon::kNone: return QMessageBox::NoIcon;
    case ui::Icon::kInformation: return QMessageBox::Information;
    case ui::Icon::kWarning: return QMessageBox::Warning;
    case ui::Icon::kQuestion: return QMessageBox::Question;
    case ui::Icon::kError: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// The clipboard formats of a metafile: the names Linux programs look for, and the PNG.
constexpr const char* kEmfFormats[] = {"image/emf", "image/x-emf"};
constexpr const char* kPngFormat = "image/png";
// Longest side of the PNG picture of a metafile, in pixels.
constexpr double kMaxPictureSide = 4096;

QClipboard* Clipboard() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  return QGuiApplication::clipboard();
}

// The metafile played onto a white picture of its frame, at the reference device's pixels
// (smaller when that would pass kMaxPictureSide). Empty when it cannot be played.
QByteArray MetafilePng(const std::vector<uint8_t>& emf) {
  gdi::EmfSummary summary;
  std::string error;
  if (!gdi::ReadEmfSummary(emf, &summary, &error) || summary.millimetres.cx <= 0 ||
      summary.millimetres.cy <= 0) {
    return {};
  }
  const double px_x = summary.device.cx / (summary.millimetres.cx * 100.0);
  const double px_y = summary.device.cy / (summary.millimetres.cy * 100.0);
  const double w = (summary.frame.right - summary.frame.left) * px_x;
  const double h = (summary.frame.bottom - summary.frame.top) * px_y;
  if (!(w >= 1 && h >= 1)) return {};
  const double scale = std::min(1.0, kMaxPictureSide / std::max(w, h));
  QImage image(std::max(1, static_cast<int>(std::lround(w * scale))),
               std::max(1, static_cast<int>(std::lround(h * scale))), QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.translate(-summary.frame.left * px_x, -summary.frame.top * px_y);
    QtGdiDevice device(&painter);
    gdi::PlayEmf(emf, device, &error);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return png;
}

// A metafile file offered on the clipboard: its bytes (and its picture) are read when a
// program asks for them, not held while nobody does.
class MetafileFileData : public QMimeData {
 public:
  explicit MetafileFileData(std::string path) : path_(std::move(path)) {}

  QStringList formats() const override {
    QStringList all;
    for (const char* format : kEmfFormats) all << QString::fromLatin1(format);
    all << QString::fromLatin1(kPngFormat);
    return all;
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType /*type*/) const override {
    if (!hasFormat(mime)) return {};
    std::vector<uint8_t> emf;
    if (fs::ReadRegularFile(path_, INT64_MAX, &emf) != fs::ReadStatus::kRead || emf.empty()) {
      return {};
    }
    if (mime == QString::fromLatin1(kPngFormat)) return MetafilePng(emf);
    return QByteArray(reinterpret_cast<const char*>(emf.data()), static_cast<qsizetype>(emf.size()));
  }

 private:
  std::string path_;  // CP932
};

}  // namespace

void PrepareMessageBox(QMessageBox& box, const ui::MessageBoxRequest& request) {
  box.setIcon(BoxIcon(request.icon));
  box.setWindowTitle(QString::fromStdString(request.caption));
  box.setText(QString::fromStdString(request.text));
  box.setStandardButtons(ButtonSet(request.buttons));
  QPushButton* first = nullptr;
  for (const ButtonInfo& b : kButtons) {
    auto* button = qobject_cast<QPushButton*>(box.button(b.button));
    if (!button) continue;
    button->setText(QString::fromUtf8(b.caption));
    if (b.id == request.default_button) box.setDefaultButton(button);
    if (!first) first = button;
  }
  // A default the box does not carry falls back to its first button, as the system does.
  if (!box.defaultButton() && first) box.setDefaultButton(first);
}

int QtUiBackend::ShowMessageBox(const ui::MessageBoxRequest& request) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return request.default_button;
  QWidget* owner = QApplication::activeWindow();
  QMessageBox box(owner);
  PrepareMessageBox(box, request);
  // A box of a program that is not in front (one just started by the launcher, whose
  // dialog stays open) comes above the other programs' windows instead of waiting unseen
  // behind them.
  if (owner == nullptr) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.exec();
  QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  for (const ButtonInfo& b : kButtons) {
    if (b.button == clicked) return b.id;
  }
  // Closed without a button (only possible where an escape button exists).
  return request.buttons == ui::Buttons::kOk ? ui::kIdOk : ui::kIdCancel;
}

void QtUiBackend::PlaySound(ui::Sound) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

bool QtUiBackend::SetClipboardText(std::string_view utf8) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  return true;
}

bool QtUiBackend::GetClipboardText(std::string* utf8) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  *utf8 = clipboard->text().toStdString();
  return true;
}

// The toolkit's clipboard needs no opening: taking it succeeds while the application runs,
// and letting it go does nothing.
bool QtUiBackend::OpenClipboard() { return Clipboard() != nullptr; }

bool QtUiBackend::EmptyClipboard() {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  clipboard->clear();
  return true;
}

bool QtUiBackend::SetClipboardMetafile(const std::vector<uint8_t>& emf) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard || emf.empty()) return false;
  auto* data = new QMimeData;
  const QByteArray bytes(reinterpret_cast<const char*>(emf.data()),
                         static_cast<qsizetype>(emf.size()));
  for (const char* format : kEmfFormats) data->setData(QString::fromLatin1(format), bytes);
  const QByteArray png = MetafilePng(emf);
  if (!png.isEmpty()) data->setData(QString::fromLatin1(kPngFormat), png);
  clipboard->setMimeData(data);
  return true;
}

bool QtUiBackend::SetClipboardMetafileFile(std::string_view path) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard || path.empty()) return false;
  clipboard->setMimeData(new MetafileFileData(std::string(path)));
  return true;
}

bool QtUiBackend::CloseClipboard() { return Clipboard() != nullptr; }

bool QtUiBackend::GetClipboardMetafile(std::vector<uint8_t>* emf) {
  QClipboard* clipboard = Clipboard();
  if (!clipboard) return false;
  const QMimeData* data = clipboard->mimeData();
  if (!data) return false;
  for (const char* format : kEmfFormats) {
    const QByteArray bytes = data->data(QString::fromLatin1(format));
    if (bytes.isEmpty()) continue;
    emf->assign(bytes.begin(), bytes.end());
    return true;
  }
  return false;
}

}  // namespace plat::qt
