#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <concepts>
#include <utility>

// The readable dump of a record's properties that the records' debug
// descriptions show: a tree of property names and values, written as
//
//   <VUKWBatchRecord: 0x55d0c8a4e2c0>
//   {
//     batchId: 4711
//     batchName: <null>
//     ...
//   }
//
// with nested dictionaries and lists indented by two more spaces and nested
// records shown as their own trees. A missing value shows as "<null>".
class VUKWDescription {
public:
    using Entry = std::pair<QString, VUKWDescription>;

    // Values shown as they are; a null text, date or absent value as "<null>".
    static VUKWDescription text(const QString &value);
    template<std::integral Integer> static VUKWDescription number(Integer value)
    {
        return text(QString::number(static_cast<qint64>(value)));
    }
    static VUKWDescription number(double value);
    static VUKWDescription date(const QDateTime &value);
    static VUKWDescription null();
    static VUKWDescription list(QList<VUKWDescription> items);
    static VUKWDescription dictionary(QList<Entry> entries);
    // A record: its class, its address and its properties in declaration
    // order.
    static VUKWDescription object(QString className, const void *address, QList<Entry> properties);

    // For a record: "<indentation><Class: address>\n<indentation>{\n" then
    // its properties, two spaces deeper, then "<indentation>}".
    QString VUKWDesctriptionWithIntendation(int indentation) const;
    // A record's debug description: a line break, then the dump above at
    // indentation 0.
    QString debugDescription() const { return QLatin1Char('\n') + VUKWDesctriptionWithIntendation(0); }

private:
    enum class Kind { Scalar, List, Dictionary, Object };

    static QString stringFromDictionary(const QList<Entry> &entries, int indentation);
    static QString stringFromArray(const QList<VUKWDescription> &items, int indentation);
    bool isContainer() const { return m_kind == Kind::List || m_kind == Kind::Dictionary || m_kind == Kind::Object; }
    QString nestedText(int indentation) const;

    Kind m_kind = Kind::Scalar;
    QString m_text; // a scalar's text, an object's class name
    const void *m_address = nullptr;
    QList<VUKWDescription> m_items;
    QList<Entry> m_entries;
};
