/*
 * Runs the manager's end of a session over libSM and libICE on a background thread, while the test
 * thread only sets atomic flags and waits on others. The constructor opens the listeners and
 * starts the thread; the serving loop accepts connections and lets ICE dispatch their messages,
 * which lands in the callbacks that record registration and finished saves. Requests to save or
 * die travel the other way, as flags the loop turns into protocol messages, so no SM call on a
 * client leaves that thread. A caller waits for the client first, then asks for the save, then for
 * the death.
 */
#include "session_manager.h"

#include <poll.h>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace brizel::x11test {
namespace {

using namespace std::chrono_literals;

Bool AnyHost(char*) { return True; }

// A client that goes away is no reason to end the tests (ICE's own handler exits).
void IgnoreIoError(IceConn) {}

// Polls every 10 ms. The flag is tested before the clock, so one already set gives true even with
// a zero deadline.
bool WaitFor(const std::atomic<bool>& flag, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!flag) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

}  // namespace

// The manager's side of each message a client sends.
struct SessionManagerCallbacks {
  static SessionManager& Of(SmPointer data) { return *static_cast<SessionManager*>(data); }

  // Runs inside IceProcessMessages on the serving thread when a client opens the protocol. Each
  // bit in the mask vouches for a callback filled in below, so the two must change together.
  static Status NewClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* cb,
                          char**) {
    Of(data).client_ = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    cb->register_client.callback = &Register;
    cb->register_client.manager_data = data;
    cb->interact_request.callback = [](SmsConn c, SmPointer, int) { SmsInteract(c); };
    cb->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
    cb->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
    cb->save_yourself_phase2_request.callback = [](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); };
    cb->save_yourself_done.callback = [](SmsConn, SmPointer d, Bool) { Of(d).saved_ = true; };
    cb->save_yourself_done.manager_data = data;
    // SmsCleanUp frees the connection object, so the pointer is cleared at once; otherwise the
    // loop could send a pending save or die through it.
    cb->close_connection.callback = [](SmsConn c, SmPointer d, int count, char** reasons) {
      SmFreeReasons(count, reasons);
      SmsCleanUp(c);
      Of(d).client_ = nullptr;
    };
    cb->close_connection.manager_data = data;
    cb->set_properties.callback = [](SmsConn, SmPointer, int count, SmProp** props) {
      for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
      std::free(props);
    };
    cb->delete_properties.callback = [](SmsConn, SmPointer, int count, char** names) {
      for (int i = 0; i < count; ++i) std::free(names[i]);
      std::free(names);
    };
    cb->get_properties.callback = [](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); };
    return 1;
  }

  // A previous ID is not looked up: every client gets a fresh one. Both strings are owned here and
  // freed here.
  static Status Register(SmsConn conn, SmPointer data, char* previous) {
    std::free(previous);
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    Of(data).registered_ = true;
    return 1;
  }
};

// A failure returns early with the address empty, which is what ok() tests, and with no thread
// started. The thread comes last because it reads the listeners.
SessionManager::SessionManager() {
  char error[256] = {};
  IceSetIOErrorHandler(&IgnoreIoError);
  if (!SmsInitialize("brizel-tests", "1", &SessionManagerCallbacks::NewClient, this, &AnyHost,
                     sizeof error, error)) {
    return;
  }
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&listener_count_, &listeners, sizeof error, error)) return;
  listeners_ = listeners;
  for (int i = 0; i < listener_count_; ++i) IceSetHostBasedAuthProc(listeners[i], &AnyHost);
  char* ids = IceComposeNetworkIdList(listener_count_, listeners);
  address_ = ids ? ids : "";
  std::free(ids);
  thread_ = std::thread([this] { Serve(); });
}

// The join precedes the freeing because the loop polls the listeners until it sees the stop flag.
SessionManager::~SessionManager() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listeners_) IceFreeListenObjs(listener_count_, static_cast<IceListenObj*>(listeners_));
}

bool SessionManager::WaitForClient(std::chrono::milliseconds deadline) {
  return WaitFor(registered_, deadline);
}

bool SessionManager::SaveForLogout(std::chrono::milliseconds deadline) {
  // Cleared before the request is raised, so an answer to an earlier save does not count and a
  // quick new one is not wiped out.
  saved_ = false;
  want_save_ = true;
  return WaitFor(saved_, deadline);
}

void SessionManager::Die() { want_die_ = true; }

void SessionManager::Serve() {
  auto* listeners = static_cast<IceListenObj*>(listeners_);
  std::vector<IceConn> connections;
  while (!stop_) {
    std::vector<pollfd> fds;
    for (int i = 0; i < listener_count_; ++i)
      fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
    for (IceConn c : connections) fds.push_back({IceConnectionNumber(c), POLLIN, 0});
    // The 20 ms timeout bounds how long an idle loop takes to notice the stop, save and die flags.
    poll(fds.data(), fds.size(), 20);
    for (int i = 0; i < listener_count_; ++i) {
      if (!(fds[i].revents & POLLIN)) continue;
      IceAcceptStatus status;
      if (IceConn c = IceAcceptConnection(listeners[i], &status)) connections.push_back(c);
    }
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (!(fds[listener_count_ + i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
        IceCloseConnection(connections[i]);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
        client_ = nullptr;
        // The erase shifts later connections away from their poll entries; they are polled again
        // next round.
        break;
      }
    }
    // With no client the exchange is not reached, so the request stays pending; with one, it is
    // sent once.
    if (client_ && want_save_.exchange(false)) {
      SmsSaveYourself(static_cast<SmsConn>(client_), SmSaveBoth, True, SmInteractStyleNone, False);
    }
    if (client_ && want_die_.exchange(false)) SmsDie(static_cast<SmsConn>(client_));
  }
  for (IceConn c : connections) IceCloseConnection(c);
}

}  // namespace brizel::x11test
