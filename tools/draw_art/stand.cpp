#include "stand.h"

#include "head.h"

namespace brizel::draw_art {
namespace {

struct Scheme {
  const char* ground;  // the head's ground and guard
  const char* blade;
  const char* body;    // the base's body
  const char* pole;    // the pole's two body columns
  const char* collar_shade;
};

constexpr Scheme kSchemes[4] = {
    {"#666464", "#02FCFC", "#666464", "#828484", "#666464"},  // Basic
    {"#9604A4", "#FE04D4", "#BA5CC4", "#BA5CC4", "#9604A4"},  // Pink
    {"#0E642C", "#02FCA4", "#5E9C74", "#5E9C74", "#0E642C"},  // Green
    {"#666C0C", "#FEFC04", "#9A9C5C", "#9A9C5C", "#666C0C"},  // Yellow
};

}  // namespace

Palette HeadPalette(int scheme) {
  return {{kGround, kSchemes[scheme].ground},
          {kBlade, kSchemes[scheme].blade},
          {kLight, "#C2C4C4"},
          {kGrey, "#828484"}};
}

Palette BasePalette(int scheme) {
  return {{kBaseKey, "#FEFCFC"},           {kBaseLight, "#C2C4C4"},
          {kBaseShadow, "#020404"},        {kBaseBody, kSchemes[scheme].body},
          {kBasePole, kSchemes[scheme].pole}, {kBaseCollarShade, kSchemes[scheme].collar_shade}};
}

Palette GreyBasePalette() {
  return {{kBaseKey, "#FFFFFF"},    {kBaseLight, "#D4D4D4"}, {kBaseShadow, "#202020"},
          {kBaseBody, "#808080"},   {kBasePole, "#A0A0A0"},  {kBaseCollarShade, "#606060"}};
}

Canvas DrawBase(int pole_top) {
  Canvas c(34, 47, kBaseKey);
  // Pole: a highlight column and two body columns.
  for (int y = pole_top; y <= 33; ++y) {
    c.Set(15, y, kBaseLight);
    c.Set(16, y, kBasePole);
    c.Set(17, y, kBasePole);
  }
  // Collar, rows 34..37: lit on the left, shaded on the right and below.
  for (int y = 34; y <= 37; ++y) {
    c.Set(14, y, kBaseLight);
    c.Span(y, 15, 16, kBaseBody);
    c.Span(y, 17, 18, kBaseCollarShade);
  }
  c.Span(37, 15, 18, kBaseCollarShade);
  // Foot, rows 38..45: a low dome, its rows widening to column 5..27.
  struct Row {
    int y, left, right;
  };
  constexpr Row kFoot[] = {{38, 8, 24}, {39, 7, 25}, {40, 6, 26}, {41, 6, 26},
                           {42, 5, 27}, {43, 5, 27}, {44, 5, 27}, {45, 6, 26}};
  for (const Row& r : kFoot) c.Span(r.y, r.left, r.right, kBaseBody);
  // Light along the top and the upper left edge.
  c.Span(38, 8, 13, kBaseLight);
  c.Span(39, 7, 9, kBaseLight);
  c.Set(6, 40, kBaseLight);
  c.Set(6, 41, kBaseLight);
  c.Set(5, 42, kBaseLight);
  c.Set(5, 43, kBaseLight);
  // The shadow line: along the bottom and round the lower corners.
  c.Span(45, 6, 26, kBaseShadow);
  c.Set(5, 44, kBaseShadow);
  c.Set(27, 44, kBaseShadow);
  c.Set(27, 43, kBaseShadow);
  c.Set(26, 41, kBaseShadow);
  c.Set(27, 42, kBaseShadow);
  return c;
}

}  // namespace brizel::draw_art
