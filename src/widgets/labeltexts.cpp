/*
 * Translates each source text and gives it to its widget through the setter that fits its type; a
 * null pointer or a widget of another type is passed over.
 */
#include "labeltexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace LabelTexts {

void apply(std::initializer_list<Text> texts)
{
    for (const Text &t : texts) {
        const QString text = QLabel::tr(t.second);
        if (auto *label = qobject_cast<QLabel *>(t.first))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(t.first))
            button->setText(text);
        else if (auto *box = qobject_cast<QGroupBox *>(t.first))
            box->setTitle(text);
    }
}

} // namespace LabelTexts
