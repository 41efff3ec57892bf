/*
 * Grows the string to the full size, then trims it to what read() delivered.
 */
#include "VUKSoapByteSource.h"

VUKSoapByteSource::~VUKSoapByteSource() = default;

void VUKSoapByteSource::appendTo(std::string &out)
{
    const std::size_t start = out.size();
    out.resize(start + size());
    out.resize(start + read(0, out.data() + start, size()));
}
