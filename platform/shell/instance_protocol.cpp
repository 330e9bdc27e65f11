// Framing and parsing of the single-instance requests (see instance_protocol.h). Every
// length is checked before it is used, so a peer cannot make the device read or keep more
// than one small frame.
#include "shell/instance_protocol.h"

namespace plat {

namespace {

std::string frame(const std::string &payload) {
    uint32_t n = (uint32_t)payload.size();
    std::string out;
    // Shifting byte by byte fixes the order whatever the host's: a payload of 300 starts 2C 01 00
    // 00.
    out.push_back((char)(n & 0xFF));
    out.push_back((char)((n >> 8) & 0xFF));
    out.push_back((char)((n >> 16) & 0xFF));
    out.push_back((char)((n >> 24) & 0xFF));
    return out + payload;
}

uint32_t length_of(const std::string &buffer) {
    // Going through unsigned char keeps a byte of 0x80 or more from sign-extending over the higher
    // ones. The buffer must already hold 4 bytes.
    auto b = [&](size_t i) { return (uint32_t)(unsigned char)buffer[i]; };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

} // namespace

std::string encode_instance_request(const instance_request &r) {
    std::string payload = r.verb + '\0' + r.class_name + '\0' + r.title;
    // The limit leaves out the 4-byte prefix, as in check_frame. A NUL inside the class or title
    // would read as another separator.
    if (payload.size() > instance_max_request || r.class_name.find('\0') != std::string::npos ||
        r.title.find('\0') != std::string::npos)
        return std::string();
    return frame(payload);
}

std::string encode_instance_reply(const std::string &reply) {
    return frame(reply);
}

frame_state check_frame(const std::string &buffer, uint32_t max_length) {
    if (buffer.size() < 4) return frame_state::incomplete;
    uint32_t n = length_of(buffer);
    if (n == 0 || n > max_length) return frame_state::bad;
    if (buffer.size() < 4 + (size_t)n) return frame_state::incomplete;
    // One frame per buffer: for "yes", 6 bytes are incomplete, 7 complete and 8 bad.
    return buffer.size() == 4 + (size_t)n ? frame_state::complete : frame_state::bad;
}

std::string frame_payload(const std::string &frame) {
    return frame.size() >= 4 ? frame.substr(4) : std::string();
}

bool decode_instance_request(const std::string &frame, instance_request *out) {
    std::string payload = frame_payload(frame);
    size_t first = payload.find('\0');
    if (first == std::string::npos) return false;
    size_t second = payload.find('\0', first + 1);
    // Exactly two NULs are accepted; an empty class or title still passes.
    if (second == std::string::npos || payload.find('\0', second + 1) != std::string::npos)
        return false;
    instance_request r;
    r.verb = payload.substr(0, first);
    // For "find", "Main", "Hi" the NULs are at 4 and 9, so the class is 4 characters from 5.
    r.class_name = payload.substr(first + 1, second - first - 1);
    r.title = payload.substr(second + 1);
    // answer() treats whatever isn't "find" as "foreground", so other verbs must stop here, with
    // *out untouched.
    if (r.verb != "find" && r.verb != "foreground") return false;
    *out = std::move(r);
    return true;
}

} // namespace plat
