/*
 * Holds the notice's texts and puts the question through the application's confirm dialog. The
 * answer is not remembered here, so asking only once is up to the caller.
 */
#include "menu/SafetyNotice.h"

#include "platform/application/Application.h"
#include "platform/application/Dialogs.h"

using namespace platform;

const char *const kSafetyNoticeText =
    "Warning: flashing light.\n\n"
    "The modes flash red and green over the whole screen, 2 to 8 times a second. Flashing at "
    "these rates can trigger seizures in people with photosensitive epilepsy. Do not start a mode "
    "if you or anyone in your family has epilepsy, and stop at once if you feel dizzy or unwell.\n\n"
    "Escape leaves a mode at once, and so does a click on the light, then one on the picture.";
// The button labels are decoded as Latin-1 below, the notice as UTF-8; a label with other
// characters needs its decoding changed too.
const char *const kSafetyNoticeStart = "Start";
const char *const kSafetyNoticeCancel = "Cancel";

bool confirmFlashingLight()
{
    Application &app = Application::instance();
    // May be null; the && below then answers false without calling confirm().
    ConfirmDialog *dialog = app.services().confirmDialog.get();
    // Without a box to ask in there is no acknowledgement, and nothing flashes.
    return dialog
           && dialog->confirm(app.title(), QString::fromUtf8(kSafetyNoticeText),
                              QString::fromLatin1(kSafetyNoticeStart), QString::fromLatin1(kSafetyNoticeCancel));
}
