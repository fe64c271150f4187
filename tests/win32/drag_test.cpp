// Dragging the fan with the mouse, through the window system's own move loop.
#include "tests/win32/fan_on_wine.h"

namespace brizel::win32test {
namespace {

// Dragging the base with the mouse: the window system's own move loop moves
// it, and the head rides along at its seat at every step.
TEST_F(Brizel, DraggingTheBaseCarriesTheHead) {
  Start();
  const RECT base = WindowPlace(base_);
  // A point on the foot (slot 29 covers rows 42 to 44 from column 5 to 27).
  const int x = base.left + 16, y = base.top + 43;
  MouseTo(x, y);
  MouseTo(x, y, MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 10; ++step) MouseTo(x - 10 * step, y - 5 * step);
  MouseTo(x - 100, y - 50, MOUSEEVENTF_LEFTUP);
  Sleep(200);
  const RECT moved = WindowPlace(base_);
  const RECT head = WindowPlace(head_);
  EXPECT_EQ(moved.left, base.left - 100);
  EXPECT_EQ(moved.top, base.top - 50);
  EXPECT_EQ(head.left, moved.left - 1);
  EXPECT_EQ(head.top, moved.top);
  EXPECT_TRUE(HasOutlineOfSlot(base_, brizel::app::kSlotBaseLow));
}

}  // namespace
}  // namespace brizel::win32test
