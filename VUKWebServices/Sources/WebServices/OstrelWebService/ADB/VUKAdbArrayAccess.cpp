/*
 * Runs positional reads, replacements and appends on the item list kept in an array object's first
 * value, with the work of each public function passed as a lambda to VUKAdbCall::run together with
 * the result for a call that cannot proceed. Reads and replacements look the list up through one
 * bounds check, while appends create it on demand. The value's set flag is kept beside the list,
 * so replacements recompute it from the remaining items and appends simply turn it on.
 */
#include "VUKAdbArrayAccess.h"

#include "VUKAdbArrayList.h"
#include "VUKAdbLogText.h"
#include "VUKAdbObject.h"

#include <memory>
#include <string>

namespace {

constexpr VUKSoapStatus kFailure = VUKSoapStatus::Failure;
constexpr VUKSoapStatus kSuccess = VUKSoapStatus::Success;

VUKAdbValue &items(VUKAdbObject *array)
{
    return array->value(0);
}

// The list when `index` names one of its positions, else null.
VUKAdbArrayList *listHolding(VUKAdbObject *array, int index)
{
    // The sign test must come before the cast, because -1 as std::size_t would become a huge
    // position.
    VUKAdbArrayList *list = items(array).list();
    return list && index >= 0 && list->contains(static_cast<std::size_t>(index)) ? list : nullptr;
}

// Call this after a replacement. With positions [text, empty], emptying position 0 leaves two
// positions but no item, so the flag goes off while the list stays.
void updateFlag(VUKAdbObject *array)
{
    VUKAdbArrayList *list = items(array).list();
    items(array).setFlag(list && list->hasItem());
}

// The array's list, created when there is none; null (logged) when it
// cannot be made.
VUKAdbArrayList *listForAdding(const VUKAdbCall &call, VUKAdbObject *array)
{
    VUKAdbValue &value = items(array);
    if (VUKAdbArrayList *list = value.list())
        return list;
    std::unique_ptr<VUKAdbArrayList> list = call.env().make<VUKAdbArrayList>();
    if (!list) {
        call.logError(VUKAdbLogText::cannotCreateList(array->field(0).name));
        return nullptr;
    }
    // Passing the current flag back keeps the array's set state unchanged by the empty list; the
    // add functions turn it on once the item is in.
    value.setList(std::move(list), value.isSet());
    return value.list();
}

} // namespace

const char *VUKAdbArrayAccess::textAt(const VUKAdbCall &call, VUKAdbObject *array, int index)
{
    return call.run(array, static_cast<const char *>(nullptr), [&]() -> const char * {
        const VUKAdbArrayList *list = listHolding(array, index);
        const std::string *text = list ? list->textAt(static_cast<std::size_t>(index)) : nullptr;
        // The pointer leads into the stored string, so replacing that item or growing the list can
        // invalidate it.
        return text ? text->c_str() : nullptr;
    });
}

VUKAdbObject *VUKAdbArrayAccess::objectAt(const VUKAdbCall &call, VUKAdbObject *array, int index)
{
    return call.run(array, static_cast<VUKAdbObject *>(nullptr), [&]() -> VUKAdbObject * {
        const VUKAdbArrayList *list = listHolding(array, index);
        return list ? list->objectAt(static_cast<std::size_t>(index)) : nullptr;
    });
}

VUKSoapStatus VUKAdbArrayAccess::setTextAt(const VUKAdbCall &call, VUKAdbObject *array, int index, const char *text)
{
    return call.run(array, kFailure, [&] {
        VUKAdbArrayList *list = listHolding(array, index);
        if (!list)
            return kFailure;
        const auto position = static_cast<std::size_t>(index);
        const std::string *held = list->textAt(position);
        // Text read from this same position is already in place, so nothing is copied and the flag
        // stays as it was.
        if (held && held->c_str() == text)
            return kSuccess;
        // The copy is complete before the old string is replaced.
        if (text)
            list->setText(position, std::string(text));
        else
            list->setEmpty(position);
        updateFlag(array);
        return kSuccess;
    });
}

VUKSoapStatus VUKAdbArrayAccess::setObjectAt(const VUKAdbCall &call, VUKAdbObject *array, int index, VUKAdbObject *item)
{
    return call.run(array, kFailure, [&] {
        VUKAdbArrayList *list = listHolding(array, index);
        if (!list)
            return kFailure;
        const auto position = static_cast<std::size_t>(index);
        // Storing the object already held here would make the owning pointer delete it and then
        // keep a dangling address.
        if (item && list->objectAt(position) == item)
            return kSuccess;
        // Ownership passes only here, after the position has been checked, so a rejected index
        // leaves the item with the caller.
        list->setObject(position, std::unique_ptr<VUKAdbObject>(item));
        updateFlag(array);
        return kSuccess;
    });
}

VUKSoapStatus VUKAdbArrayAccess::addText(const VUKAdbCall &call, VUKAdbObject *array, const char *text)
{
    return call.run(array, kFailure, [&] {
        if (!text)
            return kSuccess;
        VUKAdbArrayList *list = listForAdding(call, array);
        if (!list)
            return kFailure;
        list->appendText(text);
        items(array).setFlag(true);
        return kSuccess;
    });
}

VUKSoapStatus VUKAdbArrayAccess::addObject(const VUKAdbCall &call, VUKAdbObject *array, VUKAdbObject *item)
{
    return call.run(array, kFailure, [&] {
        if (!item)
            return kSuccess;
        VUKAdbArrayList *list = listForAdding(call, array);
        if (!list)
            return kFailure;
        // Growing the list can throw, and once a unique_ptr owns the item, unwinding would delete
        // an object the caller still counts as its own.
        list->reserveForAppend(); // before the item is taken over
        list->appendObject(std::unique_ptr<VUKAdbObject>(item));
        items(array).setFlag(true);
        return kSuccess;
    });
}

int VUKAdbArrayAccess::size(const VUKAdbCall &call, VUKAdbObject *array)
{
    return call.run(array, -1, [&] {
        const VUKAdbArrayList *list = items(array).list();
        return list ? static_cast<int>(list->size()) : 0;
    });
}

VUKSoapStatus VUKAdbArrayAccess::setEmptyAt(const VUKAdbCall &call, VUKAdbObject *array, int index)
{
    return call.run(array, kFailure, [&] {
        VUKAdbArrayList *list = listHolding(array, index);
        if (!list)
            return kFailure;
        list->setEmpty(static_cast<std::size_t>(index));
        updateFlag(array);
        return kSuccess;
    });
}

bool VUKAdbArrayAccess::isEmptyAt(const VUKAdbCall &call, VUKAdbObject *array, int index)
{
    return call.run(array, true, [&] {
        const VUKAdbArrayList *list = listHolding(array, index);
        // The flag takes precedence: an unset array reports every position as empty, even one
        // whose list entry holds an item.
        return !items(array).isSet() || !list || list->isEmptyAt(static_cast<std::size_t>(index));
    });
}
