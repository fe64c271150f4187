// The menu commands and the sleep timer's minute tick.
#pragma once

#include "app/brizel.h"

namespace brizel::ui {

// Runs the Click handler of the item with this id (a MenuId).
void Menu_Click(app::Brizel& app, int id);

void mFileName_Click(app::Brizel& app, int index);  // speed
void mFileNameP_Click(app::Brizel& app);            // power
void mkubi_Click(app::Brizel& app);                 // oscillation
void mbiyoyo_Click(app::Brizel& app, int index);    // pole height
void mtimer_Click(app::Brizel& app, int index);     // sleep timer
void rimoon_Click(app::Brizel& app);                // use of the remote
void COL_Click(app::Brizel& app, int index);        // colour
void mver_Click(app::Brizel& app);                  // version dialog
void mend_Click(app::Brizel& app);                  // exit
void mremoend_Click(app::Brizel& app);              // exit from the remote's menu

void Timer3_Timer(app::Brizel& app);

// Opens a popup menu from `owner` and runs the chosen item's handler.
void Popup(app::Brizel& app, platform::MenuNode& menu, platform::Window& owner);

}  // namespace brizel::ui
