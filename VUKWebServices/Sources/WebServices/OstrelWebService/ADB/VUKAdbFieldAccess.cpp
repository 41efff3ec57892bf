/*
 * Reads, sets and clears one field of a message object at a time. The work of the get, set and nil
 * functions runs as a lambda inside VUKAdbCall::run, which checks the environment and the object
 * first, so the lambdas use the object without testing it. Pointer setters share setOwned, and
 * both it and setText pass null on to setNothing, where the field's occurrence decides. The field
 * index must lie within the type's fields, because the vector lookup behind value() checks no
 * range.
 */
#include "VUKAdbFieldAccess.h"

#include "VUKAdbArrayList.h"
#include "VUKAdbLogText.h"
#include "VUKAdbObject.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"

#include <memory>
#include <string>

namespace {

constexpr VUKSoapStatus kFieldFailure = VUKSoapStatus::Failure;
constexpr VUKSoapStatus kFieldSuccess = VUKSoapStatus::Success;

// Setting no value: a required field refuses it and keeps what it holds, any
// other field becomes unset.
VUKSoapStatus setNothing(const VUKAdbCall &call, VUKAdbObject &object, std::size_t field)
{
    if (object.field(field).occurrence == VUKAdbOccurrence::Required) {
        call.logError(VUKAdbLogText::setToNull(object.field(field).name));
        return kFieldFailure;
    }
    object.value(field).reset();
    return kFieldSuccess;
}

// Takes `value` over into the field through `store`, by the rule of owned
// pointer fields.
template<class Value, class Held, class Store>
VUKSoapStatus setOwned(
    const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, Value *value, Held held, Store store)
{
    // Without an environment or an object the lambda is not run and no unique_ptr is built, so the
    // passed value stays the caller's.
    return call.run(object, kFieldFailure, [&] {
        VUKAdbValue &slot = object->value(field);
        // This test must come before the unique_ptr is built: setting the pointer that a getter
        // has just lent would otherwise give one object two owners and free it twice.
        if (slot.isSet() && (slot.*held)() == value)
            return kFieldSuccess;
        // Null is turned away before the store, so a required field is not emptied by it.
        if (!value)
            return setNothing(call, *object, field);
        (slot.*store)(std::unique_ptr<Value>(value));
        return kFieldSuccess;
    });
}

} // namespace

std::int64_t VUKAdbFieldAccess::integer(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    // The type of the failure value fixes what run returns: a plain 0 would make it int and cut
    // numbers wider than 32 bits where int has that width. A 0 given for a null object looks like
    // a held 0; only the environment's error tells them apart.
    return call.run(object, std::int64_t{0}, [&] { return object->value(field).integer(); });
}

double VUKAdbFieldAccess::real(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    return call.run(object, 0.0, [&] { return object->value(field).real(); });
}

const char *VUKAdbFieldAccess::text(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    // The cast is needed because run deduces its result type from this argument, and a bare
    // nullptr would give nullptr_t. The returned characters belong to the field's string, so they
    // last only until that text is replaced or reset or the object is freed.
    return call.run(object, static_cast<const char *>(nullptr), [&]() -> const char * {
        const std::string *text = object->value(field).text();
        return text ? text->c_str() : nullptr;
    });
}

VUKSoapDateTime *VUKAdbFieldAccess::dateTime(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    return call.run(object, static_cast<VUKSoapDateTime *>(nullptr), [&] { return object->value(field).dateTime(); });
}

VUKSoapBase64Binary *VUKAdbFieldAccess::base64Binary(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    return call.run(
        object, static_cast<VUKSoapBase64Binary *>(nullptr), [&] { return object->value(field).base64Binary(); });
}

VUKAdbObject *VUKAdbFieldAccess::object(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    return call.run(object, static_cast<VUKAdbObject *>(nullptr), [&] { return object->value(field).object(); });
}

VUKAdbArrayList *VUKAdbFieldAccess::list(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    return call.run(object, static_cast<VUKAdbArrayList *>(nullptr), [&] { return object->value(field).list(); });
}

VUKSoapStatus VUKAdbFieldAccess::setInteger(
    const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, std::int64_t value)
{
    return call.run(object, kFieldFailure, [&] {
        VUKAdbValue &slot = object->value(field);
        // The flag is tested along with the number, because an unset slot still answers integer().
        // If it answers 0 and 0 is being set, comparing numbers alone would leave the field unset.
        if (!slot.isSet() || slot.integer() != value)
            slot.setInteger(value);
        return kFieldSuccess;
    });
}

VUKSoapStatus VUKAdbFieldAccess::setReal(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, double value)
{
    // Stores without comparing first, so setting an equal number simply writes it again.
    return call.run(object, kFieldFailure, [&] {
        object->value(field).setReal(value);
        return kFieldSuccess;
    });
}

VUKSoapStatus VUKAdbFieldAccess::setText(
    const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, const char *text)
{
    return call.run(object, kFieldFailure, [&] {
        VUKAdbValue &slot = object->value(field);
        const std::string *held = slot.text();
        // Compares addresses, not characters. The pointer lent by text() counts as already stored,
        // while an equal text elsewhere in memory is copied again.
        if (slot.isSet() && held && held->c_str() == text)
            return kFieldSuccess;
        if (!text)
            return setNothing(call, *object, field);
        return storeText(call, *object, field, text) ? kFieldSuccess : kFieldFailure;
    });
}

VUKSoapStatus VUKAdbFieldAccess::setDateTime(
    const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKSoapDateTime *value)
{
    return setOwned(call, object, field, value, &VUKAdbValue::dateTime, &VUKAdbValue::setDateTime);
}

VUKSoapStatus VUKAdbFieldAccess::setBase64Binary(
    const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKSoapBase64Binary *value)
{
    return setOwned(call, object, field, value, &VUKAdbValue::base64Binary, &VUKAdbValue::setBase64Binary);
}

VUKSoapStatus VUKAdbFieldAccess::setObject(
    const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKAdbObject *value)
{
    return setOwned(call, object, field, value, &VUKAdbValue::object, &VUKAdbValue::setObject);
}

VUKSoapStatus VUKAdbFieldAccess::setList(
    const VUKAdbCall &call, VUKAdbObject *object, std::size_t field, VUKAdbArrayList *list)
{
    return call.run(object, kFieldFailure, [&] {
        VUKAdbValue &slot = object->value(field);
        // Storing the list already held would make a second owner of it, so that case is skipped.
        // Null always goes through, even when the slot holds no list, and leaves the array without
        // items; the field's occurrence is not asked here.
        if (slot.list() != list || !list) {
            // Read while the list is still the caller's, before the unique_ptr takes it over.
            const bool hasItem = list && list->hasItem();
            slot.setList(std::unique_ptr<VUKAdbArrayList>(list), hasItem);
        }
        return kFieldSuccess;
    });
}

VUKSoapStatus VUKAdbFieldAccess::reset(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    // The occurrence is not looked at, so a required field can be unset this way although setting
    // it to null is refused.
    return call.run(object, kFieldFailure, [&] {
        object->value(field).reset();
        return kFieldSuccess;
    });
}

bool VUKAdbFieldAccess::isNil(const VUKAdbCall &call, VUKAdbObject *object, std::size_t field)
{
    // A failed check answers true, so a null object reads as having no value.
    return call.run(object, true, [&] { return !object->value(field).isSet(); });
}

bool VUKAdbFieldAccess::storeText(
    const VUKAdbCall &call, VUKAdbObject &object, std::size_t field, std::string_view text)
{
    // The copy is made before the old text goes: `text` may point into it.
    std::unique_ptr<std::string> copy = call.env().make<std::string>(text);
    VUKAdbValue &slot = object.value(field);
    if (!copy) {
        // The old text is dropped too, so that a failed copy does not leave an outdated value in
        // place.
        slot.reset();
        call.logError(VUKAdbLogText::cannotCopy(object.field(field).name));
        return false;
    }
    slot.setText(std::move(copy));
    return true;
}
