#pragma once

#include "VUKTestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using VUKTestFiles::contentsOf;

// A test with a private folder for configuration files: the fixture
// configuration copied in, or files written by the test itself.
class VUKCTestFolder : public testing::Test {
protected:
    // The folder's path.
    QString folder() const { return m_folder.path(); }
    QString pathOf(const QString &name) const { return m_folder.filePath(name); }

    // Copies the fixture "P100_config.xml" into the folder (as `name`) and
    // answers its path.
    QString copyFixture(const QString &name = QStringLiteral("P100_config.xml")) const;
    // Writes `contents` into the folder as `name` and answers its path.
    QString write(const QString &name, const QByteArray &contents) const;
    // A configuration document holding `records` inside its root element.
    static QByteArray document(const QByteArray &records);

private:
    QTemporaryDir m_folder;
};
