#pragma once

// GLib's headers (through GioLibrary.h) come before any Qt header.
#include "platform/launcher/GioLibrary.h"

#include <QByteArray>

namespace qor {

class StartupFeedback;

// QOR's own launch context: a GAppLaunchContext subclass, registered with GObject the first time
// one is made (GIO and GObject are loaded at run time, so the type is too). GIO asks a launch
// context for the id of a launch's startup sequence, through its get_startup_notify_id virtual,
// for every entry with StartupNotify=true and for no other, and hands the id on itself:
// DESKTOP_STARTUP_ID (and, from GLib 2.76, XDG_ACTIVATION_TOKEN) in a spawned program's
// environment, desktop-startup-id (and, from 2.76, activation-token) in the platform data of a
// D-Bus activation. When the program cannot be started, GIO calls launch_failed, which ends the
// sequence.
//
// The context also keeps the variables QOR was started with for itself: no program gets QOR's
// own DESKTOP_STARTUP_ID or XDG_ACTIVATION_TOKEN, only the id of its own launch.
class LaunchContext {
public:
    // startupId: the id of the sequence begun for this launch, empty when the entry does not ask
    // for feedback or there is none to give. The feedback must outlive the context.
    LaunchContext(StartupFeedback& feedback, QByteArray startupId);
    ~LaunchContext();
    LaunchContext(const LaunchContext&) = delete;
    LaunchContext& operator=(const LaunchContext&) = delete;

    GAppLaunchContext* get() const { return context_; }
    const QByteArray& startupId() const { return startupId_; }

    // Whether GIO itself hands the id on as an activation token too (GLib 2.76 and later); an
    // older GIO knows only DESKTOP_STARTUP_ID and desktop-startup-id.
    static bool gioSetsActivationTokens();

private:
    static char* startupNotifyId(GAppLaunchContext* context, GAppInfo* info, GList* files);
    static void launchFailed(GAppLaunchContext* context, const char* startupNotifyId);
    static LaunchContext* owner(GAppLaunchContext* context);

    GAppLaunchContext* context_;
    StartupFeedback& feedback_;
    QByteArray startupId_;
};

} // namespace qor
