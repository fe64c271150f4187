// The base (the stand: foot, collar and pole) and the head sheets, in each
// colour scheme's colours.
#pragma once

#include "canvas.h"

namespace brizel::draw_art {

// Roles of a base picture.
inline constexpr char kBaseKey = '.';
inline constexpr char kBaseLight = 'l';
inline constexpr char kBaseShadow = 'k';
inline constexpr char kBaseBody = 'b';
inline constexpr char kBasePole = 'p';
inline constexpr char kBaseCollarShade = 's';

// The stand, 34 x 47, its pole drawn from `pole_top` down to row 33.
Canvas DrawBase(int pole_top);

// Colours of scheme 0..3.
Palette HeadPalette(int scheme);
Palette BasePalette(int scheme);
// The grey stand's colours, on white.
Palette GreyBasePalette();

}  // namespace brizel::draw_art
