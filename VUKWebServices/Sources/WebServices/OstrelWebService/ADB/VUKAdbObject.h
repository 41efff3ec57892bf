#pragma once

#include "VUKAdbTypeDescriptor.h"
#include "VUKAdbValue.h"

#include <cstddef>
#include <vector>

// One message object of any type: its descriptor and one value per field, in
// wire order. Freeing it releases everything its fields hold, deeply. The
// exported adb_{T}_t handles are pointers to these.
class VUKAdbObject {
public:
    explicit VUKAdbObject(const VUKAdbTypeDescriptor &type);
    ~VUKAdbObject();
    VUKAdbObject(const VUKAdbObject &) = delete;
    VUKAdbObject &operator=(const VUKAdbObject &) = delete;

    const VUKAdbTypeDescriptor &type() const { return m_type; }
    const VUKAdbFieldDescriptor &field(std::size_t index) const { return m_type.fields[index]; }
    VUKAdbValue &value(std::size_t index) { return m_values[index]; }
    const VUKAdbValue &value(std::size_t index) const { return m_values[index]; }

private:
    const VUKAdbTypeDescriptor &m_type;
    std::vector<VUKAdbValue> m_values;
};
