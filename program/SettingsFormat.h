#pragma once
// The names inside the settings file. They are the stored format, read and written by every
// earlier version: they must not change, however odd they read.

namespace settings_format {

constexpr const char *kFileName = "trance.ini";

constexpr const char *kToolSection = "tool";
constexpr const char *kSuggestionKey = "edit1"; // the suggestion text, as typed
constexpr const char *kStartCountKey = "label7"; // the start counter, as its decimal text

constexpr const char *kColourKey = "Color"; // in each of the sections below
constexpr const char *kMenuWindowSection = "Form7";
constexpr const char *kTranceButtonSection = "Form7Panel1.";
constexpr const char *kEnergyButtonSection = "Form7Panel2.";
constexpr const char *kMeditationButtonSection = "Form7Panel3.";
constexpr const char *kLicenceButtonSection = "Form7Panel9.";
constexpr const char *kWindowColourButtonSection = "Form7Panel10.";
constexpr const char *kButtonColourButtonSection = "Form7Panel11.";

// Present only once the user has answered the flashing-light notice with "Start", written
// as exactly "acknowledged=1" after the keys above. A file without it, as every file of
// earlier versions is, shows the notice again before the first flicker.
constexpr const char *kSafetySection = "safety";
constexpr const char *kAcknowledgedKey = "acknowledged";

} // namespace settings_format
