/*
 * Maps a picture id to its compiled-in XPM array and to its pixel size, through two separate
 * switches. The sizes are constants here, not read from the XPM headers, so a redrawn picture with
 * other dimensions needs its entry in PictureSizeOf changed as well. Nothing is decoded or copied:
 * callers get a pointer to the array itself, which DecodeXpm later reads.
 */
#include "art/pictures.h"

#include "art/base_0.xpm"
#include "art/base_1.xpm"
#include "art/base_2.xpm"
#include "art/base_3.xpm"
#include "art/base_grey.xpm"
#include "art/button_faster.xpm"
#include "art/button_power.xpm"
#include "art/button_slower.xpm"
#include "art/button_swing.xpm"
#include "art/head_sheet_0.xpm"
#include "art/head_sheet_1.xpm"
#include "art/head_sheet_2.xpm"
#include "art/head_sheet_3.xpm"
#include "art/icon.xpm"
#include "art/menu_template.xpm"
#include "art/remote.xpm"
#include "art/remote_pressed.xpm"

namespace brizel::art {

// There is no default label, so a compiler that warns about unhandled enumerators can point at a
// newly added id.
const char* const* PictureXpm(PictureId id) {
  switch (id) {
    case PictureId::kHeadSheet0: return head_sheet_0_xpm;
    case PictureId::kHeadSheet1: return head_sheet_1_xpm;
    case PictureId::kHeadSheet2: return head_sheet_2_xpm;
    case PictureId::kHeadSheet3: return head_sheet_3_xpm;
    case PictureId::kBase0: return base_0_xpm;
    case PictureId::kBase1: return base_1_xpm;
    case PictureId::kBase2: return base_2_xpm;
    case PictureId::kBase3: return base_3_xpm;
    case PictureId::kBaseGrey: return base_grey_xpm;
    case PictureId::kRemote: return remote_xpm;
    case PictureId::kRemotePressed: return remote_pressed_xpm;
    case PictureId::kButtonFaster: return button_faster_xpm;
    case PictureId::kButtonSlower: return button_slower_xpm;
    case PictureId::kButtonPower: return button_power_xpm;
    case PictureId::kButtonSwing: return button_swing_xpm;
    case PictureId::kIcon: return icon_xpm;
    case PictureId::kMenuTemplate: return menu_template_xpm;
    case PictureId::kCount: break;
  }
  // Reached for kCount and for a number cast to PictureId that matches no case; DecodeXpm turns
  // this null into an empty Image.
  return nullptr;
}

PictureSize PictureSizeOf(PictureId id) {
  switch (id) {
    case PictureId::kHeadSheet0:
    case PictureId::kHeadSheet1:
    case PictureId::kHeadSheet2:
    case PictureId::kHeadSheet3: return {315, 105};
    case PictureId::kBase0:
    case PictureId::kBase1:
    case PictureId::kBase2:
    case PictureId::kBase3:
    case PictureId::kBaseGrey:
    case PictureId::kMenuTemplate: return {34, 47};
    case PictureId::kRemote:
    case PictureId::kRemotePressed: return {20, 45};
    case PictureId::kButtonFaster:
    case PictureId::kButtonSlower:
    case PictureId::kButtonSwing: return {8, 6};
    case PictureId::kButtonPower: return {10, 5};
    case PictureId::kIcon: return {32, 32};
    case PictureId::kCount: break;
  }
  // The same ids that have no array get an empty size.
  return {0, 0};
}

}  // namespace brizel::art
