// The outline table and cutting windows to it.
#include "shape/rgn_proc.h"
#include "tests/core/fixture.h"

namespace brizel::testing {
namespace {

// A slot as one row of numbers: its count, its bound, then its rectangles.
std::vector<std::int32_t> Words(const app::RGN_DATA& slot) {
  std::vector<std::int32_t> words{slot.nCount};
  words.insert(words.end(), slot.bound, slot.bound + 4);
  words.insert(words.end(), slot.rects, slot.rects + 4 * slot.nCount);
  return words;
}

TEST(OutlineTable, FixedSlotsAreExactlyTheStandsAndTheRemotesOutlines) {
  app::FanState fan;
  shape::Load_RGNData(fan);
  EXPECT_EQ(Words(fan.RGN[27]),
            (std::vector<std::int32_t>{9, 0, 12, 21, 45, 4, 12, 16, 13, 2, 13, 18, 14,
                                       1, 14, 19, 16, 0, 16, 21, 38, 1, 38, 19, 40, 2, 40, 18, 42,
                                       3, 42, 17, 43, 4, 43, 16, 44, 6, 44, 15, 45}));
  const std::vector<std::int32_t> foot = {14, 34, 19, 38, 8, 38, 25, 39, 7, 39, 26, 40,
                                          6,  40, 27, 42, 5, 42, 28, 45, 6, 45, 27, 46};
  auto with = [](std::vector<std::int32_t> head, const std::vector<std::int32_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  EXPECT_EQ(Words(fan.RGN[29]), with({6, 5, 34, 28, 46}, foot));
  EXPECT_EQ(Words(fan.RGN[30]), with({7, 5, 29, 28, 46, 15, 29, 18, 34}, foot));
  EXPECT_EQ(Words(fan.RGN[31]), with({7, 5, 24, 28, 46, 15, 24, 18, 34}, foot));
  // The signal look: the arcs' 20 rectangles, then the body's nine.
  const app::RGN_DATA& s28 = fan.RGN[28];
  ASSERT_EQ(s28.nCount, 29);
  for (int i = 0; i < 20; ++i) EXPECT_LE(s28.rect(i)[3], 11);
  for (int i = 0; i < 9; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s28.rect(20 + i)[k], fan.RGN[27].rect(i)[k]);
  EXPECT_EQ(std::vector<std::int32_t>(s28.bound, s28.bound + 4),
            (std::vector<std::int32_t>{0, 0, 21, 45}));
  // Every slot: 6 to 123 rectangles, 0 after the last one.
  for (int s = 0; s < app::kSlotCount; ++s) {
    SCOPED_TRACE(s);
    const app::RGN_DATA& slot = fan.RGN[s];
    EXPECT_GE(slot.nCount, 6);
    EXPECT_LE(slot.nCount, 123);
    for (int w = 4 * slot.nCount; w < 4 * app::kMaxRects; ++w) ASSERT_EQ(slot.rects[w], 0);
  }
}

TEST_F(FanTest, RefusedOutlinesAreReportedAndEndTheProgramWithoutSaving) {
  struct Case {
    bool refuse_create, refuse_set;
    const char* message;
  };
  for (const Case c : {Case{true, false, shape::kOutlineDataFailed},
                       Case{false, true, shape::kOutlineCutFailed}}) {
    SCOPED_TRACE(c.message);
    StoredFan({.power = 0, .swing = 0, .end = 96});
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
  StoredFan({.speed = 0, .power = 0, .swing = 0, .end = 96});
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
}  // namespace brizel::testing
