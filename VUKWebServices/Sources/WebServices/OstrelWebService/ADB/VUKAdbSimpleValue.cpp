/*
 * Works on the one text that a simple object keeps in value 0, turning it into an enumeration
 * number or a C string and back. The number is not stored anywhere: it is the text's index in the
 * descriptor's enumerationTexts, so reordering that list changes the numbers callers see.
 */
#include "VUKAdbSimpleValue.h"

#include "VUKAdbFieldAccess.h"
#include "VUKAdbLogText.h"
#include "VUKAdbObject.h"
#include "VUKAdbText.h"

#include <memory>
#include <string>

int VUKAdbSimpleValue::enumerationNumber(const VUKAdbCall &call, VUKAdbObject *value)
{
    return call.run(value, -1, [&] {
        const std::string *text = value->value(0).text();
        if (!text)
            return -1;
        const auto texts = value->type().enumerationTexts;
        for (std::size_t number = 0; number < texts.size(); ++number) {
            // With the texts "Low" and "High", "High" gives 1 and "high" gives -1. VUKAdbReader
            // keeps texts outside the list, so -1 can also come from a message that was read
            // successfully.
            if (texts[number] == *text)
                return static_cast<int>(number);
        }
        return -1;
    });
}

VUKSoapStatus VUKAdbSimpleValue::setEnumerationNumber(const VUKAdbCall &call, VUKAdbObject *value, int number)
{
    return call.run(value, VUKSoapStatus::Failure, [&] {
        VUKAdbValue &text = value->value(0);
        text.reset();
        const auto texts = value->type().enumerationTexts;
        // With two texts, 0 and 1 are accepted, while -1 and 2 fail.
        if (number < 0 || static_cast<std::size_t>(number) >= texts.size()) {
            call.logError(VUKAdbLogText::undefinedEnumValue(value->type().name));
            return VUKSoapStatus::Failure;
        }
        std::unique_ptr<std::string> copy = call.env().make<std::string>(texts[static_cast<std::size_t>(number)]);
        // The old text is already gone here, so a failed copy also leaves the value unset.
        if (!copy) {
            call.logError(VUKAdbLogText::cannotCopyEnumText(value->type().name));
            return VUKSoapStatus::Failure;
        }
        text.setText(std::move(copy));
        return VUKSoapStatus::Success;
    });
}

VUKSoapStatus VUKAdbSimpleValue::fromString(const VUKAdbCall &call, VUKAdbObject *value, const char *text)
{
    return call.run(value, VUKSoapStatus::Failure, [&] {
        VUKAdbFieldAccess::setText(call, value, 0, text);
        return VUKSoapStatus::Success;
    });
}

char *VUKAdbSimpleValue::toString(const VUKAdbCall &call, VUKAdbObject *value)
{
    return call.run(
        value, static_cast<char *>(nullptr), [&] { return VUKAdbText::handOut(call.env(), value->value(0).text()); });
}
