/*
 * Builds a temporary resource folder for a test and points the main bundle at it on request. The
 * constructor writes Info.plist at once, writeStrings() adds tables, and install() may come before
 * or after those writes, since it only sets the path.
 */
#include "VUKTestResources.h"

#include "VUKBundle.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using VUKTestFiles::writeFile;

VUKTestResources::VUKTestResources(const QString &bundleName, const QString &identifier)
{
    EXPECT_TRUE(m_folder.isValid());
    writeFile(path() + QStringLiteral("/Info.plist"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>"
            + identifier.toUtf8() + "</string><key>CFBundleName</key><string>" + bundleName.toUtf8()
            + "</string></dict></plist>\n");
}

VUKTestResources::~VUKTestResources()
{
    // An object that was never installed leaves the main bundle's path alone.
    if (m_installed)
        VUKBundle::mainBundle().setResourcePath(QString());
}

void VUKTestResources::writeStrings(
    const QString &table, std::initializer_list<std::pair<const char *, const char *>> entries)
{
    QByteArray text;
    // The pair {"Open", "Auf"} becomes the line "Open" = "Auf"; with both texts inserted
    // unescaped.
    for (const auto &[key, value] : entries)
        text += QByteArray("\"") + key + "\" = \"" + value + "\";\n";
    writeFile(path() + QStringLiteral("/strings/") + table + QStringLiteral(".strings"), text);
}

void VUKTestResources::install()
{
    VUKBundle::mainBundle().setResourcePath(path());
    m_installed = true;
}
