#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The three bars of a download's progress sheet (project files, images,
// dictionaries) for each step the download reports: the running step's bar
// moves without a value, the others stand still, full for the steps done and
// empty for the ones to come.
class VUKProjectsProgressStates {
public:
    enum Bar { ProjectFiles = 0, Images = 1, Dictionaries = 2 };
    static constexpr std::int64_t Finished = 3;

    struct BarState {
        bool running = false; // indeterminate and animated
        int value = 0; // 0 to 100 while standing
    };
    using Bars = std::array<BarState, 3>;

    // The bars for steps 0 to 2; none for step 3 (the sheet ends with 1) and
    // for any other value (nothing changes).
    static std::optional<Bars> barsForState(std::int64_t state);
};
