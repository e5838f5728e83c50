#pragma once

#include <QString>
#include <Qt>

class QBoxLayout;
class QLabel;
class QToolButton;

// A picture and a caption laid into a form's tool button, which has no text
// of its own. The picture lets presses through and a label ignores them, so
// every press reaches the button underneath. The caption shows its source
// text until the first retranslate(), which looks it up in the context
// "QLabel". The widgets are children of the host button.
class CompositeButton
{
public:
    enum class Arrangement {
        IconBeforeCaption,   // side by side
        CaptionAboveIcon,
    };

    CompositeButton(QToolButton *host, const QString &iconPath, const char *caption, Qt::Alignment alignment,
                    int spacing, Arrangement arrangement = Arrangement::IconBeforeCaption);

    void retranslate();
    // Margins of the layout inside the host (3, 0, 0, 0 side by side, none
    // for a caption above its icon, unless set here).
    void setMargins(int left, int top, int right, int bottom);

    QToolButton *icon() const { return picture; }
    QLabel *caption() const { return label; }

private:
    const char *source;
    QToolButton *picture;
    QLabel *label;
    QBoxLayout *layout;
};
