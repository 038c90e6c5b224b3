#include "platform/launcher/LaunchContext.h"

#include "platform/launcher/StartupFeedback.h"

namespace qor {

namespace {

// The instance: GIO's context, and the object that answers for it. GIO may keep a reference to a
// context past the launch; once its LaunchContext is gone, the context answers nothing.
struct Instance {
    GAppLaunchContext parent;
    LaunchContext* owner;
};

} // namespace

LaunchContext::LaunchContext(StartupFeedback& feedback, QByteArray startupId)
    : context_(nullptr), feedback_(feedback), startupId_(std::move(startupId)) {
    const GioLibrary& g = gio();
    // Registered once for the life of the process: GObject's types cannot be unregistered.
    static const GType type = g.g_type_register_static_simple(
        g.g_app_launch_context_get_type(), "QorLaunchContext", sizeof(GAppLaunchContextClass),
        [](gpointer theClass, gpointer) {
            auto* context = static_cast<GAppLaunchContextClass*>(theClass);
            context->get_startup_notify_id = &LaunchContext::startupNotifyId;
            context->launch_failed = &LaunchContext::launchFailed;
        },
        sizeof(Instance), nullptr, GTypeFlags(0));
    context_ = static_cast<GAppLaunchContext*>(g.g_object_new(type, nullptr));
    reinterpret_cast<Instance*>(context_)->owner = this;
    // GIO passes QOR's environment on. Qt's X11 platform takes the id QOR was started with out of
    // the environment, another platform need not, and a program may get only the id of its own
    // launch.
    g.g_app_launch_context_unsetenv(context_, "DESKTOP_STARTUP_ID");
    g.g_app_launch_context_unsetenv(context_, "XDG_ACTIVATION_TOKEN");
    // An older GIO sets only DESKTOP_STARTUP_ID from the id it is given, and takes the
    // environment before it asks for the id: the token is the same id, set beforehand.
    if (!startupId_.isEmpty() && !gioSetsActivationTokens())
        g.g_app_launch_context_setenv(context_, "XDG_ACTIVATION_TOKEN", startupId_.constData());
}

LaunchContext::~LaunchContext() {
    reinterpret_cast<Instance*>(context_)->owner = nullptr;
    gio().g_object_unref(context_);
}

bool LaunchContext::gioSetsActivationTokens() {
    // GIO is loaded with the GLib that QOR links.
    return glib_check_version(2, 76, 0) == nullptr;
}

LaunchContext* LaunchContext::owner(GAppLaunchContext* context) {
    return context ? reinterpret_cast<Instance*>(context)->owner : nullptr;
}

// GIO asks only for an entry with StartupNotify=true, and once for each program it starts (a
// program that takes one file at a time is started once for each): each gets the launch's id.
char* LaunchContext::startupNotifyId(GAppLaunchContext* context, GAppInfo*, GList*) {
    const LaunchContext* self = owner(context);
    if (!self || self->startupId_.isEmpty())
        return nullptr;
    return g_strdup(self->startupId_.constData());
}

void LaunchContext::launchFailed(GAppLaunchContext* context, const char* startupNotifyId) {
    if (LaunchContext* self = owner(context); self && startupNotifyId)
        self->feedback_.failed(QByteArray(startupNotifyId));
}

} // namespace qor
