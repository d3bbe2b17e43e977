/*
 * Passes the title to the application and then seven form variables, one createForm call apiece;
 * the sequence of those calls matters, since the first one settles the main window.
 */
#include "app/ProgramWindows.h"

#include "menu/Unit7.h"
#include "platform/Application.h"
#include "stimulation/Unit2.h"
#include "stimulation/Unit5.h"
#include "windows/Unit1.h"
#include "windows/Unit11.h"
#include "windows/Unit4.h"
#include "windows/Unit6.h"

const char *const kApplicationTitle = "Mirvane \"Solenne\"";

void createProgramWindows(platform::Application &app)
{
    app.setTitle(QString::fromUtf8(kApplicationTitle));
    app.createForm(Form1);
    app.createForm(AboutBox);
    app.createForm(Form2);
    app.createForm(Form5);
    app.createForm(Form6);
    app.createForm(Form7);
    app.createForm(Form11);
}
