// What following a window's moves promises on every backend: each move the
// program makes reaches every follower once, the newest first, and a follower
// may stop at any time, also from inside its own notice.
#include <string>

#include "tests/contract/contract.h"
#include "tests/contract/windows.h"

namespace brizel::contract {
namespace {

using platform::MoveNotice;

// Writes its name and the notice: '~' moving, '.' moved.
struct Tag : platform::MoveListener {
  Tag(std::string& log, char name) : log(log), name(name) {}
  void WindowMoved(MoveNotice notice) override {
    log += name;
    log += notice == MoveNotice::kMoving ? '~' : '.';
    if (then) then();
  }
  std::string& log;
  char name;
  std::function<void()> then;
};

struct Followed {
  explicit Followed(ContractBackend& b) : b(b), window(NewWindow(b, painted, 4500, 4500)) {
    window->Show();
    RunUntil(b, [&] { return b.ShownOnScreen(*window); });
  }
  // Moves the window 15 twips right; what the followers heard of it, also
  // once the window system has reported the move back.
  std::string Move() {
    log.clear();
    left += 15;
    window->Move(left, 4500);
    b.RunFor(50);
    return log;
  }
  ContractBackend& b;
  Painted painted;
  std::unique_ptr<platform::Window> window;
  std::string log;
  float left = 4500;
};

void TheNewestHearsFirst(ContractBackend& b) {
  Followed f(b);
  Tag a(f.log, 'a'), c(f.log, 'c'), d(f.log, 'd');
  f.window->FollowMoves(&a);
  f.window->FollowMoves(&c);
  f.window->FollowMoves(&d);
  EXPECT_EQ(f.Move(), "d.c.a.");
  EXPECT_EQ(f.Move(), "d.c.a.") << "again";
  f.window->StopFollowing(&d);
  f.window->StopFollowing(&c);
  f.window->StopFollowing(&a);
}

void FollowingTwiceHearsOnce(ContractBackend& b) {
  Followed f(b);
  Tag a(f.log, 'a'), c(f.log, 'c');
  f.window->FollowMoves(&a);
  f.window->FollowMoves(&c);
  f.window->FollowMoves(&a);
  EXPECT_EQ(f.Move(), "c.a.");
  f.window->StopFollowing(&a);
  EXPECT_EQ(f.Move(), "c.") << "one stop ends it";
  f.window->StopFollowing(&c);
}

void StoppingLeavesTheOthers(ContractBackend& b) {
  Followed f(b);
  Tag a(f.log, 'a'), c(f.log, 'c'), d(f.log, 'd');
  f.window->FollowMoves(&a);
  f.window->FollowMoves(&c);
  f.window->FollowMoves(&d);
  f.window->StopFollowing(&c);
  EXPECT_EQ(f.Move(), "d.a.") << "the middle one stopped";
  f.window->StopFollowing(&d);
  EXPECT_EQ(f.Move(), "a.") << "the newest stopped";
  f.window->StopFollowing(&a);
  EXPECT_EQ(f.Move(), "") << "none left";
  f.window->StopFollowing(&a);  // stopping again changes nothing
  f.window->FollowMoves(&c);
  EXPECT_EQ(f.Move(), "c.") << "following again";
  f.window->StopFollowing(&c);
}

// A follower that stops inside its own notice hears nothing more, and the
// ones after it still hear this move.
void AFollowerMayStopWhileItIsTold(ContractBackend& b) {
  Followed f(b);
  Tag a(f.log, 'a'), s(f.log, 's');
  s.then = [&] { f.window->StopFollowing(&s); };
  f.window->FollowMoves(&a);
  f.window->FollowMoves(&s);
  EXPECT_EQ(f.Move(), "s.a.");
  EXPECT_EQ(f.Move(), "a.");
  f.window->StopFollowing(&a);
}

// The oldest stops the newest while it is told: the newest has heard already.
void AFollowerMayStopAnotherWhileItIsTold(ContractBackend& b) {
  Followed f(b);
  Tag a(f.log, 'a'), c(f.log, 'c'), d(f.log, 'd');
  c.then = [&] { f.window->StopFollowing(&a); };
  f.window->FollowMoves(&a);
  f.window->FollowMoves(&c);
  f.window->FollowMoves(&d);
  EXPECT_EQ(f.Move(), "d.c.") << "a stopped before its turn";
  EXPECT_EQ(f.Move(), "d.c.");
  f.window->StopFollowing(&c);
  f.window->StopFollowing(&d);
}

}  // namespace

std::vector<ContractCase> MoveCases() {
  return {
      {"TheNewestHearsFirst", TheNewestHearsFirst},
      {"FollowingTwiceHearsOnce", FollowingTwiceHearsOnce},
      {"StoppingLeavesTheOthers", StoppingLeavesTheOthers},
      {"AFollowerMayStopWhileItIsTold", AFollowerMayStopWhileItIsTold},
      {"AFollowerMayStopAnotherWhileItIsTold", AFollowerMayStopAnotherWhileItIsTold},
  };
}

}  // namespace brizel::contract
