// The fan's pictures on the X server: each uploaded once into a pixmap at
// the run's scale, and copied from there onto a window.
#include "backends/qt/x11_server.h"

#include <algorithm>
#include <vector>

#include "art/xpm.h"

namespace brizel::backends::qt {

void X11Server::Upload(art::PictureId id, Uploaded& slot) {
  const art::Image& image = art::DecodedPicture(id);
  const int k = scale_;
  slot.width = image.width * k;
  slot.height = image.height * k;
  if (image.width <= 0 || image.height <= 0) return;
  slot.pixmap = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, depth_, slot.pixmap, screen_->root,
                    static_cast<std::uint16_t>(slot.width), static_cast<std::uint16_t>(slot.height));

  const int bytes_per_pixel = bits_per_pixel_ / 8;
  if (bytes_per_pixel != 2 && bytes_per_pixel != 4) return;  // no such visual on any X server in use
  const bool msb_first = xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  const int stride = (slot.width * bytes_per_pixel + 3) & ~3;
  upload_buffer_.assign(static_cast<std::size_t>(stride) * slot.height, 0);
  // Nearest neighbour: each picture pixel becomes a k x k square.
  for (int y = 0; y < slot.height; ++y) {
    std::uint8_t* row = upload_buffer_.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < slot.width; ++x) {
      const std::uint32_t pixel = PixelOf(image.At(x / k, y / k) & 0xffffffu);
      std::uint8_t* p = row + x * bytes_per_pixel;
      for (int i = 0; i < bytes_per_pixel; ++i) {
        const int byte = msb_first ? bytes_per_pixel - 1 - i : i;
        p[i] = static_cast<std::uint8_t>(pixel >> (8 * byte));
      }
    }
  }
  // Several requests where one would pass the server's request limit.
  const std::uint32_t max_bytes = xcb_get_maximum_request_length(connection_) * 4u - 64u;
  const int rows_per_request = std::max(1, static_cast<int>(max_bytes / static_cast<std::uint32_t>(stride)));
  for (int y = 0; y < slot.height; y += rows_per_request) {
    const int rows = std::min(rows_per_request, slot.height - y);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, slot.pixmap, gc_,
                  static_cast<std::uint16_t>(slot.width), static_cast<std::uint16_t>(rows), 0,
                  static_cast<std::int16_t>(y), 0, depth_,
                  static_cast<std::uint32_t>(stride) * rows,
                  upload_buffer_.data() + static_cast<std::size_t>(y) * stride);
  }
  upload_buffer_.clear();
  upload_buffer_.shrink_to_fit();
}
xcb_pixmap_t X11Server::Pixmap(art::PictureId id) {
  const int index = static_cast<int>(id);
  if (index < 0 || index >= art::kPictureCount) return 0;
  Uploaded& slot = pictures_[index];
  if (!slot.pixmap && slot.width == 0) Upload(id, slot);
  return slot.pixmap;
}
void X11Server::PictureSize(art::PictureId id, int* width, int* height) {
  *width = *height = 0;
  if (!Pixmap(id)) return;
  const Uploaded& slot = pictures_[static_cast<int>(id)];
  *width = slot.width;
  *height = slot.height;
}
void X11Server::CopyPicture(art::PictureId id, xcb_window_t window, int src_x, int src_y,
                            int width, int height, int dst_x, int dst_y) {
  const xcb_pixmap_t pixmap = Pixmap(id);
  if (!pixmap || width <= 0 || height <= 0) return;
  // Only what lies inside the picture is copied, and only that covers the window.
  const Uploaded& picture = pictures_[static_cast<int>(id)];
  const int left = std::max(src_x, 0), top = std::max(src_y, 0);
  const int right = std::min(src_x + width, picture.width);
  const int bottom = std::min(src_y + height, picture.height);
  if (right <= left || bottom <= top) return;
  Held copy = Drawing(Held::Kind::kCopy, window, pixmap, dst_x + left - src_x, dst_y + top - src_y,
                      right - left, bottom - top);
  copy.src_x = static_cast<std::int16_t>(left);
  copy.src_y = static_cast<std::int16_t>(top);
  Hold(copy);
}

}  // namespace brizel::backends::qt
