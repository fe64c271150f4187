/*
 * Copies a decoded picture pixel by pixel into a 32-bit ARGB QImage; one without width or height
 * gives a null QImage.
 */
#include "platform/qt/qt_pictures.h"

#include "art/xpm.h"

namespace brizel::platform::qt {

QImage PictureImage(art::PictureId id) {
  const art::Image& image = art::DecodedPicture(id);
  if (image.width <= 0 || image.height <= 0) return {};
  QImage out(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.width; ++x) row[x] = image.At(x, y);
  }
  return out;
}

}  // namespace brizel::platform::qt
