// The messages devices of the same user exchange over their private sockets to find each
// other's windows. A request is a 4-byte little-endian length and that many bytes (at most
// max_request): the verb, the window class and the title, UTF-8, separated by NUL bytes.
// Verbs: "find" (answered "yes" or "no": whether a top-level window of the device has that
// class and title) and "foreground" (the device brings that window to the front; answered
// "ok" or "no"). A reply has the same framing. Internal to platform/shell.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

constexpr uint32_t instance_max_request = 512;
constexpr uint32_t instance_max_reply = 16;

struct instance_request {
    std::string verb, class_name, title; // UTF-8
};

// The framed bytes of a request or reply. Empty when the request does not fit.
std::string encode_instance_request(const instance_request &r);
std::string encode_instance_reply(const std::string &reply);

// What a buffer received so far holds.
enum class frame_state {
    incomplete, // more bytes needed
    complete,   // exactly one frame
    bad,        // a length out of bounds, or bytes past the frame
};
frame_state check_frame(const std::string &buffer, uint32_t max_length);

// Parses a complete request frame; false when its fields are not verb, class and title or
// the verb is unknown.
bool decode_instance_request(const std::string &frame, instance_request *out);
// The payload of a complete frame.
std::string frame_payload(const std::string &frame);

} // namespace plat
