// The fan head, drawn from the guard's geometry: nine angles x three blade
// phases, each in a 35 x 35 cell.
#pragma once

#include <vector>

#include "canvas.h"

namespace brizel::draw_art {

// Roles of a head cell: ground (also draws the guard), blade, light grey,
// grey.
inline constexpr char kGround = '.';
inline constexpr char kBlade = 'b';
inline constexpr char kLight = 'l';
inline constexpr char kGrey = 'd';

inline constexpr int kCell = 35;

struct HeadFrame {
  Canvas roles{kCell, kCell, kGround};
  // The frame's outline: guard, blades, hub and neck; the gaps between the
  // guard's wires stay outside.
  std::vector<bool> inside = std::vector<bool>(kCell * kCell, false);
};

// angle 0..8 (4 faces the viewer, 0 turned to the viewer's left), phase 0..2
// (each a further 30 degrees counter-clockwise).
HeadFrame DrawHeadFrame(int angle, int phase);

// The guard's columns at an angle: [left, left + width).
int GuardLeft(int angle);
int GuardWidth(int angle);

}  // namespace brizel::draw_art
