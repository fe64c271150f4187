/*
 * Wraps the xcb calls for atoms, extension numbers and hand-written extension requests. The
 * lookups and the calls that return an answer block for a round trip to the server, while
 * SendRawRequest only queues its bytes. The raw calls share Send and need the opcode that
 * QueryExtension found.
 */
#include "backends/qt/x11_requests.h"

#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>

namespace brizel::backends::qt {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

Extension QueryExtension(xcb_connection_t* connection, const char* name) {
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
      connection, xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  Extension extension;
  // The server also replies for an extension it lacks, with `present` unset, so a reply alone
  // proves nothing.
  if (reply && reply->present) extension = Extension{reply->major_opcode, reply->first_event};
  std::free(reply);
  return extension;
}

namespace {

unsigned int Send(xcb_connection_t* connection, std::uint8_t opcode, void* bytes, std::size_t size,
                  bool answered) {
  // xcb fills the two parts before the request itself.
  iovec parts[3] = {{}, {}, {bytes, size}};
  // With no extension named, xcb writes the opcode into the first byte itself, so `bytes` must be
  // writable.
  xcb_protocol_request_t request{1, nullptr, opcode, static_cast<std::uint8_t>(answered ? 0 : 1)};
  // Checked, an error comes back to the caller waiting for the reply; unchecked, it arrives among
  // the events.
  return xcb_send_request(connection, answered ? XCB_REQUEST_CHECKED : 0, &parts[2], &request);
}

}  // namespace

void SendRawRequest(xcb_connection_t* connection, std::uint8_t opcode, void* bytes, std::size_t size) {
  Send(connection, opcode, bytes, size, false);
}

std::uint8_t* RawRequestReply(xcb_connection_t* connection, std::uint8_t opcode, void* bytes, std::size_t size) {
  const unsigned int sequence = Send(connection, opcode, bytes, size, true);
  xcb_generic_error_t* error = nullptr;
  // Null without an error is possible too, when the connection is broken.
  auto* reply = static_cast<std::uint8_t*>(xcb_wait_for_reply(connection, sequence, &error));
  if (error) {
    std::free(error);
    std::free(reply);
    return nullptr;
  }
  return reply;
}

// FrameClock relies on this for SYNC's Initialize: on false it keeps its opcode at 0 and follows
// no window.
bool RawRequestAnswered(xcb_connection_t* connection, std::uint8_t opcode, void* bytes, std::size_t size) {
  std::uint8_t* reply = RawRequestReply(connection, opcode, bytes, size);
  std::free(reply);
  return reply != nullptr;
}

}  // namespace brizel::backends::qt
