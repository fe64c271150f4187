// The remote: its body, the pressed look with the signal arcs, its buttons.
#pragma once

#include "canvas.h"

namespace brizel::draw_art {

inline constexpr char kRemoteKey = '.';

Canvas DrawRemote(bool pressed);
Palette RemotePalette();

// The buttons: faster, slower, power, swing.
Canvas DrawButton(int which);
Palette ButtonPalette();

}  // namespace brizel::draw_art
