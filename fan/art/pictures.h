// The pictures built into the program, as XPM arrays (see art.md in docs/).
#pragma once

#include "platform/picture_id.h"

namespace brizel::art {

// The pictures' names are the platform's.
using platform::BasePicture;
using platform::HeadSheet;
using platform::kPictureCount;
using platform::PictureId;

struct PictureSize {
  int width, height;
};

// The picture's XPM array; null for an id out of range.
const char* const* PictureXpm(PictureId id);
// The picture's size in pixels, as its catalogue entry fixes it.
PictureSize PictureSizeOf(PictureId id);

}  // namespace brizel::art
