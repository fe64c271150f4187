/*
 * Keeps the window outlines as lists of pixel rectangles and cuts windows to them. Load_RGNData
 * fills the slots of fan.RGN from constant tables and must run before the other functions read a
 * slot. Set_RGN hands a slot's rectangles to the platform, and Outline_Takes tests a press against
 * the same ones, so the cut and the press test agree.
 */
#include "shape/rgn_proc.h"

#include "shape/outline_art.h"
#include "shape/picture_size.h"

namespace brizel::shape {
namespace {

// The remote's body: exactly the non-key pixels of its picture, plus column
// 20 of rows 16 to 37, which the 20-pixel-wide window's edge clips.
constexpr OutlineRect kRemoteBody[] = {
    {4, 12, 16, 13}, {2, 13, 18, 14}, {1, 14, 19, 16}, {0, 16, 21, 38}, {1, 38, 19, 40},
    {2, 40, 18, 42}, {3, 42, 17, 43}, {4, 43, 16, 44}, {6, 44, 15, 45},
};
// The smallest box around the rectangles above; it must follow them when they change.
constexpr OutlineRect kRemoteBodyBound = {0, 12, 21, 45};
constexpr OutlineRect kRemoteSignalBound = {0, 0, 21, 45};

// The base's foot and collar; the mid and high outlines add a piece of pole.
constexpr OutlineRect kBaseFoot[] = {
    {14, 34, 19, 38}, {8, 38, 25, 39}, {7, 39, 26, 40},
    {6, 40, 27, 42},  {5, 42, 28, 45}, {6, 45, 27, 46},
};
// Both pole pieces end at row 34, where the foot begins, so they join it without gap or overlap.
constexpr OutlineRect kPoleMid = {15, 29, 18, 34};
constexpr OutlineRect kPoleHigh = {15, 24, 18, 34};

// Appends rectangles to one slot, then records their count and bound. Finish must come last, since
// the slot's own count is set only there, and the caller must add no more than the slot holds.
class SlotWriter {
 public:
  explicit SlotWriter(app::RGN_DATA& slot) : slot_(slot) {}
  void Add(const OutlineRect& r) {
    // Four numbers to a rectangle: the third one fills rects[8] to rects[11].
    std::int32_t* w = &slot_.rects[4 * count_++];
    w[0] = r.left, w[1] = r.top, w[2] = r.right, w[3] = r.bottom;
  }
  void Add(const OutlineRect* rects, int n) {
    for (int i = 0; i < n; ++i) Add(rects[i]);
  }
  void Finish(const OutlineRect& bound) {
    slot_.nCount = count_;
    std::int32_t* b = slot_.bound;
    b[0] = bound.left, b[1] = bound.top, b[2] = bound.right, b[3] = bound.bottom;
  }

 private:
  app::RGN_DATA& slot_;
  int count_ = 0;
};

}  // namespace

void Load_RGNData(app::FanState& fan) {
  for (int f = 0; f < 27; ++f) {
    SlotWriter s(fan.RGN[f]);
    s.Add(kHeadOutlines[f].rects, kHeadOutlines[f].count);
    s.Finish(kHeadOutlines[f].bound);
  }
  {
    SlotWriter s(fan.RGN[app::kSlotRemote]);
    s.Add(kRemoteBody, 9);
    s.Finish(kRemoteBodyBound);
  }
  {
    SlotWriter s(fan.RGN[app::kSlotRemoteSignal]);
    // The arcs end above row 12, where the body starts, so adding them first keeps the list
    // ordered by top.
    s.Add(kRemoteArcs.rects, kRemoteArcs.count);
    s.Add(kRemoteBody, 9);
    s.Finish(kRemoteSignalBound);
  }
  const OutlineRect kFootBound = {5, 34, 28, 46};
  {
    SlotWriter s(fan.RGN[app::kSlotBaseLow]);
    s.Add(kBaseFoot, 6);
    s.Finish(kFootBound);
  }
  {
    SlotWriter s(fan.RGN[app::kSlotBaseMid]);
    s.Add(kPoleMid);
    s.Add(kBaseFoot, 6);
    s.Finish({5, 29, 28, 46});
  }
  {
    SlotWriter s(fan.RGN[app::kSlotBaseHigh]);
    s.Add(kPoleHigh);
    s.Add(kBaseFoot, 6);
    s.Finish({5, 24, 28, 46});
  }
}

void Set_RGN(app::Brizel& app, int slot, platform::Window& window) {
  // A slot out of range leaves the window's outline as it was.
  if (slot < 0 || slot >= app::kSlotCount) return;
  const app::RGN_DATA& data = app.fan.RGN[slot];
  const platform::OutlineHandle outline = app.platform.CreateOutline(data.rect(0), data.nCount);
  if (outline == 0) {
    app.platform.ShowMessage(kOutlineDataFailed);
    app.platform.ExitProcess(1);
  }
  if (!window.SetOutline(outline, true)) {
    app.platform.ShowMessage(kOutlineCutFailed);
    app.platform.ExitProcess(1);
  }
}

bool Outline_Takes(const app::Brizel& app, int slot, float x, float y) {
  if (app.platform.Abilities().outlines == platform::OutlineCut::kCut) return true;
  // Such a slot has no outline to test against, so the whole window takes the press.
  if (slot < 0 || slot >= app::kSlotCount) return true;
  const app::RGN_DATA& data = app.fan.RGN[slot];
  for (int i = 0; i < data.nCount; ++i) {
    const std::int32_t* r = data.rect(i);
    // Right and bottom are exclusive: in {5, 42, 28, 45} an x of 27.5 is inside and 28 is not.
    if (x >= static_cast<float>(r[0]) && x < static_cast<float>(r[2]) &&
        y >= static_cast<float>(r[1]) && y < static_cast<float>(r[3])) {
      return true;
    }
  }
  return false;
}

namespace {

// Windows are sized in twips while the outlines are in pixels, hence the converted size.
void Size_To(platform::Window& window, platform::PictureId picture) {
  const TwipsSize size = PictureSizeInTwips(picture);
  window.SetHeight(size.height);
  window.SetWidth(size.width);
}

}  // namespace

void Size_Base(platform::Window& window) { Size_To(window, platform::PictureId::kBaseGrey); }

void Size_Rimo(platform::Window& window) { Size_To(window, platform::PictureId::kRemote); }

}  // namespace brizel::shape
