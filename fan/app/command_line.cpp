/*
 * Sorts the argument list into run, help, version or unknown option, and builds the texts that go
 * with those answers. Read_Request only classifies: it steps over scale options and the toolkit's
 * own without removing them. The text functions return strings and print nothing.
 */
#include "app/command_line.h"

#include "app/parse.h"
#include "app/scale_choice.h"
#include "app/version.h"

namespace brizel::app {
namespace {

bool Is_Option(const std::string& argument) {
  // A lone "-" is too short to be an option, and "-.5" counts as a number.
  return argument.size() > 1 && argument[0] == '-' && !Begins_With_Number(argument);
}

}  // namespace

Command_Request Read_Request(const std::vector<std::string>& arguments,
                             const Toolkit_Option& toolkit_option) {
  // A separate first pass, so "-x --help" gives help, not an unknown option.
  for (const std::string& a : arguments) {
    if (a == "--help" || a == "-h") return {Command_Kind::kHelp, {}};
    if (a == "--version") return {Command_Kind::kVersion, {}};
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (const std::size_t words = ScaleOptionAt(arguments, i).words) {
      // The loop's ++i steps over the last word: for "--scale 2", one here and one there.
      i += words - 1;
      continue;
    }
    const std::string& a = arguments[i];
    if (!Is_Option(a)) continue;
    const int values = toolkit_option ? toolkit_option(a) : -1;
    if (values < 0) return {Command_Kind::kUnknownOption, a};
    i += static_cast<std::size_t>(values);
  }
  return {};
}

std::vector<std::string> Split_Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const std::size_t end = text.find_first_of(" \t", at);
    words.emplace_back(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
    // After the last word this is npos, from which the next search finds nothing.
    at = end;
  }
  return words;
}

std::string Version_Text() { return std::string("brizel ") + kVersion; }

std::string Usage_Text(std::string_view settings_where, platform::Language language) {
  std::string text = app::Say(app::Text::kUsage, language);
  text += settings_where;
  text += '\n';
  return text;
}

std::string Unknown_Option_Text(std::string_view option, std::string_view settings_where,
                                platform::Language language) {
  return app::SayLine(app::Text::kUnknownOption, language, {option}) + "\n" +
         Usage_Text(settings_where, language);
}

std::string Color_Warning(std::string_view command_line, platform::Language language) {
  if (command_line.empty()) return {};
  if (Begins_With_Number(command_line)) {
    // Rounded before the range check: "2.5" gives 2 and passes, "3.5" gives 4 and warns.
    const std::int32_t color = Parse_Long(command_line);
    if (color >= 0 && color <= 3) return {};
  }
  return app::SayLine(app::Text::kNotAColour, language, {command_line});
}

}  // namespace brizel::app
