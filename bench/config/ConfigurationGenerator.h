#pragma once

#include <QByteArray>
#include <QString>

// Writes a large project configuration for the benchmarks: form types
// "Form00", "Form01", ..., each with a single section of line rows and a table
// section of column rows; every row has a focus rectangle, a help link and
// `propertiesPerRow` properties (up to ten kinds the keying grids ask for,
// with one to three values each).
class ConfigurationGenerator {
public:
    ConfigurationGenerator(int formTypes, int rowsPerSection, int propertiesPerRow);

    QByteArray document() const;
    static QString formTypeName(int index);

private:
    void appendRow(QByteArray &out, int order, const char *type) const;

    int m_formTypes;
    int m_rowsPerSection;
    int m_propertiesPerRow;
    mutable qint64 m_nextId = 1;
};
