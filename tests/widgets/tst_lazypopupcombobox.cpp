#include "lazypopupcombobox.h"
#include "listviewcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The popup list is made at the first opening, not at the style and font
// changes before it, and it still takes what those changes brought.
class tst_LazyPopupComboBox : public QObject
{
    Q_OBJECT

private slots:
    void madeAtFirstOpening_data();
    void madeAtFirstOpening();
};

void tst_LazyPopupComboBox::madeAtFirstOpening_data()
{
    QTest::addColumn<bool>("listView");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("afterShow");

    const QString sheet = QStringLiteral("QComboBox{color: rgb(255, 255, 255); background-color: rgb(32, 32, 32);}"
                                         "QComboBox QAbstractItemView{background-color: rgb(17, 91, 112);}");
    // As a page is built: the box gets its surroundings before it is shown.
    QTest::newRow("sheet of the surroundings") << false << sheet << 0 << false;
    QTest::newRow("font of the box") << false << QString() << 21 << false;
    QTest::newRow("sheet and font") << false << sheet << 17 << false;
    QTest::newRow("list view box, sheet and font") << true << sheet << 19 << false;
    // Changes to a box on show, already measured.
    QTest::newRow("sheet and font on show") << false << sheet << 17 << true;
    QTest::newRow("list view box, font on show") << true << QString() << 21 << true;
}

void tst_LazyPopupComboBox::madeAtFirstOpening()
{
    QFETCH(bool, listView);
    QFETCH(QString, sheet);
    QFETCH(int, pointSize);
    QFETCH(bool, afterShow);

    // Beside it a plain box, whose list is made at every change, as the look
    // to match.
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    LazyPopupComboBox *combo = listView ? new ListViewComboBox(window.get()) : new LazyPopupComboBox(window.get());
    auto *twin = new QComboBox(window.get());
    for (QComboBox *box : {static_cast<QComboBox *>(combo), twin}) {
        box->addItems({QStringLiteral("BW"), QStringLiteral("LR"), QStringLiteral("BS")});
        layout->addWidget(box);
    }
    window->resize(200, 100);
    const auto change = [&] {
        if (!sheet.isEmpty())
            window->setStyleSheet(sheet);
        if (pointSize) {
            for (QComboBox *box : {static_cast<QComboBox *>(combo), twin}) {
                QFont font = box->font();
                font.setPointSize(pointSize);
                box->setFont(font);
            }
        }
    };
    if (!afterShow)
        change();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (afterShow)
        change();
    else
        QVERIFY(!combo->findChild<QAbstractItemView *>());
    QCOMPARE(combo->sizeHint(), twin->sizeHint());
    QCOMPARE(combo->minimumSizeHint(), twin->minimumSizeHint());

    combo->setCurrentIndex(1);
    combo->showPopup();
    QAbstractItemView *list = combo->findChild<QAbstractItemView *>();
    QVERIFY(list);
    QCOMPARE(combo->view(), list);
    QCOMPARE(QByteArray(list->metaObject()->className()) == "QListView", listView);
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(list->currentIndex().row(), 1);
    const QRect row = list->visualRect(list->model()->index(1, 0));
    combo->hidePopup();
    QTRY_VERIFY(!list->isVisible());

    // A list view of its own goes in as the popup first opens.
    if (listView)
        twin->setView(new QListView(twin));
    twin->showPopup();
    QAbstractItemView *twinList = twin->view();
    QTRY_VERIFY(twinList->isVisible());
    QCOMPARE(list->font(), twinList->font());
    QCOMPARE(list->palette().color(QPalette::Base), twinList->palette().color(QPalette::Base));
    QCOMPARE(list->palette().color(QPalette::Text), twinList->palette().color(QPalette::Text));
    QCOMPARE(row, twinList->visualRect(twinList->model()->index(1, 0)));
    twin->hidePopup();
    QTRY_VERIFY(!twinList->isVisible());

    // Chosen from the list made late, as from any.
    combo->showPopup();
    QTRY_VERIFY(list->isVisible());
    const QRect item = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo->currentIndex(), 2);
}

QTEST_MAIN(tst_LazyPopupComboBox)
#include "tst_lazypopupcombobox.moc"
