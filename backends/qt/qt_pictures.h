// Brizel's pictures as Qt images, for the widgets that show them (the
// version dialog's icon, the program's window icon).
#pragma once

#include <QIcon>
#include <QImage>

#include "art/pictures.h"

namespace brizel::backends::qt {

QImage PictureImage(platform::PictureId id);

// The picture as a window icon. Qt's own icon of a pixmap keeps each size it
// hands out in the application's pixmap cache, whose 30 s clean-up timer then
// puts a deadline into every wait of the event loop (a kernel timer armed and
// cancelled a hundred times a second while the fan spins); this one hands
// out its pixmap, scaled when asked for another size, and keeps nothing.
QIcon PictureIcon(platform::PictureId id);

}  // namespace brizel::backends::qt
