#include "icon.h"

#include <cmath>

#include "head.h"
#include "stand.h"

namespace brizel::draw_art {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char kClear = ' ', kRim = 'r', kWire = 'w', kHub = 'h', kHubLight = 'l', kPole = 'p',
               kPoleLight = 'q';
constexpr char kBlades[4] = {'1', '2', '3', '4'};  // magenta, green, yellow, cyan

}  // namespace

Palette IconPalette() {
  return {{kClear, "None"},     {kRim, "#606060"},  {kWire, "#808080"}, {kHub, "#505050"},
          {kHubLight, "#C2C4C4"}, {kPole, "#828484"}, {kPoleLight, "#C2C4C4"},
          {'1', "#FE04D4"},     {'2', "#02FCA4"},   {'3', "#FEFC04"},   {'4', "#02FCFC"}};
}

Canvas DrawIcon() {
  Canvas c(32, 32, kClear);
  constexpr double cx = 15.5, cy = 13.5, radius = 13.6;
  // Pole and a small foot below the guard.
  for (int y = 25; y <= 29; ++y) {
    c.Set(15, y, kPoleLight);
    c.Set(16, y, kPole);
  }
  c.Span(30, 11, 20, kPole);
  c.Span(30, 11, 13, kPoleLight);
  c.Span(31, 10, 21, kRim);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 32; ++x) {
      const double dx = x - cx, dy = cy - y;
      const double r = std::hypot(dx, dy);
      if (r > radius) continue;
      if (r > radius - 1.4) {
        c.Set(x, y, kRim);
        continue;
      }
      // Blades: four paddles, a quarter turn apart, one per scheme colour.
      for (int i = 0; i < 4; ++i) {
        const double phi = (35.0 + 90.0 * i) * kPi / 180.0;
        const double s = dx * std::cos(phi) + dy * std::sin(phi);
        const double t = -dx * std::sin(phi) + dy * std::cos(phi);
        const double along = (s - 7.2) / 4.6, across = (t + 0.15 * (s - 7.2)) / 3.9;
        if (s > 0 && (along * along + across * across <= 1.0 || (s < 4 && std::abs(t) < 1.2)))
          c.Set(x, y, kBlades[i]);
      }
    }
  // Radial wires over the blades.
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4.0;
    for (double r = 2.5; r < radius - 1.0; r += 0.25)
      c.Set(static_cast<int>(std::lround(cx + r * std::cos(a))),
            static_cast<int>(std::lround(cy - r * std::sin(a))), kWire);
  }
  // The hub.
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 32; ++x)
      if (std::hypot(x - cx, y - cy) <= 2.3) c.Set(x, y, kHub);
  c.Set(14, 13, kHubLight);
  c.Set(14, 14, kHubLight);
  return c;
}

Palette MenuTemplatePalette() {
  Palette p = {{'W', "#FFFFFF"}};
  for (const auto& e : HeadPalette(0)) p.push_back(e);
  p.push_back({kBaseShadow, "#020404"});
  return p;
}

Canvas DrawMenuTemplate() {
  Canvas c(34, 47, 'W');
  // The base sits one pixel right of the head; at low height the pole shows
  // from row 34 down.
  const Canvas base = DrawBase(1);
  for (int y = 34; y < 47; ++y)
    for (int x = 0; x + 1 < 34; ++x) {
      const char role = base.Get(x, y);
      if (role == kBaseKey) continue;
      // The base in the head's own four colours plus the shadow.
      const char mapped = role == kBaseLight ? kLight
                          : role == kBaseShadow ? kBaseShadow
                          : role == kBaseBody ? kGround
                                              : kGrey;
      c.Set(x + 1, y, mapped);
    }
  const HeadFrame head = DrawHeadFrame(4, 0);
  for (int y = 0; y < kCell && y < 47; ++y)
    for (int x = 0; x < 34; ++x)
      if (head.inside[static_cast<std::size_t>(y) * kCell + x]) c.Set(x, y, head.roles.Get(x, y));
  return c;
}

}  // namespace brizel::draw_art
