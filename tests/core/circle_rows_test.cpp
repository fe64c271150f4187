// The pixels of a filled circle, as every backend draws the remote's lamps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/common/circle_rows.h"

namespace brizel::backends::common {
namespace {

// A circle as rows of '#' (inside) and '.' (outside).
std::vector<std::string> Picture(int diameter) {
  std::vector<std::string> picture;
  for (const CircleRow& row : CircleRows(diameter)) {
    std::string line(static_cast<std::size_t>(diameter), '.');
    // right is one past the last inside pixel: left 1 and right 3 in a box of 4 draw ".##.".
    for (int x = row.left; x < row.right; ++x) line[static_cast<std::size_t>(x)] = '#';
    picture.push_back(line);
  }
  return picture;
}

TEST(CircleRows, APixelIsInsideWhenItsMiddleIs) {
  struct Case {
    int diameter;
    std::vector<std::string> picture;
  };
  // The pictures follow from where pixel middles lie: in a box of 3 a corner pixel's middle is
  // about 1.41 from the centre, within the radius of 1.5, so the square is full; in a box of 4 it
  // is about 2.12 away, beyond 2, so the corners drop out.
  const Case cases[] = {
      {0, {}},
      {1, {"#"}},
      {2, {"##", "##"}},
      {3, {"###", "###", "###"}},
      // The lamps' size: 12 pixels.
      {4, {".##.", "####", "####", ".##."}},
      {6, {".####.", "######", "######", "######", "######", ".####."}},
      {8, {"..####..", ".######.", "########", "########", "########", "########", ".######.",
           "..####.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diameter);
    EXPECT_EQ(Picture(c.diameter), c.picture);
  }
}

TEST(CircleRows, EveryCircleIsSymmetricAndTouchesItsBoxOnEachSide) {
  for (int d = 1; d <= 40; ++d) {
    SCOPED_TRACE(d);
    const std::vector<CircleRow> rows = CircleRows(d);
    // A wrong count must end the test here, since the loop below indexes rows up to d - 1.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(d));
    int leftmost = d, rightmost = 0;
    for (int y = 0; y < d; ++y) {
      const CircleRow& row = rows[static_cast<std::size_t>(y)];
      const CircleRow& mirrored = rows[static_cast<std::size_t>(d - 1 - y)];
      EXPECT_EQ(row, mirrored) << "row " << y;
      EXPECT_EQ(row.left, d - row.right) << "row " << y;
      leftmost = std::min(leftmost, row.left);
      rightmost = std::max(rightmost, row.right);
    }
    EXPECT_EQ(leftmost, 0);
    EXPECT_EQ(rightmost, d);
    // A row with left and right both at the middle would pass the symmetry checks although it
    // holds no pixel, so it needs a check of its own.
    EXPECT_GT(rows.front().right, rows.front().left) << "the top row is empty";
  }
}

}  // namespace
}  // namespace brizel::backends::common
