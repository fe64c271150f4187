/*
 * Turns decoded pictures into GDI bitmaps and icons and paints them. Copy and Draw both go through
 * Get, which builds the scaled bitmap on first use and afterwards returns the stored entry. The
 * entries own their device contexts and bitmaps until Release frees them, on a change of scale or
 * at destruction. MakeIcon stands apart: it uses neither the entries nor the scale.
 */
#include "backends/win32/win32_pictures.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "art/xpm.h"

namespace brizel::backends::win32 {
namespace {

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top, as the XPM has them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

PictureBitmaps::~PictureBitmaps() { Release(); }

void PictureBitmaps::Release() {
  for (Entry& entry : entries_) {
    if (!entry.made) continue;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(entry.picture.dc, entry.old_bitmap);
    DeleteDC(entry.picture.dc);
    DeleteObject(entry.bitmap);
    // Clears made as well, so that the next Get builds the picture again at the scale then set.
    entry = Entry{};
  }
}

void PictureBitmaps::SetScale(int scale) {
  scale = scale < 1 ? 1 : scale;
  if (scale == scale_) return;
  Release();
  scale_ = scale;
}

const PictureBitmap& PictureBitmaps::Get(platform::PictureId id) {
  const int index = static_cast<int>(id);
  static const PictureBitmap kNone{};
  if (index < 0 || index >= platform::kPictureCount) return kNone;
  Entry& entry = entries_[static_cast<std::size_t>(index)];
  if (entry.made) return entry.picture;
  // Set before the work, so a picture that fails is not tried again at every paint, only after
  // Release.
  entry.made = true;

  const art::Image& image = art::DecodedPicture(id);
  const int k = scale_;
  // A DIB section cannot have a side of zero, so an empty picture gets one of 1 x 1; the size
  // reported below stays 0, and Draw skips a width of 0.
  const int width = image.width > 0 ? image.width * k : 1;
  const int height = image.height > 0 ? image.height * k : 1;
  BITMAPINFO info = TopDownInfo(width, height);
  void* bits = nullptr;
  entry.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  if (pixels) {
    std::memset(pixels, 0, static_cast<std::size_t>(width) * height * 4);
    // 0xAARRGGBB is the DIB's own byte order (B, G, R, A in memory); pixels
    // are either opaque or fully transparent, so they are premultiplied as
    // they stand, which is what AlphaBlend wants.
    // Nearest neighbour: each picture pixel a k x k square.
    for (int y = 0; y < image.height * k; ++y) {
      for (int x = 0; x < image.width * k; ++x) {
        // At scale 3 the target pixels 6, 7 and 8 all read source pixel 2.
        const std::uint32_t argb = image.At(x / k, y / k);
        if ((argb >> 24) == 0) entry.picture.has_transparency = true;
        pixels[static_cast<std::size_t>(y) * width + x] = (argb >> 24) == 0 ? 0 : argb;
      }
    }
  }
  entry.picture.dc = CreateCompatibleDC(nullptr);
  entry.old_bitmap = SelectObject(entry.picture.dc, entry.bitmap);
  entry.picture.width = image.width * k;
  entry.picture.height = image.height * k;
  return entry.picture;
}

void PictureBitmaps::Copy(HDC target, platform::PictureId id, int src_x, int src_y, int width,
                          int height, int dst_x, int dst_y) {
  const PictureBitmap& picture = Get(id);
  if (!picture.dc) return;
  BitBlt(target, dst_x, dst_y, width, height, picture.dc, src_x, src_y, SRCCOPY);
}

void PictureBitmaps::Draw(HDC target, platform::PictureId id, int dst_x, int dst_y) {
  const PictureBitmap& picture = Get(id);
  if (!picture.dc || picture.width <= 0) return;
  if (!picture.has_transparency) {
    BitBlt(target, dst_x, dst_y, picture.width, picture.height, picture.dc, 0, 0, SRCCOPY);
    return;
  }
  // The constant alpha of 255 leaves only each pixel's own alpha to count.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(target, dst_x, dst_y, picture.width, picture.height, picture.dc, 0, 0,
             picture.width, picture.height, blend);
}

HICON PictureBitmaps::MakeIcon(platform::PictureId id) {
  const art::Image& image = art::DecodedPicture(id);
  if (image.width <= 0 || image.height <= 0) return nullptr;
  BITMAPINFO info = TopDownInfo(image.width, image.height);
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!color) return nullptr;
  std::memcpy(bits, image.argb.data(), image.argb.size() * 4);
  // The mask is unused for a 32-bit icon with alpha, but must exist.
  const int mask_stride = ((image.width + 15) / 16) * 2;
  // CreateBitmap wants rows padded to 16 bits: a width of 17 gives (17 + 15) / 16 = 2 words, so 4
  // bytes a row.
  std::vector<std::uint8_t> mask_bits(static_cast<std::size_t>(mask_stride) * image.height, 0);
  HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, mask_bits.data());
  ICONINFO icon_info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&icon_info);
  // CreateIconIndirect copies both bitmaps, so they are still ours to delete.
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

}  // namespace brizel::backends::win32
