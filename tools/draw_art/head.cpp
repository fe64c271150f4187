#include "head.h"

#include <cmath>

namespace brizel::draw_art {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTop = 1, kBottom = 33;     // the guard's rows
constexpr double kCentreY = 17.0;
constexpr double kRadius = 16.5;          // the rim's outer edge, unscaled
constexpr double kRimWidth = 1.3;
constexpr double kHubRadius = 2.7;
constexpr int kNeckLeft = 16;             // the neck stands over the pole
constexpr int kSubsamples = 4;

// Where a pixel of a head at one angle lies on the guard's plane.
// The guard is a shallow dome: a point `depth` pixels in front of the rim's
// plane shows shifted sideways by depth x `lean` when the head is turned, so
// the hub and the wires' middles move towards the side the head faces.
struct View {
  double cx, sx;  // guard centre column; horizontal scale (1 facing the viewer)
  double lean;    // sine of the turn, negative when turned to the viewer's left
  double U(double px, double depth) const { return (px - cx - depth * lean) / sx; }
  double V(double py) const { return kCentreY - py; }
  double Px(double u, double depth) const { return cx + u * sx + depth * lean; }
  double Py(double v) const { return kCentreY - v; }
};

constexpr double kDomeDepth = 3.5;   // the hub's height above the rim's plane
constexpr double kBladeDepth = 1.2;  // the blades turn behind the front guard
double DomeDepth(double r) { return kDomeDepth * (1.0 - (r / kRadius) * (r / kRadius)); }

bool InEllipse(double px, double py, const View& view, double radius, double depth = 0.0) {
  const double du = (px - view.cx - depth * view.lean) / (view.sx * radius);
  const double dv = (py - kCentreY) / radius;
  return du * du + dv * dv <= 1.0;
}

// One blade, in its own frame: s along its axis from the hub, t across it.
// A broad paddle on a short stem, its leading edge swept back a little.
bool InBlade(double s, double t) {
  if (s < 0.0) return false;
  if (s < 5.0 && std::abs(t) <= 1.3) return true;  // stem
  const double along = (s - 8.8) / 5.9;
  const double across = (t + 0.18 * (s - 8.8)) / 5.0;
  return along * along + across * across <= 1.0;
}

bool BladeCovers(double px, double py, const View& view, int phase) {
  const double u = view.U(px, kBladeDepth), v = view.V(py);
  for (int i = 0; i < 4; ++i) {
    const double phi = (20.0 + 90.0 * i + 30.0 * phase) * kPi / 180.0;
    const double s = u * std::cos(phi) + v * std::sin(phi);
    const double t = -u * std::sin(phi) + v * std::cos(phi);
    if (InBlade(s, t)) return true;
  }
  return false;
}

// A one-pixel line from (x0, y0) to (x1, y1), one pixel per step of its
// longer axis.
template <typename Plot>
void Line(double x0, double y0, double x1, double y1, Plot plot) {
  const double dx = x1 - x0, dy = y1 - y0;
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy))));
  for (int i = 0; i <= steps; ++i) {
    const double f = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    plot(static_cast<int>(std::lround(x0 + f * dx)), static_cast<int>(std::lround(y0 + f * dy)));
  }
}

}  // namespace

int GuardWidth(int angle) { return angle <= 4 ? 25 + 2 * angle : 33 - 2 * (angle - 4); }
int GuardLeft(int angle) { return angle <= 4 ? 1 : 1 + 2 * (angle - 4); }

HeadFrame DrawHeadFrame(int angle, int phase) {
  HeadFrame frame;
  const int left = GuardLeft(angle), width = GuardWidth(angle);
  const double sx = width / 33.0;
  const View view{left + (width - 1) / 2.0, sx, (angle < 4 ? -1.0 : 1.0) * std::sqrt(1.0 - sx * sx)};
  auto put = [&](int x, int y, char role) {
    if (x < 1 || x > 33 || y < kTop || y > kBottom) return;
    frame.roles.Set(x, y, role);
    frame.inside[static_cast<std::size_t>(y) * kCell + x] = true;
  };

  // Behind everything: the neck, from below the hub down to the pole.
  const int neck_top = static_cast<int>(kCentreY) + 2;
  auto neck = [&](int from, int to) {
    for (int y = from; y <= to; ++y) {
      put(kNeckLeft, y, kLight);
      put(kNeckLeft + 1, y, kGrey);
      put(kNeckLeft + 2, y, kGrey);
    }
  };
  neck(neck_top, kBottom);
  // The blades, sampled so that their edges are even.
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = 1; x <= 33; ++x) {
      int hits = 0;
      for (int i = 0; i < kSubsamples; ++i)
        for (int j = 0; j < kSubsamples; ++j) {
          const double px = x - 0.5 + (i + 0.5) / kSubsamples;
          const double py = y - 0.5 + (j + 0.5) / kSubsamples;
          hits += BladeCovers(px, py, view, phase);
        }
      if (2 * hits >= kSubsamples * kSubsamples) put(x, y, kBlade);
    }

  // The guard in front: rim, then the radial wires.
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = 1; x <= 33; ++x) {
      const bool outer = InEllipse(x, y, view, kRadius);
      const bool inner = InEllipse(x, y, view, kRadius - kRimWidth);
      if (outer && !inner) put(x, y, kGround);
    }
  // Each wire follows the dome from the hub to the rim, as a chain of short
  // straight pieces.
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4.0;
    constexpr int kPieces = 8;
    for (int i = 0; i < kPieces; ++i) {
      const double r0 = kHubRadius + (kRadius - 0.8 - kHubRadius) * i / kPieces;
      const double r1 = kHubRadius + (kRadius - 0.8 - kHubRadius) * (i + 1) / kPieces;
      Line(view.Px(r0 * std::cos(a), DomeDepth(r0)), view.Py(r0 * std::sin(a)),
           view.Px(r1 * std::cos(a), DomeDepth(r1)), view.Py(r1 * std::sin(a)),
           [&](int x, int y) { put(x, y, kGround); });
    }
  }

  // The hub: a dark boss with a short light stroke across it.
  for (int y = kTop; y <= kBottom; ++y)
    for (int x = 1; x <= 33; ++x)
      if (InEllipse(x, y, view, kHubRadius, kDomeDepth)) put(x, y, kGround);
  const int hub_x = static_cast<int>(std::lround(view.Px(-0.6, kDomeDepth)));
  put(hub_x, static_cast<int>(kCentreY) - 1, kLight);
  put(hub_x, static_cast<int>(kCentreY), kLight);

  // The neck shows again below the rim, where it meets the pole.
  neck(kBottom - 1, kBottom);
  return frame;
}

}  // namespace brizel::draw_art
