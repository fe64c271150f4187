// What a timer promises on every backend, as one table of cases: run on sim
// in virtual time, on qt under Xvfb and on win32 under Wine in real time.
// Ticks are counted over a window of time, with bounds that a loaded machine
// holds (ticks come late or are missed, never early), and that a timer
// ticking faster than its period breaks. Each test program that runs the
// table says what its backend is (TheTimerBackend) and instantiates it:
//   INSTANTIATE_TEST_SUITE_P(Qt, TimerContract, ValuesIn(TimerCases()), TimerCaseName);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/event_loop.h"

namespace brizel::timer_contract {

class TimerBackend {
 public:
  virtual ~TimerBackend() = default;
  virtual platform::EventLoop& Loop() = 0;
  // Runs the event loop for `ms`, waiting between events as it does.
  virtual void RunFor(int ms) = 0;
  // Lets `ms` go by inside a handler without running anything.
  virtual void Pass(int ms) = 0;
  // The backend's clock, in milliseconds.
  virtual std::int64_t NowMs() = 0;
};

// The test program's backend, or null when it cannot run here (`why_not`
// says why: no X server, say).
TimerBackend* TheTimerBackend(std::string* why_not);

struct TimerCase {
  std::string name;
  std::function<void(TimerBackend&)> run;
};
std::vector<TimerCase> TimerCases();
std::string TimerCaseName(const ::testing::TestParamInfo<TimerCase>& info);
void PrintTo(const TimerCase& c, std::ostream* os);

// Runs the case on TheTimerBackend, or skips where it cannot run.
class TimerContract : public ::testing::TestWithParam<TimerCase> {};

}  // namespace brizel::timer_contract
