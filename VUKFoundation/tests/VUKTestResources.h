#pragma once

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

// A resource folder written by a test: an information property list with the
// given bundle name and identifier and any strings tables. install() points
// the main bundle at it; the destructor points it back at the default folder.
class VUKTestResources {
public:
    explicit VUKTestResources(const QString &bundleName = QStringLiteral("TestApp"),
        const QString &identifier = QStringLiteral("org.example.TestApp"));
    ~VUKTestResources();
    VUKTestResources(const VUKTestResources &) = delete;
    VUKTestResources &operator=(const VUKTestResources &) = delete;

    QString path() const { return m_folder.path(); }
    void writeStrings(const QString &table, std::initializer_list<std::pair<const char *, const char *>> entries);
    void install();

private:
    QTemporaryDir m_folder;
    bool m_installed = false;
};
