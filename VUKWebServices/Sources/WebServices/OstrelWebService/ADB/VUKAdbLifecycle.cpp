/*
 * Creates and frees message objects, and frees them while handing out their first field's value.
 * The pop functions differ only in the small function they give to the shared template, which
 * takes the value out of slot 0 before the object goes. When the environment or object check
 * fails, nothing is freed.
 */
#include "VUKAdbLifecycle.h"

#include "VUKAdbArrayList.h"
#include "VUKAdbObject.h"
#include "VUKAdbText.h"
#include "VUKSoapBase64Binary.h"
#include "VUKSoapDateTime.h"

#include <memory>

namespace {

// Frees `object` after `take` got the first field's value out of it.
template<class Result, class Take> Result pop(const VUKAdbCall &call, VUKAdbObject *object, Result failure, Take take)
{
    // The return value is complete before owned is destroyed, so take may still read from the
    // object. The object is also freed when take throws bad_alloc. The type needs at least one
    // field, since slot 0 is read unchecked.
    return call.run(object, failure, [&] {
        const std::unique_ptr<VUKAdbObject> owned(object);
        return take(owned->value(0));
    });
}

} // namespace

VUKAdbObject *VUKAdbLifecycle::create(const VUKAdbCall &call, const VUKAdbTypeDescriptor &type)
{
    // Unlike run, this path leaves the environment's status as it was.
    return call.runWithoutObject(
        static_cast<VUKAdbObject *>(nullptr), [&] { return call.env().make<VUKAdbObject>(type).release(); });
}

VUKSoapStatus VUKAdbLifecycle::free(const VUKAdbCall &call, VUKAdbObject *object)
{
    return call.run(object, VUKSoapStatus::Failure, [&] {
        const std::unique_ptr<VUKAdbObject> owned(object);
        return VUKSoapStatus::Success;
    });
}

std::int64_t VUKAdbLifecycle::popInteger(const VUKAdbCall &call, VUKAdbObject *object)
{
    return pop(call, object, std::int64_t{0}, [](VUKAdbValue &value) { return value.integer(); });
}

double VUKAdbLifecycle::popReal(const VUKAdbCall &call, VUKAdbObject *object)
{
    return pop(call, object, 0.0, [](VUKAdbValue &value) { return value.real(); });
}

char *VUKAdbLifecycle::popText(const VUKAdbCall &call, VUKAdbObject *object)
{
    // The string dies with its object, so the caller gets a copy and not a lent pointer.
    return pop(call, object, static_cast<char *>(nullptr),
        [&](VUKAdbValue &value) { return VUKAdbText::handOut(call.env(), value.text()); });
}

VUKSoapDateTime *VUKAdbLifecycle::popDateTime(const VUKAdbCall &call, VUKAdbObject *object)
{
    // Taking the value empties the slot's ownership, so the object's destruction leaves it alone;
    // release then passes it to the caller.
    return pop(call, object, static_cast<VUKSoapDateTime *>(nullptr),
        [](VUKAdbValue &value) { return value.takeDateTime().release(); });
}

VUKSoapBase64Binary *VUKAdbLifecycle::popBase64Binary(const VUKAdbCall &call, VUKAdbObject *object)
{
    return pop(call, object, static_cast<VUKSoapBase64Binary *>(nullptr),
        [](VUKAdbValue &value) { return value.takeBase64Binary().release(); });
}

VUKAdbObject *VUKAdbLifecycle::popObject(const VUKAdbCall &call, VUKAdbObject *object)
{
    return pop(call, object, static_cast<VUKAdbObject *>(nullptr),
        [](VUKAdbValue &value) { return value.takeObject().release(); });
}

VUKAdbArrayList *VUKAdbLifecycle::popList(const VUKAdbCall &call, VUKAdbObject *object)
{
    return pop(call, object, static_cast<VUKAdbArrayList *>(nullptr),
        [](VUKAdbValue &value) { return value.takeList().release(); });
}

void *VUKAdbLifecycle::popNothing(const VUKAdbCall &call, VUKAdbObject *object)
{
    // Slot 0 is not touched here, because a type without fields has none.
    free(call, object);
    return nullptr;
}
