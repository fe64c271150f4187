// The modal dialogs: a fixed dialog built from its description, and the
// message box with an OK button only.
#pragma once

#include <QString>
#include <string>

#include "platform/platform.h"

namespace brizel::backends::qt {

class X11Server;

void ShowDialog(const platform::DialogSpec& dialog, X11Server& x11);
// A message box at `scale` (k times its size at 96 dpi).
void ShowMessage(const std::string& text, int scale);

// The font family that stands in for `family` where it is not installed: a
// Japanese serif face for a Mincho face, a serif for Times; `family` itself
// when it is installed or nothing fits better.
QString StandInFamily(const QString& family, bool japanese);

}  // namespace brizel::backends::qt
