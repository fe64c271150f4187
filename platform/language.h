// The two languages the program speaks: Japanese (what a window shows, as
// the menus speak) and English (what a terminal shows outside a Japanese
// locale). The texts themselves are the fan's (app/texts.h).
#pragma once

namespace brizel::platform {

enum class Language { kJapanese, kEnglish };

}  // namespace brizel::platform
