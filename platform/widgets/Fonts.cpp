#include "platform/widgets/Fonts.h"

#include <QWidget>

namespace platform {

// "MS Sans Serif" was a bitmap face; DejaVu Sans is about 10 % wider, which the layouts'
// boxes allow for. Liberation Serif and Sans keep Times New Roman's and Arial's metrics.
const DesignedFamily kDesignedFamilies[3] = {
    {"MS Sans Serif", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
};

void useDesignedFamilies()
{
    for (const DesignedFamily &f : kDesignedFamilies) {
        const QString designed = QString::fromLatin1(f.designed);
        QFont::removeSubstitutions(designed); // a second application object in the tests
        QFont::insertSubstitution(designed, QString::fromLatin1(f.installed));
    }
}

QFont makeFont(const FontSpec &spec)
{
    QFont font(QString::fromLatin1(spec.family));
    font.setPixelSize(spec.height);
    font.setWeight(spec.weight);
    font.setStyle(spec.style);
    return font;
}

void applyFont(QWidget *widget, const FontSpec &spec)
{
    widget->setFont(makeFont(spec));
    QPalette p = widget->palette();
    const QColor c = toQColor(spec.colour);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget->setPalette(p);
}

} // namespace platform
