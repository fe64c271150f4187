/*
 * Turns decoded art into Qt images and into an icon that scales one held pixmap on request.
 * PictureIcon builds on PictureImage, so a picture without pixels becomes a null pixmap, which the
 * engine returns unscaled.
 */
#include "backends/qt/qt_pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include "art/xpm.h"

namespace brizel::backends::qt {
namespace {

class PictureIconEngine final : public QIconEngine {
 public:
  explicit PictureIconEngine(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    painter->drawPixmap(rect, pixmap_);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (size == pixmap_.size() || pixmap_.isNull()) return pixmap_;
    return pixmap_.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    // The size pixmap() will really give: a 32x32 picture asked for at 48x24 comes out 24x24.
    return pixmap_.size().scaled(size, Qt::KeepAspectRatio);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {pixmap_.size()}; }
  QIconEngine* clone() const override { return new PictureIconEngine(pixmap_); }

 private:
  QPixmap pixmap_;
};

}  // namespace

QImage PictureImage(platform::PictureId id) {
  const art::Image& image = art::DecodedPicture(id);
  if (image.width <= 0 || image.height <= 0) return {};
  QImage out(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    // QRgb is one 32-bit ARGB value, which matches Format_ARGB32; another format would need
    // another row type.
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.width; ++x) row[x] = image.At(x, y);
  }
  return out;
}

QIcon PictureIcon(platform::PictureId id) {
  // The QIcon owns the engine and deletes it. QPixmap needs the GUI application to exist first.
  return QIcon(new PictureIconEngine(QPixmap::fromImage(PictureImage(id))));
}

}  // namespace brizel::backends::qt
