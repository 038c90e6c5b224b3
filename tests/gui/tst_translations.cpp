/*
 * Checks that installQtTranslations puts Qt's own strings into use for a locale, and reports
 * whether it did, by reading the first action of a line edit's standard context menu. Each row
 * installs translators that cleanup then removes, so every row starts from untranslated text.
 */
#include "program/QtTranslations.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace qor;

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void textBoxMenuFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("undo");
        QTest::newRow("German") << "de_DE" << true << "&Rückgängig";
        QTest::newRow("French") << "fr_FR" << true << "&Annuler";
        QTest::newRow("a language Qt has no strings for") << "tlh" << false << "&Undo";
    }
    void textBoxMenuFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(bool, installed);
        QFETCH(QString, undo);
        QCOMPARE(installQtTranslations(QLocale(locale)), installed);
        QLineEdit box;
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        // section keeps only the text before the first tab, which drops any shortcut text that
        // follows the label.
        QCOMPARE(menu->actions().first()->text().section(u'\t', 0, 0), undo);
    }

    void cleanup() {
        // Only translators that are children of the application are found here, so this relies on
        // installQtTranslations parenting them there; without it, the German strings would leak
        // into the French row.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        // The box and its menu are gone by now, the menu through its unique_ptr, so any window
        // still open here was left behind by the row.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
