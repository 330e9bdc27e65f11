// The bound every host puts on a paste: the first paste_limit_bytes of the clipboard's
// text, cut where a character starts, so no UTF-8 sequence (and no surrogate pair after
// conversion) is split.
#include "plat/host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PastePrefix, KeepsTheLimitAndCutsWhereACharacterStarts) {
    const size_t n = plat::paste_limit_bytes;
    const struct {
        const char *name;
        std::string text;
        size_t kept;
    } kCases[] = {
        {"short", "12", 2},
        {"empty", "", 0},
        {"exactly the limit", std::string(n, '1'), n},
        {"one past the limit", std::string(n + 1, '1'), n},
        {"a hundred times the limit", std::string(100 * n, '1'), n},
        {"a two-byte character across the cut", std::string(n - 1, '1') + "\u00e9" + "1", n - 1},
        {"a three-byte character across the cut", std::string(n - 2, '1') + "\u20ac" + "1", n - 2},
        {"a four-byte character across the cut", std::string(n - 1, '1') + "\U0001F600", n - 1},
        {"a four-byte character ending at the cut", std::string(n - 4, '1') + "\U0001F600" + "1",
         n},
    };
    for (const auto &c : kCases) {
        std::string_view kept = plat::paste_prefix(c.text);
        EXPECT_EQ(kept.size(), c.kept) << c.name;
        EXPECT_EQ(kept, std::string_view(c.text).substr(0, c.kept)) << c.name;
    }
}

} // namespace
