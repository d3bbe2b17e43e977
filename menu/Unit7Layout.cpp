// The menu window's designed layout, one row per control.

#include "menu/Unit7.h"

#include "platform/Layout.h"

using namespace platform;

namespace {

const FontSpec kHeading{"MS Sans Serif", 21, true, false, clWhite};
const FontSpec kModeFont{"MS Sans Serif", 13, false, false, clWindowText};
const FontSpec kFormFont{"MS Sans Serif", 11, false, false, clWindowText};
// Differs from kModeFont only in its colour.
const FontSpec kWhite13{"MS Sans Serif", 13, false, false, clWhite};

using Border = PanelButton::Border;

} // namespace

// Sets the window's own properties first, then makes the components, the controls and last the tab
// order, which needs its four widgets to exist. Controls made with new get the window as parent,
// so Qt deletes them with it and the member pointers own nothing.
void TForm7::createControls()
{
    setCaption(QStringLiteral("Menu"));
    setWindowIcon(QIcon(QStringLiteral(":/window-icon.png")));
    setColor(clMenuHighlight);
    setFont(makeFont(kFormFont));
    // The coordinates below are laid out for this width of 788: Label8 reaches 416 + 369 = 785,
    // which leaves 3 to spare.
    setDesignedGeometry(4, 2, 788, 541);
    // The timer handlers use controls that are still null here, so no timer may be started before
    // this method is done.
    createComponents();

    Image3 = new Image(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(48, 40, 177, 201);
    // A path starting with ":/" names a Qt resource, so this picture is built into the program and
    // is not searched for like the mode pictures.
    Image3->setPicture(builtInPicture(QStringLiteral(":/portrait.jpg")));
    Image2 = new Image(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(552, 32, 225, 193);
    Image2->setPicture(builtInPicture(QStringLiteral(":/bull.jpg")));

    // A row ties a member pointer to its place, look and click handler. The mode buttons step by
    // 48 (40, 88, 136) and are 41 high, which leaves gaps of 7. Panel4 ends at 240 + 49 = 289 and
    // Panel5 starts at 496, so both keep the same 7 from Panel2, which spans 296 to 489.
    buildPanels<TForm7>(this, this, {
        {&TForm7::Panel1, "Panel1", {296, 40, 193, 41}, QStringLiteral("Trance relaxation"), clSkyBlue,
         Border::Single, {"Arial", 13}, &TForm7::Panel1Click},
        {&TForm7::Panel2, "Panel2", {296, 88, 193, 41}, QStringLiteral("Energy and cheerfulness"), clSkyBlue,
         Border::Single, kModeFont, &TForm7::Panel2Click},
        {&TForm7::Panel3, "Panel3", {296, 136, 193, 41}, QStringLiteral("Meditation and creativ"), clSkyBlue,
         Border::Single, kModeFont, &TForm7::Panel3Click},
        {&TForm7::Panel4, "Panel4", {240, 88, 49, 41}, QStringLiteral("Play"), clLime, Border::Single, kFormFont,
         &TForm7::Panel4Click},
        {&TForm7::Panel5, "Panel5", {496, 88, 49, 41}, QStringLiteral("Stop"), clRed, Border::None, kFormFont,
         &TForm7::Panel5Click},
        {&TForm7::Panel9, "Panel9", {296, 472, 81, 33}, QStringLiteral("Licence"), clSkyBlue, Border::Single,
         kFormFont, &TForm7::Panel9Click},
        {&TForm7::Panel10, "Panel10", {384, 472, 81, 33}, QStringLiteral("Color form"), clSkyBlue, Border::Single,
         kFormFont, &TForm7::Panel10Click},
        {&TForm7::Panel11, "Panel11", {480, 472, 81, 33}, QStringLiteral("Color button"), clSkyBlue,
         Border::Single, kFormFont, &TForm7::Panel11Click},
    });

    // Label9 starts as "00:00", but the first player tick writes "0:01", since minutes are not
    // padded. Label8 stays blank until a track name is set.
    buildLabels<TForm7>(this, this, {
        {&TForm7::Label2, "Label2", {88, 8}, QStringLiteral("Energy of life"), kHeading},
        {&TForm7::Label5, "Label5", {360, 8}, QStringLiteral("Trance"), kHeading},
        {&TForm7::Label1, "Label1", {632, 0}, QStringLiteral("Power"), kHeading},
        {&TForm7::Label3, "Label3", {344, 216}, QStringLiteral("Play List"), kHeading},
        {&TForm7::Label9, "Label9", {344, 384, 45, 24}, QStringLiteral("00:00"), {"MS Sans Serif", 19, false, false, clWhite}},
        {&TForm7::Label8, "Label8", {416, 384, 369, 19}, QStringLiteral("     "),
         {"MS Sans Serif", 16, false, false, clWhite}, true, Sizing::Fixed},
        // The one opaque label: it paints the window's colour itself.
        {&TForm7::Label4, "Label4", {17, 410}, QStringLiteral("Text suggestion"),
         {"MS Sans Serif", 13, true, false, clWhite}, false},
        {&TForm7::Label6, "Label6", {344, 520}, QStringLiteral("Counter"), {"MS Sans Serif", 11, false, false, clWhite}},
        {&TForm7::Label7, "Label7", {424, 520}, QStringLiteral("0"), {"MS Sans Serif", 11, false, false, clWhite}},
    });

    ShellTreeView1 = new FolderTree(this);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setGeometry(24, 248, 345, 113);
    // The handler refills ListBox1, which is created only below, so nothing in between may change
    // the selected folder.
    connect(ShellTreeView1, &FolderTree::selectionChanged, this, handler(this, &TForm7::ShellTreeView1Change));

    ListBox1 = new ListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(416, 248, 361, 113);
    // At 13 a row, the height of 113 has room for eight whole rows (8 x 13 = 104).
    ListBox1->setItemHeight(13);
    // A click plays the track at once. Moving on at a track's end does not depend on this signal:
    // Timer6Timer sets the index and calls Play() itself.
    connect(ListBox1, &ListBox::userClicked, this, handler(this, &TForm7::ListBox1Click));

    SpeedButton1 = new FlatButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(208, 376, 89, 33);
    // The caption is also the button's state: SpeedButton1Click compares it with exactly "Play".
    // With another text here the first click would take the stop branch.
    SpeedButton1->setCaption(QStringLiteral("Play"));
    applyFont(SpeedButton1, kWhite13);
    connect(SpeedButton1, &FlatButton::clicked, this, handler(this, &TForm7::SpeedButton1Click));

    // Read only when the last track ends, so ticking it during playback still counts.
    CheckBox1 = new QCheckBox(QStringLiteral("Replay all"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(512, 408, 113, 17);
    // A button fills with its Button role by default; this one paints the window's colour.
    CheckBox1->setBackgroundRole(QPalette::Window);
    // Qt fills the background by itself only with this on; the role above merely picks the colour.
    CheckBox1->setAutoFillBackground(true);
    applyFont(CheckBox1, kWhite13);

    // ShowSuggestion flashes this text as it stands, so "Text" is shown until something replaces
    // it.
    Edit1 = new QLineEdit(QStringLiteral("Text"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(17, 434, 761, 21);
    Edit1->setFont(makeFont(kFormFont));

    // Keyboard focus: the suggestion box, the play list, the folder tree, "Replay all".
    setTabOrder(Edit1, ListBox1);
    // Each call places its second widget after its first, so the pairs must follow the chain in
    // order.
    setTabOrder(ListBox1, ShellTreeView1);
    setTabOrder(ShellTreeView1, CheckBox1);
}
