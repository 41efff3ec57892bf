/*
 * Checks how a folder of handwriting samples is read. The index holds one sample per line, a
 * picture's name and its letters with a tab between, and a sample is listed only if its picture
 * lies in that same folder. Each row of the table becomes a test of its own, which writes an index
 * and pictures to a temporary folder and compares the letters found.
 */
#include "VUKHandwritingSamples.h"

#include "VUKTestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct IndexCase {
    const char *fault;
    // Null and empty differ here: for a null value no index file is written.
    QByteArray index; // null: no index at all
    QStringList pictures; // picture files present in the folder
    QStringList letters; // the samples found, in order
};

class VUKHandwritingSamplesIndex : public ::testing::TestWithParam<IndexCase> { };

TEST_P(VUKHandwritingSamplesIndex, ListsTheSamplesWhosePictureIsThere)
{
    const IndexCase &row = GetParam();
    QTemporaryDir folder;
    const QDir dir(folder.path());
    if (!row.index.isNull()) {
        ASSERT_TRUE(VUKTestFiles::writeFile(dir.filePath(QStringLiteral("samples.txt")), row.index));
    }
    // The content is not a real picture, as it is the file's presence that counts.
    for (const QString &picture : row.pictures)
        ASSERT_TRUE(VUKTestFiles::writeFile(dir.filePath(picture), "png"));
    QStringList found;
    for (const VUKHandwritingSamples::Sample &sample : VUKHandwritingSamples::samplesInFolder(folder.path())) {
        found.append(sample.letters);
        EXPECT_EQ(QFileInfo(sample.picturePath).dir(), dir) << row.fault;
        EXPECT_TRUE(QFileInfo(sample.picturePath).isFile()) << row.fault;
    }
    EXPECT_EQ(found, row.letters) << row.fault;
}

// For the name .. the file "...png" is really there, so that line is passed over for its name and
// not for a missing picture. The valid line at the end shows that reading goes on after a refused
// one.
INSTANTIATE_TEST_SUITE_P(Cases, VUKHandwritingSamplesIndex,
    ::testing::Values(IndexCase{"the index's order is kept", "ye\tye\ndouble-f\tffrancis\n", {"double-f.png", "ye.png"},
                          {"ye", "ffrancis"}},
        IndexCase{"letters with spaces stay whole", "minims\tu n m w\n", {"minims.png"}, {"u n m w"}},
        IndexCase{"no index: no samples, whatever pictures lie there", QByteArray(), {"ye.png"}, {}},
        IndexCase{"a sample whose picture is missing is passed over", "ye\tye\nminims\tu n\n", {"minims.png"}, {"u n"}},
        IndexCase{"a line without letters or without a tab is passed over", "ye\t\nminims\nij\tI J\n",
            {"ye.png", "minims.png", "ij.png"}, {"I J"}},
        IndexCase{"a name that leads out of the folder is passed over", "../ye\tye\nsub/x\tx\n..\tdots\nye\tye\n",
            {"ye.png", "...png"}, {"ye"}},
        IndexCase{"a line ending in CR LF keeps its letters clean", "ye\tye\r\n", {"ye.png"}, {"ye"}}));

} // namespace
