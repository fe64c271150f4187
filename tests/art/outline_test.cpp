// Banding, and the committed outlines: in banded order, within their bounds,
// and exactly what banding makes of the committed pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/pictures.h"
#include "shape/outline_art.h"
#include "tools/outline/art_outlines.h"
#include "tools/outline/banding.h"

namespace brizel::outline {
namespace {

// Checks Band and IsBanded on small hand-made masks and rectangle lists, then holds the outline
// tables in shape to the same rules. MaskOf turns rows of text into input for Band, while
// Committed and BoundOf turn table entries into Rects that can be compared. The table tests check
// order, bounds and size, then rebuild each outline from the pictures and demand equality, so a
// change to only one side fails.
Mask MaskOf(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and the others must be as
  // long.
  Mask mask{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
  for (const std::string& row : rows)
    for (char c : row) mask.inside.push_back(c == '#');
  return mask;
}

std::vector<Rect> Committed(const shape::ArtOutline& outline) {
  std::vector<Rect> rects;
  for (int i = 0; i < outline.count; ++i) {
    const auto& r = outline.rects[i];
    rects.push_back({r.left, r.top, r.right, r.bottom});
  }
  return rects;
}

Rect BoundOf(const shape::ArtOutline& outline) {
  return {outline.bound.left, outline.bound.top, outline.bound.right, outline.bound.bottom};
}

TEST(Band, MakesMaximalRunsAndMergesEqualAdjacentRows) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Rect> rects;
  };
  // Rectangles are left, top, right, bottom, with right and bottom exclusive: "##.#" on two rows
  // gives columns 0 to 1 and column 3, each over rows 0 to 1, hence {0, 0, 2, 2} and {3, 0, 4, 2}.
  const Case kCases[] = {
      {"empty", {"....", "...."}, {}},
      {"equal rows merge", {"##.#", "##.#"}, {{0, 0, 2, 2}, {3, 0, 4, 2}}},
      {"runs are maximal", {".####."}, {{1, 0, 5, 1}}},
      {"different rows stay apart", {"##..", ".##."}, {{0, 0, 2, 1}, {1, 1, 3, 2}}},
      {"equal rows apart do not merge", {"#.", "..", "#."}, {{0, 0, 1, 1}, {0, 2, 1, 3}}},
      {"bands sorted by top then left",
       {"#.#", "#.#", "###"},
       {{0, 0, 1, 2}, {2, 0, 3, 2}, {0, 2, 3, 3}}},
  };
  for (const Case& c : kCases) {
    const auto rects = Band(MaskOf(c.rows));
    EXPECT_EQ(rects, c.rects) << c.name;
    EXPECT_TRUE(IsBanded(rects)) << c.name;
  }
}

TEST(IsBanded, RejectsEachBreachOfTheOrder) {
  struct Case {
    const char* name;
    std::vector<Rect> rects;
  };
  // Touching is a breach because runs must be maximal: {0, 0, 2, 1} and {2, 0, 3, 1} should have
  // been {0, 0, 3, 1}.
  const Case kCases[] = {
      {"bands out of order", {{0, 2, 1, 3}, {0, 0, 1, 1}}},
      {"band out of order by left", {{2, 0, 3, 1}, {0, 0, 1, 1}}},
      {"touching in a band", {{0, 0, 2, 1}, {2, 0, 3, 1}}},
      {"overlapping in a band", {{0, 0, 2, 1}, {1, 0, 3, 1}}},
      {"uneven band", {{0, 0, 1, 1}, {2, 0, 3, 2}}},
      {"overlapping bands", {{0, 0, 1, 2}, {0, 1, 2, 3}}},
      {"equal adjacent bands unmerged", {{0, 0, 1, 1}, {0, 1, 1, 2}}},
      {"empty rectangle", {{1, 0, 1, 1}}},
  };
  for (const Case& c : kCases) EXPECT_FALSE(IsBanded(c.rects)) << c.name;
  // Keeps IsBanded from passing by refusing everything: two runs in one band, touching bands of
  // different spans and the empty row 2 are all allowed.
  EXPECT_TRUE(IsBanded({{0, 0, 1, 1}, {2, 0, 3, 1}, {0, 1, 3, 2}, {0, 3, 1, 4}}));
}

TEST(HeadOutlines, AreBandedWithinTheirBoundsAndAtMost123Rectangles) {
  for (int f = 0; f < kHeadFrames; ++f) {
    SCOPED_TRACE(f);
    const auto& outline = shape::kHeadOutlines[f];
    const auto rects = Committed(outline);
    // Must stop the test here, since front() and back() below need at least one rectangle.
    ASSERT_FALSE(rects.empty());
    EXPECT_LE(outline.count, kMaxHeadRects);
    EXPECT_TRUE(IsBanded(rects));

    // Three frames share an angle. Up to angle 4 the right edge grows by 2 columns a step, after
    // it the left edge does: angle 0 spans 1 to 26, angle 4 spans 1 to 34, angle 8 spans 9 to 34.
    const int angle = f / 3;
    const bool top_zero = f == 11 || f == 13 || f == 14 || f == 17;
    const Rect expected_bound = {angle <= 4 ? 1 : 1 + 2 * (angle - 4), top_zero ? 0 : 1,
                                 angle <= 4 ? 26 + 2 * angle : 34, 34};
    EXPECT_EQ(BoundOf(outline), expected_bound);
    for (const Rect& r : rects) {
      EXPECT_GE(r.left, expected_bound.left);
      EXPECT_LE(r.right, expected_bound.right);
      EXPECT_GE(r.top, 1) << "the outline starts at row 1 even where the bound says 0";
      EXPECT_LE(r.bottom, 34);
      EXPECT_LE(r.right, 34) << "column 34 of a cell is never part of the head";
    }
    EXPECT_EQ(rects.front().top, 1);
    EXPECT_EQ(rects.back().bottom, 34);
  }
}

// Fails when the committed outline data is stale: remake it with
// make_outlines after redrawing the pictures.
TEST(CommittedOutlines, AreWhatBandingMakesOfTheCommittedPictures) {
  for (int f = 0; f < kHeadFrames; ++f) {
    EXPECT_EQ(Committed(shape::kHeadOutlines[f]), HeadFrameOutline(HeadMaskImage(), f))
        << "frame " << f;
    EXPECT_EQ(BoundOf(shape::kHeadOutlines[f]), HeadFrameBound(f)) << "frame " << f;
  }
  const auto arcs = RemoteArcOutline(art::DecodedPicture(platform::PictureId::kRemotePressed));
  EXPECT_EQ(Committed(shape::kRemoteArcs), arcs);
  // The stored bound is held against one worked out from the rebuilt rectangles.
  EXPECT_EQ(BoundOf(shape::kRemoteArcs), outline::BoundOf(arcs));
}

TEST(RemoteArcs, AreTwentyBandedRectanglesInRowsZeroToTen) {
  const auto arcs = Committed(shape::kRemoteArcs);
  EXPECT_EQ(arcs.size(), 20u);
  EXPECT_TRUE(IsBanded(arcs));
  EXPECT_EQ(arcs.front().top, 0);
  EXPECT_EQ(arcs.back().bottom, 11);
  for (const Rect& r : arcs) {
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 20);
  }
}

}  // namespace
}  // namespace brizel::outline
