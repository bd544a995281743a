// Draws the pictures that ship with the program: the product picture of the
// main window (400 x 128, and 800 x 256 as product@2x.png for screens of
// twice the density), the tiling background paper of the generated pages
// (bkground.jpg) and the program's icon (surfkeep.png, and the desktop's
// icon theme in icons/hicolor/). Everything is computed here, so the
// pictures can be made again at any time:
//
//   surfkeep-make-pictures OUTPUT_DIR
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator, so that every run draws the same paper.
struct Lcg {
  std::uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

QPainterPath Wave(double width, double base, double amplitude, double length, double phase) {
  QPainterPath path;
  path.moveTo(0, base);
  for (int x = 0; x <= width; ++x) {
    path.lineTo(x, base + amplitude * std::sin(2 * kPi * x / length + phase));
  }
  return path;
}

// The product picture drawn at scale times its size. The waves keep to the
// bottom band, below the lowest line of text.
QImage ProductPicture(int scale) {
  QImage image(400 * scale, 128 * scale, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(scale, scale);
  QLinearGradient sky(0, 0, 0, 128);
  sky.setColorAt(0.0, QColor(8, 40, 72));
  sky.setColorAt(0.55, QColor(18, 96, 120));
  sky.setColorAt(1.0, QColor(10, 70, 50));
  p.fillRect(QRect(0, 0, 400, 128), sky);

  // Rolling waves along the bottom, back to front: their crests stay below
  // row 100, clear of the text above them (whose box ends at row 88).
  const QColor waves[] = {QColor(30, 140, 150), QColor(40, 170, 140), QColor(70, 200, 120)};
  for (int k = 0; k < 3; ++k) {
    const double base = 105 + 8 * k, amplitude = 4 - k;
    QPainterPath path = Wave(400, base, amplitude, 120 - 25 * k, k * 1.7);
    path.lineTo(400, 128);
    path.lineTo(0, 128);
    path.closeSubpath();
    p.fillPath(path, waves[k]);
    p.setPen(QPen(QColor(220, 255, 235, 150), 1.2));
    p.drawPath(Wave(400, base, amplitude, 120 - 25 * k, k * 1.7));
  }

  // The "kept page": a sheet with lines and a folded corner, on the left.
  QPainterPath sheet;
  sheet.moveTo(26, 14);
  sheet.lineTo(70, 14);
  sheet.lineTo(84, 28);
  sheet.lineTo(84, 84);
  sheet.lineTo(26, 84);
  sheet.closeSubpath();
  p.fillPath(sheet, QColor(250, 250, 240));
  p.setPen(QPen(QColor(20, 60, 40), 1.5));
  p.drawPath(sheet);
  QPainterPath fold;
  fold.moveTo(70, 14);
  fold.lineTo(70, 28);
  fold.lineTo(84, 28);
  p.drawPath(fold);
  p.setPen(QPen(QColor(0, 120, 60), 2));
  for (int y = 38; y <= 74; y += 9) p.drawLine(34, y, y == 74 ? 60 : 76, y);

  // The name and what the program does.
  QFont title(QStringLiteral("sans-serif"));
  title.setStyleHint(QFont::SansSerif);
  title.setBold(true);
  title.setPixelSize(44);
  p.setFont(title);
  p.setPen(QColor(0, 30, 20, 160));
  p.drawText(QRect(104, 10, 290, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Surfkeep"));
  p.setPen(QColor(120, 255, 140));
  p.drawText(QRect(102, 8, 290, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Surfkeep"));

  QFont line(QStringLiteral("sans-serif"));
  line.setStyleHint(QFont::SansSerif);
  line.setPixelSize(12);
  p.setFont(line);
  p.setPen(QColor(230, 250, 240));
  p.drawText(QRect(104, 58, 290, 18), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Cache index, bookmark list and saved pages"));
  line.setPixelSize(11);
  p.setFont(line);
  p.setPen(QColor(190, 230, 215));
  p.drawText(QRect(104, 74, 290, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("for browsing off-line   \u2022   32 ver. 5.00"));
  p.end();
  return image;
}

// Pale paper with fibres. Every term repeats over the tile, so the picture
// tiles without seams.
QImage BackgroundPaper() {
  const int n = 128;
  QImage image(n, n, QImage::Format_RGB32);
  Lcg rng{20261222u};
  struct Term {
    int fx, fy;
    double phase, weight;
  };
  Term terms[24];
  for (Term& t : terms) {
    t.fx = 1 + static_cast<int>(rng.Next() * 9);
    t.fy = static_cast<int>(rng.Next() * 9) - 4;
    t.phase = rng.Next() * 2 * kPi;
    t.weight = 0.4 + rng.Next();
  }
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      double v = 0;
      for (const Term& t : terms) {
        v += t.weight * std::sin(2 * kPi * (t.fx * x + t.fy * y) / n + t.phase);
      }
      double grain = (rng.Next() - 0.5) * 6;
      int shade = static_cast<int>(v * 1.6 + grain);
      image.setPixel(x, y,
                     qRgb(std::clamp(246 + shade, 0, 255), std::clamp(242 + shade, 0, 255),
                          std::clamp(226 + shade, 0, 255)));
    }
  }
  return image;
}

QImage Icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);
  QRadialGradient disc(32, 26, 36);
  disc.setColorAt(0, QColor(60, 230, 120));
  disc.setColorAt(1, QColor(0, 110, 60));
  p.setBrush(disc);
  p.setPen(QPen(QColor(0, 60, 30), 2));
  p.drawEllipse(QRectF(3, 3, 58, 58));
  QPainterPath wave = Wave(64, 40, 4, 32, 0.5);
  wave.lineTo(64, 64);
  wave.lineTo(0, 64);
  wave.closeSubpath();
  p.setClipRegion(QRegion(4, 4, 56, 56, QRegion::Ellipse));
  p.fillPath(wave, QColor(20, 120, 160));
  p.setClipping(false);
  QFont letter(QStringLiteral("sans-serif"));
  letter.setStyleHint(QFont::SansSerif);
  letter.setBold(true);
  letter.setPixelSize(34);
  p.setFont(letter);
  p.setPen(QColor(255, 255, 240));
  p.drawText(QRectF(0, 2, 64, 44), Qt::AlignCenter, QStringLiteral("S"));
  p.end();
  return image;
}

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
  if (image.save(path, format, quality)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: surfkeep-make-pictures OUTPUT_DIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
  bool ok = Save(ProductPicture(1), out + "product.png", "PNG");
  ok = Save(ProductPicture(2), out + "product@2x.png", "PNG") && ok;
  ok = Save(BackgroundPaper(), out + "bkground.jpg", "JPEG", 90) && ok;
  ok = Save(Icon(64), out + "surfkeep.png", "PNG") && ok;
  // The desktop's icon theme, at the sizes its folders hold.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString dir = out + QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
    if (!QDir().mkpath(dir)) {
      std::fprintf(stderr, "cannot make %s\n", qPrintable(dir));
      ok = false;
      continue;
    }
    ok = Save(Icon(size), dir + QStringLiteral("/surfkeep.png"), "PNG") && ok;
  }
  return ok ? 0 : 1;
}
