#pragma once

#include <QLabel>
#include <QString>

// Band caption of the graphic equaliser: the caption written top to bottom
// along the left edge, tops of the letters to the right, in the label's own
// font and colour. The label's text is never painted.
class KT_Label : public QLabel
{
    Q_OBJECT

public:
    explicit KT_Label(QWidget *parent = nullptr);

    void setCaption(const QString &text);
    const QString &captionText() const { return caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption;
};
