#pragma once

#include "VUKChannelLookupTables.h"
#include "VUKPageImage.h"

#include <cstdint>
#include <optional>

// What the page pane draws: the page, its high-contrast form, or either after
// brightness and contrast. Every form is the page mapped through one set of
// lookup tables, so at most one derived picture is kept beside the page: the
// high-contrast tables are made once per page and the derived picture is
// remade (in the same buffer) only when a setting changes.
class VUKFilteredPage {
public:
    void setPage(VUKPageImage page);
    const VUKPageImage &page() const { return m_page; }

    bool isHighContrast() const { return m_highContrast; }
    void setHighContrast(bool on);
    std::int64_t brightness() const { return m_brightness; }
    void setBrightness(std::int64_t brightness);
    std::int64_t contrast() const { return m_contrast; }
    void setContrast(std::int64_t contrast);

    // The picture to draw (null without a page).
    const QImage &displayImage();

    // The mapping from the page to displayImage().
    VUKChannelLookupTables currentTables();

private:
    void invalidate() { m_displayValid = false; }

    VUKPageImage m_page;
    std::optional<VUKChannelLookupTables> m_highContrastTables;
    bool m_highContrast = false;
    std::int64_t m_brightness = 0;
    std::int64_t m_contrast = 0;
    QImage m_derived;
    QImage m_display;
    bool m_displayValid = false;
};
