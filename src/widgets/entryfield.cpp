#include "entryfield.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>

#include <type_traits>

EntryField::EntryField(QWidget *field, QLineEdit *text_, bool spinBox_)
    : QObject(field)
    , text(text_)
    , shown(text_->text())
    , spinBox(spinBox_)
{
    if (spinBox) {
        // The box writes its own text quietly (a step, the wheel, the
        // program's setValue): only the user's typing is an entry to finish.
        QObject::connect(text, &QLineEdit::textEdited, this, [this] { typed = true; });
        return;
    }
    // A text set by the program leaves the field unmodified; a typed one
    // does not.
    QObject::connect(text, &QLineEdit::textChanged, this, [this] {
        if (!text->isModified())
            shown = text->text();
    });
    field->installEventFilter(this);
}

template<typename Field>
EntryField *EntryField::attach(Field *field, QLineEdit *text)
{
    if (auto *entry = field->template findChild<EntryField *>(QString(), Qt::FindDirectChildrenOnly))
        return entry;
    auto *entry = new EntryField(field, text, std::is_base_of<QAbstractSpinBox, Field>::value);
    QObject::connect(field, &Field::editingFinished, entry, &EntryField::onEditingFinished);
    return entry;
}

EntryField *EntryField::of(QLineEdit *edit)
{
    return attach(edit, edit);
}

EntryField *EntryField::of(QAbstractSpinBox *box)
{
    return attach(box, box->findChild<QLineEdit *>());
}

bool EntryField::eventFilter(QObject *watched, QEvent *event)
{
    // What a line edit shows when the user comes is what he found, even
    // when the program put it there with the signals blocked.
    if (event->type() == QEvent::FocusIn)
        shown = text->text();
    // Both arrive before the field reports the end of the entry they cause.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        returnKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    } else if (event->type() == QEvent::FocusOut) {
        returnKey = false;
    }
    return QObject::eventFilter(watched, event);
}

void EntryField::onEditingFinished()
{
    // A slot that takes the focus away finishes its own entry once more.
    if (running)
        return;
    if (spinBox ? !typed : !returnKey && !text->isModified() && text->text() == shown)
        return;
    returnKey = false;
    typed = false;
    const QPointer<EntryField> alive(this);
    running = true;
    emit finished();
    if (!alive)
        return;
    running = false;
    // What the slot left in the field counts as shown, so passing through
    // it later finishes nothing.
    text->setModified(false);
    shown = text->text();
}

void EntryField::bindNamedSlots(QObject *owner)
{
    const QMetaObject *meta = owner->metaObject();
    const QMetaMethod signal = QMetaMethod::fromSignal(&QLineEdit::editingFinished);
    const auto edits = owner->findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        const QByteArray name = "on_" + edit->objectName().toLatin1() + "_editingFinished()";
        const int index = meta->indexOfSlot(name.constData());
        if (edit->objectName().isEmpty() || index < 0)
            continue;
        const QMetaMethod slot = meta->method(index);
        if (!QObject::disconnect(edit, signal, owner, slot))
            continue;
        connect(edit, owner, [owner, slot] { slot.invoke(owner, Qt::DirectConnection); });
    }
}

void EntryField::detachChildren(QObject *owner)
{
    const auto children = owner->findChildren<QObject *>();
    for (QObject *child : children)
        QObject::disconnect(child, nullptr, owner, nullptr);
}
