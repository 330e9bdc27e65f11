// Fuzz target: the single-instance protocol. Its requests and replies come from another
// process over a socket, so any bytes a peer sends must be sorted into incomplete, complete
// or bad without reading past the buffer, and a complete request must parse into exactly
// what it says. The input is taken as everything a peer sends, arriving one byte at a time
// as recv may deliver it. The checks: the frame state moves only from incomplete to
// complete to bad (a byte past a frame spoils it), a complete frame is exactly its length
// word plus that many bytes, and a request that parses encodes back to the same bytes.
#include "fuzz_check.h"
#include "shell/instance_protocol.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Feeds the bytes one at a time and checks the order of the states on the way.
void check_stream(const std::string &bytes, uint32_t max_length) {
    std::string buffer;
    plat::frame_state last = plat::frame_state::incomplete;
    for (char c : bytes) {
        buffer += c;
        plat::frame_state now = plat::check_frame(buffer, max_length);
        if (last == plat::frame_state::complete) FUZZ_CHECK(now == plat::frame_state::bad);
        if (last == plat::frame_state::bad) FUZZ_CHECK(now == plat::frame_state::bad);
        if (now == plat::frame_state::complete) {
            const uint32_t n =
                (uint32_t)(unsigned char)buffer[0] | (uint32_t)(unsigned char)buffer[1] << 8 |
                (uint32_t)(unsigned char)buffer[2] << 16 | (uint32_t)(unsigned char)buffer[3] << 24;
            FUZZ_CHECK(n >= 1 && n <= max_length && buffer.size() == 4 + (size_t)n);
            FUZZ_CHECK(plat::frame_payload(buffer) == buffer.substr(4));
        }
        last = now;
        if (now == plat::frame_state::bad) break; // the device drops such a peer
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(size ? reinterpret_cast<const char *>(data) : "", size);

    check_stream(bytes, plat::instance_max_request); // what the device serving a request sees
    check_stream(bytes, plat::instance_max_reply);   // what the device asking sees

    // The whole input as one buffer, as the server has it when the peer is done.
    if (plat::check_frame(bytes, plat::instance_max_request) == plat::frame_state::complete) {
        plat::instance_request request;
        if (plat::decode_instance_request(bytes, &request)) {
            FUZZ_CHECK(request.verb == "find" || request.verb == "foreground");
            FUZZ_CHECK(plat::encode_instance_request(request) == bytes);
        }
    }
    // Whatever parses must also be what the encoder produces for the same fields; and a
    // request built from the input's text either encodes within the limit or not at all.
    plat::instance_request built;
    built.verb = "find";
    built.class_name = bytes.substr(0, bytes.find('\0'));
    built.title = bytes.size() > 1 ? bytes.substr(1, bytes.find('\0', 1) == std::string::npos
                                                         ? std::string::npos
                                                         : bytes.find('\0', 1) - 1)
                                   : std::string();
    const std::string frame = plat::encode_instance_request(built);
    if (!frame.empty()) {
        FUZZ_CHECK(plat::check_frame(frame, plat::instance_max_request) ==
                   plat::frame_state::complete);
        plat::instance_request back;
        FUZZ_CHECK(plat::decode_instance_request(frame, &back));
        FUZZ_CHECK(back.verb == built.verb && back.class_name == built.class_name &&
                   back.title == built.title);
    } else {
        FUZZ_CHECK(4 + 2 + built.class_name.size() + built.title.size() >
                   plat::instance_max_request);
    }
    return 0;
}
