// What an outline promises on every backend: what CreateOutline refuses, and
// a window cut to an outline shows exactly its rectangles on the screen.
#include <cstdint>
#include <vector>

#include "tests/contract/contract.h"
#include "tests/contract/windows.h"

namespace brizel::contract {

std::vector<bool> Covered(const std::vector<PixelRect>& rects) {
  constexpr int kWidth = 34, kHeight = 47;
  std::vector<bool> pixels(kWidth * kHeight, false);
  for (const PixelRect& r : rects) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kHeight); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, kWidth); ++x) {
        pixels[static_cast<std::size_t>(y * kWidth + x)] = true;
      }
    }
  }
  return pixels;
}

namespace {

// Banded, as the fan's outlines are: by top, then left. The rectangles live
// as long as the process, as the fan's do.
const std::vector<std::int32_t>& Head() {
  static const std::vector<std::int32_t> words = {2, 1, 20, 10, 0, 10, 34, 30};
  return words;
}
const std::vector<std::int32_t>& Foot() {
  static const std::vector<std::int32_t> words = {5, 24, 28, 46};
  return words;
}
std::vector<PixelRect> Rects(const std::vector<std::int32_t>& words) {
  std::vector<PixelRect> rects;
  for (std::size_t i = 0; i + 3 < words.size(); i += 4) {
    rects.push_back({words[i], words[i + 1], words[i + 2], words[i + 3]});
  }
  return rects;
}
int Count(const std::vector<std::int32_t>& words) { return static_cast<int>(words.size() / 4); }

bool CutTo(ContractBackend& b, platform::Window& w, const std::vector<std::int32_t>& words) {
  return RunUntil(b, [&] { return Covered(b.OutlineOnScreen(w)) == Covered(Rects(words)); });
}

void NoRectanglesOrANegativeCountAreRefused(ContractBackend& b) {
  platform::WindowSystem& p = b.Under();
  EXPECT_EQ(p.CreateOutline(Head().data(), -1), 0u) << "a negative count";
  EXPECT_EQ(p.CreateOutline(nullptr, 1), 0u) << "no rectangles for a count of one";
  EXPECT_EQ(p.CreateOutline(nullptr, 2), 0u) << "no rectangles for a count of two";
}

// A failed CreateOutline handed on is refused too, and the window keeps the
// outline it had.
void NoOutlineIsRefused(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  platform::WindowSystem& p = b.Under();
  const platform::OutlineHandle head = p.CreateOutline(Head().data(), Count(Head()));
  ASSERT_NE(head, 0u);
  ASSERT_TRUE(w->SetOutline(head, true));
  w->Show();
  ASSERT_TRUE(CutTo(b, *w, Head()));
  EXPECT_FALSE(w->SetOutline(0, true));
  b.RunFor(50);
  EXPECT_TRUE(CutTo(b, *w, Head())) << "a refused outline changed the window";
}

void CutWhileHiddenItShowsWithItsOutline(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  const platform::OutlineHandle head = b.Under().CreateOutline(Head().data(), Count(Head()));
  ASSERT_NE(head, 0u);
  ASSERT_TRUE(w->SetOutline(head, true));
  EXPECT_FALSE(w->Visible()) << "cutting shows nothing";
  w->Show();
  EXPECT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*w) && painted.paints > 0; }));
  EXPECT_TRUE(CutTo(b, *w, Head()));
}

// Cut again while shown, with and without a repaint asked for.
void CutAgainWhileShown(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 3000, 1500);
  platform::WindowSystem& p = b.Under();
  w->Show();
  ASSERT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*w); }));
  for (bool redraw : {true, false}) {
    SCOPED_TRACE(redraw);
    ASSERT_TRUE(w->SetOutline(p.CreateOutline(Foot().data(), Count(Foot())), redraw));
    EXPECT_TRUE(CutTo(b, *w, Foot()));
    ASSERT_TRUE(w->SetOutline(p.CreateOutline(Head().data(), Count(Head())), redraw));
    EXPECT_TRUE(CutTo(b, *w, Head()));
  }
}

// One block of rectangles asked for again and again, for two windows: each
// is cut to it, whether the layer prepares it once or each time.
void OneBlockCutsTwoWindows(ContractBackend& b) {
  Painted painted;
  auto first = NewWindow(b, painted, 1500, 3000);
  auto second = NewWindow(b, painted, 3000, 3000);
  platform::WindowSystem& p = b.Under();
  ASSERT_TRUE(first->SetOutline(p.CreateOutline(Foot().data(), Count(Foot())), true));
  ASSERT_TRUE(second->SetOutline(p.CreateOutline(Foot().data(), Count(Foot())), true));
  first->Show();
  second->Show();
  EXPECT_TRUE(CutTo(b, *first, Foot()));
  EXPECT_TRUE(CutTo(b, *second, Foot()));
  first.reset();  // the outline outlives a window it cut
  ASSERT_TRUE(second->SetOutline(p.CreateOutline(Foot().data(), Count(Foot())), true));
  EXPECT_TRUE(CutTo(b, *second, Foot()));
}

}  // namespace

std::vector<ContractCase> OutlineCases() {
  return {
      {"NoRectanglesOrANegativeCountAreRefused", NoRectanglesOrANegativeCountAreRefused},
      {"NoOutlineIsRefused", NoOutlineIsRefused},
      {"CutWhileHiddenItShowsWithItsOutline", CutWhileHiddenItShowsWithItsOutline},
      {"CutAgainWhileShown", CutAgainWhileShown},
      {"OneBlockCutsTwoWindows", OneBlockCutsTwoWindows},
  };
}

}  // namespace brizel::contract
