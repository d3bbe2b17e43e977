#include "platform/widgets/Fonts.h"

#include <QWidget>

namespace platform {

QFont makeFont(const FontSpec &spec)
{
    QFont font(QString::fromLatin1(spec.family));
    font.setPixelSize(spec.height);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

void applyFont(QWidget *widget, const FontSpec &spec)
{
    widget->setFont(makeFont(spec));
    QPalette p = widget->palette();
    const QColor c = toQColor(spec.color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget->setPalette(p);
}

} // namespace platform
