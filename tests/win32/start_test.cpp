// brizel.exe's start: the first run's file, the head and base cut to their
// slots and standing together, and a stored place and pole height.
#include "tests/win32/fan_on_wine.h"

namespace brizel::win32test {
namespace {

TEST_F(Brizel, FirstRunWritesTheEightDefaultsInOrder) {
  Start();
  const std::string file = Saved();
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=0"}));
  EXPECT_EQ(SectionLines(file, "KUBI"),
            (std::vector<std::string>{"SWITCH=1", "START=1", "END=12", "HEI=2"}));
  // Plain ASCII, as the settings file always is.
  for (unsigned char c : file) EXPECT_LT(c, 0x80);
}

TEST_F(Brizel, HeadAndBaseAreCutToTheirSlotsAndStandTogether) {
  Start();
  EXPECT_TRUE(HasOutlineOfSlot(head_, 12));
  EXPECT_TRUE(HasOutlineOfSlot(base_, brizel::app::kSlotBaseLow));
  const RECT head = WindowPlace(head_);
  const RECT base = WindowPlace(base_);
  EXPECT_EQ(head.right - head.left, 34);
  EXPECT_EQ(head.bottom - head.top, 47);
  EXPECT_EQ(base.right - base.left, 34);
  EXPECT_EQ(base.bottom - base.top, 47);
  // Low pole: the head one pixel left of the base, level with it.
  EXPECT_EQ(head.left, base.left - 1);
  EXPECT_EQ(head.top, base.top);
  // Both stay above ordinary windows, and no taskbar button.
  for (HWND window : {head_, base_}) {
    const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
    EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
  }
}

struct PoleCase {
  int hei;
  int slot;
  int lift;  // pixels the head stands above the base
};

class StoredPlace : public Brizel, public ::testing::WithParamInterface<PoleCase> {};

// A stored place and pole height are read through the profile API; the head
// comes back to its stored place and the base stands under it at the pole's
// height.
// Moving the base moves the head: the fan follows the base's moves, and the
// base still moves as any window does.
TEST_P(StoredPlace, SeatsTheHeadAndFollowsTheBase) {
  const PoleCase& pole = GetParam();
  StoreSettings({"FAN/COLOR=1", "KUBI/HEI=" + std::to_string(pole.hei), "Location/Left=3000",
                 "Location/Top=4500"});
  Start();
  EXPECT_TRUE(HasOutlineOfSlot(base_, pole.slot));
  RECT base = WindowPlace(base_);
  RECT head = WindowPlace(head_);
  EXPECT_EQ(head.left, 200);
  EXPECT_EQ(head.top, 300);
  EXPECT_EQ(base.left, 201);
  EXPECT_EQ(base.top, 300 + pole.lift);

  SetWindowPos(base_, nullptr, 400, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  head = WindowPlace(head_);
  EXPECT_EQ(head.left, 399);
  EXPECT_EQ(head.top, 250 - pole.lift);
  EXPECT_TRUE(HasOutlineOfSlot(base_, pole.slot));
}

INSTANTIATE_TEST_SUITE_P(Poles, StoredPlace,
                         ::testing::Values(PoleCase{0, brizel::app::kSlotBaseHigh, 10},
                                           PoleCase{1, brizel::app::kSlotBaseMid, 5},
                                           PoleCase{2, brizel::app::kSlotBaseLow, 0}));

}  // namespace
}  // namespace brizel::win32test
