// What a Brizel window holds besides its background picture: picture
// controls, filled circles and images, with their places in twips and the
// logical pixels they are drawn at. Every backend keeps its windows' parts
// here and only turns them into pixels and events, so the parts look and
// answer the same on every window system.
//
// An index that no part has (negative, or beyond the last one added) is
// ignored by a change and answers 0 (false) to a question: the fan passes only
// the indices it was given, and an exception would have to cross the window
// system's own callbacks to reach it.
#pragma once

#include <vector>

#include "platform/window.h"

namespace brizel::backends::common {

using platform::PictureId;
using platform::Rgb;

// A place in logical pixels (multiply by the backend's scale k for physical ones).
struct PixelPlace {
  int x = 0, y = 0;
};

struct PictureControl {
  PictureId picture;
  float left, top;  // twips, as given
  PixelPlace at;
};

struct Circle {
  Rgb fill;
  int left, top, diameter;  // logical pixels
};

// A picture shown over the window's background, or hidden, at a place of its
// own (not art::Image, the decoded pixels of a picture).
struct ImagePart {
  PictureId picture;
  PixelPlace at;
  bool visible = false;
};

// A control's or an image's place: the pixel its twips round up to, so a move
// of a few twips down always shows (8 twips is about half a pixel).
PixelPlace PartPlace(float left, float top);

class WindowParts {
 public:
  int AddControl(PictureId picture, float left, float top);
  // False when nothing changes (an index without a control).
  bool MoveControl(int index, float left, float top);
  float ControlLeft(int index) const;
  float ControlTop(int index) const;
  bool HasControl(int index) const { return index >= 0 && index < ControlCount(); }
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  const PictureControl& Control(int index) const { return controls_[static_cast<std::size_t>(index)]; }

  int AddCircle(float left, float top, float width, float height, Rgb fill);
  // True when the fill changed: only then is the circle drawn again.
  bool SetCircleFill(int index, Rgb fill);
  Rgb CircleFill(int index) const;
  bool HasCircle(int index) const {
    return index >= 0 && index < static_cast<int>(circles_.size());
  }
  const Circle& CircleAt(int index) const { return circles_[static_cast<std::size_t>(index)]; }

  int AddImage(PictureId picture, float left, float top);
  // True when the image was shown or hidden by this call.
  bool SetImageVisible(int index, bool visible);
  bool ImageVisible(int index) const;
  bool HasImage(int index) const { return index >= 0 && index < static_cast<int>(images_.size()); }
  const ImagePart& ImageAt(int index) const { return images_[static_cast<std::size_t>(index)]; }

  const std::vector<PictureControl>& controls() const { return controls_; }
  const std::vector<Circle>& circles() const { return circles_; }
  const std::vector<ImagePart>& images() const { return images_; }

 private:
  std::vector<PictureControl> controls_;
  std::vector<Circle> circles_;
  std::vector<ImagePart> images_;
};

// Draws a window's parts in their order, over its background picture: the
// visible images, then the circles, then the picture controls (a backend whose
// controls are windows of their own leaves the last to them).
class PartPainter {
 public:
  virtual ~PartPainter() = default;
  virtual void DrawImage(const ImagePart& image) = 0;
  virtual void DrawCircle(const Circle& circle) = 0;
  virtual void DrawControl(const PictureControl& /*control*/) {}
};
void PaintParts(const WindowParts& parts, PartPainter& painter);

}  // namespace brizel::backends::common
