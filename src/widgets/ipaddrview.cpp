/*
 * Keeps four octet fields and one composed address in step, and moves the focus between the fields
 * as the user types. A text change in a field runs onOctetChanged(), which may advance the focus
 * and then recomposes ip and emits ipChanged(). Key presses pass through eventFilter() before the
 * field sees them. The two share advancedInto, which tells a focus move made by the third digit
 * from one the user asked for.
 */
#include "ipaddrview.h"
#include "ui_ipaddrview.h"

#include "entryfield.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegExpValidator>
#include <QRegularExpression>

IpAddrView::IpAddrView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::IpAddrView)
{
    ui->setupUi(this);
    // The first alternative is what admits 250 to 255, the second covers 200 to 249 and the third
    // 0 to 199; 256 matches none.
    validator = new QRegExpValidator(QRegExp(QStringLiteral("(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,2})")), this);
    QLineEdit *const octets[] = {ui->lineEdit1, ui->lineEdit2, ui->lineEdit3, ui->lineEdit4};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *field = octets[i];
        fields[i] = field;
        field->setValidator(validator);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString &text) { onOctetChanged(field, text); });
    }
}

IpAddrView::~IpAddrView()
{
    EntryField::detachChildren(this);
    delete ui;
}

QLineEdit *IpAddrView::octetField(QObject *object) const
{
    for (QLineEdit *field : fields) {
        if (field == object)
            return field;
    }
    return nullptr;
}

void IpAddrView::onOctetChanged(QLineEdit *field, const QString &text)
{
    // Only a field the user types in hands the focus on; setIP fills fields
    // that have no focus, and must not move the focus of the window around.
    const int value = text.toInt();
    // The value test keeps a padded octet such as 099 from advancing.
    if (text.size() == 3 && value >= 100 && value <= 255 && field->hasFocus()) {
        focusNextChild();
        // Leaving the last octet puts the focus outside the four fields, where octetField() gives
        // null and nothing is remembered.
        advancedInto = octetField(QApplication::focusWidget());
    }
    ip = QStringLiteral("%1.%2.%3.%4").arg(fields[0]->text(), fields[1]->text(), fields[2]->text(), fields[3]->text());
    emit ipChanged(ip);
}

bool IpAddrView::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *field = octetField(watched);
    if (field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool justAdvanced = field == advancedInto;
        // Cleared on whichever key comes first, so only a "." typed directly after the automatic
        // move is spared; a later one steps on.
        advancedInto = nullptr;
        if (key->text() == QLatin1String(".")) {
            if (!justAdvanced)
                focusNextChild();
        } else if (key->key() == Qt::Key_Backspace && field->text().size() <= 1) {
            // The filter runs before the field deletes, so the size tested above still counts the
            // character this Backspace removes.
            focusPreviousChild();
        }
    } else if (field && field == advancedInto && event->type() == QEvent::FocusOut) {
        advancedInto = nullptr;
    }
    // The press still reaches the field: its validator refuses the ".", and
    // Backspace deletes there, not in the field the focus went to.
    return QWidget::eventFilter(watched, event);
}

void IpAddrView::setIP(QString address)
{
    static const QRegularExpression whole(
        QStringLiteral("^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$"));
    if (!whole.match(address).hasMatch() || address == ip)
        return;
    ip = address;
    const QStringList parts = address.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        fields[i]->setText(parts.at(i));
}

QString IpAddrView::completeAddress() const
{
    QStringList octets;
    for (const QLineEdit *field : fields) {
        bool ok = false;
        // An empty field fails the conversion. Base 10 reads 010 as 10, and writing the number
        // back drops the leading zero.
        const int value = field->text().toInt(&ok, 10);
        if (!ok || value < 0 || value > 255)
            return QString();
        octets.append(QString::number(value));
    }
    return octets.join(QLatin1Char('.'));
}
