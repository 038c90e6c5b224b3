#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qor {

class StartupFeedback;

// The desktop's applications, as freedesktop desktop entries read by GIO from the XDG data
// folders (with the user's choices of default applications in mimeapps.list). Entries that are
// Hidden, NoDisplay or whose TryExec program is missing are never offered.
namespace desktopEntries {

// Whether an installed, launchable entry has this id ("org.example.Calc.desktop").
bool exists(const QString& id);

// The id of the default application for the MIME type, if any.
std::optional<QString> defaultFor(const QString& mimeType);

// The id of the application that a purpose's rules find, gathered over all of them: each set of
// categories (an application listed in all of them), then GIO's desktop search for each of the
// words, in the order given. Of everything they find, it takes
// 1. one native to the current desktop: a desktop named in currentDesktops (XDG_CURRENT_DESKTOP,
//    compared without case) is in its OnlyShowIn or among its Categories, and it is shown there;
// 2. else one shown in the current desktop (OnlyShowIn and NotShowIn, as GIO reads them);
// 3. else one that is not shown;
// and among those the one of the earliest rule, then GIO's better match (for a search), then the
// first id in alphabetical order, so that the choice stays the same from one press to the next.
// The installed applications are read once; a search that cannot change the choice is not made.
std::optional<QString> forPurpose(const QList<QStringList>& categories, const QStringList& searches,
                                  const QStringList& currentDesktops);

// Starts the entry the freedesktop way (field codes, Terminal=true, D-Bus activation) without a
// shell. A spawned program is QOR's child, collected when it ends, and outlives QOR. An entry
// with StartupNotify=true gets launch feedback for the user's action at userTime (UserTime.h),
// and the feedback's id reaches the program through QOR's launch context (LaunchContext.h):
// DESKTOP_STARTUP_ID and XDG_ACTIVATION_TOKEN in a spawned program's environment,
// desktop-startup-id and activation-token in the platform data of a D-Bus activation. No other
// program gets an id, not even the one QOR was started with. Throws LaunchFailure when it cannot
// be started.
void launch(const QString& id, const QStringList& uris, StartupFeedback& feedback,
            std::uint32_t userTime);

} // namespace desktopEntries

} // namespace qor
