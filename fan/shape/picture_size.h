// A picture's size in twips: its pixels (art/pictures.h), 15 twips each. The
// windows that show a picture whole are sized by it.
#pragma once

#include "platform/picture_id.h"

namespace brizel::shape {

struct TwipsSize {
  float width, height;
};

TwipsSize PictureSizeInTwips(platform::PictureId id);

}  // namespace brizel::shape
