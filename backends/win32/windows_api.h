// <windows.h> as the Win32 backend includes it: every file here includes
// this instead of <windows.h> and calls the wide-character functions by
// their W names.
#pragma once

#include <windows.h>
