// The XPM reader, and every built-in picture read through it.
#include <gtest/gtest.h>

#include <string>

#include "art/pictures.h"
#include "art/xpm.h"

namespace brizel::art {
namespace {

// Feeds DecodeXpm small hand-written string arrays and compares the pixels, then checks the
// catalogue's pictures through DecodedPicture and PictureSizeOf. An array holds a header of width,
// height, colour count and characters per pixel, then the colour lines, then the rows. Pixels come
// out row by row as 0xAARRGGBB, with None as 0. A refused array gives an image of width 0 without
// pixels.
TEST(DecodeXpm, ReadsOneCharacterPixelsWithNone) {
  static const char* const kXpm[] = {"3 2 3 1", ". c None", "a c #FF8000", "b c #0a0B0c",
                                     "a.b", "bba"};
  const Image image = DecodeXpm(kXpm);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  // The row "a.b" gives the first three values and "bba" the last three. Hex digits may be in
  // either case, and a colour given in hex comes out with alpha FF.
  EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0xFFFF8000u, 0x00000000u, 0xFF0A0B0Cu,
                                                    0xFF0A0B0Cu, 0xFF0A0B0Cu, 0xFFFF8000u}));
}

TEST(DecodeXpm, ReadsTwoCharacterPixelsAndSkipsOtherKeys) {
  // Both codes begin with 'a', so the row must be split in pairs: "a." is clear and "aa" is
  // 0xFF010203.
  static const char* const kXpm[] = {"2 1 2 2", "aa s first c #010203", "a. c None m black",
                                     "a.aa"};
  const Image image = DecodeXpm(kXpm);
  ASSERT_EQ(image.width, 2);
  EXPECT_EQ(image.argb, (std::vector<std::uint32_t>{0x00000000u, 0xFF010203u}));
}

TEST(DecodeXpm, RejectsMalformedArrays) {
  static const char* const kUnknownPixel[] = {"2 1 1 1", "a c #000000", "ab"};
  static const char* const kShortRow[] = {"3 1 1 1", "a c #000000", "aa"};
  static const char* const kThreeChars[] = {"1 1 1 3", "abc c #000000", "abc"};
  static const char* const kBadColour[] = {"1 1 1 1", "a c #00000", "a"};
  static const char* const kNamedColour[] = {"1 1 1 1", "a c red", "a"};
  static const char* const kBadHeader[] = {"1 1", "a c #000000", "a"};
  // The arrays decay to pointers here, so the reader gets no length and has only the header to say
  // how many strings follow.
  for (const char* const* xpm :
       {kUnknownPixel, kShortRow, kThreeChars, kBadColour, kNamedColour, kBadHeader}) {
    const Image image = DecodeXpm(xpm);
    EXPECT_EQ(image.width, 0) << xpm[0] << " / " << xpm[1];
    EXPECT_TRUE(image.argb.empty());
  }
}

TEST(Pictures, EveryPictureDecodesAtItsCatalogueSize) {
  struct Case {
    PictureId id;
    int width, height;
  };
  const Case kCases[] = {
      {PictureId::kHeadSheet0, 315, 105}, {PictureId::kHeadSheet1, 315, 105},
      {PictureId::kHeadSheet2, 315, 105}, {PictureId::kHeadSheet3, 315, 105},
      {PictureId::kBase0, 34, 47},        {PictureId::kBase1, 34, 47},
      {PictureId::kBase2, 34, 47},        {PictureId::kBase3, 34, 47},
      {PictureId::kBaseGrey, 34, 47},     {PictureId::kRemote, 20, 45},
      {PictureId::kRemotePressed, 20, 45}, {PictureId::kButtonFaster, 8, 6},
      {PictureId::kButtonSlower, 8, 6},   {PictureId::kButtonPower, 10, 5},
      {PictureId::kButtonSwing, 8, 6},    {PictureId::kIcon, 32, 32},
      {PictureId::kMenuTemplate, 34, 47},
  };
  // A picture added to the catalogue without a row here stops the test.
  ASSERT_EQ(std::size(kCases), static_cast<std::size_t>(kPictureCount));
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    EXPECT_EQ(PictureSizeOf(c.id).width, c.width);
    EXPECT_EQ(PictureSizeOf(c.id).height, c.height);
    const Image& image = DecodedPicture(c.id);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.argb.size(), static_cast<std::size_t>(c.width) * c.height);
    // Compares addresses, not contents: a second call must return the same object.
    EXPECT_EQ(&DecodedPicture(c.id), &image) << "decoded once and kept";
  }
}

TEST(Pictures, OnlyTheIconHasTransparentPixels) {
  for (int i = 0; i < kPictureCount; ++i) {
    const auto id = static_cast<PictureId>(i);
    bool any_clear = false;
    // Alpha is the top byte, so only fully clear pixels count.
    for (std::uint32_t p : DecodedPicture(id).argb) any_clear = any_clear || (p >> 24) == 0;
    EXPECT_EQ(any_clear, id == PictureId::kIcon) << i;
  }
}

}  // namespace
}  // namespace brizel::art
