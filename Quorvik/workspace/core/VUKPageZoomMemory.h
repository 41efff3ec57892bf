#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class VUKUserDefaults;

// The zoom of the page image that the keyer last chose for a project, kept in
// the preferences ("PageZoomByProject": project id to mode and scale) so that
// every page of the project's sets, and the next start, opens at it instead of
// a fixed zoom. A stored value that is not a zoom the page can show (an
// unknown mode, a scale outside 1 % to 1000 %) is as none.
class VUKPageZoomMemory {
public:
    struct Zoom {
        std::int32_t mode = 0; // a VUKImageGeometry::ZoomMode
        double scale = 1.0; // the scale it gave; what a typed or stepped zoom comes back to
        friend bool operator==(const Zoom &, const Zoom &) = default;
    };

    explicit VUKPageZoomMemory(VUKUserDefaults &defaults) : m_defaults(defaults) { }

    std::optional<Zoom> zoomForProject(const QString &projectId) const;
    // Nothing is kept for a set without project.
    void remember(const QString &projectId, Zoom zoom);

    // The zoom mode to set again for `zoom`: a listed or fitting mode as it
    // is; a typed or stepped one as the typed scale it reached.
    static std::int32_t modeToRestore(const Zoom &zoom);

private:
    VUKUserDefaults &m_defaults;
};
