// Painting a fan window: the face colour, its picture, then its parts in
// their order, into a buffer the size of the window, copied out in one go.
#include "backends/win32/win32_window.h"

#include "backends/common/circle_rows.h"
#include "backends/win32/win32_colorref.h"
#include "backends/win32/win32_pictures.h"

namespace brizel::backends::win32 {

namespace {

// Images, circles and picture controls, into the back buffer.
class GdiPartPainter final : public backends::common::PartPainter {
 public:
  GdiPartPainter(HDC dc, PictureBitmaps& pictures, int k) : dc_(dc), pictures_(pictures), k_(k) {}
  void DrawImage(const backends::common::ImagePart& image) override {
    pictures_.Draw(dc_, image.picture, image.at.x * k_, image.at.y * k_);
  }
  void DrawCircle(const backends::common::Circle& circle) override {
    SetDCBrushColor(dc_, ToColorRef(circle.fill));
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    // The circle's pixels at 1x, each a k x k square: the same pixels as on
    // every backend.
    const int k = k_;
    int y = circle.top * k;
    for (const backends::common::CircleRow& row : backends::common::CircleRows(circle.diameter)) {
      const RECT span{(circle.left + row.left) * k, y, (circle.left + row.right) * k, y + k};
      if (row.right > row.left) FillRect(dc_, &span, brush);
      y += k;
    }
  }
  void DrawControl(const backends::common::PictureControl& control) override {
    pictures_.Draw(dc_, control.picture, control.at.x * k_, control.at.y * k_);
  }

 private:
  HDC dc_;
  PictureBitmaps& pictures_;
  int k_;
};

}  // namespace

void Win32Window::DrawContents(HDC dc) {
  const RECT client{0, 0, buffer_width_, buffer_height_};
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (has_picture_) {
    const PictureBitmap& picture = pictures_.Get(picture_);
    pictures_.Copy(dc, picture_, 0, 0, picture.width, picture.height, 0, 0);
  }
  GdiPartPainter painter(dc, pictures_, k_);
  backends::common::PaintParts(parts_, painter);
}

void Win32Window::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = std::max<int>(client.right, 1);
  const int height = std::max<int>(client.bottom, 1);
  if (!buffer_dc_ || width > buffer_width_ || height > buffer_height_) {
    if (buffer_dc_) {
      SelectObject(buffer_dc_, buffer_old_);
      DeleteObject(buffer_bitmap_);
      DeleteDC(buffer_dc_);
    }
    buffer_dc_ = CreateCompatibleDC(dc);
    buffer_bitmap_ = CreateCompatibleBitmap(dc, width, height);
    buffer_old_ = SelectObject(buffer_dc_, buffer_bitmap_);
    buffer_width_ = width;
    buffer_height_ = height;
  }
  DrawContents(buffer_dc_);
  if (listener_) {
    paint_target_ = buffer_dc_;
    listener_->Paint();
    paint_target_ = nullptr;
  }
  BitBlt(dc, 0, 0, width, height, buffer_dc_, 0, 0, SRCCOPY);
  EndPaint(hwnd_, &paint);
}

}  // namespace brizel::backends::win32
