// The frame sequence, the cells of the sprite sheets, and painting a frame.
#include "tests/core/fixture.h"
#include "ui/commands.h"

namespace brizel::coretest {
namespace {

TEST(FrameTables, SequenceAndCells) {
  app::FanState fan;
  anim::Build_Frame_Tables(fan);
  EXPECT_EQ(fan.sSeq.size(), 192u);
  struct SeqCase {
    int position, frame;
  };
  for (const SeqCase c : {SeqCase{0, 12}, {1, 13}, {5, 14}, {6, 9}, {24, 0}, {48, 12},
                          {72, 24}, {78, 21}, {95, 17}}) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(fan.sngSeq[c.position], c.frame);
  }
  // Each group of six is one angle, the blades turning twice; the sweep goes
  // out and back without a jump, also from the last position to the first.
  const int angles[16] = {4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5};
  for (int g = 0; g < 16; ++g)
    for (int k = 0; k < 6; ++k) EXPECT_EQ(fan.sngSeq[6 * g + k], 3 * angles[g] + k % 3);
  for (int i = 0; i < 96; ++i) {
    const int a = static_cast<int>(fan.sngSeq[i]) / 3;
    const int b = static_cast<int>(fan.sngSeq[(i + 1) % 96]) / 3;
    EXPECT_LE(std::abs(a - b), 1) << i;
  }
  struct CellCase {
    int frame, x, y;
  };
  for (const CellCase c : {CellCase{0, 0, 0}, {12, 140, 0}, {13, 140, 35}, {26, 280, 70}}) {
    EXPECT_EQ(fan.nSrcX[c.frame], c.x);
    EXPECT_EQ(fan.nSrcY[c.frame], c.y);
  }
}

TEST_F(FanTest, DrawFrameCopiesOneCellOfTheColoursSheet) {
  Start();
  anim::Draw_Frame(*app, 3, 26);
  const backends::sim::Paint& p = head().last_paint();
  EXPECT_EQ(p.source, platform::PictureId::kHeadSheet3);
  EXPECT_EQ(p.src_x, 280);
  EXPECT_EQ(p.src_y, 70);
  EXPECT_EQ(p.width, 35);
  EXPECT_EQ(p.height, 35);
  EXPECT_EQ(p.dst_x, 0);
  EXPECT_EQ(p.dst_y, 0);
  EXPECT_EQ(fan().nLastFrame, 26);
  // A colour or frame outside the tables paints nothing.
  const int paints = head().paint_count();
  anim::Draw_Frame(*app, 4, 0);
  anim::Draw_Frame(*app, 0, 27);
  anim::Draw_Frame(*app, -1, -1);
  EXPECT_EQ(head().paint_count(), paints);
  EXPECT_EQ(fan().nLastFrame, 26);
}

TEST_F(FanTest, AnUncoveredHeadRepaintsTheLastFrameInTheCurrentColour) {
  Start();
  EXPECT_EQ(head().last_paint().src_x, 140);  // frame 12, shown by the first repaint
  EXPECT_EQ(head().paint_events(), 1);
  head().Uncover();
  sim.ProcessPendingEvents();
  EXPECT_EQ(head().paint_events(), 2);
  EXPECT_EQ(head().last_paint().src_x, 140);
  EXPECT_EQ(head().last_paint().src_y, 0);
  EXPECT_EQ(head().last_paint().source, platform::PictureId::kHeadSheet0);
  fan().nColor = 2;  // as the colour command leaves it
  head().Uncover();
  sim.ProcessPendingEvents();
  EXPECT_EQ(head().last_paint().source, platform::PictureId::kHeadSheet2);
  EXPECT_EQ(fan().nLastFrame, 12);
}

}  // namespace
}  // namespace brizel::coretest
