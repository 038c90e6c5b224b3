/*
 * Binds each GIO and GObject function named in QOR_GIO_FUNCTIONS to its member by name, loading
 * the library once on the first call to gio().
 */
#include "platform/launcher/GioLibrary.h"

#include "base/Failure.h"
#include "platform/RunTimeLibrary.h"

namespace qor {

// GObject's functions are found through GIO, which depends on it.
#define QOR_GIO_BIND(name) library.resolve(name, #name);
GioLibrary::GioLibrary(SharedLibrary& library) {
    QOR_GIO_FUNCTIONS(QOR_GIO_BIND);
}
#undef QOR_GIO_BIND

GDesktopAppInfo* GioLibrary::asDesktopAppInfo(GAppInfo* info) const {
    // A null info, or one whose GType is neither GDesktopAppInfo nor derived from it, yields null,
    // so a caller can test the result instead of the type.
    if (!info || !g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(info),
                                             g_desktop_app_info_get_type()))
        return nullptr;
    return reinterpret_cast<GDesktopAppInfo*>(info);
}

const GioLibrary& gio() {
    static const RunTimeLibrary<GioLibrary> library("libgio-2.0.so.0");
    // The static is built once, so a failed load is not tried again: every later call throws with
    // the same error.
    if (const GioLibrary* loaded = library.functions())
        return *loaded;
    throw LaunchFailure(
        ("The desktop's applications cannot be read: " + library.error()).toStdString());
}

} // namespace qor
