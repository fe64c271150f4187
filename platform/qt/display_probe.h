// Before Qt starts: the backend runs on X11, and without a display it says so
// in one line instead of letting Qt abort.
#pragma once

namespace brizel::platform::qt {

// Chooses Qt's xcb platform unless the user chose one (QT_QPA_PLATFORM), and,
// for xcb, makes sure the display opens. False, with one line on stderr,
// when it does not.
bool PrepareDisplay(int argc, char** argv);

}  // namespace brizel::platform::qt
