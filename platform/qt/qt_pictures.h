// Brizel's pictures as Qt images, for the widgets that show them (the
// version dialog's icon, the program's window icon).
#pragma once

#include <QImage>

#include "art/picture_id.h"

namespace brizel::platform::qt {

QImage PictureImage(art::PictureId id);

}  // namespace brizel::platform::qt
