// A stand-in for a panel's StatusNotifierItem watcher on the session bus, for the tray tests:
// it owns org.kde.StatusNotifierWatcher, reports that a host is registered, and prints "ready"
// once it owns the name and "item <bus name> <object path>" for each item that registers.
#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kInterface[] =
    "<node><interface name='org.kde.StatusNotifierWatcher'>"
    "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
    "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
    "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "<property name='ProtocolVersion' type='i' access='read'/>"
    "<signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierHostRegistered'/>"
    "</interface></node>";

// OnCall appends to this list and OnGet reads it, both from the main loop, so it needs no lock.
// Entries stay until the process ends.
std::vector<std::string> g_items;

// Answers both methods of the interface. An item is recorded, printed and announced by signal
// before its caller gets the reply; a host registration just gets the empty reply.
void OnCall(GDBusConnection* bus, const gchar* sender, const gchar* path, const gchar* interface,
            const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
            gpointer) {
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
        const gchar* item = nullptr;
        // "&s" borrows the string from parameters instead of copying it, so there is nothing to
        // free.
        g_variant_get(parameters, "(&s)", &item);
        // An item names itself by its object path on its own connection, or by a bus name.
        std::string service = item[0] == '/' ? std::string(sender) : std::string(item);
        // From sender ":1.42", "/org/x/Item" gives ":1.42" and that path; a bus name such as
        // "org.x.Item" is kept and gets the default path.
        std::string object =
            item[0] == '/' ? std::string(item) : std::string("/StatusNotifierItem");
        g_items.push_back(service + object);
        std::printf("item %s %s\n", service.c_str(), object.c_str());
        // Output to a pipe or file is buffered in blocks, so without the flush a waiting test
        // would not see the line.
        std::fflush(stdout);
        g_dbus_connection_emit_signal(bus, nullptr, path, interface, "StatusNotifierItemRegistered",
                                      g_variant_new("(s)", (service + object).c_str()), nullptr);
    }
    // A null value sends an empty reply. Each call has to be answered once, or its caller waits
    // until it times out.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* OnGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                GError**, gpointer) {
    if (g_strcmp0(property, "IsStatusNotifierHostRegistered") == 0)
        return g_variant_new_boolean(TRUE);
    if (g_strcmp0(property, "ProtocolVersion") == 0) return g_variant_new_int32(0);
    // The one property left is the item list. The builder is given its type so that an empty list
    // is still a valid array of strings.
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    for (const std::string& i : g_items) g_variant_builder_add(&items, "s", i.c_str());
    return g_variant_builder_end(&items);
}

// There is no setter, since the interface declares its properties as read-only.
const GDBusInterfaceVTable kVTable = {OnCall, OnGet, nullptr, {}};

}  // namespace

int main() {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // The first callback runs once the bus is connected and before the name is requested, so the
    // object is already in place when "ready" is printed. The last one ends the process with
    // status 1 if the name is lost or the bus cannot be reached.
    g_bus_own_name(
        G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection* bus, const gchar*, gpointer data) {
            auto* info = static_cast<GDBusNodeInfo*>(data);
            g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", info->interfaces[0],
                                              &kVTable, nullptr, nullptr, nullptr);
        },
        [](GDBusConnection*, const gchar*, gpointer) {
            std::printf("ready\n");
            std::fflush(stdout);
        },
        [](GDBusConnection*, const gchar*, gpointer) { std::exit(1); }, node, nullptr);
    g_main_loop_run(loop);
    return 0;
}
