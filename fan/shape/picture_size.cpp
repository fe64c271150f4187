/*
 * Turns a picture's pixel size into twips as floats: a picture 20 pixels wide gives a width of
 * 300.
 */
#include "shape/picture_size.h"

#include "art/pictures.h"
#include "platform/twips.h"

namespace brizel::shape {

TwipsSize PictureSizeInTwips(platform::PictureId id) {
  const art::PictureSize pixels = art::PictureSizeOf(id);
  return {static_cast<float>(pixels.width * platform::kTwipsPerPixel),
          static_cast<float>(pixels.height * platform::kTwipsPerPixel)};
}

}  // namespace brizel::shape
