#include "app/Services.h"
#include "platform/launcher/ProgramResolver.h"
#include "support/FixtureDesktop.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// One fixture desktop for the whole run, written before anything asks GIO: GLib reads the XDG
// folders once per process. The current desktop is read at each look-up, so each row sets its
// own. The entries are shaped like real ones, and their ids sort as the real ones do.
FixtureDesktop* desktop = nullptr;

void makeFixtureDesktop() {
    // A window manager's settings tool, as obconf's entry is: shown everywhere, in both of the
    // first rule's categories.
    desktop->entry("obconf.desktop", "Settings;DesktopSettings;GTK;");
    desktop->entry("xfce-settings-manager.desktop", "XFCE;GTK;Settings;DesktopSettings;",
                   "OnlyShowIn=XFCE;\n");
    desktop->entry("org.gnome.Settings.desktop", "GNOME;GTK;Settings;",
                   "OnlyShowIn=GNOME;Unity;\n");
    desktop->entry("systemsettings.desktop", "Qt;KDE;Settings;");
    // Only the search finds it: no Settings category, its purpose in its name.
    desktop->application("cinnamon-settings.desktop",
                         "Name=System Settings\nCategories=Utility;\nOnlyShowIn=X-Cinnamon;\n");
    desktop->entry("org.gnome.Calculator.desktop", "GNOME;GTK;Utility;Calculator;");
    desktop->entry("org.kde.kcalc.desktop", "Qt;KDE;Utility;Calculator;");
    if (!desktop->failures().isEmpty())
        qFatal("cannot write %s", qPrintable(desktop->failures()));

    useInThisProcess(desktop->environment({}));
}

} // namespace

class DesktopChoiceTest : public QObject {
    Q_OBJECT
private slots:
    // The current desktop's own program first, over all of a purpose's rules: native (the
    // desktop in OnlyShowIn or Categories), then shown, then not shown; within each the rule
    // order, GIO's ranking, the id.
    void theCurrentDesktopsOwnProgramWins_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("currentDesktop"); // "unset": no XDG_CURRENT_DESKTOP
        QTest::addColumn<QString>("found");
        QTest::newRow("Control Panel, GNOME") << "control"
                                              << "GNOME"
                                              << "org.gnome.Settings.desktop";
        QTest::newRow("Control Panel, ubuntu:GNOME") << "control"
                                                     << "ubuntu:GNOME"
                                                     << "org.gnome.Settings.desktop";
        QTest::newRow("Control Panel, gnome in lower case") << "control"
                                                            << "gnome"
                                                            << "org.gnome.Settings.desktop";
        QTest::newRow("Control Panel, XFCE") << "control"
                                             << "XFCE"
                                             << "xfce-settings-manager.desktop";
        QTest::newRow("Control Panel, KDE") << "control"
                                            << "KDE"
                                            << "systemsettings.desktop";
        QTest::newRow("Control Panel, found by the search only, X-Cinnamon")
            << "control"
            << "X-Cinnamon"
            << "cinnamon-settings.desktop";
        QTest::newRow("Control Panel, LXDE (no settings centre of its own)") << "control"
                                                                             << "LXDE"
                                                                             << "obconf.desktop";
        QTest::newRow("Control Panel, XDG_CURRENT_DESKTOP unset") << "control"
                                                                  << "unset"
                                                                  << "obconf.desktop";
        QTest::newRow("Calculator, KDE, GNOME's and KDE's installed") << "C:\\WINDOWS\\CALC.EXE"
                                                                      << "KDE"
                                                                      << "org.kde.kcalc.desktop";
        QTest::newRow("Calculator, GNOME, GNOME's and KDE's installed")
            << "C:\\WINDOWS\\CALC.EXE"
            << "GNOME"
            << "org.gnome.Calculator.desktop";
        QTest::newRow("Calculator, LXDE: the first id") << "C:\\WINDOWS\\CALC.EXE"
                                                        << "LXDE"
                                                        << "org.gnome.Calculator.desktop";
    }
    void theCurrentDesktopsOwnProgramWins() {
        QFETCH(QString, commandLine);
        QFETCH(QString, currentDesktop);
        QFETCH(QString, found);
        if (currentDesktop == "unset")
            qunsetenv("XDG_CURRENT_DESKTOP");
        else
            qputenv("XDG_CURRENT_DESKTOP", currentDesktop.toUtf8());
        const QString userFile = desktop->at("config/qor/programs.conf");
        const ProgramResolver resolver(PurposeTable::installed(), {userFile}, userFile);
        QString resolved;
        try {
            resolved = resolver.resolve(commandLine).desktopId;
        } catch (const LaunchFailure& failure) {
            resolved = failure.text();
        }
        QCOMPARE(resolved, found);
    }
};

int main(int argc, char** argv) {
    QTemporaryDir folder;
    FixtureDesktop fixture(folder.path());
    desktop = &fixture;
    makeFixtureDesktop();
    QCoreApplication application(argc, argv);
    DesktopChoiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopchoice.moc"
