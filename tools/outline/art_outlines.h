// The outlines that go with the artwork, worked out from the committed
// pictures: each head frame from the head's outline mask, the signal arcs
// from the remote's pressed look.
#pragma once

#include <vector>

#include "art/xpm.h"
#include "tools/outline/banding.h"

namespace brizel::outline {

inline constexpr int kHeadFrames = 27;
inline constexpr int kMaxHeadRects = 123;
inline constexpr int kArcRows = 11;  // the arcs keep to rows 0..10

// The head mask, compiled in from art/head_mask.xpm.
const art::Image& HeadMaskImage();

// Frame f's cell of the head mask (white is inside), banded.
std::vector<Rect> HeadFrameOutline(const art::Image& head_mask, int frame);
// The bounds every head frame's outline is stored with, by angle: the right
// edge grows by 2 per angle step from 26 to 34, then the left edge from 1 to
// 9. Frames 11, 13, 14 and 17 are stored with a top of 0.
Rect HeadFrameBound(int frame);

// The non-key pixels of the pressed look in rows 0..10, banded.
std::vector<Rect> RemoteArcOutline(const art::Image& remote_pressed);

}  // namespace brizel::outline
