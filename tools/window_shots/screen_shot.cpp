// Writes a PNG of the whole screen of the display it runs on (an X server under Xvfb, with
// a window manager): the programs' real windows and boxes as a user sees them, for a person
// to look at. screen_shot <png>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen_shot <png>\n");
    return 2;
  }
  QApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "screen_shot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
