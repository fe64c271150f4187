// <windows.h>, without the macros that would rename the platform layer's own
// members (CreateWindow, MessageBox, GetProfileString, WriteProfileString):
// every file here includes this instead of <windows.h>, and calls the
// wide-character functions by their W names.
#pragma once

#include <windows.h>

#undef CreateWindow
#undef MessageBox
#undef GetProfileString
#undef WriteProfileString
