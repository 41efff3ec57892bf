// The matched-section archive reader over arbitrary bytes: beyond not
// crashing, every archive it accepts writes again and reads back the same
// sections and pairs.
#include "VUKMatchedSectionArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Records are held through pointers and compared by what they point to, since the two readings
// build separate objects.
bool sameSection(const VUKMatchedSection &a, const VUKMatchedSection &b)
{
    // The record counts are compared here, before the loop, because the loop indexes b by a's
    // size: with 3 records against 2, at(2) on b would be out of range.
    if (a.headerA != b.headerA || a.headerB != b.headerB || a.sectionId != b.sectionId
        || a.arbitratorACreated != b.arbitratorACreated || a.arbitratorBCreated != b.arbitratorBCreated
        || a.hasDifferences != b.hasDifferences || a.matchedRecords.size() != b.matchedRecords.size())
        return false;
    for (qsizetype i = 0; i < a.matchedRecords.size(); ++i) {
        if (!(*a.matchedRecords.at(i) == *b.matchedRecords.at(i)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<VUKMatchedSections> sections = VUKMatchedSectionArchive::fromData(bytes);
    // A refused input is an ordinary outcome and leaves nothing to compare.
    if (!sections)
        return 0;
    const QByteArray written = VUKMatchedSectionArchive::toData(*sections);
    const std::optional<VUKMatchedSections> again = VUKMatchedSectionArchive::fromData(written);
    // Equal counts are settled first, so that the index taken from the first reading is valid in
    // the second.
    if (!again || again->size() != sections->size())
        std::abort();
    for (qsizetype i = 0; i < sections->size(); ++i) {
        if (!sameSection(*sections->at(i), *again->at(i)))
            std::abort();
    }
    return 0;
}
