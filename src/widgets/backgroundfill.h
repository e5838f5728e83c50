#pragma once

#include <QColor>
#include <QObject>

class QWidget;

// Fills a plain container's background with one colour before the container
// paints. A style sheet that only sets a background would do the same, but
// every widget below it would then be styled through a style-sheet style:
// each page moved in under it is polished again, subtree by subtree.
class BackgroundFill : public QObject
{
public:
    // Owned by `widget`.
    static BackgroundFill *install(QWidget *widget, const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BackgroundFill(QWidget *widget, const QColor &colour);

    QWidget *target;
    QColor colour;
};
