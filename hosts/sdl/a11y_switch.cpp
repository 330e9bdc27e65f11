// See a11y_switch.h. libdbus, as the bridge itself uses it, hooked into the main context
// by libatspi; the status is asked for with one call that does not wait for its answer.
#include "a11y_switch.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <cstring>

namespace tavorin_sdl {

namespace {

// Finds out once whether assistive technology is wanted and reports it through a single callback.
// watch() opens a session bus connection of its own, subscribes to property changes and then asks
// for the current values. The answer and later signals both go through any_on(), and either one
// calls switched_on(), where fired_ lets the callback through once per watch(). Only turning on is
// reported, so a change to off passes without effect. stop() undoes watch() and may be called at
// any time, also twice.
constexpr const char *launcher = "org.a11y.Bus";
constexpr const char *path = "/org/a11y/bus";
constexpr const char *status = "org.a11y.Status";
constexpr const char *properties = "org.freedesktop.DBus.Properties";

// Whether a dictionary of properties (a{sv}) at iter turns the switch on.
bool any_on(DBusMessageIter *iter) {
    if (dbus_message_iter_get_arg_type(iter) != DBUS_TYPE_ARRAY) return false;
    DBusMessageIter entries;
    dbus_message_iter_recurse(iter, &entries);
    bool on = false;
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&entries)) {
        DBusMessageIter entry, value;
        dbus_message_iter_recurse(&entries, &entry);
        // An entry of an unexpected shape is skipped, not taken as the end, so properties unknown
        // here do no harm.
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        const char *name = nullptr;
        dbus_message_iter_get_basic(&entry, &name);
        dbus_message_iter_next(&entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
        dbus_message_iter_recurse(&entry, &value);
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) continue;
        dbus_bool_t flag = FALSE;
        dbus_message_iter_get_basic(&value, &flag);
        // Either property is enough: IsEnabled false with ScreenReaderEnabled true still counts as
        // on.
        if (flag && (!std::strcmp(name, "IsEnabled") || !std::strcmp(name, "ScreenReaderEnabled")))
            on = true;
    }
    return on;
}

// A filter sees each message that arrives on the connection, hence the checks of signal, path and
// first argument before the dictionary is read.
DBusHandlerResult on_signal(DBusConnection *, DBusMessage *message, void *self) {
    if (dbus_message_is_signal(message, properties, "PropertiesChanged") &&
        dbus_message_has_path(message, path)) {
        DBusMessageIter iter;
        const char *interface = nullptr;
        if (dbus_message_iter_init(message, &iter) &&
            dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&iter, &interface);
            if (!std::strcmp(interface, status) && dbus_message_iter_next(&iter) && any_on(&iter))
                static_cast<a11y_switch *>(self)->switched_on();
        }
    }
    // Seen but not consumed, so libdbus goes on handling the message.
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

} // namespace

bool a11y_switch::watch(std::function<void()> turned_on) {
    stop();
    DBusError error;
    dbus_error_init(&error);
    // A private connection, because stop() closes it, which a shared one does not allow.
    DBusConnection *bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!bus) return false;
    // libdbus would otherwise end the whole process when the session bus goes away.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    atspi_dbus_connection_setup_with_g_main(bus, nullptr);
    bus_ = bus;
    turned_on_ = std::move(turned_on);
    fired_ = false;
    dbus_connection_add_filter(bus, on_signal, this, nullptr);
    // Without an error to fill, the match is sent without waiting for the bus's answer.
    dbus_bus_add_match(bus,
                       "type='signal',interface='org.freedesktop.DBus.Properties',"
                       "member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'",
                       nullptr);
    // Asked after the match is sent, so a change that comes after the answer still arrives as a
    // signal.
    DBusMessage *ask = dbus_message_new_method_call(launcher, path, properties, "GetAll");
    if (!ask) return true;
    dbus_message_append_args(ask, DBUS_TYPE_STRING, &status, DBUS_TYPE_INVALID);
    // With no launcher running the bus answers with an error, which the reply handler passes over.
    dbus_message_set_auto_start(ask, FALSE);
    DBusPendingCall *pending = nullptr;
    if (dbus_connection_send_with_reply(bus, ask, &pending, DBUS_TIMEOUT_USE_DEFAULT) && pending) {
        dbus_pending_call_set_notify(
            pending,
            [](DBusPendingCall *call, void *self) {
                DBusMessage *reply = dbus_pending_call_steal_reply(call);
                DBusMessageIter iter;
                if (reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
                    dbus_message_iter_init(reply, &iter) && any_on(&iter))
                    static_cast<a11y_switch *>(self)->switched_on();
                if (reply) dbus_message_unref(reply);
            },
            this, nullptr);
        // The connection keeps its own reference until the answer comes.
        dbus_pending_call_unref(pending);
    }
    dbus_message_unref(ask);
    return true;
}

void a11y_switch::switched_on() {
    if (fired_) return;
    // Set before the call, so a callback that leads back here does not run twice.
    fired_ = true;
    if (turned_on_) turned_on_();
}

void a11y_switch::stop() {
    if (!bus_) return;
    DBusConnection *bus = static_cast<DBusConnection *>(bus_);
    bus_ = nullptr;
    dbus_connection_remove_filter(bus, on_signal, this);
    // A private connection has to be closed before its last reference is dropped.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

} // namespace tavorin_sdl
