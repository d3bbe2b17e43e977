#pragma once
// The colour chooser for tests: answers from a script instead of a modal loop, and records
// what each opening offered.

#include "platform/widgets/ColourChooser.h"

#include <deque>
#include <vector>

namespace testing_support {

class ScriptedColourChooser final : public platform::ColourChooser {
public:
    struct Answer {
        std::optional<QColor> colour;                  // nothing: the user cancels
        std::vector<std::pair<int, QColor>> defines{}; // custom slots the user fills in first
    };

    void confirm(QColor colour, std::vector<std::pair<int, QColor>> defines = {})
    {
        answers.push_back({colour, std::move(defines)});
    }
    void cancel(std::vector<std::pair<int, QColor>> defines = {})
    {
        answers.push_back({std::nullopt, std::move(defines)});
    }

    // With no answer left the user cancels.
    std::optional<QColor> choose(QColor initial, std::array<QColor, 16> &custom) override
    {
        offered.push_back(initial);
        offeredCustom.push_back(custom);
        if (answers.empty())
            return std::nullopt;
        Answer a = answers.front();
        answers.pop_front();
        // The user may fill in custom slots and still cancel: the slots are scribbled on
        // either way, and the ColourChoice has to keep its own on a cancel.
        for (const auto &[slot, colour] : a.defines)
            custom[size_t(slot)] = colour;
        return a.colour;
    }

    std::deque<Answer> answers;
    std::vector<QColor> offered;
    std::vector<std::array<QColor, 16>> offeredCustom;
};

} // namespace testing_support
