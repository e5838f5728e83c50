/*
 * Checks the hook that lets code answer message boxes: a function installed with setHandler
 * receives what warning or information was called with, and its return value becomes their result.
 * The installed handler outlives the call that set it, so both tests end by installing an empty
 * one, and the second relies on starting with none.
 */
#include "messageboxes.h"

#include <QWidget>
#include <QSignalSpy>
#include <QTest>

class tst_MessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void handlerAnswersEveryBox_data();
    void handlerAnswersEveryBox();
    void handlersReplaceEachOther();
};

void tst_MessageBoxes::handlerAnswersEveryBox_data()
{
    QTest::addColumn<bool>("warning");
    QTest::addColumn<int>("answer");

    QTest::newRow("information, Ok") << false << int(QMessageBox::Ok);
    QTest::newRow("information, No") << false << int(QMessageBox::No);
    QTest::newRow("warning, Ok") << true << int(QMessageBox::Ok);
}

void tst_MessageBoxes::handlerAnswersEveryBox()
{
    QFETCH(bool, warning);
    QFETCH(int, answer);

    QWidget parent;
    int calls = 0;
    MessageBoxes::setHandler([&](MessageBoxes::Kind kind, QWidget *p, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons) {
        ++calls;
        // On failure QCOMPARE leaves the enclosing function with a plain return, which a handler
        // that returns a button cannot do. The inner void lambda takes that return, and the answer
        // is still given.
        [&] {
            QCOMPARE(kind, warning ? MessageBoxes::Kind::Warning : MessageBoxes::Kind::Information);
            QCOMPARE(p, &parent);
            QCOMPARE(title, QStringLiteral("Veltrane-2.2"));
            QCOMPARE(text, QStringLiteral("是否关闭软件！"));
            QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::No);
        }();
        return QMessageBox::StandardButton(answer);
    });
    const auto buttons = QMessageBox::Ok | QMessageBox::No;
    const QMessageBox::StandardButton got = warning
        ? MessageBoxes::warning(&parent, QStringLiteral("Veltrane-2.2"), QStringLiteral("是否关闭软件！"), buttons)
        : MessageBoxes::information(&parent, QStringLiteral("Veltrane-2.2"), QStringLiteral("是否关闭软件！"), buttons);
    // The handler refers to locals of this test, so it is removed before the checks below, which
    // can return early.
    MessageBoxes::setHandler({});
    QCOMPARE(calls, 1);
    QCOMPARE(int(got), answer);
}

void tst_MessageBoxes::handlersReplaceEachOther()
{
    auto answerWith = [](QMessageBox::StandardButton b) {
        return [b](MessageBoxes::Kind, QWidget *, const QString &, const QString &, QMessageBox::StandardButtons) {
            return b;
        };
    };
    QVERIFY(!MessageBoxes::setHandler(answerWith(QMessageBox::Yes)));
    MessageBoxes::Handler previous = MessageBoxes::setHandler(answerWith(QMessageBox::No));
    QVERIFY(previous);
    // The replaced handler stays callable through the returned object: it says Yes while the
    // installed one says No.
    QCOMPARE(previous(MessageBoxes::Kind::Information, nullptr, {}, {}, QMessageBox::Ok), QMessageBox::Yes);
    QCOMPARE(MessageBoxes::information(nullptr, {}, {}), QMessageBox::No);
    MessageBoxes::setHandler(previous);
    QCOMPARE(MessageBoxes::information(nullptr, {}, {}), QMessageBox::Yes);
    MessageBoxes::setHandler({});
}

QTEST_MAIN(tst_MessageBoxes)
#include "tst_messageboxes.moc"
