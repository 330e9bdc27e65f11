// Writes the device's off-screen model as JSON for the page.
#include "access_export.h"

#include <cstdio>

namespace {

const char *role_name(plat::access_role role) {
    switch (role) {
    case plat::access_role::text:
        return "text";
    case plat::access_role::button:
        return "button";
    case plat::access_role::text_field:
        return "text_field";
    case plat::access_role::title:
        return "title";
    case plat::access_role::clock:
        return "clock";
    }
    // Reached only by a value that matches no case above; the node then still gets a valid role.
    return "text";
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped, the
// rest as it is.
void append_string(std::string &out, const std::string &text) {
    out += '"';
    // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be -61, pass the test
    // for control characters and be escaped.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
    out += '"';
}

// Starts with a comma, so a member must already stand before it in the object; key is written
// unescaped and must need no escaping.
void append_field(std::string &out, const char *key, long long value) {
    out += ",\"";
    out += key;
    out += "\":";
    out += std::to_string(value);
}

} // namespace

std::string web_access_json(const std::vector<plat::access_node> &nodes) {
    std::string out = "[";
    for (const plat::access_node &n : nodes) {
        // Only the opening bracket makes the size 1, so the first node gets no comma and an empty
        // list gives [].
        if (out.size() > 1) out += ',';
        out +=
            "{\"id\":" + std::to_string(n.id) + ",\"role\":\"" + role_name(n.role) + "\",\"name\":";
        append_string(out, n.name);
        append_field(out, "x", n.rect.x);
        append_field(out, "y", n.rect.y);
        append_field(out, "w", n.rect.w);
        append_field(out, "h", n.rect.h);
        append_field(out, "font", n.font_height);
        append_field(out, "selStart", n.sel_start);
        append_field(out, "selEnd", n.sel_end);
        out += '}';
    }
    return out + "]";
}
