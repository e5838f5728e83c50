#include "labeltexts.h"

#include <QAbstractButton>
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
    }
}

} // namespace LabelTexts
