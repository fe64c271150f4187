/*
 * Answers the requests that need no fan and warns of a colour text that gives none. Each answer
 * goes out through the caller's `say` and yields an exit status; an empty result lets the start go
 * on.
 */
#include "startup/command_front.h"

namespace brizel::startup {

std::optional<int> Answer_Request(const app::Command_Request& request,
                                  const std::string& settings_where, const Say& say,
                                  platform::Language language) {
  switch (request.kind) {
    case app::Command_Kind::kHelp:
      say(app::Usage_Text(settings_where, language), Told::kAnswer);
      return 0;
    case app::Command_Kind::kVersion:
      // The newline that `say` expects is added here; the usage text is passed on unchanged.
      say(app::Version_Text() + "\n", Told::kAnswer);
      return 0;
    case app::Command_Kind::kUnknownOption:
      say(app::Unknown_Option_Text(request.option, settings_where, language), Told::kRefusal);
      return app::kUsageStatus;
    case app::Command_Kind::kRun:
      break;
  }
  return std::nullopt;
}

void Warn_Of_Colour(const std::string& command_line, const Say& say, platform::Language language) {
  // An empty warning means there is nothing to tell.
  if (const std::string warning = app::Color_Warning(command_line, language); !warning.empty()) {
    say(warning + "\n", Told::kWarning);
  }
}

}  // namespace brizel::startup
