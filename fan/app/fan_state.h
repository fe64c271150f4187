// The fan's process-wide state: one instance, created zeroed when the
// process starts, read and written in place by every part of the program.
#pragma once

#include <cstdint>
#include <string>

#include "app/rgn_data.h"

namespace brizel::app {

inline constexpr std::int32_t POWER_OFF = 4;   // nPower when off; 0 is on
inline constexpr std::int32_t HOLD_NONE = 100;  // nHold when the head is not held

struct FanState {
  std::int32_t nSpeed = 0;       // 0 strongest .. 3 weakest
  std::int32_t nPower = 0;       // 0 on, POWER_OFF off; any other value acts as on
  std::string sRemocon;          // kRemoteInUse: the remote is in use
  std::int32_t nColor = 0;       // colour scheme 0..3
  std::int32_t nKubiSwitch = 0;  // 1 fixed head, 0 oscillating
  std::int32_t nKubiStart = 0;   // loop start, counted from 1
  std::int32_t nKubiEnd = 0;     // loop end, counted from 1
  std::int32_t nHei = 0;         // pole height: 0 high, 1 mid, 2 low
  std::int32_t nPos = 0;         // index of the next frame in sngSeq, 0..95
  std::int32_t nHold = 0;        // the sequence index the head is held at, or HOLD_NONE
  std::int32_t nLastFrame = 0;   // frame last drawn on the head
  std::int32_t nCutFrame = 0;    // frame whose outline the head is cut to
  std::int32_t nSleepMin = 0;    // sleep timer: 0 off, else 1, 5, 30 or 60 minutes
  std::int32_t nSleepCount = 0;  // minutes counted since the sleep timer was set
  float sngDownInterval = 0;     // spin-down interval in ms, before rounding
  float sngDownFactor = 0;       // growth of the spin-down interval per tick
  std::string sCmdLine;          // the command line's argument text
  std::string sSeq;              // the frame sequence as 192 digits
  float sngSeq[96] = {};         // frame shown at each sequence index
  std::int32_t nSrcX[27] = {};   // pixel offset of each frame's cell in a sprite sheet
  std::int32_t nSrcY[27] = {};
  RGN_DATA RGN[kSlotCount] = {};  // the window outlines
};

// sRemocon's two texts, as the settings file keeps them.
inline constexpr char kRemoteInUse[] = "YES";
inline constexpr char kRemoteNotInUse[] = "NO";

// Whether the remote is in use: only at kRemoteInUse, so any other text
// (missing, empty, another case) is a remote put away.
inline bool Remote_In_Use(const FanState& fan) { return fan.sRemocon == kRemoteInUse; }

}  // namespace brizel::app
