/*
 * Builds a throwaway XDG desktop under a folder: a shell recorder in bin, desktop entries and
 * D-Bus service files under data, and the environment that points a process at them. Every program
 * it writes ends in bin/record, which writes its arguments to out/<name>, so a test checks a
 * launch by reading that file. Failed writes are collected as text instead of failing at once, and
 * FixtureSessionBus runs a private dbus-daemon over the same folders.
 */
#include "support/FixtureDesktop.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qor::test {

// %1 is the out folder, fixed in the script as it is written; the script's first argument names
// the record, the rest are written one a line.
FixtureDesktop::FixtureDesktop(const QString& folder) : folder_(folder) {
    // The record is written aside and then renamed, so that nobody reads a half-written list.
    write("bin/record", QStringLiteral("#!/bin/sh\nname=$1; shift\n"
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done"
                                       " > \"%1/$name.tmp\"\n"
                                       "mv \"%1/$name.tmp\" \"%1/$name\"\n")
                            .arg(at("out")));
    // A folder that cannot be made is reported the same way as a file that cannot be written.
    if (!QDir().mkpath(at("out")))
        failures_ += at("out") + '\n';
}

QString FixtureDesktop::at(const QString& relative) const {
    return folder_ + '/' + relative;
}

void FixtureDesktop::write(const QString& relative, const QString& text) {
    const QString path = at(relative);
    const bool written =
        text.startsWith("#!") ? writeExecutable(path, text) : writeFile(path, text.toUtf8());
    // failures_ holds one failing path a line, so an empty text means every write succeeded.
    if (!written)
        failures_ += path + '\n';
}

void FixtureDesktop::entry(const QString& id, const QString& categories, const QString& extra,
                           const QString& codes) {
    // baseName drops the extension: "calc.desktop" records under "calc", which is also the first
    // word after the recorder in Exec.
    const QString name = QFileInfo(id).baseName();
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Fixture %1\n"
                                  "Exec=%2 %1 %3\n")
                       .arg(name, at("bin/record"), codes);
    if (!categories.isEmpty())
        text += "Categories=" + categories + '\n';
    write("data/applications/" + id, text + extra);
}

void FixtureDesktop::application(const QString& id, const QString& lines) {
    // No Name line unless `lines` brings one; the record name comes right after the recorder, as
    // in entry.
    write("data/applications/" + id,
          QStringLiteral("[Desktop Entry]\nType=Application\nExec=%1 %2\n%3")
              .arg(at("bin/record"), QFileInfo(id).baseName(), lines));
}

void FixtureDesktop::dbusApplication(const QString& busName, const QString& extra) {
    write("data/applications/" + busName + ".desktop",
          QStringLiteral("[Desktop Entry]\nType=Application\nName=Fixture %1\n"
                         "Exec=%2 spawned-%1\nDBusActivatable=true\n%3")
              .arg(busName, at("bin/record"), extra));
    // The service runs the fixture program with the bus name and the record file's full path,
    // while the entry's own Exec records under "spawned-<busName>", so the two record files tell
    // which way the program was started.
    write("data/dbus-1/services/" + busName + ".service",
          QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %1 %3\n")
              .arg(busName, QStringLiteral(QOR_FIXTURE_DBUS_APPLICATION), recordFile(busName)));
}

void FixtureDesktop::pathProgram(const QString& program, const QString& name) {
    write("bin/" + program,
          QStringLiteral("#!/bin/sh\nexec '%1' %2 \"$@\"\n").arg(at("bin/record"), name));
}

QString FixtureDesktop::recordFile(const QString& name) const {
    return at("out/" + name);
}

QString FixtureDesktop::record(const QString& name) const {
    QFile file(recordFile(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QProcessEnvironment FixtureDesktop::environment(const QString& currentDesktop) const {
    QProcessEnvironment environment;
    environment.insert("XDG_DATA_HOME", at("data"));
    environment.insert("XDG_DATA_DIRS", at("system-data"));
    environment.insert("XDG_CONFIG_HOME", at("config"));
    environment.insert("XDG_CONFIG_DIRS", at("system-config"));
    environment.insert("XDG_CURRENT_DESKTOP", currentDesktop);
    environment.insert("PATH", at("bin") + ":/usr/bin:/bin");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    return environment;
}

QProcessEnvironment FixtureDesktop::environment(const QString& currentDesktop,
                                                const QString& busAddress) const {
    QProcessEnvironment variables = environment(currentDesktop);
    variables.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    return variables;
}

FixtureSessionBus::FixtureSessionBus(const FixtureDesktop& desktop) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The desktop's variables are laid over the inherited ones, so the daemon looks for services
    // in the desktop's data folders.
    environment.insert(desktop.environment({}));
    // The daemon's own address reaches the services it starts (DBUS_STARTER_ADDRESS).
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    daemon_.setProcessEnvironment(environment);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!daemon_.waitForStarted(5000))
        return;
    // Waits until a whole line can be read, giving up once 5 s pass with no new output; the first
    // line is the address, empty when none came.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

FixtureSessionBus::~FixtureSessionBus() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        // Terminate first; kill only if the daemon has not ended within 5 s.
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
}

void useInThisProcess(const QProcessEnvironment& environment) {
    // Each variable replaces the process's value; variables not in the set are left as they are.
    for (const QString& name : environment.keys())
        qputenv(qPrintable(name), environment.value(name).toLocal8Bit());
}

} // namespace qor::test
