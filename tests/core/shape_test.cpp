// The outline table and cutting windows to it.
#include "shape/outline_art.h"
#include "shape/rgn_proc.h"
#include "tests/core/fixture.h"

namespace brizel::coretest {
namespace {

using Rects = std::vector<std::vector<std::int32_t>>;

Rects RectsOf(const app::RGN_DATA& slot, int from = 0) {
  Rects rects;
  for (int i = from; i < slot.nCount; ++i) rects.push_back({slot.rect(i), slot.rect(i) + 4});
  return rects;
}

// Banded as a window system takes an outline: each rectangle not empty;
// rows of rectangles (bands) from the top down, each band's rectangles of one
// height, from the left and apart; bands that do not overlap.
void ExpectBanded(const app::RGN_DATA& slot) {
  for (int i = 0; i < slot.nCount; ++i) {
    const std::int32_t* r = slot.rect(i);
    ASSERT_LT(r[0], r[2]) << "rectangle " << i;
    ASSERT_LT(r[1], r[3]) << "rectangle " << i;
    if (i == 0) continue;
    const std::int32_t* p = slot.rect(i - 1);
    if (r[1] == p[1]) {
      EXPECT_EQ(r[3], p[3]) << "rectangle " << i << " in a band of another height";
      EXPECT_GE(r[0], p[2]) << "rectangle " << i << " overlaps the one before it";
    } else {
      EXPECT_GE(r[1], p[3]) << "rectangle " << i << " starts a band inside the one before";
    }
  }
}

TEST(OutlineTable, EverySlotIsBandedAndTheStandsAndRemoteAreBuiltFromTheirParts) {
  app::FanState fan;
  shape::Load_RGNData(fan);
  for (int s = 0; s < app::kSlotCount; ++s) {
    SCOPED_TRACE(s);
    const app::RGN_DATA& slot = fan.RGN[s];
    EXPECT_GE(slot.nCount, 6);
    EXPECT_LE(slot.nCount, 123);
    ExpectBanded(slot);
    for (int w = 4 * slot.nCount; w < 4 * app::kMaxRects; ++w) ASSERT_EQ(slot.rects[w], 0);
  }
  // The head's frames are the pictures' outlines as they are.
  for (int f = 0; f < 27; ++f) {
    SCOPED_TRACE(f);
    const shape::ArtOutline& art = shape::kHeadOutlines[f];
    Rects expected;
    for (int i = 0; i < art.count; ++i)
      expected.push_back({art.rects[i].left, art.rects[i].top, art.rects[i].right, art.rects[i].bottom});
    EXPECT_EQ(RectsOf(fan.RGN[f]), expected);
  }
  // The taller stands are the low one with a piece of pole on top of its
  // collar, the high one's longer.
  const app::RGN_DATA& low = fan.RGN[app::kSlotBaseLow];
  int pole_top = low.rect(0)[1];
  for (int s : {app::kSlotBaseMid, app::kSlotBaseHigh}) {
    SCOPED_TRACE(s);
    const app::RGN_DATA& taller = fan.RGN[s];
    ASSERT_EQ(taller.nCount, low.nCount + 1);
    EXPECT_EQ(RectsOf(taller, 1), RectsOf(low));
    EXPECT_EQ(taller.rect(0)[3], low.rect(0)[1]) << "the pole stands on the collar";
    EXPECT_LT(taller.rect(0)[1], pole_top);
    pole_top = taller.rect(0)[1];
  }
  // The signal look: the arcs above the body, then the body as at rest.
  const app::RGN_DATA& body = fan.RGN[app::kSlotRemote];
  const app::RGN_DATA& signal = fan.RGN[app::kSlotRemoteSignal];
  const int arcs = signal.nCount - body.nCount;
  ASSERT_GT(arcs, 0);
  EXPECT_EQ(RectsOf(signal, arcs), RectsOf(body));
  for (int i = 0; i < arcs; ++i) EXPECT_LE(signal.rect(i)[3], body.rect(0)[1]) << i;
  EXPECT_EQ(signal.bound[1], 0);
  EXPECT_EQ(std::vector<std::int32_t>(signal.bound + 2, signal.bound + 4),
            std::vector<std::int32_t>(body.bound + 2, body.bound + 4));
}

TEST_F(FanTest, RefusedOutlinesAreReportedAndEndTheProgramWithoutSaving) {
  struct Case {
    bool refuse_create, refuse_set;
    const char* message;
  };
  for (const Case c : {Case{true, false, shape::kOutlineDataFailed},
                       Case{false, true, shape::kOutlineCutFailed}}) {
    SCOPED_TRACE(c.message);
    StoredFan({"FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
    sim.refuse_create_outline = c.refuse_create;
    sim.refuse_set_outline = c.refuse_set;
    sim.writes.clear();
    EXPECT_EQ(ExitCodeOf([&] { Start(); }), 1);
    ASSERT_FALSE(sim.message_boxes().empty());
    EXPECT_EQ(sim.message_boxes().back(), c.message);
    // The remote's close during start-up writes its place; nothing else is saved.
    for (const std::string& w : sim.writes) EXPECT_EQ(w.rfind("LocationR/", 0), 0u) << w;
  }
}

TEST_F(FanTest, ARefusalDuringATickEndsTheProgramThere) {
  StoredFan({"FAN/SPEED=0", "FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  sim.AdvanceBy(10);
  sim.refuse_set_outline = true;
  sim.writes.clear();
  EXPECT_EQ(ExitCodeOf([&] { sim.AdvanceBy(10); }), 1);
  EXPECT_EQ(sim.message_boxes().back(), shape::kOutlineCutFailed);
  EXPECT_TRUE(sim.writes.empty());
}

TEST_F(FanTest, TheHeadIsCutWhileHiddenAndShowsWithItsOutline) {
  Start();
  // The first paint came after the cut to slot 12 and after the show.
  EXPECT_EQ(SlotOf(head()), 12);
  EXPECT_EQ(head().paint_events(), 1);
  EXPECT_EQ(head().Outline().front().top, fan().RGN[12].rect(0)[1]);
}

}  // namespace
}  // namespace brizel::coretest
