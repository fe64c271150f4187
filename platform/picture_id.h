// Every picture that Brizel shows, by name: what the interfaces pass for a
// picture. The pictures themselves are XPM sources in fan/art/, compiled
// into the program (art/pictures.h).
#pragma once

namespace brizel::platform {

enum class PictureId : int {
  kHeadSheet0,   // head sprite sheets, 315 x 105: 9 angles x 3 blade phases, one per colour
  kHeadSheet1,
  kHeadSheet2,
  kHeadSheet3,
  kBase0,        // the stand, 34 x 47, one per colour
  kBase1,
  kBase2,
  kBase3,
  kBaseGrey,     // the stand in plain greys, until the colour's picture is given
  kRemote,       // the remote's body, 20 x 45
  kRemotePressed,  // the body with its signal arcs
  kButtonFaster,   // 8 x 6, red triangle up
  kButtonSlower,   // 8 x 6, red triangle down
  kButtonPower,    // 10 x 5, pale yellow pill
  kButtonSwing,    // 8 x 6, magenta round button
  kIcon,           // 32 x 32, the program icon
  kMenuTemplate,   // 34 x 47, the whole fan: the head window's size template
  kCount
};

inline constexpr int kPictureCount = static_cast<int>(PictureId::kCount);

constexpr PictureId HeadSheet(int color) {
  return static_cast<PictureId>(static_cast<int>(PictureId::kHeadSheet0) + color);
}
constexpr PictureId BasePicture(int color) {
  return static_cast<PictureId>(static_cast<int>(PictureId::kBase0) + color);
}

}  // namespace brizel::platform
