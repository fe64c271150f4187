// A session manager that speaks the X Session Management Protocol, as a
// desktop's does (xfce4-session, ksmserver), for one client: it listens on
// an ICE socket of its own, takes the client's registration and, when told,
// asks it to save itself for a logout and then to die. It serves on a thread
// of its own, since a client waits for its answers while it starts.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace brizel::x11test {

class SessionManager {
 public:
  SessionManager();
  ~SessionManager();
  SessionManager(const SessionManager&) = delete;
  SessionManager& operator=(const SessionManager&) = delete;

  bool ok() const { return !address_.empty(); }
  // What SESSION_MANAGER holds for a client of this manager.
  const std::string& address() const { return address_; }

  // True once a client has registered within the deadline.
  bool WaitForClient(std::chrono::milliseconds deadline);
  // A logout begins: SaveYourself, with shutdown. True once the client says
  // it has saved (SaveYourselfDone) within the deadline.
  bool SaveForLogout(std::chrono::milliseconds deadline);
  // The logout goes ahead: Die.
  void Die();

 private:
  void Serve();

  std::string address_;
  void* listeners_ = nullptr;  // IceListenObj*
  int listener_count_ = 0;
  std::atomic<bool> stop_{false}, want_save_{false}, want_die_{false};
  std::atomic<bool> registered_{false}, saved_{false};
  void* client_ = nullptr;  // the client's SmsConn, on the serving thread only
  std::thread thread_;

  friend struct SessionManagerCallbacks;
};

}  // namespace brizel::x11test
