// What the backends share: one rule for each thing they would otherwise each
// decide for themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/common/dialog_geometry.h"
#include "backends/common/menu_walk.h"
#include "backends/common/monitors.h"
#include "backends/common/outline_cache.h"
#include "backends/common/process_paths.h"
#include "backends/common/timer_interval.h"
#include "backends/common/window_parts.h"

namespace brizel::coretest {
namespace {

using platform::MenuNode;
using platform::PictureId;

// A window part's place is given in twips, 15 to a pixel, and a fraction of a pixel counts as a
// whole one: 1, 8 and 15 twips all land on pixel 1, 16 on pixel 2, and 225 on pixel 15. Rounding
// to the nearest pixel would put 1 twip on pixel 0 and fail here.
TEST(WindowParts, ControlsAndImagesStandAtThePixelTheirTwipsRoundUpTo) {
  struct Case {
    float twips;
    int pixel;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{15, 1}, Case{16, 2}, Case{225, 15}}) {
    SCOPED_TRACE(c.twips);
    backends::common::WindowParts parts;
    const int control = parts.AddControl(PictureId::kButtonPower, c.twips, 2 * c.twips);
    const int image = parts.AddImage(PictureId::kRemotePressed, c.twips, 2 * c.twips);
    EXPECT_EQ(parts.Control(control).at.x, c.pixel);
    EXPECT_EQ(parts.ImageAt(image).at.x, c.pixel);
    // The table holds pixels for the single value only, so the doubled one is compared with
    // PartPlace, which ties the stored place to the shared rounding rule.
    EXPECT_EQ(parts.ImageAt(image).at.y, backends::common::PartPlace(0, 2 * c.twips).y);
    // The move swaps the two values, so the table's pixel now checks the vertical axis too.
    parts.MoveControl(control, 2 * c.twips, c.twips);
    EXPECT_EQ(parts.Control(control).at.y, c.pixel);
    // Reading back gives the twips and not the rounded pixel times 15: after the move the case of
    // 8 twips answers 16, not 30.
    EXPECT_EQ(parts.ControlLeft(control), 2 * c.twips) << "the twips are kept as given";
  }
}

// Each kind of part is counted on its own, so with one of each only index 0 exists. The indices
// tried lie below the range, just past its end and well beyond it.
TEST(WindowParts, AnIndexWithoutAPartIsIgnoredAndAnswersZero) {
  backends::common::WindowParts parts;
  parts.AddControl(PictureId::kButtonPower, 30, 45);
  parts.AddCircle(0, 0, 90, 90, 0x123456);
  parts.AddImage(PictureId::kRemotePressed, 0, 0);
  for (const int index : {-1, 1, 7}) {
    SCOPED_TRACE(index);
    // The setters answer false here, the same answer as for a change that alters nothing, so a bad
    // index asks for no drawing.
    EXPECT_FALSE(parts.MoveControl(index, 15, 15));
    EXPECT_EQ(parts.ControlLeft(index), 0);
    EXPECT_EQ(parts.ControlTop(index), 0);
    EXPECT_FALSE(parts.SetCircleFill(index, 1));
    EXPECT_EQ(parts.CircleFill(index), 0u);
    EXPECT_FALSE(parts.SetImageVisible(index, true));
    EXPECT_FALSE(parts.ImageVisible(index));
  }
  EXPECT_EQ(parts.ControlLeft(0), 30) << "the parts there are untouched";
  EXPECT_EQ(parts.CircleFill(0), 0x123456u);
}

// The setters' result tells the caller whether the window has to be drawn again. Setting the value
// a part already has must answer false, or repeated settings of the same state would each cause a
// paint.
TEST(WindowParts, OnlyAChangedFillOrVisibilityAsksForADrawing) {
  backends::common::WindowParts parts;
  const int circle = parts.AddCircle(0, 0, 90, 90, 0x00FF00);
  const int image = parts.AddImage(PictureId::kRemotePressed, 0, 0);
  EXPECT_FALSE(parts.SetCircleFill(circle, 0x00FF00));
  EXPECT_TRUE(parts.SetCircleFill(circle, 0xFF0000));
  EXPECT_EQ(parts.CircleFill(circle), 0xFF0000u);
  EXPECT_FALSE(parts.SetImageVisible(image, false)) << "an image starts hidden";
  EXPECT_TRUE(parts.SetImageVisible(image, true));
  EXPECT_FALSE(parts.SetImageVisible(image, true));
}

// The parts are added out of paint order on purpose: the control first, and the second circle
// after the images. Only the kind decides the layer, and within the circles the order of adding
// does, hence fill 1 before fill 2.
TEST(WindowParts, PaintOrderIsVisibleImagesThenCirclesThenControls) {
  backends::common::WindowParts parts;
  parts.AddControl(PictureId::kButtonPower, 0, 0);
  parts.AddCircle(0, 0, 90, 90, 1);
  parts.AddImage(PictureId::kRemotePressed, 0, 0);
  const int shown = parts.AddImage(PictureId::kRemote, 0, 0);
  parts.SetImageVisible(shown, true);
  parts.AddCircle(0, 0, 90, 90, 2);
  struct Log : backends::common::PartPainter {
    std::string order;
    // The image left hidden has the other picture, so it would show up as a question mark if it
    // were painted.
    void DrawImage(const backends::common::ImagePart& i) override {
      order += i.picture == PictureId::kRemote ? "I" : "?";
    }
    void DrawCircle(const backends::common::Circle& c) override { order += std::to_string(c.fill); }
    void DrawControl(const backends::common::PictureControl&) override { order += "C"; }
  } log;
  backends::common::PaintParts(parts, log);
  EXPECT_EQ(log.order, "I12C");
}

// A prepared outline is found again by what the block holds, four numbers to a rectangle, and by
// the count. The counter numbers each preparation, so it shows whether an answer came from the
// cache or was made anew.
TEST(OutlineCache, TheSameBlockIsPreparedOnceAndAChangedOneAfresh) {
  struct Prepared {
    int made;
  };
  backends::common::OutlineCache<Prepared> cache;
  int made = 0;
  auto prepare = [&](const std::int32_t*, int) { return std::make_unique<Prepared>(Prepared{++made}); };
  std::int32_t block[8] = {0, 0, 4, 4, 1, 4, 3, 6};
  const Prepared* first = cache.Get(block, 2, prepare);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Get(block, 2, prepare), first);
  EXPECT_EQ(made, 1);
  EXPECT_NE(cache.Get(block, 1, prepare), first) << "another count is another block";
  // The address and the count stay the same and only a coordinate differs. A cache that compared
  // pointers alone would hand back the outline of the old shape.
  block[2] = 5;  // changed in place
  // This is the third preparation: the first was for two rectangles, the second for one, and the
  // repeated request in between made none.
  EXPECT_EQ(cache.Get(block, 2, prepare)->made, 3);
  // A negative count, or a null block that claims rectangles, gives no outline. A null block with
  // a count of 0 is valid and is prepared like any other.
  EXPECT_EQ(cache.Get(block, -1, prepare), nullptr);
  EXPECT_EQ(cache.Get(nullptr, 1, prepare), nullptr);
  EXPECT_NE(cache.Get(nullptr, 0, prepare), nullptr) << "no rectangles: an empty outline";
  // A preparation may fail by returning null. That null must not be stored, so that a later
  // request for the same block tries again.
  auto refuse = [](const std::int32_t*, int) { return std::unique_ptr<Prepared>(); };
  std::int32_t other[4] = {0, 0, 1, 1};
  EXPECT_EQ(cache.Get(other, 1, refuse), nullptr);
  EXPECT_NE(cache.Get(other, 1, prepare), nullptr) << "a refusal is not kept";
}

// The path is split at its last separator, and the name then loses its extension. A dot in a
// folder name does not count, nor does one that starts the file name. A bare name gets the folder
// ".", and a root folder keeps its separator, since "C:" without it would mean something else on
// Windows.
TEST(ExePath, FolderAndNameOnEitherSystem) {
  struct Case {
    const char* path;
    const char* separators;
    const char* directory;
    const char* name;
  };
  for (const Case c : {
           Case{"/usr/games/brizel", "/", "/usr/games", "brizel"},
           Case{"/brizel", "/", "/", "brizel"},
           Case{"brizel", "/", ".", "brizel"},
           Case{"/opt/b.r/fan.bin", "/", "/opt/b.r", "fan"},
           Case{"/opt/.brizel", "/", "/opt", ".brizel"},
           Case{"C:\\Fan\\brizel.exe", "\\/", "C:\\Fan", "brizel"},
           Case{"C:\\brizel.exe", "\\/", "C:\\", "brizel"},
           Case{"D:/Tools/brizel.exe", "\\/", "D:/Tools", "brizel"},
           Case{"brizel.exe", "\\/", ".", "brizel"},
       }) {
    SCOPED_TRACE(c.path);
    const backends::common::ExePath exe = backends::common::SplitExePath(c.path, c.separators);
    EXPECT_EQ(exe.directory, c.directory);
    EXPECT_EQ(exe.name, c.name);
  }
  using backends::common::FileBesideExe;
  // The root folder already ends in a separator, so none is added; joining blindly would give
  // "//brizel.ini".
  EXPECT_EQ(FileBesideExe(backends::common::SplitExePath("/brizel", "/"), '/', ".ini"), "/brizel.ini");
  EXPECT_EQ(FileBesideExe(backends::common::SplitExePath("brizel", "/"), '/', ".ini"), "./brizel.ini");
}

MenuNode Item(int id, const std::string& caption, bool visible = true) {
  MenuNode n;
  n.id = id;
  n.caption = caption;
  n.visible = visible;
  return n;
}

// The walk reports the tree as a flat run of calls. Here submenu 1 opens, item 2 is reported,
// hidden item 3 is skipped, the submenu closes, then come the separator and item 5, which logs
// "(12)|5".
TEST(MenuWalk, HiddenItemsAreLeftOutAndAnEmptyMenuShowsNothing) {
  MenuNode root;
  MenuNode sub = Item(1, "風量");
  sub.children = {Item(2, "強"), Item(3, "弱", false)};
  root.children = {sub, Item(4, "-"), Item(5, "終了"), Item(6, "隠", false)};
  struct Log : backends::common::MenuBuilder {
    std::string text;
    void Separator() override { text += "|"; }
    void Item(const MenuNode& n) override { text += std::to_string(n.id); }
    void BeginSubmenu(const MenuNode& n) override { text.append("(").append(std::to_string(n.id)); }
    void EndSubmenu(const MenuNode&) override { text += ")"; }
  } log;
  backends::common::WalkMenu(root, log);
  EXPECT_EQ(log.text, "(12)|5");
  EXPECT_TRUE(backends::common::MenuShowsAnything(root));
  // The item is found inside the submenu, so the search goes below the top level.
  EXPECT_TRUE(backends::common::MenuItemChoosable(root, 2));
  EXPECT_FALSE(backends::common::MenuItemChoosable(root, 3)) << "hidden";
  EXPECT_FALSE(backends::common::MenuItemChoosable(root, 1)) << "a submenu";
  EXPECT_FALSE(backends::common::MenuItemChoosable(root, 4)) << "a separator";

  MenuNode empty;
  EXPECT_FALSE(backends::common::MenuShowsAnything(empty));
  // A menu whose items are all hidden counts as empty, although it has children.
  empty.children = {Item(1, "隠", false)};
  EXPECT_FALSE(backends::common::MenuShowsAnything(empty));
}

// A control taller than the room below it (the version dialog's last label
// runs two pixels past the dialog's bottom) is moved up to end at the
// bottom edge, at every scale; one inside stays where it is.
TEST(DialogGeometry, AControlIsKeptInsideTheDrawingArea) {
  // In pixels the dialog is 263 x 75, and the label is 15 high with its top at 62, so it would end
  // at 77. It is moved up to 60 with its height kept, and the scale multiplies the result.
  platform::DialogSpec spec;
  spec.client_width = 3945;
  spec.client_height = 1125;
  platform::DialogControl label;
  label.left = 780, label.top = 930, label.width = 2775, label.height = 225;
  for (const int k : {1, 2, 3}) {
    const backends::common::PixelBox box = backends::common::DialogControlBox(spec, label, k);
    EXPECT_EQ(box.top + box.height, 75 * k) << k;
    EXPECT_EQ(box.height, 15 * k);
    EXPECT_EQ(box.left, 52 * k);
  }
  // Now only the right edge is crossed: the label starts at pixel 253 and is 185 wide in a dialog
  // of 263. Its top, 35 pixels or 70 at scale 2, has room below and stays.
  label.top = 525, label.left = 3800;
  const backends::common::PixelBox inside = backends::common::DialogControlBox(spec, label, 2);
  EXPECT_EQ(inside.top, 70);
  EXPECT_EQ(inside.left + inside.width, 263 * 2) << "moved left to the right edge";
}

TEST(DialogGeometry, LinesRunAcrossOrDownTheirBoxAndAreAtLeastOnePixel) {
  platform::DialogSpec spec;
  spec.client_width = 4500;
  spec.client_height = 1500;
  const backends::common::PixelBox client = backends::common::DialogClientBox(spec, 2);
  EXPECT_EQ(client.width, 600);
  EXPECT_EQ(client.height, 200);
  platform::DialogControl line;
  line.kind = platform::DialogControl::Kind::kLine;
  // With width and line thickness both 0, the line starts at 10 pixels, 20 at scale 2, and runs
  // the remaining 580 of 600. Its thickness becomes one pixel before scaling, so 2.
  line.left = 150, line.top = 300, line.width = 0, line.height = 0, line.line_pixels = 0;
  backends::common::PixelBox box = backends::common::DialogLineBox(line, client, 2);
  EXPECT_EQ(box.left, 20);
  EXPECT_EQ(box.top, 40);
  EXPECT_EQ(box.width, 580) << "no width: to the right edge";
  EXPECT_EQ(box.height, 2);
  // The box is 1 x 20 pixels, higher than wide, so the thickness of 3 becomes the width and the
  // length comes from the height.
  line.width = 15, line.height = 300, line.line_pixels = 3;
  box = backends::common::DialogLineBox(line, client, 1);
  EXPECT_EQ(box.width, 3) << "a box higher than wide holds a vertical line";
  EXPECT_EQ(box.height, 20);
  // The leftover space is halved and added to the area's own origin: (1024 - 300) / 2 is 362, plus
  // 100, and (768 - 200) / 2 is 284.
  const backends::common::PixelBox at = backends::common::CentredOn({100, 0, 1024, 768}, 300, 200);
  EXPECT_EQ(at.left, 100 + 362);
  EXPECT_EQ(at.top, 284);
}

// The primary is added second but must be taken first. Each monitor's pixels become twips by its
// own scale, so 1024 pixels at scale 2 are 7680 twips, while the other's left edge at scale 1 is
// -12000.
TEST(MonitorList, ThePrimaryComesFirstAndThereIsAlwaysOne) {
  backends::common::MonitorList list;
  list.Add(backends::common::MonitorFromPixels(-800, 0, 800, 600, 1), false);
  list.Add(backends::common::MonitorFromPixels(0, 0, 1024, 768, 2), true);
  const std::vector<platform::Monitor> monitors = list.Take(1, 1);
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(monitors[0].width, 1024 * 15 / 2);
  EXPECT_EQ(monitors[1].left, -800 * 15);
  // With nothing added, Take makes up one monitor from the size passed to it, already in twips, so
  // a caller can rely on a first entry.
  backends::common::MonitorList none;
  const std::vector<platform::Monitor> fallback = none.Take(15360, 11520);
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_EQ(fallback[0].width, 15360);
}

// Negative intervals are brought up to 0, which stands for no ticks; others pass unchanged.
TEST(TimerInterval, ANegativeIntervalIsNoTicks) {
  EXPECT_EQ(backends::common::TimerInterval(-5), 0);
  EXPECT_EQ(backends::common::TimerInterval(0), 0);
  EXPECT_EQ(backends::common::TimerInterval(20), 20);
}

}  // namespace
}  // namespace brizel::coretest
