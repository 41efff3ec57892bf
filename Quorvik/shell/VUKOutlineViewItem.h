#pragma once

#include "VUKOutlineRepresentedObject.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// One row of an outline list: a group (a title over its subitems), a leaf (a
// represented object) or a section (a represented object with subitems).
// Items are shared: a group keeps its own copy of the list it is given.
class VUKOutlineViewItem {
public:
    using Pointer = std::shared_ptr<VUKOutlineViewItem>;
    using Items = QList<Pointer>;
    // Negative when the first item comes first, 0 when they are equal.
    using Comparator = std::function<int(const VUKOutlineViewItem &, const VUKOutlineViewItem &)>;

    virtual ~VUKOutlineViewItem() = default;

    virtual std::shared_ptr<VUKOutlineRepresentedObject> representedObject() const = 0;
    virtual void setRepresentedObject(std::shared_ptr<VUKOutlineRepresentedObject> object) = 0;
    virtual bool isGroup() const = 0;
    virtual bool isSection() const = 0;
    virtual Items subitems() const = 0;
    virtual void setSubitems(const Items &subitems) = 0;
    // The value shown in a column of `identifier`.
    virtual QVariant valueByIdentifier(const QString &identifier) const = 0;
    // Sorts the subitems in place (items without subitems do nothing).
    virtual void sortUsingFunction(const Comparator &compare) = 0;
};
