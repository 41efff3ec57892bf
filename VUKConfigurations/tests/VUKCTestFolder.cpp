/*
 * Puts test files into the private folder, either as a writable copy of the fixture or from given
 * bytes, and wraps records in the root element and namespace of a configuration.
 */
#include "VUKCTestFolder.h"

#include "VUKTestFiles.h"
#include "VUKTestPaths.h"

#include <QFile>

QString VUKCTestFolder::copyFixture(const QString &name) const
{
    const QString path = pathOf(name);
    // QFile::copy does not overwrite, so an earlier copy must go first.
    QFile::remove(path);
    EXPECT_TRUE(
        QFile::copy(VUKTestPaths::source(QStringLiteral("VUKConfigurations/tests/fixtures/P100_config.xml")), path));
    // A copy inherits the source's permissions, which may be read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString VUKCTestFolder::write(const QString &name, const QByteArray &contents) const
{
    const QString path = pathOf(name);
    VUKTestFiles::writeFile(path, contents);
    return path;
}

QByteArray VUKCTestFolder::document(const QByteArray &records)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<ProjectConfiguration xmlns=\"http://localhost/OstrelWebService/ProjectConfiguration\">\n"
        + records + "\n</ProjectConfiguration>\n";
}
