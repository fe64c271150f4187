// What start-up does with values outside the ranges the rest of the program
// indexes tables and menus by. Each value has one treatment.
#pragma once

#include "app/fan_state.h"

namespace brizel::app {

// A colour outside 0..3 is 0 (the first colour).
void Keep_Color_In_Range(FanState& fan);
// After the settings are read: a speed outside 0..3 is 2 with the power off;
// a number whose row says what stands for it outside its range is that (a
// height outside 0..2 is 2, low); loop bounds that would let the sequence
// index leave 0..95 are replaced by the whole sequence (1, 96) when
// oscillating, and by a start of 1 when the head is fixed.
void Keep_Settings_In_Range(FanState& fan);

}  // namespace brizel::app
