/*
 * Keeps one zoom per project in a single preferences map, under the project's id. The same check
 * of mode and scale guards reading and writing, so an entry that fails it reads as none and such a
 * zoom is not stored either.
 */
#include "VUKPageZoomMemory.h"

#include "VUKImageGeometry.h"
#include "VUKUserDefaults.h"

#include <QVariantMap>

#include <cmath>

namespace {

const QString kKey = QStringLiteral("PageZoomByProject");

bool isShownZoom(std::int32_t mode, double scale)
{
    const bool knownMode = (mode >= VUKImageGeometry::FitImage && mode < VUKImageGeometry::ZoomListCount)
        || mode == VUKImageGeometry::TypedZoom || mode == VUKImageGeometry::ZoomIn || mode == VUKImageGeometry::ZoomOut;
    return knownMode && std::isfinite(scale) && scale >= 0.01 && scale <= 10.0;
}

} // namespace

std::optional<VUKPageZoomMemory::Zoom> VUKPageZoomMemory::zoomForProject(const QString &projectId) const
{
    if (projectId.isEmpty())
        return std::nullopt;
    const QVariantMap stored = m_defaults.objectForKey(kKey).toMap().value(projectId).toMap();
    bool modeRead = false;
    bool scaleRead = false;
    const int mode = stored.value(QStringLiteral("mode")).toInt(&modeRead);
    const double scale = stored.value(QStringLiteral("scale")).toDouble(&scaleRead);
    if (!modeRead || !scaleRead || !isShownZoom(mode, scale))
        return std::nullopt;
    return Zoom{mode, scale};
}

void VUKPageZoomMemory::remember(const QString &projectId, Zoom zoom)
{
    // An unchanged zoom is not written again.
    if (projectId.isEmpty() || !isShownZoom(zoom.mode, zoom.scale) || zoomForProject(projectId) == zoom)
        return;
    // The whole map is read and set back, so the other projects' entries survive.
    QVariantMap projects = m_defaults.objectForKey(kKey).toMap();
    projects.insert(projectId, QVariantMap{{QStringLiteral("mode"), zoom.mode}, {QStringLiteral("scale"), zoom.scale}});
    m_defaults.setObject(kKey, projects);
}

std::int32_t VUKPageZoomMemory::modeToRestore(const Zoom &zoom)
{
    return zoom.mode < VUKImageGeometry::ZoomListCount ? zoom.mode : std::int32_t(VUKImageGeometry::TypedZoom);
}
