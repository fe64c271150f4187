// The Qt backend on its own, in this process, on an Xvfb of the test's own:
// the platform contract (tests/contract), and what only X11 has: its outline
// blocks, window states, picture copies, mouse events, menus and dialogs,
// read back from the X server or driven with xdotool.
#include <gtest/gtest.h>

#include <ostream>
#include <xcb/shape.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "art/xpm.h"
#include "backends/qt/qt_dialog.h"
#include "backends/qt/qt_platform.h"
#include "backends/qt/qt_timer.h"
#include "backends/qt/qt_window.h"
#include "backends/qt/x11_outlines.h"
#include "shape/outline_art.h"
#include "ui/frm_version.h"
#include "tests/contract/contract.h"
#include "x11_probe.h"
#include "x11_session.h"

namespace brizel::x11test {
namespace {

using platform::Platform;
using platform::OutlineHandle;
using platform::MoveNotice;
using backends::qt::IsYxBanded;
using backends::qt::PreparedOutline;
using backends::qt::QtWindow;
using backends::qt::QtPlatform;
using backends::qt::ReadOutline;

// An outline as the platform takes it: the rectangles, four words each.
std::vector<std::int32_t> Block(const std::vector<Rect>& rects) {
  std::vector<std::int32_t> words;
  // Each rectangle goes in as left, top, right, bottom, with right and bottom one past the last
  // pixel: {4, 12, 16, 13} is 12 pixels wide and 1 high.
  for (const Rect& r : rects) words.insert(words.end(), {r.left, r.top, r.right, r.bottom});
  return words;
}
// ReadOutline counts rectangles, not words, so a block of 8 words counts as 2.
int Count(const std::vector<std::int32_t>& words) { return static_cast<int>(words.size() / 4); }

// The cast is unchecked, so the window must be one that the Qt backend made.
xcb_window_t XidOf(platform::Window& window) { return static_cast<QtWindow&>(window).Xid(); }

// ---------------------------------------------------------------------------
// Outlines, without a display.

TEST(OutlineData, ReadsTheRectanglesAndTellsTheirOrder) {
  PreparedOutline outline;
  const auto words = Block({{4, 12, 16, 13}, {2, 13, 18, 14}});
  ASSERT_TRUE(ReadOutline(words.data(), Count(words), outline));
  ASSERT_EQ(outline.rects.size(), 2u);
  EXPECT_EQ(outline.rects[0].x, 4);
  EXPECT_EQ(outline.rects[0].y, 12);
  // Widths and heights are differences of edges: 16 - 4 = 12 here, and 13 - 12 = 1 below.
  EXPECT_EQ(outline.rects[0].width, 12);
  EXPECT_EQ(outline.rects[0].height, 1);
  // The first rectangle ends at row 13, where the second begins, so the two form separate bands in
  // order from the top.
  EXPECT_EQ(outline.ordering, XCB_CLIP_ORDERING_YX_BANDED);
}

TEST(OutlineData, LeavesOutEmptyRectanglesAndAcceptsAnEmptyOutline) {
  PreparedOutline outline;
  // The first rectangle has no width (5 to 5) and the third runs backwards (8 to 7); only the
  // middle one has any area.
  const auto words = Block({{5, 5, 5, 9}, {1, 1, 3, 3}, {8, 9, 7, 12}});
  ASSERT_TRUE(ReadOutline(words.data(), Count(words), outline));
  ASSERT_EQ(outline.rects.size(), 1u);
  EXPECT_EQ(outline.rects[0].x, 1);
  // The outline still holds a rectangle from the first reading, so this also checks that a reading
  // replaces the old contents and does not add to them. A null pointer is accepted because the
  // count is 0.
  EXPECT_TRUE(ReadOutline(nullptr, 0, outline));
  EXPECT_TRUE(outline.rects.empty());
}

TEST(OutlineData, AtAScaleEveryEdgeIsMultipliedAndTheOrderAndBoxFollow) {
  const auto words = Block({{4, 12, 16, 13}, {2, 13, 18, 14}});
  for (int k : {2, 3}) {
    SCOPED_TRACE(k);
    PreparedOutline outline;
    ASSERT_TRUE(ReadOutline(words.data(), Count(words), outline, k));
    ASSERT_EQ(outline.rects.size(), 2u);
    // At k = 2 the second rectangle, {2, 13, 18, 14}, becomes x 4, y 26, 32 wide and 2 high.
    // Scaling the edges rather than the sizes keeps rectangles that touch at 1x touching at every
    // scale.
    EXPECT_EQ(outline.rects[1].x, 2 * k);
    EXPECT_EQ(outline.rects[1].y, 13 * k);
    EXPECT_EQ(outline.rects[1].width, 16 * k);
    EXPECT_EQ(outline.rects[1].height, 1 * k);
    EXPECT_EQ(outline.ordering, XCB_CLIP_ORDERING_YX_BANDED);
    // The box spans all the rectangles: its left comes from the second, the one that reaches
    // further left, and its bottom from the same one, 14 * k.
    EXPECT_EQ(outline.left, 2 * k);
    EXPECT_EQ(outline.bottom, 14 * k);
  }
}

// What lies outside an outline, made transparent where a window is cut by
// its input shape alone: with the outline it covers the window once, in the
// server's banded order, for every outline of the head and for rectangles
// that overlap or reach beyond the window.
TEST(OutlineData, OutsideAndTheOutlineCoverTheWindowOnceInBands) {
  // The head's own outlines come first, then three made-up blocks; SCOPED_TRACE below gives the
  // index, so the last three indexes are the made-up ones.
  std::vector<std::vector<std::int32_t>> blocks;
  for (const shape::ArtOutline& outline : shape::kHeadOutlines) {
    std::vector<std::int32_t> words;
    for (int i = 0; i < outline.count; ++i) {
      const shape::OutlineRect& r = outline.rects[i];
      words.insert(words.end(), {r.left, r.top, r.right, r.bottom});
    }
    blocks.push_back(words);
  }
  blocks.push_back(Block({{2, 2, 10, 8}, {6, 4, 20, 12}}));  // overlapping
  blocks.push_back(Block({{-5, -5, 4, 4}, {30, 40, 60, 60}}));  // beyond the window
  blocks.push_back({});  // no outline: all of the window is outside
  // The size in pixels of the window that MakeWindow asks for further down.
  constexpr int kWidth = 34, kHeight = 47;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    SCOPED_TRACE(b);
    PreparedOutline outline;
    ASSERT_TRUE(ReadOutline(blocks[b].data(), Count(blocks[b]), outline));
    const std::vector<xcb_rectangle_t>& outside = outline.Outside(kWidth, kHeight);
    EXPECT_TRUE(IsYxBanded(outside));
    // Asked again for the same size, the outline must hand back the very same vector, not just an
    // equal one; the addresses are compared, not the contents.
    EXPECT_EQ(&outline.Outside(kWidth, kHeight), &outside) << "worked out again";
    // One counter for each pixel, row by row: how many rectangles of the outline cover it, and how
    // many of the outside.
    std::vector<int> inside(kWidth * kHeight, 0), out(kWidth * kHeight, 0);
    auto mark = [&](const std::vector<xcb_rectangle_t>& rects, std::vector<int>& into) {
      for (const xcb_rectangle_t& r : rects) {
        // Rectangles may reach beyond the window, as the one from -5, -5 does; without the limits
        // on both axes the index would leave the vector.
        for (int y = std::max<int>(r.y, 0); y < std::min(r.y + r.height, kHeight); ++y)
          for (int x = std::max<int>(r.x, 0); x < std::min(r.x + r.width, kWidth); ++x) ++into[y * kWidth + x];
      }
    };
    mark(outline.rects, inside);
    mark(outside, out);
    int wrong = 0;
    // Rectangles of an outline may overlap, so inside counts as yes or no, while outside is taken
    // as the exact count. A pixel under two outline rectangles gives 1 + 0 and is right; one
    // covered twice by the outside gives 0 + 2 and is wrong, as is one covered by neither, 0 + 0.
    for (int i = 0; i < kWidth * kHeight; ++i) wrong += (inside[i] > 0) + out[i] != 1;
    EXPECT_EQ(wrong, 0) << "pixels outside both, or in both, or twice outside";
  }
}

// One call that ReadOutline must refuse: whether it gets the rectangles or a null pointer, and the
// count it is told.
struct BadBlock {
  const char* name;
  bool rects_given;
  int count;
};

// Test names show the case's name, not its values.
void PrintTo(const BadBlock& c, std::ostream* os) { *os << c.name; }

class OutlineDataRefuses : public testing::TestWithParam<BadBlock> {};

TEST_P(OutlineDataRefuses, ABlockThatIsNotOne) {
  // The rectangles themselves are in order, so a refusal can only come from the count or the
  // missing pointer.
  const auto words = Block({{0, 0, 4, 4}, {0, 4, 8, 8}});
  PreparedOutline outline;
  EXPECT_FALSE(
      ReadOutline(GetParam().rects_given ? words.data() : nullptr, GetParam().count, outline));
}

// A null pointer alone is no error, as the empty outline above shows; it is refused once the count
// says that there is something to read.
INSTANTIATE_TEST_SUITE_P(Qt, OutlineDataRefuses,
                         testing::Values(BadBlock{"NegativeCount", true, -1},
                                         BadBlock{"NoRectanglesForACount", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rectangles in the order they are given, and whether that order counts as YX-banded. The order is
// part of the case and must not be sorted.
struct OrderCase {
  const char* name;
  std::vector<Rect> rects;
  bool banded;
};

// Test names show the case's name, not its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class Banding : public testing::TestWithParam<OrderCase> {};

TEST_P(Banding, MatchesTheServersRule) {
  std::vector<xcb_rectangle_t> rects;
  for (const Rect& r : GetParam().rects) {
    // The server's rectangles hold a corner and a size, so the right and bottom edges are turned
    // into width and height.
    rects.push_back({static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                     static_cast<std::uint16_t>(r.right - r.left),
                     static_cast<std::uint16_t>(r.bottom - r.top)});
  }
  EXPECT_EQ(IsYxBanded(rects), GetParam().banded);
}

// Each false case breaks the rule in one way. In BandsOverlap the second band starts at row 2
// while the first runs to row 3; in OverlapInABand the two share column 6. TwoBands shows what is
// allowed: gaps within a band, and a new band that starts on the row where the last one ended.
INSTANTIATE_TEST_SUITE_P(
    Qt, Banding,
    testing::Values(OrderCase{"TwoBands", {{0, 0, 4, 2}, {6, 0, 9, 2}, {1, 2, 3, 5}}, true},
                    OrderCase{"BandsOverlap", {{0, 0, 4, 3}, {1, 2, 3, 5}}, false},
                    OrderCase{"BandsOutOfOrder", {{1, 2, 3, 5}, {0, 0, 4, 2}}, false},
                    OrderCase{"UnsortedInABand", {{6, 0, 9, 2}, {0, 0, 4, 2}}, false},
                    OrderCase{"HeightsDifferInABand", {{0, 0, 4, 2}, {6, 0, 9, 3}}, false},
                    OrderCase{"OverlapInABand", {{0, 0, 7, 2}, {6, 0, 9, 2}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The backend on a display.

// One X server, one QApplication and one QtPlatform for all the tests below.
class QtDesktop : public testing::Environment {
 public:
  void SetUp() override {
    server = std::make_unique<XServer>(false);
    // With no server the rest stays null; the fixture QtBackend and TheBackend look at `platform`
    // to find that out, and the tests that need no display still run.
    if (!server->ok()) return;
    // Both variables must stand before the QApplication is made, for that is when Qt picks its
    // platform plugin and connects to the display.
    setenv("DISPLAY", server->display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The start at login is written here, not in the user's own folder.
    config_home = std::make_unique<testsupport::TempFolder>("brizel-config");
    setenv("XDG_CONFIG_HOME", config_home->String().c_str(), 1);
    // QApplication keeps a reference to argc and the pointer argv for as long as it lives, so
    // these are static rather than locals that end with SetUp.
    static int argc = 1;
    static char name[] = "qt_platform_test";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QApplication>(argc, argv);
    // These arguments are what the command line test expects back, joined by single spaces.
    platform = std::make_unique<QtPlatform>(std::vector<std::string>{"2", "and", "more"});
    // The tests read through this what the X server holds, rather than ask Qt what it believes.
    display = std::make_unique<Display>(server->display());
  }
  // The order matters: the platform goes before the QApplication it works under, and the server
  // last, since Qt ends a program whose X server goes away under it. Resetting an empty pointer
  // does nothing, so this also holds after a SetUp that stopped early.
  void TearDown() override {
    config_home.reset();
    display.reset();
    platform.reset();
    application.reset();
    server.reset();
  }
  // Static because googletest holds the one environment object; the fixture and the contract
  // backend reach these through the class.
  static std::unique_ptr<XServer> server;
  static std::unique_ptr<QApplication> application;
  static std::unique_ptr<QtPlatform> platform;
  static std::unique_ptr<Display> display;
  static std::unique_ptr<testsupport::TempFolder> config_home;
};
std::unique_ptr<testsupport::TempFolder> QtDesktop::config_home;
std::unique_ptr<XServer> QtDesktop::server;
std::unique_ptr<QApplication> QtDesktop::application;
std::unique_ptr<QtPlatform> QtDesktop::platform;
std::unique_ptr<Display> QtDesktop::display;

// Runs the event loop until `done`, or for at most `deadline`; the loop's
// waits send what is buffered to the X server.
bool LoopUntil(const std::function<bool()>& done, int deadline_ms = 5000) {
  QEventLoop loop;
  QTimer check, give_up;
  // The condition is tried every 5 ms from within the loop, so it may run many times and must be
  // one that can be repeated without changing anything.
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&give_up, &QTimer::timeout, &loop, &QEventLoop::quit);
  check.start(5);
  give_up.setSingleShot(true);
  give_up.start(deadline_ms);
  // Tried once before the loop starts, so a condition that already holds costs no wait; in that
  // case the loop does not run at all.
  if (!done()) loop.exec();
  // Asked afresh rather than remembered, so a condition met just as the deadline passes still
  // counts.
  return done();
}

class QtBackend : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running, so p() and x() are not used while the
    // pointers behind them are null. The display is made after the platform, so a platform that
    // exists means a display too.
    if (!QtDesktop::platform || !QtDesktop::platform->OnX11()) GTEST_SKIP() << "no X server for the test";
  }
  Platform& p() { return *QtDesktop::platform; }
  Display& x() { return *QtDesktop::display; }
};

// Stands in for the program behind a window: it writes down what the backend reports and draws
// nothing, so what a test finds on the screen was not painted by the listener.
struct Recorder : platform::WindowListener, platform::MoveListener {
  void Paint() override { ++paints; }
  void MouseDown(int button, int, float, float) override { downs.push_back(button); }
  void MouseUp(int button, int, float, float) override { ups.push_back(button); }
  void ControlMouseDown(int index, int button, int, float, float) override {
    control_downs.push_back({index, button});
  }
  void WindowMoved(MoveNotice m) override { messages.push_back(m); }
  int paints = 0;
  std::vector<int> downs, ups;
  // Index of the control first, then the button.
  std::vector<std::pair<int, int>> control_downs;
  std::vector<MoveNotice> messages;
};

std::unique_ptr<platform::Window> MakeWindow(Platform& p, Recorder& r, float left, float top) {
  platform::WindowSpec spec;
  spec.left = left;
  spec.top = top;
  // Places and sizes are in twips, 15 to a pixel: 34 * 15 = 510 gives 34 pixels. The tests'
  // corners follow the same rule, so a left of 3000 is screen column 200.
  spec.width = 34 * 15;
  spec.height = 47 * 15;
  // Only a pointer is handed over, so the recorder must outlive the window. The tests declare it
  // before the window, which is then destroyed first.
  spec.listener = &r;
  return p.NewWindow(spec);
}

// The base and the head stay off the taskbar, and go above other windows
// only once SetTopMost asks.
TEST_F(QtBackend, WindowsSkipTheTaskbarAndGoAboveOnlyWhenTopMost) {
  Recorder r;
  auto w = MakeWindow(p(), r, 1500, 1500);
  w->Show();
  const auto xid = XidOf(*w);
  EXPECT_TRUE(LoopUntil([&] { return x().Mapped(xid) && r.paints > 0; }));
  const auto state = x().NetWmState(xid);
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end());
  EXPECT_EQ(std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE"), state.end())
      << "above before SetTopMost";
  // The new state may reach the server only as the loop runs, so it is polled for below rather
  // than read at once.
  EXPECT_TRUE(w->SetTopMost());
  EXPECT_TRUE(LoopUntil([&] {
    const auto now = x().NetWmState(xid);
    return std::find(now.begin(), now.end(), "_NET_WM_STATE_ABOVE") != now.end();
  }));
}

TEST_F(QtBackend, TheCommandLineIsItsArgumentsAndPathsUseSlashes) {
  EXPECT_EQ(p().CommandLine(), "2 and more");
  EXPECT_EQ(p().PathSeparator(), '/');
}

// Whether the screen's width x height pixels at (left, top) are `pixel(x, y)`.
bool ScreenShows(Display& display, int left, int top, int width, int height,
                 const std::function<std::uint32_t(int, int)>& pixel) {
  const auto shot = display.Screenshot(left, top, width, height);
  // A picture of another size counts as not matching, which also keeps the index below within the
  // shot.
  if (shot.size() != static_cast<std::size_t>(width * height)) return false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (shot[y * width + x] != pixel(x, y)) return false;
    }
  }
  return true;
}

TEST_F(QtBackend, APictureCopyShowsAtOnceOutsideAnyPaint) {
  Recorder r;
  auto w = MakeWindow(p(), r, 3000, 3000);
  w->Show();
  const auto xid = XidOf(*w);
  // Waiting for a first paint matters here: the copy below is then made outside the paint that
  // came with showing the window.
  ASSERT_TRUE(LoopUntil([&] { return x().Mapped(xid) && r.paints > 0; }));
  const auto sheet = platform::HeadSheet(3);
  // The window's corner is at 3000 / 15 = 200 on both axes, so a copy to 5, 6 in the window is
  // looked for at 205, 206 on the screen.
  w->PaintPicture(sheet, 35, 70, 20, 20, 5, 6);  // frame 5's cell, part of it
  const art::Image& image = art::DecodedPicture(sheet);
  EXPECT_TRUE(LoopUntil([&] {
    // The mask drops the top byte, so only the 24 bits of colour are compared.
    return ScreenShows(x(), 200 + 5, 200 + 6, 20, 20,
                       [&](int xx, int y) { return image.At(35 + xx, 70 + y) & 0xffffffu; });
  }));
}

// The drawings of one pass of the loop reach the server together, and one
// that a later copy covers whole is never sent: what a copy does not cover,
// because its source runs off the picture's edge, must still show.
TEST_F(QtBackend, ALaterCopyHidesOnlyWhatItCovers) {
  Recorder r;
  auto w = MakeWindow(p(), r, 4500, 3000);
  w->Show();
  const auto xid = XidOf(*w);
  ASSERT_TRUE(LoopUntil([&] { return x().Mapped(xid) && r.paints > 0; }));
  const auto sheet = platform::HeadSheet(1);
  const art::Image& image = art::DecodedPicture(sheet);
  // The figures below rest on this width: a copy from column 300 finds 315 - 300 = 15 columns to
  // take.
  ASSERT_EQ(image.width, 315);
  w->PaintPicture(sheet, 0, 0, 35, 35, 0, 0);     // frame 0 over the whole cell
  w->PaintPicture(sheet, 300, 35, 35, 35, 0, 0);  // only 15 columns lie inside the sheet
  // Columns 0 to 14 must show the second copy, the rest the first. If the first copy were dropped
  // as hidden, the columns from 15 on would not show frame 0.
  auto expected = [&](int xx, int y) {
    return (xx < 15 ? image.At(300 + xx, 35 + y) : image.At(xx, y)) & 0xffffffu;
  };
  int differ = 0;
  for (int y = 0; y < 35; ++y) {
    for (int xx = 15; xx < 34; ++xx) differ += image.At(xx, y) != image.At(300 + xx - 15, 35 + y);
  }
  ASSERT_GT(differ, 0) << "the two cells must differ for the test to tell them apart";
  // The window's corner is at 4500 / 15 = 300 and 3000 / 15 = 200. Only 34 columns are compared
  // although the cell has 35, because the window is 34 pixels wide.
  EXPECT_TRUE(LoopUntil([&] { return ScreenShows(x(), 300, 200, 34, 35, expected); }));
}

TEST_F(QtBackend, MouseButtonsReachTheWindowAndItsPictureControls) {
  Recorder r;
  auto w = MakeWindow(p(), r, 6000, 1500);
  const int control = w->AddPictureControl(platform::PictureId::kButtonPower, 80, 220);  // 6, 15 pixels
  w->Show();
  const auto xid = XidOf(*w);
  ASSERT_TRUE(LoopUntil([&] { return x().Mapped(xid); }));
  // The window's corner is at 400, 100, so this is pixel 2, 30 of the window, to the left of the
  // control: the click belongs to the window itself.
  QtDesktop::server->Xdotool({"mousemove", "402", "130", "click", "1"});
  EXPECT_TRUE(LoopUntil([&] { return !r.ups.empty(); }));
  // X numbers the right button 3; the listener is told 2, as the lists below expect. The first
  // release is awaited before this click, so the order in the lists is certain.
  QtDesktop::server->Xdotool({"click", "3"});
  EXPECT_TRUE(LoopUntil([&] { return r.ups.size() >= 2; }));
  EXPECT_EQ(r.downs, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.ups, (std::vector<int>{1, 2}));
  // The power button's picture lies at 6, 15 in the window: 406, 115 on the screen.
  QtDesktop::server->Xdotool({"mousemove", "408", "117", "click", "1"});
  EXPECT_TRUE(LoopUntil([&] { return !r.control_downs.empty(); }));
  ASSERT_EQ(r.control_downs.size(), 1u);
  EXPECT_EQ(r.control_downs[0], std::make_pair(control, 1));
  // 80 and 220 are not whole pixels at 15 to a pixel, yet they must come back as they were given,
  // not rounded to the grid.
  EXPECT_FLOAT_EQ(w->ControlLeft(control), 80);
  EXPECT_FLOAT_EQ(w->ControlTop(control), 220);
}

// Runs `look` on the modal widget or popup that the next call opens, once it is open.
void WhenOpen(std::function<QWidget*()> find, std::function<void(QWidget*)> look) {
  // The call that opens the widget blocks until it closes, so this timer has to be set going
  // beforehand and to live on after WhenOpen returns; it is therefore on the heap and deletes
  // itself. `look` has to close the widget, or the blocked call does not return. That call's wait
  // is also what lets the callers' lambdas use their locals by reference.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, find, look] {
    if (QWidget* w = find(); w && w->isVisible()) {
      // Stopped before `look` runs, so that it runs only once. The deletion is put off because the
      // timer is still in the middle of its own signal.
      poll->stop();
      poll->deleteLater();
      look(w);
    }
  });
  poll->start(10);
}

void PressKey(QWidget* w, int key) {
  // Sent straight to the widget and handled before sendEvent returns, so neither the keyboard
  // focus nor the X server has a part in it.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

platform::MenuNode Item(int id, const char* caption, bool checked = false, bool visible = true) {
  platform::MenuNode n;
  n.id = id;
  n.caption = caption;
  n.checked = checked;
  n.visible = visible;
  return n;
}

TEST_F(QtBackend, PopupMenusShowTheTreeAsItStandsAndReturnTheChosenId) {
  platform::MenuNode root;
  platform::MenuNode speed = Item(1, "風量");
  speed.children = {Item(10, "最強"), Item(11, "強", true)};
  // Item 2 is invisible and must not turn up, the caption "-" must become a separator, and item 4
  // comes last, which the choice below relies on.
  root.children = {speed, Item(2, "電源", false, false), Item(-1, "-"), Item(3, "首振り", true),
                   Item(4, "終了")};
  Recorder r;
  auto w = MakeWindow(p(), r, 0, 0);
  QStringList captions, checked;
  int separators = 0;
  xcb_window_t owner_on_server = 0;
  WhenOpen([] { return QApplication::activePopupWidget(); }, [&](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    // Read while the menu is still open, since its window on the server is what is asked about.
    owner_on_server = x().TransientFor(static_cast<xcb_window_t>(menu->winId()));
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) ++separators;
      else captions << a->text();
      if (a->isChecked()) checked << a->text();
      if (a->menu()) {
        // Captions are gathered from the top level only, but check marks from the submenu too. The
        // submenu is visited along with its parent item, so 強 comes before 首振り in the list.
        for (QAction* sub : a->menu()->actions()) {
          if (sub->isChecked()) checked << sub->text();
        }
      }
    }
    // Return chooses the active item; making the last one active means the call must return 4.
    menu->setActiveAction(menu->actions().last());
    PressKey(menu, Qt::Key_Return);
  });
  EXPECT_EQ(w->PopupMenu(root), 4);
  EXPECT_EQ(captions, (QStringList{"風量", "首振り", "終了"})) << "hidden items are left out";
  EXPECT_EQ(separators, 1);
  EXPECT_EQ(checked, (QStringList{"強", "首振り"}));
  EXPECT_EQ(owner_on_server, XidOf(*w))
      << "the window system knows whose menu it is";

  WhenOpen([] { return QApplication::activePopupWidget(); },
           [](QWidget* popup) { PressKey(popup, Qt::Key_Escape); });
  // The same tree is shown a second time, and Escape closes it with nothing chosen.
  EXPECT_EQ(w->PopupMenu(root), -1) << "a menu closed without a choice";
}

TEST_F(QtBackend, MessageBoxesHaveTheTitleBrizelAndOnlyOk) {
  QString title, text;
  int buttons = 0;
  WhenOpen([] { return QApplication::activeModalWidget(); }, [&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
  // Blocks until the click on OK above, so the title, text and button count are filled in when it
  // returns.
  p().ShowMessage("ウィンドウの整形に失敗しました。");
  EXPECT_EQ(title, "Brizel");
  EXPECT_EQ(text, "ウィンドウの整形に失敗しました。");
  EXPECT_EQ(buttons, 1);
}

// At the run's scale, as every window of the program: its text k times as
// tall, the box nearly k times as large (its outer margins are the style's).
TEST_F(QtBackend, AMessageBoxIsDrawnAtTheScaleItIsGiven) {
  // Indexed by the scale itself, so slot 0 is unused.
  QSize size[3];
  int text_pixels[3] = {};
  for (int k : {1, 2}) {
    WhenOpen([] { return QApplication::activeModalWidget(); }, [&](QWidget* w) {
      size[k] = w->size();
      // A message box may hold other labels, such as the one for its icon, so the message is found
      // by its text.
      for (QLabel* label : w->findChildren<QLabel*>()) {
        if (label->text() == "ウィンドウの整形に失敗しました。") text_pixels[k] = label->fontInfo().pixelSize();
      }
      qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    // This function takes the scale as an argument, so both sizes can be measured in one process.
    backends::qt::ShowMessage("ウィンドウの整形に失敗しました。", k);
  }
  // Zero would mean that the label was not found, and without this check 0 == 2 * 0 would let the
  // next one pass.
  ASSERT_GT(text_pixels[1], 0) << "no message text";
  EXPECT_EQ(text_pixels[2], 2 * text_pixels[1]);
  // From one and a half times to twice the size at 1x: a box 200 wide at 1x must be 300 to 400
  // wide at 2x.
  EXPECT_GE(size[2].width(), size[1].width() * 3 / 2) << size[1].width() << " at 1x";
  EXPECT_LE(size[2].width(), size[1].width() * 2);
  EXPECT_GE(size[2].height(), size[1].height() * 3 / 2) << size[1].height() << " at 1x";
  EXPECT_LE(size[2].height(), size[1].height() * 2);
}

// The program's own version dialog, with no button marked as the default:
// the first is then the default, and closes it.
TEST_F(QtBackend, DialogsAreFixedWithTheirFontsAndTheFirstButtonCloses) {
  platform::DialogSpec spec = ui::Version_Dialog();
  // Changes this copy of the dialog only, so that no button asks to be the default.
  for (platform::DialogControl& c : spec.controls) c.default_button = false;

  QSize size;
  QString caption, family;
  int pixels = 0;
  bool bold = false, is_default = false, fixed = false;
  WhenOpen([] { return QApplication::activeModalWidget(); }, [&](QWidget* w) {
    caption = w->windowTitle();
    size = w->size();
    fixed = w->minimumSize() == w->maximumSize();
    for (QLabel* label : w->findChildren<QLabel*>()) {
      if (label->text() == "Brizel") {
        // QFontInfo names the face that is really used, where the label's own font would only name
        // the one asked for.
        family = QFontInfo(label->font()).family();
        pixels = label->font().pixelSize();
        bold = label->font().bold();
      }
    }
    QPushButton* button = w->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    is_default = button->isDefault();
    button->click();
  });
  p().ShowModalDialog(spec);  // returns once "OK" closed it
  EXPECT_EQ(caption, "バージョン情報");
  EXPECT_EQ(size, QSize(263, 75));
  EXPECT_TRUE(fixed);
  EXPECT_TRUE(is_default);
  // 11.25 * 96 / 72 = 15.
  EXPECT_EQ(pixels, 15) << "11.25 points at 96 dots per inch";
  EXPECT_TRUE(bold);
  EXPECT_TRUE(family.contains("CJK") || family.contains("Mincho") || family == "ＭＳ Ｐ明朝")
      << "no Japanese serif face stands in: " << family.toStdString();
}

TEST_F(QtBackend, EveryLineOfTheVersionDialogFitsItsPlaceAtItsFont) {
  const platform::DialogSpec spec = ui::Version_Dialog();
  struct Seen {
    std::string text;
    int text_width, text_height;  // how far the ink reaches from the top-left
    QSize box;
  };
  // A line drawn from the top of its box: its baseline lies at the ascent.
  auto Measure = [](const QString& text, const QFont& font, QSize box) {
    const QFontMetrics metrics(font);
    // The rectangle is measured from the baseline: rows above it are negative, and its right and
    // bottom are the last pixels inside, hence the + 1 below. With an ascent of 12 and ink down to
    // row 2 the text needs 12 + 2 + 1 = 15 rows. The width is the larger of advance and ink, since
    // a slanted or wide last letter can reach past its advance.
    const QRect ink = metrics.tightBoundingRect(text);
    return Seen{text.toStdString(), std::max(metrics.horizontalAdvance(text), ink.right() + 1),
                metrics.ascent() + ink.bottom() + 1, box};
  };
  std::vector<Seen> seen;
  WhenOpen([] { return QApplication::activeModalWidget(); }, [&](QWidget* w) {
    for (QLabel* label : w->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;  // the icon
      seen.push_back(Measure(label->text(), label->font(), label->size()));
    }
    for (QPushButton* button : w->findChildren<QPushButton*>()) {
      seen.push_back(Measure(button->text(), button->font(), button->size()));
    }
    // Closed without pressing a button, as only the measures are wanted.
    w->close();
  });
  p().ShowModalDialog(spec);
  std::size_t texts = 0;
  for (const platform::DialogControl& c : spec.controls) texts += !c.text.empty();
  // As many texts must have been seen as the dialog has, or a line that was not shown at all would
  // go unnoticed by the loop below.
  EXPECT_EQ(seen.size(), texts);
  for (const Seen& s : seen) {
    EXPECT_LE(s.text_width, s.box.width()) << s.text << " is cut at the right";
    EXPECT_LE(s.text_height, s.box.height()) << s.text << " is cut at the bottom";
  }
}

TEST_F(QtBackend, MissingFacesHaveInstalledStandIns) {
  const QStringList installed = QFontDatabase::families();
  struct Case {
    const char* family;
    bool japanese;
  };
  for (const Case& c : {Case{"ＭＳ Ｐ明朝", true}, Case{"Times New Roman", false}}) {
    const QString wanted = QString::fromUtf8(c.family);
    if (installed.contains(wanted)) continue;
    const QString stand_in = backends::qt::StandInFamily(wanted, c.japanese);
    EXPECT_TRUE(installed.contains(stand_in)) << c.family << " -> " << stand_in.toStdString();
  }
  EXPECT_EQ(backends::qt::StandInFamily("No Such Face", false), "No Such Face");
}

}  // namespace
}  // namespace brizel::x11test

// The platform contract on the Qt backend, in real time on the test's Xvfb.
namespace brizel::contract {
ContractBackend* TheBackend(std::string* why_not) {
  using x11test::QtDesktop;
  // Within this struct the name Qt means the struct, so Qt's own namespace has to be written ::Qt.
  struct Qt final : ContractBackend {
    platform::Platform& Under() override { return *QtDesktop::platform; }
    // Runs the event loop for the given time, so timers tick and events are handled meanwhile.
    void RunFor(int ms) override {
      QEventLoop loop;
      QTimer::singleShot(ms, ::Qt::PreciseTimer, &loop, &QEventLoop::quit);
      loop.exec();
    }
    // Lets time go by with the event loop standing still: no timer ticks and no event is handled
    // until the loop next runs.
    void Pass(int ms) override { usleep(static_cast<useconds_t>(ms) * 1000); }
    std::int64_t NowMs() override { return SteadyClockMs(); }
    // The Qt timers registered for the timer's object, as Qt's event
    // dispatcher lists them; each must be a precise one, kept to the
    // millisecond (a coarse one may come 5 % early or late).
    std::vector<int> SystemTimerPeriods(platform::Timer& timer) override {
      // A timer that is not the Qt backend's makes this cast throw, rather than be read as
      // something it is not.
      const auto& qt_timer = dynamic_cast<backends::qt::QtTimer&>(timer);
      std::vector<int> periods;
      // The dispatcher takes a pointer to a non-const object though it is only asked to list
      // timers, hence the const_cast. A timer that is not running has nothing registered, and the
      // list is empty.
      const auto registered = QAbstractEventDispatcher::instance()->registeredTimers(
          const_cast<QObject*>(&qt_timer.TickingObject()));
      for (const QAbstractEventDispatcher::TimerInfo& info : registered) {
        EXPECT_EQ(info.timerType, ::Qt::PreciseTimer) << "a Qt timer of " << info.interval << " ms";
        periods.push_back(info.interval);
      }
      return periods;
    }
    x11test::Display& X() { return *QtDesktop::display; }
    PixelBox PlaceOnScreen(platform::Window& w) override {
      // Taken from the X server, so that the contract compares what the backend says with what is
      // really on the screen.
      const x11test::Place place = X().PlaceOf(x11test::XidOf(w));
      return {place.x, place.y, place.width, place.height};
    }
    bool ShownOnScreen(platform::Window& w) override { return X().Mapped(x11test::XidOf(w)); }
    bool AboveOnScreen(platform::Window& w) override {
      const auto state = X().NetWmState(x11test::XidOf(w));
      return std::find(state.begin(), state.end(), "_NET_WM_STATE_ABOVE") != state.end();
    }
    std::vector<PixelRect> OutlineOnScreen(platform::Window& w) override {
      std::vector<PixelRect> rects;
      for (const x11test::Rect& r : X().ShapeRects(x11test::XidOf(w))) {
        rects.push_back({r.left, r.top, r.right, r.bottom});
      }
      return rects;
    }
    PixelBox PrimaryScreen() override { return {0, 0, X().ScreenWidth(), X().ScreenHeight()}; }
    int MonitorCount() override { return 1; }  // the test's Xvfb has one screen
    // The link is read here directly, so the answer does not come from the platform being tested.
    std::string ExecutablePath() override { return std::filesystem::read_symlink("/proc/self/exe"); }
    std::string ScratchFolder() override {
      // Made when first asked for and then kept, so all callers share one folder; `backend` below
      // is static, so it lasts until the process ends.
      if (!scratch) scratch = std::make_unique<testsupport::TempFolder>("brizel-contract");
      return scratch->String();
    }
    std::string UsePerUserFolder() override {
      // An unset variable leaves saved_xdg empty, which tells RestorePerUserFolder to unset it
      // again rather than set it to nothing. Each call needs its restore before the next one;
      // otherwise the scratch path would be saved as the old value.
      if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) saved_xdg = xdg;
      setenv("XDG_CONFIG_HOME", (ScratchFolder() + "/config").c_str(), 1);
      return ScratchFolder() + "/config/brizel";
    }
    void RestorePerUserFolder() override {
      // Puts back what UsePerUserFolder found, then forgets it, so the next pair of calls starts
      // afresh.
      if (saved_xdg) {
        setenv("XDG_CONFIG_HOME", saved_xdg->c_str(), 1);
      } else {
        unsetenv("XDG_CONFIG_HOME");
      }
      saved_xdg.reset();
    }
    // Immutable: neither root nor anyone may write or replace it.
    void SetReplaceable(const std::string& path, bool replaceable) override {
      // Reading is enough to get at a file's flags, and a file already immutable could not be
      // opened for writing. A path that cannot be opened is passed over.
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      int flags = 0;
      if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Only the immutable bit changes; the file's other flags are read first and written back
        // as they were.
        flags = replaceable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
        // Linux lets only a process with CAP_LINUX_IMMUTABLE change this flag.
        if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0 && !replaceable) {
          ADD_FAILURE() << "this file system keeps no immutable files: " << path;
        }
      }
      close(fd);
    }
    std::optional<std::string> FileOnDisk(const std::string& path) override {
      return testsupport::ReadWholeFile(path);
    }
    bool FolderOnDisk(const std::string& path) override { return std::filesystem::is_directory(path); }
    std::unique_ptr<testsupport::TempFolder> scratch;
    std::optional<std::string> saved_xdg;
  };
  // Static, so the pointer handed out stays good after the return. It holds nothing of the display
  // itself and looks in QtDesktop at each call.
  static Qt backend;
  if (QtDesktop::platform && QtDesktop::platform->OnX11()) return &backend;
  *why_not = "no X server for the test";
  // Null tells the caller that there is no backend to test; the reason is in `why_not`.
  return nullptr;
}
}  // namespace brizel::contract
BRIZEL_PLATFORM_CONTRACT(Qt);

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Googletest takes ownership of the environment, so it is not deleted here. Its SetUp runs
  // inside RUN_ALL_TESTS before the first test, and its TearDown before that returns, so Qt's
  // objects are gone before main ends.
  testing::AddGlobalTestEnvironment(new brizel::x11test::QtDesktop);
  return RUN_ALL_TESTS();
}
