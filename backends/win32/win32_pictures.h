// Brizel's pictures as GDI bitmaps: each one decoded from its XPM source and
// turned into a 32-bit DIB section the first time it is needed, each of its
// pixels a square of scale x scale, then kept for the life of the program,
// so painting never decodes, scales or allocates.
#pragma once

#include "backends/win32/windows_api.h"

#include <array>

#include "art/pictures.h"

namespace brizel::backends::win32 {

struct PictureBitmap {
  HDC dc = nullptr;  // a memory DC with the bitmap selected, ready for BitBlt
  int width = 0, height = 0;
  bool has_transparency = false;  // some pixels are "None" (alpha 0)
};

class PictureBitmaps {
 public:
  explicit PictureBitmaps(int scale = 1) : scale_(scale < 1 ? 1 : scale) {}
  int scale() const { return scale_; }
  // From now on at `scale`: every bitmap is made again when next needed.
  void SetScale(int scale);
  PictureBitmaps(const PictureBitmaps&) = delete;
  PictureBitmaps& operator=(const PictureBitmaps&) = delete;
  ~PictureBitmaps();

  // The bitmap, its size in physical pixels.
  const PictureBitmap& Get(platform::PictureId id);

  // Plain source copy, in physical pixels: transparent pixels come out as black.
  void Copy(HDC target, platform::PictureId id, int src_x, int src_y, int width, int height, int dst_x,
            int dst_y);
  // The whole picture, its "None" pixels letting what is below show.
  void Draw(HDC target, platform::PictureId id, int dst_x, int dst_y);

  // A fresh icon of the picture (the caller destroys it); null for an empty picture.
  HICON MakeIcon(platform::PictureId id);

 private:
  struct Entry {
    PictureBitmap picture;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    bool made = false;
  };
  void Release();

  int scale_;
  std::array<Entry, platform::kPictureCount> entries_{};
};

}  // namespace brizel::backends::win32
