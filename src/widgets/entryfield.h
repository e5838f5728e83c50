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
// Here an entry in a line edit is finished on Return, always, and on a loss
// of the focus only when the user edited the text the program last put
// there. A spin box reports each new value itself, so its entry is finished
// only when the user typed in it since the last one: a step, the wheel or
// the program's setValue leaves nothing to finish.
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
    EntryField(QWidget *field, QLineEdit *text, bool spinBox);

    static EntryField *of(QLineEdit *edit);
    static EntryField *of(QAbstractSpinBox *box);
    template<typename Field>
    static EntryField *attach(Field *field, QLineEdit *text);
    void onEditingFinished();

    QLineEdit *text;
    QString shown;          // the text the program put in, or the user found
    bool returnKey = false; // the entry being finished is a Return
    const bool spinBox;
    bool typed = false;     // spin box: typed in since the last entry
    bool running = false;
};
