#pragma once

#include <QWidget>

#include <initializer_list>
#include <utility>

// Texts that code sets at run time are looked up in the one shared context
// "QLabel", whatever class sets them. Mark each source with
// QT_TRANSLATE_NOOP("QLabel", ...) so the catalogues list it.
namespace LabelTexts {

using Text = std::pair<QWidget *, const char *>;

// Sets the text of each label or button, or the title of each group box, to
// its source's translation.
void apply(std::initializer_list<Text> texts);

} // namespace LabelTexts
