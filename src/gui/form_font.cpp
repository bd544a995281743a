/*
 * Picks one font family for all forms on the first call and reuses it, so that only the pixel size
 * varies.
 */
#include "gui/form_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace gui {

QFont FormFont(int pixels) {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif"}) {
      if (installed.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) {
        return QString::fromLatin1(name);
      }
    }
    // The face the font configuration picks for a generic sans request.
    QFont probe(QStringLiteral("sans-serif"));
    probe.setStyleHint(QFont::SansSerif);
    // QFontInfo names the face really matched, not the generic name requested.
    return QFontInfo(probe).family();
  }();
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace gui
