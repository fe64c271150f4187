// The thin layer between Brizel's own code and a window system.
//
// Everything the fan does on screen, with time or with its settings file goes
// through the interfaces below, one header each. Brizel's own code (app,
// shape, anim, ui, startup) holds one Platform and never includes a toolkit
// or OS header. There is one implementation per window system: qt
// (Linux/X11), win32, and sim (in memory, with a virtual clock, for the logic
// tests). Where the backends differ, and what each guarantees: CONTRIBUTING.md,
// "Backends"; what each can do, as the fan reads it: WindowSystem::Abilities.
#pragma once

#include "platform/environment.h"
#include "platform/event_loop.h"
#include "platform/menus_and_dialogs.h"
#include "platform/settings_store.h"
#include "platform/window.h"

namespace brizel::platform {

class Platform : public WindowSystem,
                 public EventLoop,
                 public MenusAndDialogs,
                 public Environment,
                 public SettingsStore {};

}  // namespace brizel::platform
