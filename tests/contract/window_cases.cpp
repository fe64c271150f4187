// What a window promises on every backend: its place and size in twips, read
// back from the platform and from the window system; showing and hiding; its
// picture controls, circles and images, and their indices.
#include <memory>

#include "tests/contract/contract.h"
#include "tests/contract/windows.h"

namespace brizel::contract {
namespace {

using platform::MakeRgb;
using platform::PictureId;

struct Place {
  const char* name;
  float left, top;
  PixelBox expected;  // on the screen, 34 x 47 pixels
};

// Whether the window system puts windows where they are asked to stand.
bool Placed(ContractBackend& b) { return b.Under().Abilities().placement == platform::Placement::kWhereAsked; }

// The twips read back as they were set while the window stays there; the
// window stands on the nearest whole pixel. (A window system that places
// windows itself promises no place.)
void PlacedInTwips(ContractBackend& b, const Place& place) {
  if (!Placed(b)) return;
  Painted painted;
  auto w = NewWindow(b, painted, 0, 0);
  w->Move(place.left, place.top);
  EXPECT_FLOAT_EQ(w->Left(), place.left);
  EXPECT_FLOAT_EQ(w->Top(), place.top);
  EXPECT_FLOAT_EQ(w->Width(), 510);
  EXPECT_FLOAT_EQ(w->Height(), 705);
  w->Show();
  EXPECT_TRUE(RunUntil(b, [&] { return b.PlaceOnScreen(*w) == place.expected; }))
      << b.PlaceOnScreen(*w) << ", not " << place.expected;
  EXPECT_FLOAT_EQ(w->Left(), place.left) << "the window system's report changed the place";
  EXPECT_FLOAT_EQ(w->Top(), place.top);
}

void CreatedWhereItsSpecSays(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 3000);
  EXPECT_FLOAT_EQ(w->Left(), 1500);
  EXPECT_FLOAT_EQ(w->Top(), 3000);
  EXPECT_FLOAT_EQ(w->Width(), 510);
  EXPECT_FLOAT_EQ(w->Height(), 705);
  w->Show();
  EXPECT_TRUE(RunUntil(b, [&] { return b.PlaceOnScreen(*w) == PixelBox{100, 200, 34, 47}; }))
      << b.PlaceOnScreen(*w);
}

// The remote's size, set as the fan sets it: height first.
void SizedInTwips(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  w->SetHeight(675);
  w->SetWidth(300);
  EXPECT_FLOAT_EQ(w->Width(), 300);
  EXPECT_FLOAT_EQ(w->Height(), 675);
  EXPECT_FLOAT_EQ(w->Left(), 1500) << "a new size keeps the place";
  w->Show();
  EXPECT_TRUE(RunUntil(b, [&] { return b.PlaceOnScreen(*w) == PixelBox{100, 100, 20, 45}; }))
      << b.PlaceOnScreen(*w);
}

// The base's window, with its background picture.
void HiddenUntilShownAndShownAsksForAPaint(ContractBackend& b) {
  Painted painted;
  platform::WindowSpec spec;
  spec.left = spec.top = 1500;
  spec.width = 510;
  spec.height = 705;
  spec.has_picture = true;
  spec.picture = PictureId::kBase0;
  spec.listener = &painted;
  auto w = b.Under().NewWindow(spec);
  b.RunFor(20);
  EXPECT_FALSE(w->Visible());
  EXPECT_FALSE(b.ShownOnScreen(*w));
  w->Show();
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*w) && painted.paints > 0; }))
      << "shown: " << b.ShownOnScreen(*w) << ", paints: " << painted.paints;
  w->Hide();
  EXPECT_FALSE(w->Visible());
  EXPECT_TRUE(RunUntil(b, [&] { return !b.ShownOnScreen(*w); }));
  w->Show();
  EXPECT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*w); })) << "shown again";
}

void TopMostShowsTheWindowWhereItStands(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 3000, 1500);
  // Where nothing can keep a window above, SetTopMost only shows it.
  EXPECT_EQ(w->SetTopMost(), b.Under().Abilities().above != platform::StayingAbove::kNotKept);
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(RunUntil(b, [&] { return b.ShownOnScreen(*w); }));
  if (!Placed(b)) return;
  EXPECT_FLOAT_EQ(w->Left(), 3000);
  EXPECT_FLOAT_EQ(w->Top(), 1500);
  EXPECT_FLOAT_EQ(w->Width(), 510);
  EXPECT_TRUE(RunUntil(b, [&] { return b.PlaceOnScreen(*w) == PixelBox{200, 100, 34, 47}; }))
      << b.PlaceOnScreen(*w);
}

// Each kind of part counts from 0, in each window; places read back in
// twips as given.
void PartsAreIndexedInTheOrderAdded(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  auto other = NewWindow(b, painted, 3000, 1500);
  EXPECT_EQ(w->AddPictureControl(PictureId::kButtonPower, 80, 220), 0);
  EXPECT_EQ(w->AddPictureControl(PictureId::kButtonFaster, 30, 45), 1);
  EXPECT_EQ(w->AddCircle(15, 15, 90, 90, MakeRgb(0, 255, 0)), 0);
  EXPECT_EQ(w->AddImage(PictureId::kRemotePressed, 0, 0), 0);
  EXPECT_EQ(w->AddCircle(120, 15, 90, 90, MakeRgb(255, 0, 0)), 1);
  EXPECT_EQ(w->AddImage(PictureId::kRemotePressed, 15, 0), 1);
  EXPECT_EQ(other->AddPictureControl(PictureId::kButtonPower, 0, 0), 0) << "another window";
  EXPECT_EQ(other->AddCircle(0, 0, 90, 90, 0), 0);
  EXPECT_EQ(other->AddImage(PictureId::kRemotePressed, 0, 0), 0);

  EXPECT_FLOAT_EQ(w->ControlLeft(0), 80);
  EXPECT_FLOAT_EQ(w->ControlTop(0), 220);
  EXPECT_FLOAT_EQ(w->ControlLeft(1), 30);
  EXPECT_FLOAT_EQ(w->ControlTop(1), 45);
  w->MoveControl(1, 30, 53);  // 8 twips down: the next pixel row
  EXPECT_FLOAT_EQ(w->ControlLeft(1), 30);
  EXPECT_FLOAT_EQ(w->ControlTop(1), 53);
  EXPECT_FLOAT_EQ(w->ControlTop(0), 220) << "the other control stays";
}

void CirclesAndImagesKeepTheirState(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  const int lamp = w->AddCircle(15, 15, 90, 90, MakeRgb(0, 255, 0));
  const int other = w->AddCircle(120, 15, 90, 90, MakeRgb(0, 0, 255));
  EXPECT_EQ(w->CircleFill(lamp), MakeRgb(0, 255, 0));
  w->Show();
  w->SetCircleFill(lamp, MakeRgb(0, 64, 0));
  EXPECT_EQ(w->CircleFill(lamp), MakeRgb(0, 64, 0));
  w->SetCircleFill(lamp, MakeRgb(0, 64, 0));  // the same fill again
  EXPECT_EQ(w->CircleFill(lamp), MakeRgb(0, 64, 0));
  EXPECT_EQ(w->CircleFill(other), MakeRgb(0, 0, 255));

  const int image = w->AddImage(PictureId::kRemotePressed, 0, 0);
  const int second = w->AddImage(PictureId::kRemotePressed, 150, 0);
  EXPECT_FALSE(w->ImageVisible(image)) << "hidden until shown";
  w->SetImageVisible(image, true);
  EXPECT_TRUE(w->ImageVisible(image));
  EXPECT_FALSE(w->ImageVisible(second));
  w->SetImageVisible(image, true);
  EXPECT_TRUE(w->ImageVisible(image));
  w->SetImageVisible(image, false);
  EXPECT_FALSE(w->ImageVisible(image));
  b.RunFor(20);  // the paints those changes asked for
}

// An index that was never returned is ignored by a change and answers 0
// (false) to a question.
void AnIndexNeverReturned(ContractBackend& b) {
  Painted painted;
  auto w = NewWindow(b, painted, 1500, 1500);
  w->AddPictureControl(PictureId::kButtonPower, 80, 220);
  w->AddCircle(15, 15, 90, 90, MakeRgb(0, 255, 0));
  w->AddImage(PictureId::kRemotePressed, 0, 0);
  w->SetImageVisible(0, true);
  w->Show();
  for (int never : {-1, 1, 1000}) {
    SCOPED_TRACE(never);
    EXPECT_FLOAT_EQ(w->ControlLeft(never), 0);
    EXPECT_FLOAT_EQ(w->ControlTop(never), 0);
    w->MoveControl(never, 300, 300);
    EXPECT_EQ(w->CircleFill(never), 0u);
    w->SetCircleFill(never, MakeRgb(1, 2, 3));
    EXPECT_EQ(w->CircleFill(never), 0u);
    EXPECT_FALSE(w->ImageVisible(never));
    w->SetImageVisible(never, true);
    EXPECT_FALSE(w->ImageVisible(never));
  }
  EXPECT_FLOAT_EQ(w->ControlLeft(0), 80) << "the parts that exist stay as they were";
  EXPECT_FLOAT_EQ(w->ControlTop(0), 220);
  EXPECT_EQ(w->CircleFill(0), MakeRgb(0, 255, 0));
  EXPECT_TRUE(w->ImageVisible(0));
  b.RunFor(20);
}

}  // namespace

std::vector<ContractCase> WindowCases() {
  std::vector<ContractCase> cases = {
      {"CreatedWhereItsSpecSays", CreatedWhereItsSpecSays},
      {"SizedInTwips", SizedInTwips},
      {"HiddenUntilShownAndShownAsksForAPaint", HiddenUntilShownAndShownAsksForAPaint},
      {"TopMostShowsTheWindowWhereItStands", TopMostShowsTheWindowWhereItStands},
      {"PartsAreIndexedInTheOrderAdded", PartsAreIndexedInTheOrderAdded},
      {"CirclesAndImagesKeepTheirState", CirclesAndImagesKeepTheirState},
      {"AnIndexNeverReturned", AnIndexNeverReturned},
  };
  for (const Place& place : {
           // 7455 and 5535 twips are 497 and 369 pixels exactly.
           Place{"OnWholePixels", 7455, 5535, {497, 369, 34, 47}},
           // 497.53 and 369.53 pixels.
           Place{"BetweenPixels", 7463, 5543, {498, 370, 34, 47}},
           // -167 pixels: left of the primary screen.
           Place{"LeftOfTheScreen", -2505, 7785, {-167, 519, 34, 47}},
       }) {
    cases.push_back({std::string("PlacedInTwips") + place.name,
                     [place](ContractBackend& b) { PlacedInTwips(b, place); }});
  }
  return cases;
}

}  // namespace brizel::contract
