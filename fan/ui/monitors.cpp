/*
 * Answers two questions about a box on a desktop of several monitors: whether monitors cover it
 * completely, and which one suits it best. Coverage is tested by cutting the box along monitor
 * edges and probing one point per cell. The choice compares overlap areas first and distances
 * second. Nothing is kept between calls.
 */
#include "ui/monitors.h"

#include <algorithm>

namespace brizel::ui {
namespace {

// The far edges are exclusive, so a point on the border of two adjoining monitors belongs to just
// one.
bool Contains(const platform::Monitor& m, float x, float y) {
  return x >= m.left && x < m.left + m.width && y >= m.top && y < m.top + m.height;
}

// The edges of the monitors that cross the box's span, with the span's own ends.
std::vector<float> Cuts(float low, float high, const std::vector<platform::Monitor>& monitors,
                        bool across) {
  // A span of 0 to 100 crossed by an edge at 60 gives 0, 60, 100, hence two cells.
  std::vector<float> cuts = {low, high};
  for (const platform::Monitor& m : monitors) {
    const float near_edge = across ? m.left : m.top;
    const float far_edge = near_edge + (across ? m.width : m.height);
    if (near_edge > low && near_edge < high) cuts.push_back(near_edge);
    if (far_edge > low && far_edge < high) cuts.push_back(far_edge);
  }
  std::sort(cuts.begin(), cuts.end());
  // Adjoining monitors both contribute their common edge; dropping the repeat avoids cells of zero
  // width.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

double Overlap(double a_low, double a_high, double b_low, double b_high) {
  return std::max(0.0, std::min(a_high, b_high) - std::max(a_low, b_low));
}

// At most one difference is positive: 10 to 20 against 50 to 90 gives 30, while touching or
// overlapping spans give 0.
double Gap(double a_low, double a_high, double b_low, double b_high) {
  return std::max({0.0, b_low - a_high, a_low - b_high});
}

}  // namespace

// An empty or inverted box counts as not lying on the monitors, and so does any box when the list
// is empty.
bool Lies_On_Monitors(const std::vector<platform::Monitor>& monitors, const Box& box) {
  if (box.right <= box.left || box.bottom <= box.top) return false;
  // The monitors' edges cut the box into cells that each lie wholly on a
  // monitor or wholly off them all: its middle tells which.
  const std::vector<float> xs = Cuts(box.left, box.right, monitors, true);
  const std::vector<float> ys = Cuts(box.top, box.bottom, monitors, false);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const float x = (xs[i] + xs[i + 1]) / 2, y = (ys[j] + ys[j + 1]) / 2;
      if (std::none_of(monitors.begin(), monitors.end(),
                       [&](const platform::Monitor& m) { return Contains(m, x, y); })) {
        return false;
      }
    }
  }
  return true;
}

// The result refers into the caller's vector, so it is valid only while that vector lives
// unchanged.
const platform::Monitor& Nearest_Monitor(const std::vector<platform::Monitor>& monitors,
                                         const Box& box) {
  const platform::Monitor* best = &monitors.front();
  double best_overlap = -1, best_distance = 0;
  for (const platform::Monitor& m : monitors) {
    const double overlap = Overlap(box.left, box.right, m.left, m.left + m.width) *
                           Overlap(box.top, box.bottom, m.top, m.top + m.height);
    const double dx = Gap(box.left, box.right, m.left, m.left + m.width);
    const double dy = Gap(box.top, box.bottom, m.top, m.top + m.height);
    const double distance = dx * dx + dy * dy;
    // The starting overlap of -1 makes the first monitor win unconditionally; the strict
    // comparisons afterwards keep the earlier one on a tie.
    const bool better = best_overlap < 0 || overlap > best_overlap ||
                        (overlap == best_overlap && distance < best_distance);
    if (better) {
      best = &m;
      best_overlap = overlap;
      best_distance = distance;
    }
  }
  return *best;
}

}  // namespace brizel::ui
