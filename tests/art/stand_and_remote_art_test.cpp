// The base, the remote, its buttons and lamps, the icon: their shapes are
// exactly the outlines the windows are cut to.
#include <gtest/gtest.h>

#include <vector>

#include "backends/common/circle_rows.h"
#include "backends/common/twips_to_pixels.h"
#include "app/fan_state.h"
#include "art/pictures.h"
#include "art_test_util.h"
#include "shape/rgn_proc.h"

namespace brizel::art_test {
namespace {

using art::DecodedPicture;
using platform::PictureId;
using outline::Rect;

// A slot of the outline table the windows are cut to.
std::vector<Rect> Slot(int slot) {
  // The lambda loads the table on the first call only; later calls read the same state.
  static const app::FanState fan = [] {
    app::FanState f;
    shape::Load_RGNData(f);
    return f;
  }();
  const app::RGN_DATA& s = fan.RGN[slot];
  std::vector<Rect> rects;
  // Copied in Rect's member order, left, top, right, bottom, so a slot compares directly with what
  // BandedPixels returns.
  for (int i = 0; i < s.nCount; ++i) rects.push_back({s.rect(i)[0], s.rect(i)[1], s.rect(i)[2], s.rect(i)[3]});
  return rects;
}

// The key of the coloured bases is close to white but not equal to it, so testing against the
// wrong one of the two would count the whole background as drawing.
constexpr std::uint32_t kBaseKey = Rgb(254, 252, 252), kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBaseLight = Rgb(194, 196, 196), kBaseShadow = Rgb(2, 4, 4);
constexpr std::uint32_t kBlue = Rgb(0, 0, 255), kSlate = Rgb(96, 96, 128);
constexpr std::uint32_t kRemoteLight = Rgb(192, 192, 192), kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kYellow = Rgb(255, 255, 0), kYellowShade = Rgb(128, 128, 0);


// One base picture with the colour of each part. The grey stand leaves body, pole and collar_shade
// at 0, because the test of roles skips it; pole_top is the first row in which its pole appears.
struct BaseCase {
  PictureId id;
  std::uint32_t key, body, pole, collar_shade;
  int pole_top;
};
const BaseCase kBases[] = {
    {PictureId::kBase0, kBaseKey, Rgb(102, 100, 100), Rgb(130, 132, 132), Rgb(102, 100, 100), 1},
    {PictureId::kBase1, kBaseKey, Rgb(186, 92, 196), Rgb(186, 92, 196), Rgb(150, 4, 164), 1},
    {PictureId::kBase2, kBaseKey, Rgb(94, 156, 116), Rgb(94, 156, 116), Rgb(14, 100, 44), 1},
    {PictureId::kBase3, kBaseKey, Rgb(154, 156, 92), Rgb(154, 156, 92), Rgb(102, 108, 12), 1},
    {PictureId::kBaseGrey, kWhite, 0, 0, 0, 14},
};

TEST(BasePictures, NonKeyPixelsAreTheOutlineAtEachPoleHeight) {
  for (const BaseCase& c : kBases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const art::Image& base = DecodedPicture(c.id);
    auto not_key = [&](std::uint32_t p) { return p != c.key; };
    // One picture serves three slots. The collar starts at row 34, so starting the cut at row 34,
    // 29 or 24 leaves 0, 5 or 10 rows of pole above it.
    EXPECT_EQ(BandedPixels(base, 34, 47, not_key), Slot(app::kSlotBaseLow));
    EXPECT_EQ(BandedPixels(base, 29, 47, not_key), Slot(app::kSlotBaseMid));
    EXPECT_EQ(BandedPixels(base, 24, 47, not_key), Slot(app::kSlotBaseHigh));
    // Above the collar: the pole alone, from its top row down.
    EXPECT_EQ(BandedPixels(base, 0, 34, not_key), (std::vector<Rect>{{15, c.pole_top, 18, 34}}));
  }
}

TEST(BasePictures, UseTheirSchemesColoursInTheirRoles) {
  for (const BaseCase& c : kBases) {
    if (c.id == PictureId::kBaseGrey) continue;
    SCOPED_TRACE(static_cast<int>(c.id));
    const art::Image& base = DecodedPicture(c.id);
    EXPECT_EQ(Colours(base), (std::set<std::uint32_t>{c.key, kBaseLight, kBaseShadow, c.body,
                                                      c.pole, c.collar_shade}));
    // Six roles give five colours because one pair coincides in each picture: body and collar
    // shade in kBase0, body and pole in the other three.
    EXPECT_EQ(Colours(base).size(), 5u);
    // The pole is columns 15 to 17, lit along its left column; row 33 is the last one above the
    // collar.
    for (int y = 1; y <= 33; ++y) {
      EXPECT_EQ(base.At(15, y), kBaseLight);
      EXPECT_EQ(base.At(16, y), c.pole);
      EXPECT_EQ(base.At(17, y), c.pole);
    }
    // The shade belongs to the collar; the shadow runs along the foot's bottom.
    for (int y = 0; y < 47; ++y)
      for (int x = 0; x < 34; ++x)
        if (base.At(x, y) == c.collar_shade && c.collar_shade != c.body) {
          // kBase0 is passed over by the condition above: its collar shade is also its body
          // colour, so the colour alone does not tell which part a pixel belongs to.
          EXPECT_TRUE(y >= 34 && y <= 37 && x >= 14 && x <= 18) << x << "," << y;
        }
    for (int x = 6; x <= 26; ++x) EXPECT_EQ(base.At(x, 45), kBaseShadow) << x;
  }
}

TEST(BasePictures, TheGreyStandIsPlainGreyOnWhite) {
  // White has equal channels too, so the key colour needs no exception.
  for (std::uint32_t p : Colours(DecodedPicture(PictureId::kBaseGrey))) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    EXPECT_TRUE(r == g && g == b) << std::hex << p;
  }
}

TEST(RemotePictures, BodyIsExactlyTheBodyOutline) {
  // Cut to the picture's 20 columns, since banding a picture cannot give a rectangle that reaches
  // past its right edge.
  const auto body = ClipToWidth(Slot(app::kSlotRemote), 20);
  for (PictureId id : {PictureId::kRemote, PictureId::kRemotePressed}) {
    SCOPED_TRACE(static_cast<int>(id));
    const art::Image& remote = DecodedPicture(id);
    EXPECT_EQ(BandedPixels(remote, 11, 45, [](std::uint32_t p) { return p != kBlue; }), body);
    // Row 11 is a blank gap: the arcs of the pressed picture end at row 10 and the body starts
    // below it.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(remote.At(x, 11), kBlue);
  }
  const art::Image& rest = DecodedPicture(PictureId::kRemote);
  // Scanning from row 0 and still getting just the body shows that nothing is drawn above the
  // remote at rest.
  EXPECT_EQ(BandedPixels(rest, 0, 45, [](std::uint32_t p) { return p != kBlue; }), body);
  EXPECT_EQ(Colours(rest), (std::set<std::uint32_t>{kBlue, kSlate, kRemoteLight, kBlack}));
}

TEST(RemotePictures, PressedLookIsTheBodyWithThreeNestedArcs) {
  const art::Image& rest = DecodedPicture(PictureId::kRemote);
  const art::Image& pressed = DecodedPicture(PictureId::kRemotePressed);
  for (int y = 11; y < 45; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(pressed.At(x, y), rest.At(x, y)) << x << "," << y;

  const auto arcs = BandedPixels(pressed, 0, 11, [](std::uint32_t p) { return p != kBlue; });
  EXPECT_EQ(arcs.size(), 20u);
  std::set<std::uint32_t> arc_colours;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 20; ++x) arc_colours.insert(pressed.At(x, y));
  EXPECT_EQ(arc_colours, (std::set<std::uint32_t>{kBlue, kYellow, kYellowShade}));

  // Three separate arcs (8-connected pieces), the topmost the widest.
  std::vector<int> piece(20 * 11, -1);
  // The starting values lie outside the 20 by 11 area, so the first pixel of a piece replaces all
  // three.
  struct Extent {
    int top = 99, left = 99, right = -1;
  };
  // Filled in the order the row-by-row scan meets the pieces, so the one with the highest top
  // comes first. The comparisons of neighbours below rely on that order.
  std::vector<Extent> pieces;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 20; ++x) {
      if (pressed.At(x, y) == kBlue || piece[y * 20 + x] >= 0) continue;
      const int id = static_cast<int>(pieces.size());
      pieces.emplace_back();
      std::vector<std::pair<int, int>> todo = {{x, y}};
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        // The range tests come first because neighbours are queued unchecked: a step left from
        // column 0 queues -1, which must not reach piece or At.
        if (px < 0 || py < 0 || px >= 20 || py >= 11 || piece[py * 20 + px] >= 0 ||
            pressed.At(px, py) == kBlue)
          continue;
        // Labelled before the neighbours are queued. The loop below queues this pixel again as
        // well (dx and dy both 0), and the label is what makes the fill end.
        piece[py * 20 + px] = id;
        pieces[id].top = std::min(pieces[id].top, py);
        pieces[id].left = std::min(pieces[id].left, px);
        pieces[id].right = std::max(pieces[id].right, px);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) todo.push_back({px + dx, py + dy});
      }
    }
  ASSERT_EQ(pieces.size(), 3u);
  // Each arc must start lower than the one before and lie strictly inside its columns on both
  // sides.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    EXPECT_GT(pieces[i].top, pieces[i - 1].top);
    EXPECT_LT(pieces[i].right - pieces[i].left, pieces[i - 1].right - pieces[i - 1].left);
    EXPECT_GT(pieces[i].left, pieces[i - 1].left) << "nested";
    EXPECT_LT(pieces[i].right, pieces[i - 1].right) << "nested";
  }
}

// A button's resting place on the remote, used to check that it stays on the body, and the two
// colours that set it apart from the other buttons.
struct ButtonCase {
  PictureId id;
  float left, top;  // twips
  std::uint32_t colour, shade;
};
const ButtonCase kButtons[] = {
    {PictureId::kButtonFaster, 135, 390, Rgb(255, 0, 0), Rgb(128, 0, 0)},
    {PictureId::kButtonSlower, 135, 520, Rgb(255, 0, 0), Rgb(128, 0, 0)},
    {PictureId::kButtonPower, 80, 220, Rgb(255, 255, 128), Rgb(128, 128, 64)},
    {PictureId::kButtonSwing, 15, 435, Rgb(255, 0, 255), Rgb(128, 0, 128)},
};

TEST(RemoteButtons, AreTheirColourOnAGreySurroundWithOneHighlight) {
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const art::Image& button = DecodedPicture(c.id);
    EXPECT_EQ(Colours(button),
              (std::set<std::uint32_t>{Rgb(102, 102, 102), kWhite, c.colour, c.shade}));
    EXPECT_EQ(std::count(button.argb.begin(), button.argb.end(), kWhite), 1);
    // The top and bottom rows must be pure surround, so the coloured shape never touches those
    // edges.
    for (int x = 0; x < button.width; ++x) {
      EXPECT_EQ(button.At(x, 0), Rgb(102, 102, 102));
      EXPECT_EQ(button.At(x, button.height - 1), Rgb(102, 102, 102));
    }
  }
}

// The triangles point the way they say: the faster one is widest at its
// foot, the slower one at its head.
TEST(RemoteButtons, TrianglesPointUpAndDown) {
  // Counts whatever differs from the grey surround, so shade and highlight pixels count as part of
  // the triangle too.
  auto red_in_row = [](PictureId id, int y) {
    int n = 0;
    for (int x = 0; x < 8; ++x) n += DecodedPicture(id).At(x, y) != Rgb(102, 102, 102);
    return n;
  };
  EXPECT_LT(red_in_row(PictureId::kButtonFaster, 1), red_in_row(PictureId::kButtonFaster, 3));
  EXPECT_GT(red_in_row(PictureId::kButtonSlower, 1), red_in_row(PictureId::kButtonSlower, 4));
}

TEST(RemoteControls, ButtonsAndLampsStayInsideTheBodyAlsoWhenPressed) {
  const auto body = ClipToWidth(Slot(app::kSlotRemote), 20);
  for (const ButtonCase& c : kButtons)
    for (float sink : {0.0f, 8.0f}) {
      const art::Image& button = DecodedPicture(c.id);
      const int left = backends::common::ControlTwipsToPixels(c.left);
      // The sink is added in twips before converting, since converting the two apart could round
      // to a different row.
      const int top = backends::common::ControlTwipsToPixels(c.top + sink);
      for (int y = 0; y < button.height; ++y)
        for (int x = 0; x < button.width; ++x)
          EXPECT_TRUE(InRects(body, left + x, top + y))
              << "button " << static_cast<int>(c.id) << " sunk " << sink << " at " << x << "," << y;
    }
  for (float lamp_left : {20.0f, 80.0f, 140.0f, 200.0f}) {
    // The shorter side of the 105 by 60 box sets the circle: 60 twips at 15 to a pixel make 4
    // pixels.
    const auto lamp = backends::common::CircleInBox(lamp_left, 320, 105, 60);
    EXPECT_EQ(lamp.diameter, 4);
    // Tests the full square around the lamp, corners included, which asks more than the circle
    // itself needs.
    for (int y = 0; y < lamp.diameter; ++y)
      for (int x = 0; x < lamp.diameter; ++x)
        EXPECT_TRUE(InRects(body, lamp.left + x, lamp.top + y)) << "lamp at " << lamp_left;
  }
}

TEST(Icon, IsTheFanInFourBladeColoursOnClear) {
  const art::Image& icon = DecodedPicture(PictureId::kIcon);
  // A clear pixel is 0 with its alpha included, unlike opaque black, which Rgb makes 0xFF000000.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}})
    EXPECT_EQ(icon.At(x, y), 0u) << x << "," << y;
  const auto colours = Colours(icon);
  // The blade colours of the four head sheets, one from each.
  for (std::uint32_t blade :
       {Rgb(254, 4, 212), Rgb(2, 252, 164), Rgb(254, 252, 4), Rgb(2, 252, 252)})
    EXPECT_TRUE(colours.count(blade)) << std::hex << blade;
}

TEST(MenuTemplate, IsTheWholeFanOnWhite) {
  const art::Image& menu = DecodedPicture(PictureId::kMenuTemplate);
  EXPECT_EQ(menu.At(0, 0), kWhite);
  // The corner opposite 0, 0 in a picture of 34 by 47 pixels, the size of the bases.
  EXPECT_EQ(menu.At(33, 46), kWhite);
  const auto colours = Colours(menu);
  EXPECT_TRUE(colours.count(Rgb(2, 252, 252))) << "blades";
  EXPECT_TRUE(colours.count(kBaseShadow)) << "the foot's shadow";
  // Column 17, row 17 is the point the blades turn about in the head sheets' cells.
  EXPECT_NE(menu.At(17, 17), kWhite) << "the hub";
  EXPECT_NE(menu.At(17, 36), kWhite) << "the collar";
}

}  // namespace
}  // namespace brizel::art_test
