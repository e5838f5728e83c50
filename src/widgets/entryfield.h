#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractSpinBox;
class QLineEdit;
class QWidget;

// When an entry in a text field is finished. Qt reports a finished entry on
// Return and on every loss of the focus, so a field the user only passed
// through would re-read its own text and store it again, rounded as typed.
// Here an entry is finished on Return, always, and on a loss of the focus
// only when the user edited the text the program last put there.
class EntryField : public QObject
{
    Q_OBJECT

public:
    // `finished` runs in `context` when an entry in the field is finished.
    template<typename Context, typename Func>
    static void connect(QLineEdit *edit, Context *context, Func finished)
    {
        QObject::connect(of(edit), &EntryField::finished, context, finished);
    }
    template<typename Context, typename Func>
    static void connect(QAbstractSpinBox *box, Context *context, Func finished)
    {
        QObject::connect(of(box), &EntryField::finished, context, finished);
    }

    // For a form set up on `owner`: each line edit whose editingFinished the
    // form connected by name to owner's on_<name>_editingFinished() slot
    // reaches that slot through the rule above instead.
    static void bindNamedSlots(QObject *owner);

    // First thing in a page's or dialog's destructor: no signal of its
    // children reaches it any more. Hiding the dying page takes the focus
    // from its field, whose slot would read the form just deleted.
    static void detachChildren(QObject *owner);

signals:
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EntryField(QWidget *field, QLineEdit *text);

    static EntryField *of(QLineEdit *edit);
    static EntryField *of(QAbstractSpinBox *box);
    template<typename Field>
    static EntryField *attach(Field *field, QLineEdit *text);
    void onEditingFinished();

    QLineEdit *text;
    QString shown;          // the text the program put in, or the user found
    bool returnKey = false; // the entry being finished is a Return
    bool running = false;
};
