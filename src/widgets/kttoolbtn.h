#pragma once

#include <QPixmap>
#include <QString>
#include <QToolButton>

// Tool button that paints a caption above a fixed 100 x 20 picture instead
// of its own frame, icon and text.
class KTToolBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit KTToolBtn(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPixmap m_picture;
    QString m_caption;
};
