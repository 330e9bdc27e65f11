// The key presses of the tests' typing notation: digits, letters, '.', '-' and ' ' type
// themselves (capitals with Shift); '\b' is backspace, '<' Home, '>' End, '{' left, '}'
// right, '~' Delete, '^' Ctrl+V as its control character and '|' Ctrl+V as the letter with
// Ctrl held.
#pragma once

namespace test {

struct key_press {
    unsigned vk; // the virtual key
    char16_t ch; // the character it types, 0 for none
    bool ctrl, shift;
};

key_press key_for(char c);

} // namespace test
