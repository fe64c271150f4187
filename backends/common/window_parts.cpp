/*
 * Keeps the pictures, circles and images of one window and paints them in a fixed order. Each Add
 * returns an index into its own list; nothing here removes a part, so an index stays valid. The
 * setters return a bool and leave drawing to the caller, who passes the parts to PaintParts.
 */
#include "backends/common/circle_rows.h"
#include "backends/common/window_parts.h"

#include "backends/common/twips_to_pixels.h"

namespace brizel::backends::common {

PixelPlace PartPlace(float left, float top) {
  // Rounds up, not to the nearest: 20 twips is 1.33 pixels and gives pixel 2.
  return {ControlTwipsToPixels(left), ControlTwipsToPixels(top)};
}

int WindowParts::AddControl(PictureId picture, float left, float top) {
  // The twips are stored beside the pixel place so that ControlLeft and ControlTop return exactly
  // what was set, free of rounding.
  controls_.push_back({picture, left, top, PartPlace(left, top)});
  return ControlCount() - 1;
}

bool WindowParts::MoveControl(int index, float left, float top) {
  if (!HasControl(index)) return false;
  PictureControl& c = controls_[static_cast<std::size_t>(index)];
  c.left = left;
  c.top = top;
  c.at = PartPlace(left, top);
  return true;
}

float WindowParts::ControlLeft(int index) const { return HasControl(index) ? Control(index).left : 0.0f; }
float WindowParts::ControlTop(int index) const { return HasControl(index) ? Control(index).top : 0.0f; }

int WindowParts::AddCircle(float left, float top, float width, float height, Rgb fill) {
  // The box's height gives the diameter: a box 300 by 150 twips at left 0 holds a circle 10 pixels
  // across, starting at pixel 5.
  const backends::common::CirclePixels p = backends::common::CircleInBox(left, top, width, height);
  circles_.push_back({fill, p.left, p.top, p.diameter});
  return static_cast<int>(circles_.size()) - 1;
}

bool WindowParts::SetCircleFill(int index, Rgb fill) {
  if (!HasCircle(index)) return false;
  Circle& c = circles_[static_cast<std::size_t>(index)];
  // False covers both an unknown index and an unchanged fill, so true means that the circle now
  // looks different.
  if (c.fill == fill) return false;
  c.fill = fill;
  return true;
}

Rgb WindowParts::CircleFill(int index) const { return HasCircle(index) ? CircleAt(index).fill : 0; }

int WindowParts::AddImage(PictureId picture, float left, float top) {
  // An image starts hidden and is painted only after SetImageVisible turns it on.
  images_.push_back({picture, PartPlace(left, top), false});
  return static_cast<int>(images_.size()) - 1;
}

bool WindowParts::SetImageVisible(int index, bool visible) {
  if (!HasImage(index)) return false;
  ImagePart& image = images_[static_cast<std::size_t>(index)];
  if (image.visible == visible) return false;
  image.visible = visible;
  return true;
}

bool WindowParts::ImageVisible(int index) const { return HasImage(index) && ImageAt(index).visible; }

void PaintParts(const WindowParts& parts, PartPainter& painter) {
  // Later parts cover earlier ones: circles lie over images, and controls over both.
  for (const ImagePart& image : parts.images())
    if (image.visible) painter.DrawImage(image);
  for (const Circle& circle : parts.circles()) painter.DrawCircle(circle);
  for (const PictureControl& control : parts.controls()) painter.DrawControl(control);
}

}  // namespace brizel::backends::common
