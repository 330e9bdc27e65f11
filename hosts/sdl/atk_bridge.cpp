// See atk_bridge.h. ATK finds the application object and adds its event listeners through
// the toolkit's AtkUtil class, which is filled in here: listeners named
// "toolkit:Type:signal" become emission hooks on that signal of that ATK type.
#include "atk_bridge.h"
#include "atk_tree.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace tavorin_sdl {

namespace {

// Starts and stops the window's link to AT-SPI and feeds it the device's model. start() only
// follows the switch, whose callback sets wanted_; the next refresh() then runs turn_on(), and
// later ones pass model changes to the tree through catch_up(). ATK calls the utility functions
// here without any object of ours, so the listener hooks live in one process-wide map, keyed by
// the id handed out.
struct hook {
    guint signal;
    gulong id;
};

std::map<guint, hook> &hooks() {
    static std::map<guint, hook> all;
    return all;
}

guint add_listener(GSignalEmissionHook listener, const gchar *event) {
    std::string name = event ? event : "";
    size_t first = name.find(':'), second = name.find(':', first + 1);
    // Both colons are needed: "Gtk:AtkObject:children-changed" gives the type AtkObject and the
    // signal children-changed. 0 tells the caller that nothing was added.
    if (first == std::string::npos || second == std::string::npos) return 0;
    std::string type_name = name.substr(first + 1, second - first - 1);
    std::string signal_name = name.substr(second + 1);
    GType type = g_type_from_name(type_name.c_str());
    if (!type) return 0;
    // A signal of an interface is known once the interface's default vtable exists.
    gpointer ref =
        G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type) : g_type_class_ref(type);
    guint signal = g_signal_lookup(signal_name.c_str(), type);
    guint id = 0;
    if (signal) {
        static guint next = 0;
        // Ids start at 1, which keeps 0 free for failure.
        id = ++next;
        hooks()[id] = {signal,
                       g_signal_add_emission_hook(signal, 0, listener, g_strdup(event), g_free)};
    }
    if (G_TYPE_IS_INTERFACE(type))
        g_type_default_interface_unref(ref);
    else
        g_type_class_unref(ref);
    return id;
}

void remove_listener(guint id) {
    auto it = hooks().find(id);
    if (it == hooks().end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.id);
    hooks().erase(it);
}

AtkObject *application() {
    return atk_tree::root(nullptr);
}

const gchar *toolkit_name() {
    return "SDL";
}

const gchar *toolkit_version() {
    // Static, because the caller gets a bare pointer into the string.
    static std::string version = [] {
        SDL_version v;
        SDL_GetVersion(&v);
        return std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
               std::to_string(v.patch);
    }();
    return version.c_str();
}

void fill_in_util() {
    // The class reference is kept, so the functions set here stay in place.
    auto *util = static_cast<AtkUtilClass *>(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_global_event_listener = add_listener;
    util->remove_global_event_listener = remove_listener;
    util->get_root = application;
    util->get_toolkit_name = toolkit_name;
    util->get_toolkit_version = toolkit_version;
}

} // namespace

bool atk_bridge::start(SDL_Window *window, int scale) {
    const char *no_bridge = std::getenv("NO_AT_BRIDGE");
    if (no_bridge && !std::strcmp(no_bridge, "1")) return false;
    window_ = window;
    scale_ = scale;
    // The callback runs while libdbus dispatches, so it only leaves a flag for refresh().
    return switch_.watch([this]() { wanted_ = true; });
}

void atk_bridge::catch_up(uint64_t serial) {
    if (serial == serial_) return;
    serial_ = serial;
    atk_tree::update(plat::access_snapshot());
}

void atk_bridge::turn_on() {
    // Cleared first, so a failed start is not tried again at each refresh().
    wanted_ = false;
    // The adaptor looks up the root and adds its listeners through these functions, so they and
    // the placement come before it.
    fill_in_util();
    atk_tree::root([this]() {
        atk_placement at;
        SDL_GetWindowPosition(window_, &at.x, &at.y);
        at.scale = scale_;
        return at;
    });
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return;
    on_ = true;
    plat::access_enable();
    // One off the current serial, so the next catch_up() fills the tree even if the model stays
    // still: at serial 7 this holds 6.
    serial_ = plat::access_serial() - 1;
}

void atk_bridge::stop() {
    switch_.stop();
    if (on_) {
        // Cleared while the adaptor still listens, so that it hears the nodes leave.
        atk_tree::clear();
        atk_bridge_adaptor_cleanup();
        on_ = false;
    }
    wanted_ = false;
}

} // namespace tavorin_sdl
