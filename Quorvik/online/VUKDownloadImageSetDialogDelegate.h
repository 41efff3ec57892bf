#pragma once

#include <cstdint>

// The owner of a download dialog (the image-set mode): told once how the
// dialog ended, 1 after image sets were downloaded (read downloadedImageSet()
// then) and 0 after Cancel or when the user was no longer signed in.
class VUKDownloadImageSetDialogDelegate {
public:
    virtual ~VUKDownloadImageSetDialogDelegate() = default;
    virtual void dialogDidEndWithCode(std::int64_t code) = 0;
};
