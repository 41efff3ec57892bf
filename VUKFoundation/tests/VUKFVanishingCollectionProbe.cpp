// A Secret Service whose default collection is removed while an item is
// being stored in it (the user deletes the keyring, a keyring daemon
// restarts), and the store run against it: a keyring daemon cannot be made to
// remove its collection at that moment, and removing the shared test
// keyring's collection would pull it from under every other test. Run in a
// D-Bus session of its own, which it takes the Secret Service's name in:
//
//   dbus-run-session -- VUKFVanishingCollectionProbe
//
// Prints "store: yes" or "store: no", and "stand-in: <problem>" when it
// could not stand in for the Secret Service.
//
// libsecret (through GLib) comes before any Qt header.
#include <libsecret/secret.h>

#include "VUKFSecretServiceStore.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const char *const ServicePath = "/org/freedesktop/secrets";
const char *const CollectionPath = "/org/freedesktop/secrets/collection/login";

const char *const Interfaces = R"xml(<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession">
      <arg name="algorithm" type="s" direction="in"/><arg name="input" type="v" direction="in"/>
      <arg name="output" type="v" direction="out"/><arg name="result" type="o" direction="out"/>
    </method>
    <method name="SearchItems">
      <arg name="attributes" type="a{ss}" direction="in"/>
      <arg name="unlocked" type="ao" direction="out"/><arg name="locked" type="ao" direction="out"/>
    </method>
    <method name="ReadAlias">
      <arg name="name" type="s" direction="in"/><arg name="collection" type="o" direction="out"/>
    </method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem">
      <arg name="properties" type="a{sv}" direction="in"/><arg name="secret" type="(oayays)" direction="in"/>
      <arg name="replace" type="b" direction="in"/>
      <arg name="item" type="o" direction="out"/><arg name="prompt" type="o" direction="out"/>
    </method>
    <property name="Items" type="ao" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Locked" type="b" access="read"/>
    <property name="Created" type="t" access="read"/>
    <property name="Modified" type="t" access="read"/>
  </interface>
</node>)xml";

// Set once the collection went: from then on the alias names none.
std::atomic<bool> vanished{false};

void answer(GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *method, GVariant *parameters,
    GDBusMethodInvocation *invocation, gpointer)
{
    if (g_str_equal(method, "OpenSession")) {
        const gchar *algorithm = nullptr;
        g_variant_get(parameters, "(&sv)", &algorithm, nullptr);
        if (!g_str_equal(algorithm, "plain")) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.NotSupported", "plain only");
            return;
        }
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(vo)", g_variant_new_string(""), "/org/freedesktop/secrets/session/1"));
    } else if (g_str_equal(method, "SearchItems")) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(aoao)", nullptr, nullptr));
    } else if (g_str_equal(method, "ReadAlias")) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", vanished ? "/" : CollectionPath));
    } else {
        // CreateItem: the collection is removed as the item is being made.
        vanished = true;
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownObject", "No such object path");
    }
}

GVariant *property(
    GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *name, GError **, gpointer)
{
    if (g_str_equal(name, "Collections") || g_str_equal(name, "Items")) {
        GVariantBuilder paths;
        g_variant_builder_init(&paths, G_VARIANT_TYPE("ao"));
        if (g_str_equal(name, "Collections") && !vanished)
            g_variant_builder_add(&paths, "o", CollectionPath);
        return g_variant_builder_end(&paths);
    }
    if (g_str_equal(name, "Label"))
        return g_variant_new_string("Login");
    if (g_str_equal(name, "Locked"))
        return g_variant_new_boolean(FALSE);
    return g_variant_new_uint64(0);
}

// Serves the stand-in on a connection and main loop of its own, until the
// loop is quit. Answers a problem, or null once it owns the name.
class StandIn {
public:
    StandIn() : m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE)) { }
    ~StandIn()
    {
        g_main_loop_quit(m_loop);
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection)
            g_object_unref(m_connection);
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    const char *start()
    {
        g_main_context_push_thread_default(m_context);
        const char *problem = serve();
        g_main_context_pop_thread_default(m_context);
        if (!problem)
            m_thread = std::thread([this] {
                g_main_context_push_thread_default(m_context);
                g_main_loop_run(m_loop);
                g_main_context_pop_thread_default(m_context);
            });
        return problem;
    }

private:
    const char *serve()
    {
        const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!address)
            return "no D-Bus session";
        m_connection = g_dbus_connection_new_for_address_sync(address,
            GDBusConnectionFlags(
                G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (!m_connection)
            return "the session bus cannot be reached";
        GDBusNodeInfo *node = g_dbus_node_info_new_for_xml(Interfaces, nullptr);
        static const GDBusInterfaceVTable vtable = {answer, property, nullptr, {}};
        const bool registered = g_dbus_connection_register_object(
                                    m_connection, ServicePath, node->interfaces[0], &vtable, nullptr, nullptr, nullptr)
            && g_dbus_connection_register_object(
                m_connection, CollectionPath, node->interfaces[1], &vtable, nullptr, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        if (!registered)
            return "the objects cannot be registered";
        GVariant *reply = g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        guint32 owned = 0;
        if (reply) {
            g_variant_get(reply, "(u)", &owned);
            g_variant_unref(reply);
        }
        return owned == 1 ? nullptr : "the Secret Service's name is taken";
    }

    GMainContext *m_context;
    GMainLoop *m_loop;
    GDBusConnection *m_connection = nullptr;
    std::thread m_thread;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    StandIn standIn;
    if (const char *problem = standIn.start()) {
        std::printf("stand-in: %s\n", problem);
        return 1;
    }
    VUKFSecretServiceStore store;
    const bool stored = store.replaceItemsForService(
        QStringLiteral("org.example.Probe: keying.example.org"), QStringLiteral("anna"), QByteArrayLiteral("token"));
    std::printf("store: %s\n", stored ? "yes" : "no");
    return 0;
}
