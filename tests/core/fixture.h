// A fan on the sim platform: the settings file, the command line and the
// screen are set up first, then Start() runs the start-up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/frames.h"
#include "app/settings_schema.h"
#include "backends/sim/sim_platform.h"
#include "tests/support/stored_settings.h"
#include "ui/forms.h"
#include "ui/frm_base.h"
#include "ui/frm_brizel.h"
#include "ui/frm_menu.h"
#include "ui/frm_rimo.h"

namespace brizel::coretest {

class FanTest : public ::testing::Test {
 public:
  backends::sim::SimPlatform sim;
  std::unique_ptr<ui::Forms> app;

  // The settings file's text before start-up (CRLF line ends are added).
  void Settings(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    sim.SettingsText() = text;
  }
  // A stored settings file: the first run's, with `changes`
  // ("section/key=value") over it; what a test leaves out is a fan that
  // stands still, powered off, its head fixed facing you, on the low pole,
  // without the remote.
  void StoredFan(const std::vector<std::string>& changes = {}) {
    sim.SettingsText() = testsupport::StoredSettings(changes);
  }
  // The writes ("section/key=value", as the sim records them) of `values`
  // for the first keys of the schema, in its order.
  static std::vector<std::string> WritesOf(const std::vector<std::string>& values) {
    std::vector<std::string> writes;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const app::SettingKey key = app::SettingKeyAt(static_cast<int>(i));
      std::string write(key.section);
      write.append("/").append(key.key).append("=").append(values[i]);
      writes.push_back(write);
    }
    return writes;
  }

  void Start() {
    app = std::make_unique<ui::Forms>(sim);
    app->frmMenu().Load();
    sim.ProcessPendingEvents();  // what the event loop does first
  }

  app::FanState& fan() { return app->fan; }
  ui::MenuTree& menus() { return app->frmMenu().menus; }
  platform::Timer& timer1() { return app->frmMenu().Timer1(); }
  platform::Timer& timer2() { return app->frmMenu().Timer2(); }
  platform::Timer& timer3() { return app->frmMenu().Timer3(); }
  backends::sim::SimWindow& head() { return Sim(app->frmBrizel().window()); }
  backends::sim::SimWindow& base() { return Sim(app->frmBase().window()); }
  backends::sim::SimWindow& remote() { return Sim(app->frmRimo().window()); }
  static backends::sim::SimWindow& Sim(platform::Window& w) { return static_cast<backends::sim::SimWindow&>(w); }

  std::string Ini(const std::string& section, const std::string& key) {
    return sim.ReadSetting(section, key, sim.SettingsPath());
  }

  // Runs `action`, which must end the process; returns the exit code.
  int ExitCodeOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const backends::sim::SimExit& exit) {
      return exit.code;
    }
    ADD_FAILURE() << "the process did not end";
    return -1;
  }

  // Advances until `timer` has ticked once more (at most `limit_ms`).
  void AdvanceToNextTick(platform::Timer& timer, int limit_ms = 1000) {
    const int before = static_cast<backends::sim::SimTimer&>(timer).ticks();
    for (int i = 0; i < limit_ms && static_cast<backends::sim::SimTimer&>(timer).ticks() == before; ++i)
      sim.AdvanceBy(1);
  }
  static int Ticks(platform::Timer& timer) { return static_cast<backends::sim::SimTimer&>(timer).ticks(); }

  // The slot whose outline block the window carries now, or -1.
  int SlotOf(const backends::sim::SimWindow& w) {
    for (int s = 0; s < app::kSlotCount; ++s)
      if (w.outline_rects() == fan().RGN[s].rect(0)) return s;
    return -1;
  }
};

// The "section/key" pairs of a settings file's text, in order.
std::vector<std::string> KeysInOrder(const std::string& text);

}  // namespace brizel::coretest
