// The menu commands and the sleep timer's minute tick.
#pragma once

#include "ui/forms.h"

namespace brizel::ui {

// Runs the Click handler of the item with this id (a MenuId).
void Menu_Click(Forms& app, int id);

void mFileName_Click(Forms& app, int index);  // speed
void mFileNameP_Click(Forms& app);            // power
void mkubi_Click(Forms& app);                 // oscillation
void mbiyoyo_Click(Forms& app, int index);    // pole height
void mtimer_Click(Forms& app, int index);     // sleep timer
void rimoon_Click(Forms& app);                // use of the remote
void COL_Click(Forms& app, int index);        // colour
void mlogin_Click(Forms& app);                // start at login
void mver_Click(Forms& app);                  // version dialog
void mend_Click(Forms& app);                  // exit
void mremoend_Click(Forms& app);              // exit from the remote's menu

// The exit's whole work, for the exit items and for every other orderly end
// (a termination signal, a logout, the window system gone): the base's
// moves followed no more, every setting and place written, the process ended
// with `code`. Only the first call does it.
void Exit_Fan(Forms& app, int code);
// What the exit saves, and the session's end without ending anything, in
// this order and in one save: the fan's state, the head's place, then the
// remote's place when the remote exists.
void Save_Settings(Forms& app);

void Timer3_Timer(Forms& app);

// Opens a popup menu from `owner` and runs the chosen item's handler.
void Popup(Forms& app, platform::MenuNode& menu, platform::Window& owner);

}  // namespace brizel::ui
