/*
 * Fills a host tool button with a transparent icon button and a caption label, held by a box
 * layout whose direction the constructor picks and whose margins can be changed later.
 */
#include "compositebutton.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

CompositeButton::CompositeButton(QToolButton *host, const QString &iconPath, const char *caption,
                                 Qt::Alignment alignment, int spacing, Arrangement arrangement)
    : source(caption)
    , picture(new QToolButton(host))
    , label(new QLabel(QString::fromUtf8(caption), host))
{
    picture->setIcon(QIcon(iconPath));
    picture->setAutoRaise(false);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setStyleSheet(QStringLiteral("background-color:transparent;"));
    label->setAlignment(alignment);
    label->setFont(QFont(QStringLiteral("微软雅黑")));

    if (arrangement == Arrangement::IconBeforeCaption) {
        picture->setMaximumWidth(20);
        // Passing the host installs the layout on it, so the host must not have a layout already.
        layout = new QHBoxLayout(host);
        layout->addWidget(picture);
        layout->addWidget(label);
        layout->setContentsMargins(3, 0, 0, 0);
    } else {
        layout = new QVBoxLayout(host);
        layout->addWidget(label);
        layout->addWidget(picture);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->setSpacing(spacing);
}

void CompositeButton::retranslate()
{
    // source is the caller's pointer, not a copy: the caption text must outlive this object, as a
    // string literal does.
    label->setText(QLabel::tr(source));
}

void CompositeButton::setMargins(int left, int top, int right, int bottom)
{
    layout->setContentsMargins(left, top, right, bottom);
}
