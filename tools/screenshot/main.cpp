// Saves the whole screen of an X display as a PNG: `screenshot out.png`
// (the display from $DISPLAY). Used by the run command on a machine without a
// display of its own, where the fan runs on a virtual one for a few seconds.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "png_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot out.png\n");
    return 2;
  }
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "screenshot: cannot open the X display\n");
    return 1;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number; ++i) xcb_screen_next(&it);
  const xcb_screen_t* screen = it.data;
  const int w = screen->width_in_pixels, h = screen->height_in_pixels;
  xcb_get_image_cookie_t cookie =
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, w, h, ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
      xcb_get_image_reply(c, cookie, nullptr), &std::free);
  if (!image || image->depth < 24) {
    std::fprintf(stderr, "screenshot: cannot read a 24-bit screen\n");
    return 1;
  }
  // 24-bit TrueColor in 32-bit pixels, 0x00RRGGBB in the server's byte order
  // (little-endian on the machines we run on).
  const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
  std::vector<std::uint32_t> rgb(data, data + static_cast<std::size_t>(w) * h);
  for (auto& p : rgb) p &= 0xFFFFFF;
  xcb_disconnect(c);
  if (!brizel::tools::WritePng(argv[1], w, h, rgb)) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
