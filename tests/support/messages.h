// Window messages as the tests see them: a log that the tests' window procedures add to, and
// an expected sequence written as a table of rows, checked in one call that shows both
// sequences side by side when they differ.
#pragma once

#include "windows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace test {

// How a row of an expected sequence matches. Without sent or posted either way counts;
// wParam and lParam are compared unless the row says otherwise.
enum message_flags : unsigned {
    sent = 1,        // reached the procedure directly, not through the queue
    posted = 2,      // came through the queue (taken by message_log::pump)
    optional = 4,    // may be missing
    any_wparam = 8,  // wParam is not compared
    any_lparam = 16, // lParam is not compared
    any_params = any_wparam | any_lparam,
};

struct message {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};

struct expected_message {
    HWND hwnd; // null: any window
    UINT message;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    unsigned flags = 0;
};

class message_log {
  public:
    // Called by a window procedure for every message it gets.
    void record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Takes and dispatches every message there is now and returns them in the order taken;
    // what a procedure receives during one of these dispatches counts as posted.
    std::vector<MSG> pump();
    // The messages of the given kinds, in order (every message when kinds is empty).
    std::vector<message> of(std::initializer_list<UINT> kinds = {}) const;
    void clear() { messages_.clear(); }
    // A name for a window in failure messages.
    void name(HWND hwnd, const std::string &name) { names_[hwnd] = name; }
    std::string describe(HWND hwnd) const;

  private:
    std::vector<message> messages_;
    std::map<HWND, std::string> names_;
    const MSG *dispatching_ = nullptr;
};

// Messages as taken from the queue, all of them posted.
std::vector<message> taken(const std::vector<MSG> &msgs);

// Whether the messages are exactly the expected rows, in order (optional rows may be
// missing); on failure both sequences, side by side, with the first difference marked.
::testing::AssertionResult matches(const std::vector<message> &got,
                                   const std::vector<expected_message> &expected,
                                   const message_log *names = nullptr);

// A message's name for failure messages: WM_... for the ones the tests use, hex otherwise.
std::string message_name(UINT msg);

} // namespace test
