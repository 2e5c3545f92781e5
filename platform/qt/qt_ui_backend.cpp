#include "platform/qt/qt_ui_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <array>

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

}  // namespace

int QtUiBackend::ShowMessageBox(const ui::MessageBoxRequest& request) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return request.default_button;
  QMessageBox box(BoxIcon(request.icon), QString::fromStdString(request.caption),
                  QString::fromStdString(request.text), ButtonSet(request.buttons),
                  QApplication::activeWindow());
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

}  // namespace plat::qt
