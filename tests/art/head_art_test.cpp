// The head sprite sheets: one drawing in four colourings, kept to its cell
// and to its frame's outline, with a see-through guard.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/pictures.h"
#include "art_test_util.h"
#include "shape/outline_art.h"
#include "tools/outline/art_outlines.h"

namespace brizel::art_test {
namespace {

constexpr int kCell = 35;
constexpr std::uint32_t kLightGrey = Rgb(194, 196, 196), kGrey = Rgb(130, 132, 132);

struct HeadScheme {
  std::uint32_t ground, blade;
};
constexpr HeadScheme kSchemes[4] = {
    {Rgb(102, 100, 100), Rgb(2, 252, 252)},
    {Rgb(150, 4, 164), Rgb(254, 4, 212)},
    {Rgb(14, 100, 44), Rgb(2, 252, 164)},
    {Rgb(102, 108, 12), Rgb(254, 252, 4)},
};

enum Role { kGroundRole, kBladeRole, kLightRole, kGreyRole, kUnknownRole };

Role RoleOf(int scheme, std::uint32_t p) {
  if (p == kSchemes[scheme].ground) return kGroundRole;
  if (p == kSchemes[scheme].blade) return kBladeRole;
  if (p == kLightGrey) return kLightRole;
  if (p == kGrey) return kGreyRole;
  return kUnknownRole;
}

const art::Image& Sheet(int scheme) { return art::DecodedPicture(platform::HeadSheet(scheme)); }
const art::Image& Mask() { return outline::HeadMaskImage(); }

// Pixel (x, y) of frame f's cell.
std::uint32_t CellPixel(const art::Image& image, int frame, int x, int y) {
  return image.At(kCell * (frame / 3) + x, kCell * (frame % 3) + y);
}
bool InMask(int frame, int x, int y) { return CellPixel(Mask(), frame, x, y) == 0xFFFFFFFFu; }

TEST(HeadSheets, EachUsesExactlyItsSchemesFourColours) {
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(Colours(Sheet(s)),
              (std::set<std::uint32_t>{kSchemes[s].ground, kSchemes[s].blade, kLightGrey, kGrey}))
        << "scheme " << s;
  }
}

TEST(HeadSheets, AllFourAreOneDrawing) {
  const art::Image& first = Sheet(0);
  for (int s = 1; s < 4; ++s)
    for (int y = 0; y < first.height; ++y)
      for (int x = 0; x < first.width; ++x)
        ASSERT_EQ(RoleOf(s, Sheet(s).At(x, y)), RoleOf(0, first.At(x, y)))
            << "scheme " << s << " at " << x << "," << y;
}

TEST(HeadSheets, CellEdgesAreGround) {
  for (int s = 0; s < 4; ++s)
    for (int f = 0; f < 27; ++f)
      for (int i = 0; i < kCell; ++i)
        for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, 34}, std::pair{0, i}, std::pair{34, i}})
          ASSERT_EQ(CellPixel(Sheet(s), f, x, y), kSchemes[s].ground)
              << "scheme " << s << " frame " << f << " at " << x << "," << y;
}

TEST(HeadSheets, EveryNonGroundPixelLiesInsideItsFramesOutline) {
  for (int f = 0; f < 27; ++f) {
    const auto& outline = shape::kHeadOutlines[f];
    std::vector<outline::Rect> rects;
    for (int i = 0; i < outline.count; ++i)
      rects.push_back({outline.rects[i].left, outline.rects[i].top, outline.rects[i].right,
                       outline.rects[i].bottom});
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        if (CellPixel(Sheet(0), f, x, y) == kSchemes[0].ground) continue;
        ASSERT_TRUE(InMask(f, x, y)) << "frame " << f << " at " << x << "," << y;
        ASSERT_TRUE(InRects(rects, x, y)) << "frame " << f << " at " << x << "," << y;
      }
  }
}

TEST(HeadMask, HasTwoColoursAtTheSheetsSize) {
  EXPECT_EQ(Mask().width, 315);
  EXPECT_EQ(Mask().height, 105);
  EXPECT_EQ(Colours(Mask()), (std::set<std::uint32_t>{0xFFFFFFFFu, 0xFF000000u}));
}

// The guard is drawn in the ground colour: the outline holds it, and the
// gaps between its wires are holes in the outline that the rim closes in.
TEST(HeadMask, GuardIsInsideAndItsGapsAreSeeThroughHoles) {
  for (int f = 0; f < 27; ++f) {
    SCOPED_TRACE(f);
    // Outside pixels reached from the cell's edge without crossing the outline.
    std::vector<bool> open(kCell * kCell, false);
    std::vector<std::pair<int, int>> todo;
    for (int i = 0; i < kCell; ++i)
      for (const auto& p : {std::pair{i, 0}, std::pair{i, 34}, std::pair{0, i}, std::pair{34, i}})
        todo.push_back(p);
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      if (x < 0 || y < 0 || x >= kCell || y >= kCell || open[y * kCell + x] || InMask(f, x, y))
        continue;
      open[y * kCell + x] = true;
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int holes = 0, guard = 0;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        if (!InMask(f, x, y) && !open[y * kCell + x]) ++holes;
        if (InMask(f, x, y) && CellPixel(Sheet(0), f, x, y) == kSchemes[0].ground) ++guard;
      }
    EXPECT_GE(holes, 20) << "gaps between the wires";
    EXPECT_GE(guard, 100) << "rim and wires in the ground colour";

    // The horizontal wire: one row crosses the whole guard as a single span.
    const outline::Rect bound = outline::HeadFrameBound(f);
    bool wire = false;
    for (int y = 15; y <= 19 && !wire; ++y) {
      bool full = true;
      for (int x = bound.left; x < bound.right; ++x) full = full && InMask(f, x, y);
      wire = full;
    }
    EXPECT_TRUE(wire);
  }
}

// Rows are blade phases, each turned a further 30 degrees counter-clockwise:
// the blades of one row, turned on by 30 degrees about the hub, land on the
// blades of the next (on row 0 again after row 2, four blades being a
// quarter turn apart). Checked on the head facing the viewer.
TEST(HeadSheets, BladesTurnCounterClockwiseByRow) {
  auto fraction_landing = [](int phase, double degrees) {
    const int from = 12 + phase, to = 12 + (phase + 1) % 3;
    const double a = degrees * 3.14159265358979 / 180.0;
    int blades = 0, landed = 0;
    for (int y = 1; y < 34; ++y)
      for (int x = 1; x < 34; ++x) {
        if (RoleOf(0, CellPixel(Sheet(0), from, x, y)) != kBladeRole) continue;
        ++blades;
        // Counter-clockwise on screen, where y grows downwards.
        const double dx = x - 17, dy = 17 - y;
        const int tx = static_cast<int>(std::lround(17 + dx * std::cos(a) - dy * std::sin(a)));
        const int ty = static_cast<int>(std::lround(17 - (dx * std::sin(a) + dy * std::cos(a))));
        const Role role = RoleOf(0, CellPixel(Sheet(0), to, tx, ty));
        // A wire or the hub in front of a blade hides it.
        if (role == kBladeRole || (role == kGroundRole && InMask(to, tx, ty))) ++landed;
      }
    return static_cast<double>(landed) / blades;
  };
  for (int phase = 0; phase < 3; ++phase) {
    SCOPED_TRACE(phase);
    const double forward = fraction_landing(phase, 30.0);
    EXPECT_GT(forward, 0.85);
    EXPECT_GT(forward, fraction_landing(phase, -30.0) + 0.15);
  }
}

// Turned heads are narrower: the guard's outline spans 25 columns at the
// ends of the sweep, 33 facing the viewer.
TEST(HeadMask, OutlineWidthFollowsTheAngle) {
  for (int f = 0; f < 27; ++f) {
    const int angle = f / 3;
    int left = kCell, right = -1;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        if (InMask(f, x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    const int width = 33 - 2 * std::abs(angle - 4);
    EXPECT_EQ(right - left + 1, width) << "frame " << f;
    EXPECT_EQ(left, angle <= 4 ? 1 : 1 + 2 * (angle - 4)) << "frame " << f;
  }
}

}  // namespace
}  // namespace brizel::art_test
