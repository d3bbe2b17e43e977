// The personal settings: loaded when the window is created, saved when it is destroyed,
// and the two colour choosers.

#include "menu/Unit7.h"

#include "platform/Application.h"
#include "platform/IntConv.h"
#include "platform/Places.h"
#include "platform/Profile.h"

using namespace platform;

namespace {

// The buttons whose colours are settings, in the order they are read, written and recoloured.
struct ButtonSetting {
    PanelButton *TForm7::*button;
    const char *section;
};

const ButtonSetting kButtons[] = {
    {&TForm7::Panel1, "Form7Panel1."},   {&TForm7::Panel2, "Form7Panel2."},   {&TForm7::Panel3, "Form7Panel3."},
    {&TForm7::Panel9, "Form7Panel9."},   {&TForm7::Panel10, "Form7Panel10."}, {&TForm7::Panel11, "Form7Panel11."},
};

const QString kTool = QStringLiteral("tool");
const QString kColor = QStringLiteral("Color");

IniFile settingsFile()
{
    return IniFile(Application::instance().services().programFolder + QStringLiteral("trance.ini"));
}

} // namespace

void TForm7::FormCreate()
{
    {
        const IniFile ini = settingsFile();
        Edit1->setText(ini.readString(kTool, QStringLiteral("edit1"), QString()));
        setColor(ini.readInteger(QStringLiteral("Form7"), kColor, Color()));
        for (const ButtonSetting &b : kButtons) {
            PanelButton *button = this->*b.button;
            button->setColor(ini.readInteger(QString::fromLatin1(b.section), kColor, button->Color()));
        }
        Label7->setCaption(ini.readString(kTool, QStringLiteral("label7"), QStringLiteral("0")));
        // Nothing to release: the file is read afresh at every call and never held open.
    }
    // The start is counted here, whether or not the menu is ever opened. A counter that is
    // not a number raises, and the caption keeps the stored text (it is saved back as it is).
    // Like the 32-bit counter it stands in for, it wraps past the largest value.
    const qint32 starts = strToInt(Label7->Caption());
    Label7->setCaption(intToStr(qint32(quint32(starts) + 1u)));
}

void TForm7::FormDestroy()
{
    // Written unconditionally, key by key; a failing write raises and the keys after it are
    // not written.
    if (Application::instance().services().makeProgramFolder)
        makeFolder(Application::instance().services().programFolder);
    IniFile ini = settingsFile();
    ini.writeString(kTool, QStringLiteral("edit1"), Edit1->text());
    ini.writeInteger(QStringLiteral("Form7"), kColor, Color());
    for (const ButtonSetting &b : kButtons)
        ini.writeInteger(QString::fromLatin1(b.section), kColor, (this->*b.button)->Color());
    ini.writeString(kTool, QStringLiteral("label7"), Label7->Caption());
}

void TForm7::Panel10Click()
{
    if (ColorDialog2->Execute())
        setColor(ColorDialog2->Color());
}

void TForm7::Panel11Click()
{
    if (!ColorDialog3->Execute())
        return;
    for (const ButtonSetting &b : kButtons)
        (this->*b.button)->setColor(ColorDialog3->Color());
}
