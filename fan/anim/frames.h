// The head's flip-book: 27 frames (frame = 3 * angle + blade phase), the
// 96-entry sequence the spin timers step through, and the one routine that
// paints a frame onto the head window.
#pragma once

#include "app/brizel.h"

namespace brizel::anim {

inline constexpr int kFrameCount = 27;
inline constexpr int kSequenceLength = 96;
inline constexpr int kCellSize = 35;

// Fills sSeq, sngSeq, nSrcX and nSrcY. Run once at start-up.
void Build_Frame_Tables(app::FanState& fan);

// Paints frame `frame` of colour `color`'s sprite sheet onto the head window
// at (0, 0): one 35 x 35 source copy. Sets nLastFrame.
void Draw_Frame(app::Brizel& app, int color, int frame);

// The head shows frame `frame`: cut to its outline, the pending events run
// (the new outline's repaint, the mouse and the menus among them), then the
// frame painted in the colour of that moment. Sets nCutFrame, then nLastFrame.
void Show_Frame(app::Brizel& app, int frame);

// The head's repaint: the frame last drawn, in the current colour.
void Repaint_Head(app::Brizel& app);

}  // namespace brizel::anim
