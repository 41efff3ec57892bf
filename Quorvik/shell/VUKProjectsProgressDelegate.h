#pragma once

#include <cstdint>

// The owner of a download's progress sheet (the download dialog).
class VUKProjectsProgressDelegate {
public:
    virtual ~VUKProjectsProgressDelegate() = default;

    // The sheet has ended and gone: 1 after a complete download, 0 after a
    // cancel. The delegate may release the dialog here, with deleteLater().
    virtual void dialogEnededWithResult(std::int64_t result) = 0;
    // The user cancelled; sent before the sheet ends.
    virtual void cancel() = 0;
};
