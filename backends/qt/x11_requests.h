// Plain requests to the X server that several parts of the Qt backend make:
// an atom's number, an extension's numbers, and an extension's request
// written out by hand (the extensions whose xcb libraries the program does
// not link: SYNC, XFixes, XInput 2).
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

namespace brizel::backends::qt {

// The atom of `name`, made when there is none yet; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// An extension's major opcode and first event; 0 and 0 when the server has none of it.
struct Extension {
  std::uint8_t opcode = 0;
  std::uint8_t first_event = 0;
};
Extension QueryExtension(xcb_connection_t* connection, const char* name);

// Sends `size` bytes of a request of the extension `opcode`, which the
// server does not answer (its opcode in the request's first byte).
void SendRawRequest(xcb_connection_t* connection, std::uint8_t opcode, void* bytes, std::size_t size);
// Sends a request that the server answers and waits for the answer: the
// reply's bytes (to be freed with std::free), or null on an error.
std::uint8_t* RawRequestReply(xcb_connection_t* connection, std::uint8_t opcode, void* bytes, std::size_t size);
// The same when only whether it was answered counts.
bool RawRequestAnswered(xcb_connection_t* connection, std::uint8_t opcode, void* bytes, std::size_t size);

}  // namespace brizel::backends::qt
