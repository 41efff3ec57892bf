#include "VUKApplicationDefaults.h"

#include "VUKFConstants.h"
#include "VUKHighlightColor.h"
#include "VUKUserDefaults.h"

namespace VUKApplicationDefaults {

QVariantMap registeredDefaults()
{
    return {
        {kVUKPreferencesHilightColor, VUKHighlightColor::defaultColor().name()},
        {kVUKPreferencesUseProjectLanguage, false},
        // The preferences window later stores a text here ("English", "SameAsProject").
        {kVUKPreferencesSelectedHelpLanguage, false},
        {kVUKPreferencesIsAutoComplete, false},
        {kVUKPreferencesIsReviewMatchingForms, false},
        {kVUKPreferencesIsReviewMatchingFields, false},
        {kVUKPreferencesFontSize, RegularFontSize},
        {kVUKTooltipDefaultsKey, true},
        {kVUKTooltipAlertDefaultsKey, false},
        // Closed until the keyer opens it: the records get the width.
        {kVUKreferencesShowFieldHelp, false},
    };
}

void registerDefaults(VUKUserDefaults &defaults)
{
    defaults.registerDefaults(registeredDefaults());
}

bool clearUserSettings(VUKUserDefaults &defaults)
{
    defaults.resetPersistentValues();
    registerDefaults(defaults);
    return defaults.synchronize();
}

} // namespace VUKApplicationDefaults
