// The desktop's accessibility switch: the accessibility bus launcher's org.a11y.Status on
// the session bus, whose IsEnabled (the desktop's setting) or ScreenReaderEnabled (set by
// a screen reader when it starts) say that assistive technology wants to read programs.
// It is read once and followed as it changes, over a connection served by GLib's default
// main context. A launcher that is not running is not started for it.
#pragma once

#include <functional>

namespace tavorin_sdl {

class a11y_switch {
  public:
    a11y_switch() = default;
    ~a11y_switch() { stop(); }
    a11y_switch(const a11y_switch &) = delete;
    a11y_switch &operator=(const a11y_switch &) = delete;

    // Starts following the switch; turned_on runs once, from the main context, when it is
    // or becomes on. False when there is no session bus.
    bool watch(std::function<void()> turned_on);
    void stop();
    // The switch was seen on: turned_on runs, the first time. Called by the connection.
    void switched_on();

  private:
    void *bus_ = nullptr; // libdbus's DBusConnection
    std::function<void()> turned_on_;
    bool fired_ = false;
};

} // namespace tavorin_sdl
