#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVector>

class QWidget;

// Paints the picture of the channel on show over a panel's own background,
// stretched over the whole panel like a border image. A style-sheet rule
// per channel would do the same, but every control inside the panel would
// then match those rules at each polish, which makes a page slow to build.
class ChannelBackdrop : public QObject
{
    Q_OBJECT

public:
    // One picture per channel index; the panel is not owned.
    ChannelBackdrop(QWidget *panel, const QStringList &images);

    // The picture of channel `index`, or none for an index without one.
    void show(int index);
    int shownIndex() const { return index; }
    QString shownImage() const { return images.value(index); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *panel;
    QStringList images;
    QVector<QIcon> icons;
    int index = -1;
};
