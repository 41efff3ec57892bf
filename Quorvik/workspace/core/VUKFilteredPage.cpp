/*
 * Folds high contrast, brightness and contrast into one set of lookup tables and maps the page
 * through them in a single pass. The setters just mark the picture stale; displayImage() rebuilds
 * it on the next request and until then hands back the kept one.
 */
#include "VUKFilteredPage.h"

#include "VUKImageFilters.h"

#include <utility>

void VUKFilteredPage::setPage(VUKPageImage page)
{
    m_page = std::move(page);
    m_highContrastTables.reset();
    m_derived = QImage();
    m_display = QImage();
    invalidate();
}

void VUKFilteredPage::setHighContrast(bool on)
{
    if (on != m_highContrast) {
        m_highContrast = on;
        invalidate();
    }
}

void VUKFilteredPage::setBrightness(std::int64_t brightness)
{
    if (brightness != m_brightness) {
        m_brightness = brightness;
        invalidate();
    }
}

void VUKFilteredPage::setContrast(std::int64_t contrast)
{
    if (contrast != m_contrast) {
        m_contrast = contrast;
        invalidate();
    }
}

VUKChannelLookupTables VUKFilteredPage::currentTables()
{
    VUKChannelLookupTables tables;
    if (m_highContrast && !m_page.isNull()) {
        // Made on first use and kept until setPage(), as they depend on the page's pixels and not
        // on the settings.
        if (!m_highContrastTables)
            m_highContrastTables = VUKImageFilters::highContrastTables(m_page.pixels());
        if (m_highContrastTables)
            tables = *m_highContrastTables;
    }
    // Composed after the high-contrast tables, so the colour controls act on the high-contrast
    // result.
    if (m_brightness != 0 || m_contrast != 0)
        tables = VUKImageFilters::colorControls(m_brightness, m_contrast).after(tables);
    return tables;
}

const QImage &VUKFilteredPage::displayImage()
{
    if (m_displayValid)
        return m_display;
    m_display = QImage(); // let go of the shared buffer so it can be reused
    const VUKChannelLookupTables tables = currentTables();
    if (tables.isIdentity()) {
        // Identity tables need no second picture: the page's own pixels are shown and the derived
        // buffer is dropped.
        m_derived = QImage();
        m_display = m_page.pixels();
    } else {
        tables.applyInto(m_page.pixels(), m_derived);
        m_display = m_derived;
    }
    m_displayValid = true;
    return m_display;
}
