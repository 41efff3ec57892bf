#pragma once

// Told by the page view whenever its scale factor changes.
class VUKMediaImageViewDelegate {
public:
    virtual ~VUKMediaImageViewDelegate() = default;
    virtual void scaleFactorDidChange(double scale) = 0;
};
