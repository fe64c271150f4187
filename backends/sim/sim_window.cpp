// A window in memory: its place, parts, outline and paints, read back by the tests.
#include "backends/sim/sim_platform.h"

#include "backends/common/menu_walk.h"

namespace brizel::backends::sim {

using backends::common::PhysicalToTwips;
using backends::common::PlaceToPhysical;
using backends::common::SizeToPhysical;

// Places and sizes are turned into physical pixels here, at the scale of this moment. The window
// starts hidden and enters stacking_ with its first Show or SetTopMost.
SimWindow::SimWindow(SimPlatform& sim, const platform::WindowSpec& spec)
    : sim_(sim),
      title_(spec.title),
      listener_(spec.listener),
      kept_left_(spec.left, sim.scale),
      kept_top_(spec.top, sim.scale),
      left_px_(PlaceToPhysical(spec.left, sim.scale)),
      top_px_(PlaceToPhysical(spec.top, sim.scale)),
      width_px_(SizeToPhysical(spec.width, sim.scale)),
      height_px_(SizeToPhysical(spec.height, sim.scale)),
      has_picture_(spec.has_picture),
      picture_(spec.picture) {
  paints_.reserve(4096);
}

// The platform's lists hold bare pointers, so the window leaves the paint queue and the window,
// stacking and topmost lists before it goes; a stale entry in the paint queue would be painted
// later.
SimWindow::~SimWindow() {
  auto& q = sim_.paint_queue_;
  q.erase(std::remove(q.begin(), q.end(), this), q.end());
  auto& w = sim_.windows_;
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
  auto& s = sim_.stacking_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  auto& t = sim_.topmost_;
  t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

// The current pixel place is passed in because a drag changes left_px_ without touching
// kept_left_.
float SimWindow::Left() const { return kept_left_.At(left_px_, sim_.scale); }
float SimWindow::Top() const { return kept_top_.At(top_px_, sim_.scale); }
float SimWindow::Width() const { return PhysicalToTwips(width_px_, sim_.scale); }
float SimWindow::Height() const { return PhysicalToTwips(height_px_, sim_.scale); }

void SimWindow::Move(float left, float top) {
  // A window system that places windows itself takes a move as asked for
  // and leaves the window where it stands.
  if (sim_.abilities.placement == platform::Placement::kWhereAsked) {
    left_px_ = kept_left_.Set(left, sim_.scale);
    top_px_ = kept_top_.Set(top, sim_.scale);
  }
  // Counted and told even where the window system left the window standing, so a notice does not
  // prove that the place changed.
  ++move_count_;
  // Those who follow the window hear of the program's own moves too.
  followers_.Tell(platform::MoveNotice::kMoved);
}

// Calling it again raises the window above the other topmost ones: stacking a, b becomes b, a when
// a asks. The window is put into stacking_ before Show, which then finds it there and does not
// insert it lower down.
bool SimWindow::SetTopMost() {
  if (sim_.abilities.above == platform::StayingAbove::kNotKept) {
    Show();
    return false;
  }
  if (!sim_.IsTopMost(*this)) sim_.topmost_.push_back(this);
  auto& stacking = sim_.stacking_;
  stacking.erase(std::remove(stacking.begin(), stacking.end(), this), stacking.end());
  stacking.push_back(this);
  Show();
  return true;
}

bool SimWindow::SetOutline(platform::OutlineHandle outline, bool redraw) {
  // A failed CreateOutline handed on is refused, as on every window system:
  // the window keeps the outline it has.
  const auto* given = reinterpret_cast<const SimPlatform::Outline*>(outline);
  if (sim_.refuse_set_outline || !given) return false;
  // The window points at the rectangles instead of copying them, so the block must stay alive and
  // unchanged while this outline is in force.
  outline_ = given->rects;
  outline_count_ = given->count;
  ++outline_changes_;
  if (redraw) QueuePaint();
  return true;
}

// Uses up one scripted choice for each menu that opens; a menu with nothing to show takes none and
// leaves no record.
int SimWindow::PopupMenu(const MenuNode& root) {
  // A menu with nothing to show is not opened, on every window system.
  if (!backends::common::MenuShowsAnything(root)) return -1;
  int chosen = -1;
  std::function<void()> while_open;
  if (!sim_.popup_choices_.empty()) {
    chosen = sim_.popup_choices_.front().first;
    // The choice leaves the list before while_open runs, so a popup opened from inside it gets the
    // following one.
    while_open = std::move(sim_.popup_choices_.front().second);
    sim_.popup_choices_.pop_front();
  }
  if (while_open) while_open();
  // Checked after while_open, which may have changed the menu. An item that cannot be chosen
  // becomes -1, and the record holds that final answer.
  if (chosen >= 0 && !backends::common::MenuItemChoosable(root, chosen)) chosen = -1;
  // The record keeps the menu's address, not a copy, so it can be read through only while the menu
  // lives.
  sim_.popups_.push_back({&root, this, sim_.cursor_x, sim_.cursor_y, chosen});
  return chosen;
}

void SimWindow::BeginDrag() {
  ++sim_.drags_;
  // Taken out first, so a follower that scripts another drag while it is told does not disturb
  // this loop. Steps add up: from 100, 100 the steps 5, 0 and 5, 2 end at 110, 102. A drag without
  // a script moves nothing.
  const auto steps = std::move(sim_.drag_steps_);
  sim_.drag_steps_.clear();
  // The window system's own move loop: a notice before each step, the
  // move, a notice after it.
  for (const auto& [dx, dy] : steps) {
    followers_.Tell(platform::MoveNotice::kMoving);
    left_px_ += dx;
    top_px_ += dy;
    ++move_count_;
    followers_.Tell(platform::MoveNotice::kMoved);
  }
}

void SimWindow::SetWidth(float width) { width_px_ = SizeToPhysical(width, sim_.scale); }
void SimWindow::SetHeight(float height) { height_px_ = SizeToPhysical(height, sim_.scale); }

// With a below a topmost t, showing b for the first time gives a, b, t. A window shown before is
// still in stacking_ and returns to its old place.
void SimWindow::Show() {
  if (std::find(sim_.stacking_.begin(), sim_.stacking_.end(), this) == sim_.stacking_.end()) {
    // A newly shown window goes on top of the ordinary ones, below the topmost.
    auto first_topmost = std::find_if(sim_.stacking_.begin(), sim_.stacking_.end(),
                                      [&](const SimWindow* w) { return sim_.IsTopMost(*w); });
    sim_.stacking_.insert(first_topmost, this);
  }
  if (visible_) return;
  visible_ = true;
  QueuePaint();
}

// A repaint already queued stays queued: RunOneQueued drops it if the window is still hidden, and
// if it is shown again first, that one entry serves.
void SimWindow::Hide() { visible_ = false; }

void SimWindow::SetPicture(platform::PictureId picture) {
  has_picture_ = true;
  picture_ = picture;
}

void SimWindow::PaintPicture(platform::PictureId source, int src_x, int src_y, int width,
                             int height, int dst_x, int dst_y) {
  last_paint_ = {source, src_x, src_y, width, height, dst_x, dst_y};
  ++paint_count_;
  if (sim_.log_paints_) paints_.push_back(last_paint_);
}

int SimWindow::AddPictureControl(platform::PictureId picture, float left, float top) {
  return parts_.AddControl(picture, left, top);
}

void SimWindow::MoveControl(int index, float left, float top) { parts_.MoveControl(index, left, top); }

int SimWindow::AddCircle(float left, float top, float width, float height, Rgb fill) {
  return parts_.AddCircle(left, top, width, height, fill);
}

void SimWindow::SetCircleFill(int index, Rgb fill) { parts_.SetCircleFill(index, fill); }

int SimWindow::AddImage(platform::PictureId picture, float left, float top) {
  return parts_.AddImage(picture, left, top);
}

void SimWindow::SetImageVisible(int index, bool visible) { parts_.SetImageVisible(index, visible); }

std::vector<Rect> SimWindow::Outline() const {
  std::vector<Rect> rects;
  for (int i = 0; i < outline_count_; ++i) {
    // Four numbers make one rectangle, so rectangle 2 starts at number 8. A window never cut has a
    // count of 0, and its null outline_ is not read.
    const std::int32_t* r = outline_ + 4 * i;
    rects.push_back({r[0], r[1], r[2], r[3]});
  }
  return rects;
}

// An unknown index gives 0, the same as a control at the left edge. A control at 10 is at 20 with
// a scale of 2.
int SimWindow::control_left_px(int index) const {
  return parts_.HasControl(index) ? parts_.Control(index).at.x * sim_.scale : 0;
}
int SimWindow::control_top_px(int index) const {
  return parts_.HasControl(index) ? parts_.Control(index).at.y * sim_.scale : 0;
}

// Calls the listener directly, past the queue and even for a hidden window; input that should wait
// its turn has to go through Post.
void SimWindow::MouseDown(int button, float x, float y) {
  if (listener_) listener_->MouseDown(button, 0, x, y);
}
void SimWindow::MouseUp(int button, float x, float y) {
  if (listener_) listener_->MouseUp(button, 0, x, y);
}
void SimWindow::MouseMove(int buttons, float x, float y) {
  if (listener_) listener_->MouseMove(buttons, 0, x, y);
}
void SimWindow::ControlDown(int index, int button) {
  if (listener_) listener_->ControlMouseDown(index, button, 0, 1, 1);
}
void SimWindow::ControlUp(int index, int button) {
  if (listener_) listener_->ControlMouseUp(index, button, 0, 1, 1);
}
void SimWindow::Uncover() { QueuePaint(); }

// Repaints merge: three calls before the queue runs lead to one Paint. A hidden window queues
// nothing, since Show asks for the repaint itself.
void SimWindow::QueuePaint() {
  if (!visible_ || paint_pending_) return;
  paint_pending_ = true;
  sim_.paint_queue_.push_back(this);
}

}  // namespace brizel::backends::sim
