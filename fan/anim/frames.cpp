#include "anim/frames.h"

#include "art/pictures.h"
#include "shape/rgn_proc.h"

namespace brizel::anim {
namespace {

// Sixteen groups of six frames, each one head angle with the blades turning
// twice: from the middle to one end, through the middle to the other end and
// back towards the middle, so that the last entry leads into the first.
constexpr const char* kSequenceGroups[16] = {
    "121314121314", "091011091011", "060708060708", "030405030405",
    "000102000102", "030405030405", "060708060708", "091011091011",
    "121314121314", "151617151617", "181920181920", "212223212223",
    "242526242526", "212223212223", "181920181920", "151617151617",
};

}  // namespace

void Build_Frame_Tables(app::FanState& fan) {
  fan.sSeq.clear();
  for (const char* group : kSequenceGroups) fan.sSeq += group;
  for (int i = 0; i < kSequenceLength; ++i) {
    const char tens = fan.sSeq[2 * i], ones = fan.sSeq[2 * i + 1];
    fan.sngSeq[i] = static_cast<float>((tens - '0') * 10 + (ones - '0'));
  }
  for (int f = 0; f < kFrameCount; ++f) {
    fan.nSrcX[f] = kCellSize * (f / 3);
    fan.nSrcY[f] = kCellSize * (f % 3);
  }
}

void Draw_Frame(app::Brizel& app, int color, int frame) {
  // Nothing outside the sheets and cells is ever drawn.
  if (color < 0 || color > 3 || frame < 0 || frame >= kFrameCount) return;
  app.HeadWindow().PaintPicture(platform::HeadSheet(color), app.fan.nSrcX[frame],
                                        app.fan.nSrcY[frame], kCellSize, kCellSize, 0, 0);
  app.fan.nLastFrame = frame;
}

void Show_Frame(app::Brizel& app, int frame) {
  shape::Set_RGN(app, frame, app.HeadWindow());
  app.fan.nCutFrame = frame;
  app.platform.ProcessPendingEvents();
  Draw_Frame(app, app.fan.nColor, frame);
}

void Repaint_Head(app::Brizel& app) { Draw_Frame(app, app.fan.nColor, app.fan.nLastFrame); }

}  // namespace brizel::anim
