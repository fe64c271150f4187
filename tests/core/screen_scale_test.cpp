// The scale of a run: how it is chosen, and how places and sizes convert.
#include "platform/screen_scale.h"

#include "app/scale_choice.h"
#include "backends/common/scaled_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brizel::platform {
namespace {

using backends::common::KeptPlace;
using backends::common::PhysicalToTwips;
using backends::common::PhysicalToWholeTwips;
using backends::common::PlaceToPhysical;
using backends::common::SizeToPhysical;

TEST(ScaleArgument, IsTakenOutOfTheArgumentsSoItIsNeverAColour) {
  struct Case {
    std::vector<std::string> arguments;
    int scale;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {{}, 0, {}},
      {{"2"}, 0, {"2"}},
      {{"--scale", "2"}, 2, {}},
      {{"--scale", "3", "1"}, 3, {"1"}},
      {{"1", "--scale=2"}, 2, {"1"}},
      {{"--scale", "2", "--scale", "3"}, 3, {}},  // the last one counts
      {{"--scale", "2.4"}, 2, {}},
      {{"--scale", "2.5"}, 3, {}},
      {{"--scale", "0"}, -1, {}},
      {{"--scale", "9"}, -1, {}},
      {{"--scale", "two", "1"}, -1, {"1"}},
      {{"--scale="}, -1, {}},
      {{"3", "--scale"}, -1, {"3"}},  // no value: nothing else is eaten
      {{"--scales", "2"}, 0, {"--scales", "2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    std::string trace;
    for (const std::string& a : c.arguments) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    EXPECT_EQ(app::TakeScaleArgument(arguments), c.scale);
    EXPECT_EQ(arguments, c.left);
  }
}

TEST(ChooseScale, ArgumentThenOwnVariableThenToolkitFactorThenDpi) {
  struct Case {
    const char* name;
    int argument;
    const char* brizel_scale;
    const char* toolkit_factor;
    double dpi;
    int scale;
  };
  const Case cases[] = {
      {"nothing set, 96 dpi", 0, nullptr, nullptr, 96, 1},
      {"argument wins", 3, "2", "4", 192, 3},
      {"own variable over the toolkit's", 0, "2", "3", 96, 2},
      {"toolkit factor rounded", 0, nullptr, "1.75", 96, 2},
      {"toolkit factor over dpi", 0, "", "1", 288, 1},
      {"bad own variable passed over", 0, "big", "3", 96, 3},
      {"bad argument (-1) passed over", -1, nullptr, nullptr, 192, 2},
      {"192 dpi", 0, nullptr, nullptr, 192, 2},
      {"144 dpi rounds to 2", 0, nullptr, nullptr, 144, 2},
      {"143 dpi rounds to 1", 0, nullptr, nullptr, 143, 1},
      {"288 dpi", 0, nullptr, nullptr, 288, 3},
      {"low dpi still 1", 0, nullptr, nullptr, 40, 1},
      {"no dpi", 0, nullptr, nullptr, 0, 1},
      {"huge dpi capped", 0, nullptr, nullptr, 96 * 40, kMaxScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::ChooseScale(c.argument, c.brizel_scale, c.toolkit_factor, c.dpi), c.scale);
  }
}

TEST(ScaleConversion, PlacesRoundTripAndSizesCoverWholeLogicalPixels) {
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    // A place on the logical grid lands on k times its logical pixel.
    EXPECT_EQ(PlaceToPhysical(3000, k), 200 * k);
    EXPECT_EQ(PlaceToPhysical(-120, k), -8 * k);
    // Sizes: 510 x 705 twips is 34 x 47 logical pixels.
    EXPECT_EQ(SizeToPhysical(510, k), 34 * k);
    EXPECT_EQ(SizeToPhysical(705, k), 47 * k);
    // Every physical pixel read back as twips and set again is the same pixel,
    // also one between two logical pixels (a drag moves by physical pixels).
    for (int px = -7; px <= 7; ++px) {
      EXPECT_EQ(PlaceToPhysical(PhysicalToTwips(px, k), k), px) << px;
    }
    EXPECT_FLOAT_EQ(PhysicalToTwips(1024, k), 1024.0f * 15 / static_cast<float>(k));
  }
}

TEST(ScaleConversion, APlaceReadsBackAsItWasSetOrAsWholeTwipsOnTheSamePixel) {
  for (int k = 1; k <= kMaxScale; ++k) {
    SCOPED_TRACE(k);
    // Every pixel a window can be dragged to has whole twips that land on it.
    for (int px = -2000; px <= 2000; ++px) {
      const float twips = PhysicalToWholeTwips(px, k);
      ASSERT_EQ(twips, std::nearbyint(twips)) << px;
      ASSERT_EQ(PlaceToPhysical(twips, k), px) << px;
    }
    // Set between two pixels and left there: the twips as they were set.
    KeptPlace top(4000, k);
    EXPECT_EQ(top.At(PlaceToPhysical(4000, k), k), 4000.0f);
    // Moved one pixel on by something else: that pixel's whole twips.
    const int moved = PlaceToPhysical(4000, k) + 1;
    EXPECT_EQ(top.At(moved, k), PhysicalToWholeTwips(moved, k));
    EXPECT_EQ(top.Set(-2505, k), PlaceToPhysical(-2505, k));
    EXPECT_EQ(top.At(PlaceToPhysical(-2505, k), k), -2505.0f);
  }
}

}  // namespace
}  // namespace brizel::platform
