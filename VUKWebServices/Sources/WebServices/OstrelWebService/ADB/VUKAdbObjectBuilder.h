#pragma once

#include "VUKAdbCall.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class VUKAdbArrayList;
class VUKAdbObject;
class VUKSoapBase64Binary;
class VUKSoapDateTime;
struct VUKAdbTypeDescriptor;

// create_with_values: creates the object, then sets its fields in wire order
// through the setters. The first setter that fails frees the object with
// what it took over so far; the values given after it stay the caller's.
class VUKAdbObjectBuilder {
public:
    VUKAdbObjectBuilder(const VUKAdbCall &call, const VUKAdbTypeDescriptor &type);
    ~VUKAdbObjectBuilder();
    VUKAdbObjectBuilder(const VUKAdbObjectBuilder &) = delete;
    VUKAdbObjectBuilder &operator=(const VUKAdbObjectBuilder &) = delete;

    void setInteger(std::size_t field, std::int64_t value);
    void setReal(std::size_t field, double value);
    void setText(std::size_t field, const char *text);
    void setDateTime(std::size_t field, VUKSoapDateTime *value);
    void setBase64Binary(std::size_t field, VUKSoapBase64Binary *value);
    void setObject(std::size_t field, VUKAdbObject *value);
    void setList(std::size_t field, VUKAdbArrayList *list);

    // The finished object for the caller; null when making it failed.
    VUKAdbObject *release();

private:
    template<class Setter> void apply(Setter setter);

    VUKAdbCall m_call;
    std::unique_ptr<VUKAdbObject> m_object;
};
