/*
 * Opens the popup of a ListViewComboBox and checks the class, item height, reuse and selection of
 * its list, with a plain QComboBox beside it for contrast. Both boxes are children of a window
 * whose style sheet asks for items 50 pixels high. The tests wait for a list to become visible
 * before they measure or click in it.
 */
#include "listviewcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The popup list: a plain list view, so the style sheet sets the item
// height, made at the first opening and kept.
class tst_ListViewComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void popupItemsTakeTheSheetsHeight();
    void choosingFromThePopup();

private:
    std::unique_ptr<QWidget> window;
    // Both boxes belong to window and are valid only between init and cleanup.
    ListViewComboBox *combo = nullptr;
    QComboBox *plain = nullptr;
};

void tst_ListViewComboBox::init()
{
    window = std::make_unique<QWidget>();
    window->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item{height: 50px;}"));
    auto *layout = new QVBoxLayout(window.get());
    combo = new ListViewComboBox(window.get());
    plain = new QComboBox(window.get());
    for (QComboBox *box : {static_cast<QComboBox *>(combo), plain}) {
        box->addItems({QStringLiteral("BW"), QStringLiteral("LR"), QStringLiteral("BS")});
        layout->addWidget(box);
    }
    window->resize(200, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_ListViewComboBox::cleanup()
{
    window.reset();
}

void tst_ListViewComboBox::popupItemsTakeTheSheetsHeight()
{
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    // The exact class name is compared because QComboBox's built-in list also derives from
    // QListView, so a cast would accept it too.
    QCOMPARE(QByteArray(list->metaObject()->className()), QByteArray("QListView"));
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->visualRect(list->model()->index(1, 0)).height(), 50);
    combo->hidePopup();

    // The combo box's own list leaves the height to its delegate.
    plain->showPopup();
    QTRY_VERIFY(plain->view()->isVisible());
    QVERIFY(plain->view()->visualRect(plain->model()->index(1, 0)).height() != 50);
    plain->hidePopup();

    combo->showPopup();
    // The second opening must reuse the list made at the first.
    QCOMPARE(combo->view(), list);
    combo->hidePopup();
}

void tst_ListViewComboBox::choosingFromThePopup()
{
    // activated reports only choices made by the user, so setCurrentIndex below adds nothing and
    // the click accounts for the single signal.
    QSignalSpy chosen(combo, qOverload<int>(&QComboBox::activated));
    combo->setCurrentIndex(1);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->currentIndex().row(), 1);
    const QRect item = list->visualRect(list->model()->index(2, 0));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(chosen.count(), 1);
}

QTEST_MAIN(tst_ListViewComboBox)
#include "tst_listviewcombobox.moc"
