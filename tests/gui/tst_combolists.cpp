/*
 * Checks that the fake SortedComboList and the live ComboBox end in the same state after the same
 * scripted steps. Each data row gives the steps, which apply replays on both lists through their
 * shared ComboList interface. It then gives the expected items in order, the selected position,
 * the text and the number of click callbacks. The live list is checked first, and the fake only
 * when the live list passed, so each failure message names the list that differs.
 */
#include "support/SortedComboList.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QTest>

using namespace qor;

namespace {

// Steps: "add TEXT", "select POSITION", "remove POSITION".
void apply(ComboList& list, const QStringList& steps) {
    for (const QString& step : steps) {
        // section(' ', 1) keeps everything after the first blank, so "select -1" gives "-1" and
        // "add two words" adds "two words"; any step that is neither an add nor a select is taken
        // as a remove.
        const QString operand = step.section(' ', 1);
        if (step.startsWith("add "))
            list.AddItem(operand);
        else if (step.startsWith("select "))
            list.setListIndex(std::int16_t(operand.toInt()));
        else
            list.RemoveItem(std::int16_t(operand.toInt()));
    }
}

QStringList itemsOf(const ComboList& list) {
    QStringList items;
    // Reads the items back through List(i) in position order, so comparing them with the expected
    // list also checks the sorting.
    for (std::int16_t i = 0; i < list.ListCount(); ++i)
        items << list.List(i);
    return items;
}

} // namespace

// The fake list that logic tests use stands for the live drop-down list: the same steps leave
// both with the same items, selection and clicks.
class ComboListsTest : public QObject {
    Q_OBJECT

private slots:
    void fakeAndLiveListAgree_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("clicks");
        // Added out of order on purpose: both lists keep their items sorted, so these three read
        // a, b, c, and adding selects nothing and raises no click.
        const QStringList abc{"add b", "add c", "add a"};
        QTest::newRow("added items stay unselected")
            << abc << QStringList{"a", "b", "c"} << -1 << "" << 0;
        QTest::newRow("an item added above moves the selection down")
            << QStringList{"add b", "select 0", "add a"} << QStringList{"a", "b"} << 1 << "b" << 1;
        QTest::newRow("removing the selected item selects the next one")
            << abc + QStringList{"select 1", "remove 1"} << QStringList{"a", "c"} << 1 << "c" << 1;
        QTest::newRow("removing the selected last item selects the one before")
            << abc + QStringList{"select 2", "remove 2"} << QStringList{"a", "b"} << 1 << "b" << 1;
        QTest::newRow("removing the selected first item selects the new first")
            << abc + QStringList{"select 0", "remove 0"} << QStringList{"b", "c"} << 0 << "b" << 1;
        QTest::newRow("removing the only item, selected, leaves no selection")
            << QStringList{"add a", "select 0", "remove 0"} << QStringList{} << -1 << "" << 1;
        // Selecting c at 2 and then removing a at 0 shifts c to position 1; the click count stays
        // 1, so a removal that moves the selection raises no click of its own.
        QTest::newRow("removing an item above the selection keeps it on its item")
            << abc + QStringList{"select 2", "remove 0"} << QStringList{"b", "c"} << 1 << "c" << 1;
        QTest::newRow("removing an item below the selection keeps it")
            << abc + QStringList{"select 0", "remove 2"} << QStringList{"a", "b"} << 0 << "a" << 1;
        QTest::newRow("removing with no selection selects nothing")
            << abc + QStringList{"remove 1"} << QStringList{"a", "c"} << -1 << "" << 0;
        // Clears the selection with -1; the count of 2 shows that the clearing raises a click just
        // like the select before it.
        QTest::newRow("selecting none") << abc + QStringList{"select 1", "select -1"}
                                        << QStringList{"a", "b", "c"} << -1 << "" << 2;
    }

    void fakeAndLiveListAgree() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, items);
        QFETCH(int, listIndex);
        QFETCH(QString, text);
        QFETCH(int, clicks);

        SortedComboList fake;
        int fakeClicks = 0;
        fake.onClick = [&] { ++fakeClicks; };
        ComboBox live(nullptr);
        int liveClicks = 0;
        live.onSelectionClick = [&] { ++liveClicks; };

        apply(fake, steps);
        apply(live, steps);

        const auto check = [&](const ComboList& list, int raised, const QByteArray& which) {
            QVERIFY2(itemsOf(list) == items, which + ": " + itemsOf(list).join(',').toUtf8());
            QVERIFY2(list.ListIndex() == listIndex,
                     which + ": selected " + QByteArray::number(list.ListIndex()));
            QVERIFY2(list.Text() == text, which + ": text " + list.Text().toUtf8());
            QVERIFY2(raised == clicks, which + ": clicks " + QByteArray::number(raised));
        };
        check(live, liveClicks, "the live list");
        // QVERIFY2 leaves only the lambda, so this check stops the test after a live failure and
        // keeps the fake's messages from following it.
        if (QTest::currentTestFailed())
            return;
        check(fake, fakeClicks, "the fake list");
    }
};

QTEST_MAIN(ComboListsTest)
#include "tst_combolists.moc"
