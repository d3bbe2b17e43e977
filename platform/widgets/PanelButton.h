#pragma once
// A panel used as a push button: a raised bevel around a centred caption; a click anywhere
// on it is the press. It never takes the keyboard focus.

#include "platform/widgets/Colours.h"

#include <QWidget>

namespace platform {

class PanelButton : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, Single };

    explicit PanelButton(QWidget *parent);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Colour colour() const { return m_colour; }
    void setColour(Colour colour);
    void setBorder(Border border);
    void setBevelWidth(int width);
    int bevelWidth() const { return m_bevel; }
    // Takes its colour from the parent (and follows it) instead of its own.
    void setParentColor(bool follow);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString m_caption;
    Colour m_colour = colours::buttonFace;
    Border m_border = Border::None;
    int m_bevel = 5;
    bool m_parentColor = false;
    bool m_pressed = false;
};

} // namespace platform
