// What a backend declares it can do (WindowSystem::Abilities) holds: a
// backend that places windows reads back the place it was given, one that
// keeps windows above is seen to, one that cannot answers so, and one that
// cuts windows to their outlines is seen cut.
#include <cstdint>
#include <vector>

#include "platform/screen_scale.h"
#include "tests/contract/contract.h"
#include "tests/contract/windows.h"

namespace brizel::contract {
namespace {

using platform::OutlineCut;
using platform::Placement;
using platform::StayingAbove;

void PlacedWhereAskedWhereItSaysSo(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  w->Show();
  ASSERT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*w); }));
  // Shown first, then moved: a window system that places a window where it
  // likes does so when it first shows it, and a place given later must hold.
  w->Move(4500, 3000);
  // Where the window system places windows itself, a move is only asked for.
  if (b.Under().Abilities().placement != Placement::kWhereAsked) return;
  EXPECT_TRUE(RunUntil(b, [&] { return b.PlaceOnScreen(*w) == PixelBox{300, 200, 34, 47}; }))
      << b.PlaceOnScreen(*w);
  EXPECT_FLOAT_EQ(w->Left(), 4500);
  EXPECT_FLOAT_EQ(w->Top(), 3000);
}

void StaysAboveAsItSays(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  w->Show();
  ASSERT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*w); }));
  EXPECT_FALSE(b.AboveOnScreen(*w)) << "above before SetTopMost";
  auto hidden = NewWindow(b, painted, 3000, 1500);
  switch (b.Under().Abilities().above) {
    case StayingAbove::kKept:
      EXPECT_TRUE(w->SetTopMost());
      EXPECT_TRUE(RunUntil(b, [&] { return b.AboveOnScreen(*w); })) << "not kept above";
      break;
    case StayingAbove::kAsked:
      // Asked for, never refused: the answer is true, and no more is known.
      EXPECT_TRUE(w->SetTopMost());
      break;
    case StayingAbove::kNotKept:
      EXPECT_FALSE(w->SetTopMost()) << "a window system that cannot keep it above said it did";
      b.RunFor(50);
      EXPECT_FALSE(b.AboveOnScreen(*w));
      break;
  }
  // Whatever the window system does about staying above, the window shows.
  hidden->SetTopMost();
  EXPECT_TRUE(hidden->Visible());
  EXPECT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*hidden); }));
}

void CutToItsOutlineWhereItSaysSo(ContractBackend& b) {
  static const std::vector<std::int32_t> kFoot = {5, 24, 28, 46, 0, 46, 34, 47};
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  const platform::OutlineHandle foot = b.Under().CreateOutline(kFoot.data(), 2);
  ASSERT_NE(foot, 0u);
  // Cut or only drawn, a window takes every outline it is given.
  ASSERT_TRUE(w->SetOutline(foot, true));
  w->Show();
  if (b.Under().Abilities().outlines != OutlineCut::kCut) return;
  const std::vector<PixelRect> rects = {{5, 24, 28, 46}, {0, 46, 34, 47}};
  EXPECT_TRUE(RunUntil(b, [&] { return Covered(b.OutlineOnScreen(*w)) == Covered(rects); }))
      << "declared cut, but the window system shows more or less than the outline";
}

}  // namespace

std::vector<ContractCase> AbilityCases() {
  return {
      {"PlacedWhereAskedWhereItSaysSo", PlacedWhereAskedWhereItSaysSo},
      {"StaysAboveAsItSays", StaysAboveAsItSays},
      {"CutToItsOutlineWhereItSaysSo", CutToItsOutlineWhereItSaysSo},
  };
}

}  // namespace brizel::contract
