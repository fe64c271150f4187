// What the tables share: the case names, waiting on the loop, and one test
// per table that runs each case on the program's backend.
#include "tests/contract/contract.h"

#include <chrono>

namespace brizel::contract {

// Runs the cases of the contract tables and gives them what they share. Each TEST_P passes its
// case to RunOnTheBackend, which fetches the backend, skips the test with the reason given if
// there is none, and otherwise calls the case. Cases wait through RunUntil, which keeps the
// backend's loop turning between checks.
std::ostream& operator<<(std::ostream& os, const PixelBox& box) {
  return os << box.width << "x" << box.height << " at " << box.left << "," << box.top;
}

std::string CaseName(const ::testing::TestParamInfo<ContractCase>& info) { return info.param.name; }

void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

std::int64_t SteadyClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool RunUntil(ContractBackend& b, const std::function<bool()>& done, int deadline_ms) {
  const std::int64_t start = b.NowMs();
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // deadline of 0. Time is the backend's own, and a wait may overrun by about one 5 ms turn.
  while (!done()) {
    if (b.NowMs() - start >= deadline_ms) return false;
    b.RunFor(5);
  }
  return true;
}

namespace {
void RunOnTheBackend(const ContractCase& c) {
  std::string why_not;
  ContractBackend* backend = TheBackend(&why_not);
  if (!backend) GTEST_SKIP() << why_not;
  c.run(*backend);
}
}  // namespace

TEST_P(WindowContract, Holds) { RunOnTheBackend(GetParam()); }
TEST_P(OutlineContract, Holds) { RunOnTheBackend(GetParam()); }
TEST_P(MoveContract, Holds) { RunOnTheBackend(GetParam()); }
TEST_P(TimerContract, Holds) { RunOnTheBackend(GetParam()); }
TEST_P(EnvironmentContract, Holds) { RunOnTheBackend(GetParam()); }
TEST_P(SettingsContract, Holds) { RunOnTheBackend(GetParam()); }
TEST_P(AbilityContract, Holds) { RunOnTheBackend(GetParam()); }

}  // namespace brizel::contract
