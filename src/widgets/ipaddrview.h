#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QRegExpValidator;

namespace Ui {
class IpAddrView;
}

// An IPv4 address as four octet fields that the keyboard walks the way an
// address is typed: three digits of 100 or more move on by themselves, "."
// moves on, Backspace in a field of at most one character moves back.
class IpAddrView : public QWidget
{
    Q_OBJECT

public:
    explicit IpAddrView(QWidget *parent = nullptr);
    ~IpAddrView() override;

    // The address as last composed from the fields or set, empty parts and
    // all ("10.0..1").
    QString getIP() const { return ip; }
    // The address when every field holds an octet (0..255), in plain
    // decimal; empty otherwise.
    QString completeAddress() const;

public slots:
    // Shows a whole dotted address; anything else (or the address already
    // shown) changes nothing.
    void setIP(QString address);

signals:
    // After every change of a field, with the address composed again.
    void ipChanged(QString ipstr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onOctetChanged(QLineEdit *field, const QString &text);
    QLineEdit *octetField(QObject *object) const;

    Ui::IpAddrView *ui;
    QString ip;
    QRegExpValidator *validator;
    QLineEdit *fields[4];
    // The field the focus moved into by itself after a three-digit octet. A
    // "." typed next only finishes the octet the user just typed, so it must
    // not step on again (which turned 192.168.1.1 into 192..168.).
    QLineEdit *advancedInto = nullptr;
};
