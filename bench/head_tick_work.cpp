/*
 * Animates a fan head in a window of its own over XCB, for a benchmark. The constructor does the
 * heavy work once: it scales each frame's outline and uploads the picture to the server, so that a
 * later frame costs one shape request and one copy inside the server. A caller takes a frame
 * number from NextFrame and hands the same number to Cut and to Paint. With the 32-bit input
 * variant the cells carry their own transparency and Cut limits only where the mouse hits;
 * otherwise Cut shapes the visible window. Cut and Paint wait for no reply and do not flush.
 */
#include "bench/head_tick_work.h"

#include <unistd.h>
#include <xcb/shape.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "anim/frames.h"
#include "art/pictures.h"
#include "art/xpm.h"
#include "shape/rgn_proc.h"

namespace brizel::bench {
namespace {

// The rectangles of one head outline, as the server takes them.
std::vector<xcb_rectangle_t> RectanglesOf(const app::RGN_DATA& slot, int k) {
  std::vector<xcb_rectangle_t> rects;
  for (int i = 0; i < slot.nCount; ++i) {
    const std::int32_t* r = slot.rect(i);
    // The edges are left, top, right, bottom. An empty or reversed rectangle is dropped, since its
    // size would wrap round in the unsigned fields. The rest keep their order, which Cut relies
    // on. At k = 2, the edges 3, 5, 10, 6 become x 6, y 10, width 14, height 2.
    if (r[2] <= r[0] || r[3] <= r[1]) continue;
    rects.push_back({static_cast<int16_t>(r[0] * k), static_cast<int16_t>(r[1] * k),
                     static_cast<uint16_t>((r[2] - r[0]) * k), static_cast<uint16_t>((r[3] - r[1]) * k)});
  }
  return rects;
}

// The colour sheet as a pixmap on the server, in its 32-bit pixel format
// (Xvfb at depth 24: 0x00RRGGBB, least significant byte first), each of its
// pixels a k x k square.
xcb_pixmap_t UploadSheet(xcb_connection_t* c, xcb_screen_t* screen, xcb_gcontext_t gc, int k) {
  const art::Image& sheet = art::DecodedPicture(art::HeadSheet(0));
  const int width = sheet.width * k, height = sheet.height * k;
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height));
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Dividing by k repeats each sheet pixel: at k = 2, columns 6 and 7 both read sheet column 3.
    // The mask clears the top byte.
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = sheet.At(x / k, y / k) & 0xffffffu;
  }
  // A few rows a request, well inside any server's request limit.
  for (int y = 0; y < height; y += 16) {
    const int rows = std::min(16, height - y);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, screen->root_depth,
                  static_cast<uint32_t>(width * rows * 4),
                  reinterpret_cast<const uint8_t*>(pixels.data() + static_cast<std::size_t>(y) * width));
  }
  return pixmap;
}

// A 32-bit TrueColor visual, or null.
xcb_visualtype_t* ArgbVisual(xcb_screen_t* screen) {
  // The result points into the connection's own setup data, so it must not be freed. With null the
  // constructor falls back to the shaped window.
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) return v.data;
    }
  }
  return nullptr;
}

// Every frame's cell side by side on one 32-bit pixmap, opaque inside the
// frame's outline and fully transparent outside it: frame f is at (f * 35k, 0).
xcb_pixmap_t UploadArgbCells(xcb_connection_t* c, xcb_screen_t* screen, xcb_gcontext_t gc, int k,
                             const app::FanState& fan, const std::vector<std::vector<xcb_rectangle_t>>& outlines) {
  const art::Image& sheet = art::DecodedPicture(art::HeadSheet(0));
  const int cell = anim::kCellSize * k, width = cell * anim::kFrameCount, height = cell;
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, 32, pixmap, screen->root, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  // Zero is fully transparent, so only pixels inside an outline need writing.
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
  for (int f = 0; f < anim::kFrameCount; ++f) {
    for (const xcb_rectangle_t& r : outlines[f]) {
      // The outlines are already scaled by k. The bounds against cell keep a rectangle that
      // reaches past its cell from spilling into the next frame's.
      for (int y = r.y; y < r.y + r.height && y < cell; ++y) {
        for (int x = r.x; x < r.x + r.width && x < cell; ++x) {
          const int sx = fan.nSrcX[f] + x / k, sy = fan.nSrcY[f] + y / k;
          // At k = 2 a cell is 70 pixels wide, so x = 5 of frame 3 lands in column 215 and reads
          // the sheet 2 pixels right of nSrcX[3].
          pixels[static_cast<std::size_t>(y) * width + f * cell + x] = 0xff000000u | (sheet.At(sx, sy) & 0xffffffu);
        }
      }
    }
  }
  // A row here spans the cells of all frames, so a request takes fewer rows than in UploadSheet.
  for (int y = 0; y < height; y += 4) {
    const int rows = std::min(4, height - y);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, 32,
                  static_cast<uint32_t>(width * rows * 4),
                  reinterpret_cast<const uint8_t*>(pixels.data() + static_cast<std::size_t>(y) * width));
  }
  return pixmap;
}

// Waits for one round trip to learn the atom. Without a reply the process id is left out, but the
// title is still set.
void NameWindow(xcb_connection_t* c, xcb_window_t window, const char* title) {
  const char* pid_name = "_NET_WM_PID";
  auto* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(pid_name)), pid_name), nullptr);
  const uint32_t pid = static_cast<uint32_t>(getpid());
  if (atom) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 1,
                        &pid);
    std::free(atom);
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(std::strlen(title)), title);
}

}  // namespace

// Values are stored inside the conditions, so a rejected one still ends in the usage text:
// "--scale 0" puts 0 in o.k, matches no later branch and returns false. After false, o may be
// partly changed and should not be used. Options that are not given keep the values o came with.
bool ReadLoopOptions(int argc, char** argv, const char* name, bool takes_free, LoopOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--seconds" && i + 1 < argc) o.seconds = std::atof(argv[++i]);
    else if (flag == "--at" && i + 1 < argc && std::sscanf(argv[++i], "%d,%d", &o.x, &o.y) == 2) {}
    else if (flag == "--free" && takes_free) o.free_running = true;
    else if (flag == "--period" && i + 1 < argc && (o.period_ms = std::atoi(argv[++i])) >= 1) {}
    else if (flag == "--scale" && i + 1 < argc && (o.k = std::atoi(argv[++i])) >= 1) {}
    else if (flag == "--argb-input") o.argb_input = true;
    else {
      std::fprintf(stderr, "usage: %s [--seconds S] [--period MS] [--at X,Y]%s [--scale K] [--argb-input]\n", name,
                   takes_free ? " [--free]" : "");
      return false;
    }
  }
  return true;
}

// The tables in fan_ are filled first, because the outlines and the uploaded cells are read from
// them. The connection is kept for Cut and Paint and must stay open while they are called.
HeadTickWork::HeadTickWork(xcb_connection_t* c, int x, int y, int k, const char* title, bool argb_input)
    : c_(c), k_(k), fan_(std::make_unique<app::FanState>()) {
  // The program's own outlines and frame sequence, built as its start-up builds them.
  shape::Load_RGNData(*fan_);
  anim::Build_Frame_Tables(*fan_);
  for (int slot = 0; slot < anim::kFrameCount; ++slot)
    outlines_.push_back(RectanglesOf(fan_->RGN[slot], k));

  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  window_ = xcb_generate_id(c);
  xcb_visualtype_t* argb = argb_input ? ArgbVisual(screen) : nullptr;
  if (argb_input && !argb) std::fprintf(stderr, "%s: no 32-bit visual; drawing shaped\n", title);
  if (argb) {
    // Set before the first Cut and Paint, which choose their path by it.
    argb_input_ = true;
    const xcb_colormap_t colormap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, argb->visual_id);
    // Transparent where nothing is drawn yet; override-redirect, as below.
    const uint32_t argb_values[] = {0, 0, 1, colormap};
    // A window whose depth differs from its parent's must be given a border pixel and a colormap,
    // or the server refuses it. The values stand in the order of the mask bits.
    xcb_create_window(c, 32, window_, screen->root, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(34 * k), static_cast<uint16_t>(47 * k), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, argb->visual_id,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP,
                      argb_values);
    NameWindow(c, window_, title);
    gc_ = xcb_generate_id(c);
    const uint32_t no_exposures[] = {0};
    // Made on the window, not the root, because a graphics context works only with drawables of
    // its own depth.
    xcb_create_gc(c, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, no_exposures);
    sheet_ = UploadArgbCells(c, screen, gc_, k, *fan_, outlines_);
    Cut(12);
    xcb_map_window(c, window_);
    Paint(12);
    // Asking for any reply makes the server finish all requests sent before it, so set-up does not
    // run into the caller's measurements.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return;
  }
  // With no background the server does not fill newly uncovered areas before Paint copies into
  // them.
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(34 * k),
                    static_cast<uint16_t>(47 * k), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
  NameWindow(c, window_, title);
  // A copy sends no NoExpose back, as in the program.
  gc_ = xcb_generate_id(c);
  const uint32_t no_exposures[] = {0};
  xcb_create_gc(c, gc_, screen->root, XCB_GC_GRAPHICS_EXPOSURES, no_exposures);
  sheet_ = UploadSheet(c, screen, gc_, k);

  // The start-up: cut to frame 12, show, paint frame 12.
  Cut(12);
  xcb_map_window(c, window_);
  Cut(12);
  Paint(12);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The sequence from where a start-up with the sweep on starts: position 1.
int HeadTickWork::NextFrame() {
  // Steps before reading, and goes from the last entry back to 0.
  position_ = (position_ + 1) % anim::kSequenceLength;
  return static_cast<int>(fan_->sngSeq[position_]);
}

// Replaces the whole previous region. The rectangles must be sorted in bands, top to bottom and
// then left to right, as the request promises the server. The frame is used as an index unchecked.
void HeadTickWork::Cut(int frame) {
  xcb_shape_rectangles(c_, XCB_SHAPE_SO_SET, argb_input_ ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING,
                       XCB_CLIP_ORDERING_YX_BANDED,
                       window_, 0, 0, static_cast<uint32_t>(outlines_[frame].size()),
                       outlines_[frame].data());
}

// Copies a full square cell to the window's top-left corner; the window is one logical pixel
// narrower, so the server clips the last column.
void HeadTickWork::Paint(int frame) {
  if (argb_input_) {
    // The frame's cell, transparent outside its outline: one copy.
    const int cell = anim::kCellSize * k_;
    // Frame 12 at k = 2 is copied from x = 840.
    xcb_copy_area(c_, sheet_, window_, gc_, static_cast<int16_t>(frame * cell), 0, 0, 0,
                  static_cast<uint16_t>(cell), static_cast<uint16_t>(cell));
    return;
  }
  // The copy also brings sheet pixels from outside the outline, which stay hidden only while the
  // window is cut to the same frame.
  xcb_copy_area(c_, sheet_, window_, gc_, static_cast<int16_t>(fan_->nSrcX[frame] * k_),
                static_cast<int16_t>(fan_->nSrcY[frame] * k_), 0, 0,
                static_cast<uint16_t>(anim::kCellSize * k_),
                static_cast<uint16_t>(anim::kCellSize * k_));
}

}  // namespace brizel::bench
