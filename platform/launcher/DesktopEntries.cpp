// GLib's headers (through GioLibrary.h) come before any Qt header.
#include "platform/launcher/GioLibrary.h"

#include "platform/launcher/DesktopEntries.h"

#include "base/Failure.h"
#include "platform/launcher/ChildReaper.h"
#include "platform/launcher/LaunchContext.h"
#include "platform/launcher/StartedProgram.h"
#include "platform/launcher/StartupFeedback.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace qor::desktopEntries {

namespace {

struct Unref {
    void operator()(gpointer object) const { gio().g_object_unref(object); }
};
using Entry = std::unique_ptr<GDesktopAppInfo, Unref>;

bool offered(GDesktopAppInfo* info) {
    return !gio().g_desktop_app_info_get_is_hidden(info) &&
           !gio().g_desktop_app_info_get_nodisplay(info);
}

// GIO refuses to load an entry whose TryExec program is missing, so such an id finds nothing.
Entry load(const QString& id) {
    return Entry(gio().g_desktop_app_info_new(id.toUtf8().constData()));
}

// Whether a desktop entry's list ("Utility;Calculator;") names the item. The lists of every
// installed application are read at each look-up, so this reads them where they are.
bool names(const char* list, const QByteArray& item, Qt::CaseSensitivity sensitivity) {
    for (const char* token = list; token && *token;) {
        const char* end = std::strchr(token, ';');
        const std::size_t length = end ? std::size_t(end - token) : std::strlen(token);
        if (length == std::size_t(item.size()) &&
            (sensitivity == Qt::CaseSensitive
                 ? std::strncmp(token, item.constData(), length) == 0
                 : g_ascii_strncasecmp(token, item.constData(), length) == 0))
            return true;
        if (!end)
            break;
        token = end + 1;
    }
    return false;
}

bool inAll(GDesktopAppInfo* info, const QList<QByteArray>& wanted) {
    const char* listed = gio().g_desktop_app_info_get_categories(info);
    return std::all_of(wanted.cbegin(), wanted.cend(), [&](const QByteArray& category) {
        return names(listed, category, Qt::CaseSensitive);
    });
}

// The answer of GIO's desktop search: groups of ids, best first, each ending with a null, and a
// null after the last group.
struct SearchResult {
    gchar*** groups;
    ~SearchResult() {
        for (gchar*** group = groups; group && *group; ++group)
            g_strfreev(*group);
        g_free(groups);
    }
};

// Where an application stands for the current desktop; the lower, the better.
enum class Tier { Native, Shown, NotShown };

// A list of the entry's ("OnlyShowIn"), or an empty one.
struct ListIn {
    ListIn(GDesktopAppInfo* info, const char* key)
        : value(gio().g_desktop_app_info_has_key(info, key)
                    ? gio().g_desktop_app_info_get_string(info, key)
                    : nullptr) {}
    ~ListIn() { g_free(value); }
    ListIn(const ListIn&) = delete;
    ListIn& operator=(const ListIn&) = delete;
    char* value;
};

Tier tierOf(GDesktopAppInfo* info, const QList<QByteArray>& currentDesktops) {
    const ListIn onlyShowIn(info, "OnlyShowIn");
    // As GIO decides it: the first current desktop that either list names, else whether the
    // entry is shown everywhere.
    bool shown = !onlyShowIn.value;
    if (!currentDesktops.isEmpty()) {
        const ListIn notShowIn(info, "NotShowIn");
        for (const QByteArray& desktop : currentDesktops) {
            if (names(onlyShowIn.value, desktop, Qt::CaseInsensitive)) {
                shown = true;
                break;
            }
            if (names(notShowIn.value, desktop, Qt::CaseInsensitive)) {
                shown = false;
                break;
            }
        }
    }
    if (!shown)
        return Tier::NotShown;
    const char* categories = gio().g_desktop_app_info_get_categories(info);
    for (const QByteArray& desktop : currentDesktops) {
        if (names(onlyShowIn.value, desktop, Qt::CaseInsensitive) ||
            names(categories, desktop, Qt::CaseInsensitive))
            return Tier::Native;
    }
    return Tier::Shown;
}

// An installed application that may be offered: its id is GIO's, and where it stands is found
// when first asked.
struct Offered {
    GDesktopAppInfo* info;
    const char* id;
    mutable std::optional<Tier> tier;
};

// What a rule found, ordered as forPurpose chooses.
struct Candidate {
    Tier tier;
    int rule;
    int rank;
    QByteArray id;
    friend bool operator<(const Candidate& a, const Candidate& b) {
        return std::tie(a.tier, a.rule, a.rank, a.id) < std::tie(b.tier, b.rule, b.rank, b.id);
    }
};

// The installed applications that may be offered, read from GIO once for a look-up. Reading them
// is most of a first look-up's time; what is found out about each is found out only when needed.
class InstalledApplications {
public:
    explicit InstalledApplications(const QStringList& currentDesktops)
        : all_(gio().g_app_info_get_all()) {
        for (const QString& desktop : currentDesktops)
            desktops_ << desktop.toUtf8();
        const GioLibrary& g = gio();
        for (GList* item = all_; item; item = item->next) {
            auto* info = static_cast<GAppInfo*>(item->data);
            GDesktopAppInfo* entry = g.asDesktopAppInfo(info);
            const char* id = g.g_app_info_get_id(info);
            if (entry && id && offered(entry))
                entries_.push_back({entry, id, std::nullopt});
        }
    }
    ~InstalledApplications() { g_list_free_full(all_, gio().g_object_unref); }
    InstalledApplications(const InstalledApplications&) = delete;
    InstalledApplications& operator=(const InstalledApplications&) = delete;

    const std::vector<Offered>& entries() const { return entries_; }

    Tier tier(const Offered& entry) const {
        if (!entry.tier)
            entry.tier = tierOf(entry.info, desktops_);
        return *entry.tier;
    }

    // The offered application with the id, or null.
    const Offered* find(const char* id) const {
        if (byId_.empty()) {
            for (const Offered& entry : entries_)
                byId_.emplace(entry.id, &entry);
        }
        const auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : found->second;
    }

    // Whether any offered application is native to the current desktop. Few are: an entry that
    // names no current desktop anywhere is passed over without a closer look.
    bool anyNative() const {
        if (!anyNative_) {
            anyNative_ = !desktops_.isEmpty() &&
                         std::any_of(entries_.cbegin(), entries_.cend(), [&](const Offered& entry) {
                             return mayBeNative(entry.info) && tier(entry) == Tier::Native;
                         });
        }
        return *anyNative_;
    }

private:
    bool mayBeNative(GDesktopAppInfo* info) const {
        const char* categories = gio().g_desktop_app_info_get_categories(info);
        if (gio().g_desktop_app_info_has_key(info, "OnlyShowIn"))
            return true;
        return std::any_of(desktops_.cbegin(), desktops_.cend(), [&](const QByteArray& desktop) {
            return names(categories, desktop, Qt::CaseInsensitive);
        });
    }

    GList* all_;
    QList<QByteArray> desktops_;
    std::vector<Offered> entries_;
    mutable std::unordered_map<std::string_view, const Offered*> byId_;
    mutable std::optional<bool> anyNative_;
};

// What the feedback for starting the entry says about it.
StartingProgram startingProgram(GDesktopAppInfo* info) {
    const GioLibrary& g = gio();
    auto* app = reinterpret_cast<GAppInfo*>(info);
    StartingProgram program{QString::fromUtf8(g.g_app_info_get_name(app)),
                            QString::fromUtf8(g.g_app_info_get_executable(app)),
                            {},
                            QString::fromUtf8(g.g_desktop_app_info_get_startup_wm_class(info))};
    if (char* icon = g.g_desktop_app_info_get_string(info, "Icon")) {
        program.icon = QString::fromUtf8(icon);
        g_free(icon);
    }
    return program;
}

// Runs in the started program before it execs, as the programs from PATH are started.
void prepare(gpointer) {
    prepareStartedProgram();
}

// Called with each program GIO starts (one per file for a program that takes only one).
void collectWhenDone(GDesktopAppInfo*, GPid pid, gpointer) {
    reapWhenDone(pid);
}

// The bus name of a D-Bus-activatable entry, as GIO finds it: the file's name without
// ".desktop", when that is a well-known bus name; empty for any other entry.
QByteArray busNameOf(GDesktopAppInfo* info) {
    const GioLibrary& g = gio();
    if (!g.g_desktop_app_info_get_boolean(info, "DBusActivatable"))
        return {};
    const char* file = g.g_desktop_app_info_get_filename(info);
    QByteArray name = file ? QFileInfo(QFile::decodeName(file)).fileName().toUtf8() : QByteArray();
    if (!name.endsWith(".desktop"))
        return {};
    name.chop(8);
    return g.g_dbus_is_name(name.constData()) && !name.startsWith(':') ? name : QByteArray();
}

// The session bus, connected at the first D-Bus activation and held for the life of the process;
// null when there is none. A call that starts a service is dropped by the bus when its sender has
// gone by the time the service is up, and GIO's connection, which GIO lets go of after the call,
// would close at once unless someone holds it.
GDBusConnection* sessionBus() {
    static GDBusConnection* held = nullptr;
    if (!held)
        held = gio().g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    return held;
}

// Starts a D-Bus-activatable entry with org.freedesktop.Application's Open (with the URIs) or
// Activate, as GIO does, with the launch's id as both desktop-startup-id and activation-token in
// the platform data. GIO before 2.76 puts in only the first, and has no hook for more, so QOR
// makes that call itself there. False, and nothing done, for an entry that is not
// D-Bus-activatable or when there is no session bus: GIO then starts its program.
bool activateOverDBus(GDesktopAppInfo* info, const QStringList& uris,
                      const LaunchContext& context) {
    const GioLibrary& g = gio();
    const QByteArray name = busNameOf(info);
    if (name.isEmpty())
        return false;
    GDBusConnection* bus = sessionBus();
    if (!bus)
        return false;
    QByteArray path = '/' + name;
    path.replace('.', '/').replace('-', '_');
    GVariantBuilder parameters;
    g_variant_builder_init(&parameters, G_VARIANT_TYPE_TUPLE);
    if (!uris.isEmpty()) {
        g_variant_builder_open(&parameters, G_VARIANT_TYPE_STRING_ARRAY);
        for (const QString& uri : uris)
            g_variant_builder_add(&parameters, "s", uri.toUtf8().constData());
        g_variant_builder_close(&parameters);
    }
    g_variant_builder_open(&parameters, G_VARIANT_TYPE_VARDICT);
    if (const QByteArray& id = context.startupId(); !id.isEmpty()) {
        g_variant_builder_add(&parameters, "{sv}", "desktop-startup-id",
                              g_variant_new_string(id.constData()));
        g_variant_builder_add(&parameters, "{sv}", "activation-token",
                              g_variant_new_string(id.constData()));
    }
    g_variant_builder_close(&parameters);
    // As GIO does, the call is not waited for: the bus starts the service if it is not running.
    g.g_dbus_connection_call(bus, name.constData(), path.constData(), "org.freedesktop.Application",
                             uris.isEmpty() ? "Activate" : "Open",
                             g_variant_builder_end(&parameters), nullptr, G_DBUS_CALL_FLAGS_NONE,
                             -1, nullptr, nullptr, nullptr);
    g.g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    return true;
}

} // namespace

bool exists(const QString& id) {
    const Entry entry = load(id);
    return entry && !gio().g_desktop_app_info_get_is_hidden(entry.get());
}

std::optional<QString> defaultFor(const QString& mimeType) {
    const GioLibrary& g = gio();
    GAppInfo* info = g.g_app_info_get_default_for_type(mimeType.toUtf8().constData(), FALSE);
    if (!info)
        return std::nullopt;
    std::optional<QString> id;
    GDesktopAppInfo* entry = g.asDesktopAppInfo(info);
    if (entry && offered(entry) && g.g_app_info_get_id(info))
        id = QString::fromUtf8(g.g_app_info_get_id(info));
    g.g_object_unref(info);
    return id;
}

std::optional<QString> forPurpose(const QList<QStringList>& categories, const QStringList& searches,
                                  const QStringList& currentDesktops) {
    const GioLibrary& g = gio();
    const InstalledApplications installed(currentDesktops);
    std::optional<Candidate> best;
    const auto consider = [&](const Offered& entry, int rule, int rank) {
        const Tier tier = installed.tier(entry);
        if (best && std::tie(best->tier, best->rule, best->rank) < std::tie(tier, rule, rank))
            return;
        const Candidate candidate{tier, rule, rank, QByteArray(entry.id)};
        if (!best || candidate < *best)
            best = candidate;
    };
    // A later rule's find only wins in a better tier: once the best is native, or shown where no
    // installed application is native, the rest of the rules are not asked.
    const auto settled = [&] {
        return best && (best->tier == Tier::Native ||
                        (best->tier == Tier::Shown && !installed.anyNative()));
    };
    int rule = 0;
    for (const QStringList& set : categories) {
        if (settled())
            break;
        QList<QByteArray> wanted;
        for (const QString& category : set)
            wanted << category.toUtf8();
        for (const Offered& entry : installed.entries()) {
            if (inAll(entry.info, wanted))
                consider(entry, rule, 0);
        }
        ++rule;
    }
    for (const QString& words : searches) {
        if (settled())
            break;
        // GIO does not check what it finds: an id may name an entry that is hidden or not to be
        // displayed, or that it refuses to load for its missing TryExec program; only the
        // installed applications offered count.
        const SearchResult result{g.g_desktop_app_info_search(words.toUtf8().constData())};
        int rank = 0;
        for (gchar*** group = result.groups; group && *group; ++group, ++rank) {
            for (gchar** id = *group; *id; ++id) {
                if (const Offered* entry = installed.find(*id))
                    consider(*entry, rule, rank);
            }
        }
        ++rule;
    }
    if (!best)
        return std::nullopt;
    return QString::fromUtf8(best->id);
}

void launch(const QString& id, const QStringList& uris, StartupFeedback& feedback,
            std::uint32_t userTime) {
    const GioLibrary& g = gio();
    const Entry entry = load(id);
    if (!entry)
        throw LaunchFailure(("Cannot start: " + id).toStdString());
    // GIO asks the context for the id only for an entry that asks for feedback; the sequence
    // begins before the launch, as an older GIO takes the environment before it asks.
    QByteArray startupId;
    if (g.g_desktop_app_info_get_boolean(entry.get(), "StartupNotify"))
        startupId = feedback.begin(startingProgram(entry.get()), userTime);
    const LaunchContext context(feedback, startupId);
    if (!busNameOf(entry.get()).isEmpty())
        sessionBus();
    if (!LaunchContext::gioSetsActivationTokens() && activateOverDBus(entry.get(), uris, context)) {
        feedback.started(startupId);
        return;
    }
    GList* uriList = nullptr;
    for (const QString& uri : uris)
        uriList = g_list_append(uriList, g_strdup(uri.toUtf8().constData()));
    GError* error = nullptr;
    // The program is QOR's own child, collected when it ends. Left to GLib, it would be started
    // through an intermediate process that GLib collects itself: a second copy of QOR's whole
    // address space to make and tear down before the program runs.
    const bool started = g.g_desktop_app_info_launch_uris_as_manager(
        entry.get(), uriList, context.get(),
        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), prepare, nullptr,
        collectWhenDone, nullptr, &error);
    g_list_free_full(uriList, g_free);
    if (!started) {
        // GIO ends the sequence through the context when it could ask for the id; not always.
        feedback.failed(startupId);
        const QString reason = QString::fromUtf8(error->message);
        g_error_free(error);
        throw LaunchFailure(QStringLiteral("Cannot start: %1\n%2").arg(id, reason).toStdString());
    }
    feedback.started(startupId);
}

} // namespace qor::desktopEntries
