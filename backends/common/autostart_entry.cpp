/*
 * Builds the text and folder of a Linux desktop autostart entry without touching the disk.
 * AutostartEntry depends on DesktopExec, and an empty string from either means that no entry can
 * be made.
 */
#include "backends/common/autostart_entry.h"

#include "platform/identity.h"

namespace brizel::backends::common {

std::string AutostartFolder(const char* xdg_config_home, const char* home) {
  if (xdg_config_home && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/autostart";
  if (home && *home) return std::string(home) + "/.config/autostart";
  return {};
}

std::string DesktopExec(const std::string& program) {
  if (program.empty() || program[0] != '/') return {};
  std::string quoted = "\"";
  for (const char c : program) {
    // A line break here would end the Exec line early and let the rest of the path be read as
    // further keys.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  std::string value;
  // The second pass must follow the quoting, since it also doubles the backslashes added there:
  // /a$b becomes "/a\$b", then "/a\\$b".
  for (const char c : quoted) {
    value += c;
    if (c == '\\') value += '\\';
  }
  return value;
}

std::string AutostartEntry(const std::string& program) {
  const std::string exec = DesktopExec(program);
  if (exec.empty()) return {};
  return std::string("[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=") +
         platform::kAppName + "\nComment=" + platform::kAppSummary +
         "\nComment[ja]=" + platform::kAppSummaryJapanese + "\nExec=" + exec +
         "\nIcon=" + platform::kAppId + "\nTerminal=false\n";
}

}  // namespace brizel::backends::common
