// The one cell-colour rule of the keying, review and arbitration grids.
#include "VUKFieldCellColor.h"
#include "VUKFieldEntry.h"

#include <gtest/gtest.h>

namespace {

// Each case builds a fresh entry, sets the three properties the rule reads and compares one
// computed colour. Together the cases fix the precedence: a failed review covers an accepted
// value, an invalid value covers both a passed review and the selected row, and darkening for a
// cell that is not editable applies to the colour already chosen.
TEST(VUKFieldCellColor, StateSelectionAndReviewPickTheColourOfTheGridsPalette)
{
    // The fourth colour is the selected row's and the last two are the review colours. A default
    // QColor() marks a colour the grid does without, and the rule then falls back to the valid
    // colour.
    const VUKFieldCellColor::Palette keying{QColor(255, 255, 255), QColor(255, 160, 122), QColor(152, 251, 152),
        QColor(), QColor(238, 232, 170), QColor(221, 160, 221)};
    const VUKFieldCellColor::Palette arbitration{
        QColor(255, 255, 255), QColor(255, 160, 122), QColor(152, 251, 152), QColor(205, 205, 205), QColor(), QColor()};
    struct Case {
        const char *why;
        // Held by reference, so both palettes must be declared before the table and outlive it.
        const VUKFieldCellColor::Palette &palette;
        VUKFieldEntry::ValidationState state;
        std::int32_t audit;
        bool textCue;
        bool selectedRow;
        bool editable;
        QColor expected;
    };
    const Case cases[] = {
        {"plain", keying, VUKFieldEntry::Valid, VUKFieldEntry::NotReviewed, false, false, true, keying.valid},
        {"invalid", keying, VUKFieldEntry::Invalid, VUKFieldEntry::AuditPass, false, false, true, keying.invalid},
        {"accepted", keying, VUKFieldEntry::Overridden, VUKFieldEntry::NotReviewed, false, false, true,
            keying.overridden},
        {"a failure shows over an acceptance", keying, VUKFieldEntry::Overridden, VUKFieldEntry::AuditFail, false,
            false, true, keying.fail},
        {"reviewed", keying, VUKFieldEntry::Valid, VUKFieldEntry::AuditPass, false, false, true, keying.pass},
        {"the text shows the state", keying, VUKFieldEntry::Invalid, VUKFieldEntry::NotReviewed, true, false, true,
            keying.valid},
        {"a grid without a selected-row colour", keying, VUKFieldEntry::Valid, VUKFieldEntry::NotReviewed, false, true,
            true, keying.valid},
        {"the selected row", arbitration, VUKFieldEntry::Valid, VUKFieldEntry::NotReviewed, false, true, true,
            arbitration.selectedRow},
        {"invalid in the selected row", arbitration, VUKFieldEntry::Invalid, VUKFieldEntry::NotReviewed, false, true,
            true, arbitration.invalid},
        {"a grid without review colours", arbitration, VUKFieldEntry::Valid, VUKFieldEntry::AuditFail, false, false,
            true, arbitration.valid},
        {"not editable: white 15/256 darker", keying, VUKFieldEntry::Valid, VUKFieldEntry::NotReviewed, false, false,
            false, QColor(241, 241, 241)},
        {"not editable: the selected row darker", arbitration, VUKFieldEntry::Valid, VUKFieldEntry::NotReviewed, false,
            true, false, QColor(190, 190, 190)},
    };
    for (const Case &c : cases) {
        // All cases share one expectation, so the trace is what names the failing one.
        SCOPED_TRACE(c.why);
        VUKFieldEntry entry;
        entry.setValidationState(c.state);
        entry.setAuditState(c.audit);
        entry.setUseValidationTextCue(c.textCue);
        // Comparing rgba() ignores how a QColor stores its components. An unset colour reads as
        // opaque black here, so a missed fallback would fail the case.
        EXPECT_EQ(VUKFieldCellColor::color(entry, c.palette, c.editable, c.selectedRow).rgba(), c.expected.rgba());
    }
}

} // namespace
