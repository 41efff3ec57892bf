#pragma once

class VUKAdbObject;

// The exported functions name each message type by a handle type adb_{T}_t:
// a struct that is declared but never defined, standing for a VUKAdbObject.
// Converting a pointer to the handle type and back gives the same object.
namespace VUKAdbHandle {

template<class Handle> VUKAdbObject *object(Handle *handle)
{
    return reinterpret_cast<VUKAdbObject *>(handle);
}

template<class Handle> Handle *to(VUKAdbObject *object)
{
    return reinterpret_cast<Handle *>(object);
}

} // namespace VUKAdbHandle
