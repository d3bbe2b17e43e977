#pragma once
// A flat push button with no background or border of its own: a thin raised edge while the
// mouse is over it, a sunken edge while it is pressed. It never takes the keyboard focus.

#include <QWidget>

namespace platform {

class FlatButton : public QWidget {
    Q_OBJECT
public:
    explicit FlatButton(QWidget *parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_caption;
    bool m_hover = false;
    bool m_pressed = false;
};

} // namespace platform
