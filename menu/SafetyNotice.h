#pragma once
// The notice before the first flicker. The modes flash the whole screen red and green two to
// eight times a second, the range in which flashing light, saturated red above all, can
// trigger seizures in people with photosensitive epilepsy; so the first mode start of a
// settings file's life asks for an acknowledgement before anything flashes.

#include <QString>

// What the notice says: the warning, and how to leave a mode.
extern const char *const kSafetyNoticeText;
extern const char *const kSafetyNoticeStart;
extern const char *const kSafetyNoticeCancel;

// Shows the notice, modal, with the application title as caption. True only for "Start";
// "Cancel", Escape and closing the box all answer false.
bool confirmFlashingLight();
