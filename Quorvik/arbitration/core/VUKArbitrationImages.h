#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class VUKBatchInfo;

// The page images of the open set as both arbitration modes show them. Index
// 0 of the set's image names holds a placeholder: images count from 1.
namespace VUKArbitrationImages {

// The file addresses of the images from index 1 on (the image viewer's list).
QList<QUrl> urls(const VUKBatchInfo &batchInfo);
// One entry per image for the image pop-up: "Image n of m".
QStringList entries(const VUKBatchInfo &batchInfo);
// The address of image `index`; none with fewer than two image names or an
// index outside them.
QUrl url(const VUKBatchInfo &batchInfo, qint64 index);

} // namespace VUKArbitrationImages
