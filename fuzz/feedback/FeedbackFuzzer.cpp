// Review feedback JSON from arbitrary bytes, as a list (the service's list
// reply) and as one object (the details reply and the stored files). Beyond
// not crashing: every record read writes out as JSON that reads back to the
// same record, so a feedback once accepted can always be stored and read
// again.
#include "VUKWReviewFeedback.h"

#include <cstddef>
#include <cstdint>

namespace {

void checkRoundTrip(const VUKWReviewFeedback &feedback)
{
    const QByteArray written = feedback.JSONRepresentation();
    const std::optional<VUKWReviewFeedback> again = VUKWReviewFeedback::feedbackWithJSONData(written);
    if (!again || again->JSONRepresentation() != written)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto list = VUKWReviewFeedback::feedbacksWithJSONData(bytes)) {
        for (const VUKWReviewFeedback &feedback : *list)
            checkRoundTrip(feedback);
    }
    if (const auto one = VUKWReviewFeedback::feedbackWithJSONData(bytes))
        checkRoundTrip(*one);
    return 0;
}
