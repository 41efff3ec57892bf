#pragma once

#include "VUKDSchema.h"
#include "internal/VUKDStringHash.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <unordered_map>
#include <vector>

class VUKDDataManager;
class VUKError;

// One set of tables described by one schema, with one manager per table: the
// unit that is stored as one XML document. Subclassed by each kind of document
// (configuration, batch file, catalogue), which names its root managers and
// adds typed accessors; the base makes and owns the managers.
//
// Document format: an XML declaration (version "1.0", encoding "utf-8",
// standalone), a root element named by the schema's context name with its
// context namespace as default namespace, one element per record of each root
// manager, named by the record's table; inside, an attribute per Attribute
// column and a child element per Element column that holds a value, then the
// elements of the record's nested children. Written indented; readers accept
// any order of attributes and column elements.
//
// A context and its managers are used by one thread at a time.
class VUKDDataContext {
public:
    virtual ~VUKDDataContext();
    VUKDDataContext(const VUKDDataContext &) = delete;
    VUKDDataContext &operator=(const VUKDDataContext &) = delete;

    const std::shared_ptr<VUKDSchema> &schema() const { return m_schema; }

    // Makes one empty manager per table of the schema, replacing any managers
    // (and so letting go of every record) made before. The constructor runs it.
    virtual void loadManagers();
    // The manager of a table, or null.
    virtual VUKDDataManager *managerForTable(const QString &tableName) const;
    // The managers whose records are written directly inside the root element,
    // in the order they are written. The base has none: subclasses say which.
    virtual QList<VUKDDataManager *> rootManagers() const;
    // Deletes every record of every table.
    virtual void cleanup();

    // Reads a document into the managers. Records are made through each
    // table's manager (`createObject`), get their stored values, a nested
    // record also its parent's key, and are added once the whole document has
    // been read, children before their parents. The managers are not emptied
    // first (callers `cleanup` before loading). Answers false, leaving the
    // managers as they were, when the file cannot be opened or is not a
    // well-formed document; documents with a document type declaration are
    // refused, and nothing is ever fetched from the network. A path that is
    // no regular file (a named pipe, a device, a folder) is not read. When
    // readsOnlyItsOwnRoot(), a document whose root element is not named by
    // the schema's context name is refused as well.
    bool readFromURL(const QUrl &url);
    // Whether documents of this kind always have the schema's context name
    // as root, so that a well-formed file of another kind is refused rather
    // than read as an empty one (and then written over). The base says no.
    virtual bool readsOnlyItsOwnRoot() const { return false; }

    // Writes the whole context. The document is written to a temporary file in
    // the same folder, flushed and renamed over the target whatever
    // `atomically` says, so a failed write leaves the previous file as it was.
    // Answers whether the file was written; when not, `error` says which
    // file and why (VUKSafeSave's error).
    bool writeToURL(const QUrl &url, bool atomically, VUKError *error = nullptr) const;

protected:
    // A context of `schema` (an empty schema when null), with its managers.
    explicit VUKDDataContext(std::shared_ptr<VUKDSchema> schema);

private:
    std::shared_ptr<VUKDSchema> m_schema;
    std::vector<std::unique_ptr<VUKDDataManager>> m_managers;
    std::unordered_map<QString, VUKDDataManager *, VUKDStringHash> m_managersByTable;
};
