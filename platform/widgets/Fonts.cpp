#include "platform/widgets/Fonts.h"

#include <QFontDatabase>
#include <QWidget>
#include <cstring>
#include <iterator>
#include <optional>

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

namespace {

// The family to ask Qt for: the installed one a designed family stands for, where it is there.
// Asked by a name it does not know, Qt finds the font through the substitution only after
// fontconfig has sorted every font of the machine for that name's fallbacks and again for the
// installed family's, for each style: most of the fonts' cost at start. Asked by its own name,
// the family is found at once, and its fallbacks are sorted only when a character is missing.
QString familyToAsk(const char *family)
{
    static std::optional<bool> installed[std::size(kDesignedFamilies)];
    for (size_t i = 0; i < std::size(kDesignedFamilies); ++i) {
        const DesignedFamily &f = kDesignedFamilies[i];
        if (std::strcmp(family, f.designed) != 0)
            continue;
        if (!installed[i])
            installed[i] = QFontDatabase::families().contains(QString::fromLatin1(f.installed));
        return QString::fromLatin1(*installed[i] ? f.installed : f.designed);
    }
    return QString::fromLatin1(family);
}

} // namespace

QFont makeFont(const FontSpec &spec)
{
    QFont font(familyToAsk(spec.family));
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
