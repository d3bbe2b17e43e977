#pragma once
// The names inside the settings file. They are the stored format: a file written by any
// release, or copied in from another machine, must read the same, so they never change,
// however odd they read.

namespace settings_format {

constexpr const char *kFileName = "trance.ini";

constexpr const char *kToolSection = "tool";
constexpr const char *kSuggestionKey = "edit1";  // the suggestion text, as typed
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
// as exactly "acknowledged=1" after the keys above. A file without it (a first run, or a file
// from a copy that never showed the notice) shows the notice again before the first flicker.
constexpr const char *kSafetySection = "safety";
constexpr const char *kAcknowledgedKey = "acknowledged";

} // namespace settings_format
