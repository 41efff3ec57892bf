/*
 * Turns the set's image names into the file addresses and pop-up entries of its pages; both lists
 * leave out name 0, so position p in either stands for image p + 1.
 */
#include "VUKArbitrationImages.h"

#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKStringFormat.h"

#include <QDir>

namespace VUKArbitrationImages {

QList<QUrl> urls(const VUKBatchInfo &batchInfo)
{
    QList<QUrl> list;
    for (qint64 i = 1; i < batchInfo.imageNames().size(); ++i)
        list.append(url(batchInfo, i));
    return list;
}

QStringList entries(const VUKBatchInfo &batchInfo)
{
    QStringList list;
    // Three names make two entries, 1 of 2 and 2 of 2; an empty list gives -1 here and the loop
    // does not run.
    const qint64 images = batchInfo.imageNames().size() - 1;
    for (qint64 i = 1; i <= images; ++i)
        list.append(VUKStringFormat::format(VUKBundle::text("DocumentNo"), {i, images}));
    return list;
}

QUrl url(const VUKBatchInfo &batchInfo, qint64 index)
{
    const QStringList &names = batchInfo.imageNames();
    if (names.size() < 2 || index < 1 || index >= names.size())
        return {};
    return QUrl::fromLocalFile(QDir(batchInfo.imagePath()).filePath(names.at(index)));
}

} // namespace VUKArbitrationImages
