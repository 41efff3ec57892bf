#pragma once

#include <QList>
#include <QString>

// The handwriting sample pictures of the handwriting palette, as the build
// draws them into the resource folder's "handwriting" folder: an index,
// "samples.txt", of "name<TAB>letters" lines in the order the palette shows
// them, and a picture "<name>.png" each. A line that is not of that form, or
// whose name could reach outside the folder, or whose picture is missing, is
// passed over, so a damaged folder shows fewer samples rather than none.
class VUKHandwritingSamples {
public:
    struct Sample {
        QString letters; // what the picture shows, for its tooltip and accessible name
        QString picturePath;
        friend bool operator==(const Sample &, const Sample &) = default;
    };

    // The samples of `folder`, in the index's order; none without an index.
    static QList<Sample> samplesInFolder(const QString &folder);
};
