// The program icon and the head window's size template.
#pragma once

#include "canvas.h"

namespace brizel::draw_art {

Canvas DrawIcon();
Palette IconPalette();

// The whole fan at low height, facing the viewer, on white (scheme 0).
Canvas DrawMenuTemplate();
Palette MenuTemplatePalette();

}  // namespace brizel::draw_art
