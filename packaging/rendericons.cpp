// Renders the program icon, painted in code, into the PNG files of the
// icon theme at build time (offscreen, no display needed):
//   varnel-render-icons THEMEDIR SIZE...
// writes THEMEDIR/<size>x<size>/apps/varnel.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <iostream>

#include "reader/icons.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::cerr << "Aufruf: varnel-render-icons THEMAVERZEICHNIS GROESSE...\n";
    return 1;
  }
  const QString theme = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    if (!ok || size < 1 || size > 1024) {
      std::cerr << "varnel-render-icons: ungültige Größe " << argv[i] << "\n";
      return 1;
    }
    const QString dir = QString("%1/%2x%2/apps").arg(theme).arg(size);
    const QString file = dir + "/varnel.png";
    if (!QDir().mkpath(dir) || !ProgramIconPixmap(size).save(file, "PNG")) {
      std::cerr << "varnel-render-icons: " << file.toStdString()
                << " kann nicht geschrieben werden\n";
      return 1;
    }
  }
  return 0;
}
