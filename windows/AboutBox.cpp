#include "windows/AboutBox.h"

#include "platform/widgets/Layout.h"

using namespace platform;

namespace {

const FontSpec kFormFont{"MS Sans Serif", 11};

} // namespace

void AboutBox::createControls()
{
    setUp(QStringLiteral("About Program"), Qt::Dialog, colours::skyBlue);
    setFixedSize(298, 213);
    openCentred();

    panel = new BevelPanel(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(8, 8, 281, 161);
    panel->setColour(colour());

    programIcon = new PictureView(panel);
    programIcon->setObjectName(QStringLiteral("programIcon"));
    programIcon->setGeometry(8, 8, 65, 57);
    programIcon->setMode(PictureView::Mode::Stretch);
    programIcon->setPicture(builtInPicture(QStringLiteral(":/about.png")));

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    // The labels are opaque and paint the panel's colour, so they follow it. The wrapped ones
    // keep their designed boxes.
    // clang-format off
    buildLabels<AboutBox>(this, panel, {
        {&AboutBox::productName, "productName", {96, 8, 83, 39},
         QStringLiteral("Programme          Mirvane \"Solenne\" "), kFormFont,
         Background::Opaque, Sizing::Fixed, left, Wrap::Yes},
        {&AboutBox::version, "version", {104, 64, 25, 13}, QStringLiteral("V 1.0"), kFormFont, Background::Opaque},
        {&AboutBox::copyright, "copyright", {8, 100, 265, 13}, QStringLiteral("Studio Kordalis, Lake Vellmar"),
         kFormFont, Background::Opaque, Sizing::Fixed, centred},
        // Designed 72, 136; 119 x 13: widened about the same centre, so that the line still fits
        // in the wider fonts that stand in for "MS Sans Serif" here.
        {&AboutBox::comments, "comments", {8, 136, 247, 13}, QStringLiteral("Programme for relaxation."), kFormFont,
         Background::Opaque, Sizing::Fixed, centred, Wrap::Yes},
    });
    // clang-format on

    addCloseButton(this, {105, 180});
}

void AboutBox::applyColour()
{
    InfoWindow::applyColour();
    if (panel)
        panel->setColour(colour());
}
