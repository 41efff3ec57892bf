#pragma once

// Told when the user starts and ends dragging a guide or the auto-guide band.
class VUKGuideDraggingSessionDelegate {
public:
    virtual ~VUKGuideDraggingSessionDelegate() = default;
    virtual void guideDraggingSessionDidStart() = 0;
    virtual void guideDraggingSessionDidEnd() = 0;
};
