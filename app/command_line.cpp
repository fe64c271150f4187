/*
 * Sorts the command line into help, version or a run, and words the texts that go with them. An
 * option has to be the whole text once the blanks are trimmed, so "--help 2" counts as a run.
 * Color_Warning knows no options: it judges whatever text it is given as a colour.
 */
#include "app/command_line.h"

#include "app/parse.h"
#include "app/version.h"

namespace brizel::app {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // The last non-blank exists, since a first one was found. In "  -h " they stand at 2 and 3,
  // which gives a length of 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

Command_Request Read_Request(std::string_view command_line) {
  const std::string_view text = Trimmed(command_line);
  if (text == "--help" || text == "-h") return Command_Request::kHelp;
  if (text == "--version") return Command_Request::kVersion;
  return Command_Request::kRun;
}

std::string Version_Text() { return std::string("brizel ") + kVersion; }

std::string Usage_Text(std::string_view settings_where) {
  std::string text =
      "Usage: brizel [--scale N] [COLOUR]\n"
      "A small electric fan for the desktop, always on top of other windows.\n"
      "\n"
      "  COLOUR       0 Basic, 1 Pink, 2 Green, 3 Yellow: the colour of this run,\n"
      "               kept at exit; without it, the colour of the last run\n"
      "  --scale N    draw the fan N times its size, 1 to 8 (or BRIZEL_SCALE=N);\n"
      "               without it, from the display's dots per inch\n"
      "  -h, --help   print this help and exit\n"
      "  --version    print the version and exit\n"
      "\n"
      "Right-click the fan for its menu; drag it by its base.\n";
  text += settings_where;
  text += '\n';
  return text;
}

std::string Color_Warning(std::string_view command_line) {
  if (command_line.empty()) return {};
  if (Begins_With_Number(command_line)) {
    // Parsed only when the text begins with a number. A number out of range, such as 7, falls
    // through to the warning.
    const std::int32_t color = Parse_Long(command_line);
    if (color >= 0 && color <= 3) return {};
  }
  return "brizel: \"" + std::string(command_line) +
         "\" is not a colour 0..3 (0 Basic, 1 Pink, 2 Green, 3 Yellow); using 0";
}

}  // namespace brizel::app
