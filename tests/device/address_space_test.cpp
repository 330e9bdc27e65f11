// Nothing a program can point to lives in the lowest 64 KB of the address space, so a
// string pointer is never taken for an integer resource id or atom: literals, static and
// constant data, the stack and the heap, small blocks and large, on every pointer size.
#include "windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const WCHAR constant_name[] = u"constant";
WCHAR static_name[] = u"static";

TEST(AddressSpace, NoDataAProgramCanPointToIsBelow64KB) {
    WCHAR on_stack[] = u"stack";
    auto small = std::make_unique<WCHAR[]>(4);
    std::vector<WCHAR> large(1 << 20);
    void *raw = std::malloc(16);
    struct Case {
        const char *what;
        const void *p;
    } cases[] = {
        {"string literal", u"literal"},
        {"constant data", constant_name},
        {"static data", static_name},
        {"stack", on_stack},
        {"small heap block", small.get()},
        {"large heap block", large.data()},
        {"malloc block", raw},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GE((uintptr_t)c.p, (uintptr_t)0x10000);
        EXPECT_FALSE(IS_INTRESOURCE(c.p));
    }
    std::free(raw);
}

} // namespace
