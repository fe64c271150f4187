// Cutting windows to their outlines.
#pragma once

#include "app/brizel.h"
#include "platform/platform.h"

namespace brizel::shape {

// The two things that can go wrong, as the user is told them.
inline constexpr const char* kOutlineDataFailed = "リージョンデータの読み込みに失敗しました。";
inline constexpr const char* kOutlineCutFailed = "ウィンドウの整形に失敗しました。";

// Fills the table of 32 outlines from the constant data. Run once at start-up.
void Load_RGNData(app::FanState& fan);

// Cuts `window` to outline `slot` and asks it to repaint. When the window
// system refuses, says so in a message box and ends the process at once.
void Set_RGN(app::Brizel& app, int slot, platform::Window& window);

// Whether a press at (x, y), in window pixels, on a window cut to outline
// `slot` reaches the fan. A window system that cuts windows hands on no
// other; one that only draws a window transparent outside its outline hands
// on every press in its box, and the fan takes those inside the outline.
bool Outline_Takes(const app::Brizel& app, int slot, float x, float y);

// The sizes the base and remote outlines are drawn for, their pictures'
// (Height, then Width).
void Size_Base(platform::Window& window);
void Size_Rimo(platform::Window& window);

}  // namespace brizel::shape
