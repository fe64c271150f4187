#include "startup/run.h"

#include <utility>

#include "app/command_line.h"
#include "app/settings.h"
#include "app/scale_choice.h"
#include "startup/command_front.h"
#include "ui/forms.h"
#include "ui/frm_menu.h"

namespace brizel::startup {
namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return line;
}

// The fan's start-up on its platform, then the event loop.
int Run_Fan(platform::Platform& platform) {
  // Lives until the process ends: the exit command ends it from inside the loop.
  static ui::Forms* app = new ui::Forms(platform);
  // One fan to a settings file: a second start on the same file ends before
  // it reads or writes anything (the platform has said why), and the first
  // runs on untouched.
  if (!platform.ClaimSettings(app::Ini_Path(*app))) return kAlreadyRunningStatus;
  app->frmMenu().Load();
  return platform.Run();
}

}  // namespace

Raw_Command_Line Of_Arguments(std::vector<std::string> arguments) {
  return {std::move(arguments), std::nullopt};
}

Raw_Command_Line Of_Text(std::string text) {
  Raw_Command_Line line{app::Split_Words(text), std::move(text)};
  return line;
}

Front_Result Open_Front(platform::Opening& opening, const Raw_Command_Line& command_line) {
  using platform::Told;
  const Say say = [&opening](const std::string& text, Told what) { opening.Tell(text, what); };

  // Help, version and an unknown option are answered before anything connects.
  const platform::Language answer_language = opening.LanguageOf(Told::kAnswer);
  const app::Command_Request request =
      app::Read_Request(command_line.words, [&opening](const std::string& argument) {
        return opening.ToolkitOptionValues(argument);
      });
  if (request.kind != app::Command_Kind::kRun) {
    return {Answer_Request(request, opening.SettingsWhere(answer_language), say, answer_language),
            nullptr};
  }

  std::vector<std::string> arguments = command_line.words;
  if (!opening.Connect(arguments)) return {kNoDisplayStatus, nullptr};

  // The scale: "--scale N", then BRIZEL_SCALE, then the toolkit's factor,
  // then the dots per inch; a "--scale" that gives none is passed over.
  const platform::Language warning_language = opening.LanguageOf(Told::kWarning);
  const int asked = app::TakeScaleArgument(arguments);
  if (asked < 0) {
    const std::string largest = std::to_string(platform::kMaxScale);
    say(app::SayLine(app::Text::kScaleRefused, warning_language, {largest}) + "\n",
        Told::kWarning);
  }
  const platform::ScaleSources sources = opening.Scales();
  platform::RunChoice choice;
  choice.scale = app::ChooseScale(asked, sources.own_variable.c_str(),
                                       sources.toolkit_factor.c_str(), sources.dpi);
  choice.scale_follows_dpi = asked <= 0 && app::ScaleFromText(sources.own_variable) == 0 &&
                             app::ScaleFromText(sources.toolkit_factor) == 0;
  // A text without a scale option stays exactly as it was given.
  choice.command_line =
      command_line.text && asked == 0 ? *command_line.text : Joined(arguments);

  platform::Platform* platform = opening.Open(choice);
  if (!platform) return {kNoDisplayStatus, nullptr};
  Warn_Of_Colour(platform->CommandLine(), say, warning_language);
  return {std::nullopt, platform};
}

int RunBrizel(platform::Opening& opening, const Raw_Command_Line& command_line) {
  const Front_Result front = Open_Front(opening, command_line);
  if (front.status) return *front.status;
  return Run_Fan(*front.platform);
}

}  // namespace brizel::startup
