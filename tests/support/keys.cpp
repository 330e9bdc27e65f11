// The typing notation's keys.
#include "keys.h"

#include "windows.h"

namespace test {

key_press key_for(char c) {
    switch (c) {
    case '\b':
        return {VK_BACK, 8, false, false};
    case '<':
        return {VK_HOME, 0, false, false};
    case '>':
        return {VK_END, 0, false, false};
    case '{':
        return {VK_LEFT, 0, false, false};
    case '}':
        return {VK_RIGHT, 0, false, false};
    case '~':
        return {VK_DELETE, 0, false, false};
    case '^':
        // V is the 22nd letter, so Ctrl+V arrives as character 22; the next case has the same key
        // and Ctrl state but carries the plain letter.
        return {'V', 22, true, false};
    case '|':
        return {'V', u'v', true, false};
    case '.':
        return {VK_OEM_PERIOD, u'.', false, false};
    case '-':
        return {VK_OEM_MINUS, u'-', false, false};
    case ' ':
        return {VK_SPACE, u' ', false, false};
    default:
        break;
    }
    // Letter key codes are the capital's ASCII code: 'a' gives key 0x41 with the character 'a' and
    // no Shift.
    if (c >= 'a' && c <= 'z') return {(unsigned)(c - 'a' + 'A'), (char16_t)c, false, false};
    if (c >= 'A' && c <= 'Z') return {(unsigned)c, (char16_t)c, false, true};
    if (c >= '0' && c <= '9') return {(unsigned)c, (char16_t)c, false, false};
    // Anything else has no key code, so a caller gets 0 with just the character.
    return {0, (char16_t)c, false, false};
}

} // namespace test
