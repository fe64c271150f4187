// What the settings layers tell the user of the settings file, as notices
// the backend says (app/texts.h).
#pragma once

#include <string>

#include "app/texts.h"

namespace brizel::backends::settings {

inline app::Notice SaveFailedText(const std::string& file, const std::string& why) {
  return {app::Text::kSaveFailed, file, why};
}
inline app::Notice ReadFailedText(const std::string& file, const std::string& why) {
  return {app::Text::kReadFailed, file, why};
}
inline app::Notice ProgramPathUnknownText(const std::string& file) {
  return {app::Text::kProgramPathUnknown, file, {}};
}
inline app::Notice AlreadyRunningText(const std::string& file) { return {app::Text::kAlreadyRunning, file, {}}; }

}  // namespace brizel::backends::settings
