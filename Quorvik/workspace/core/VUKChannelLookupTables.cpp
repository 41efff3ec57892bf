#include "VUKChannelLookupTables.h"

#include "VUKParallelRows.h"

VUKChannelLookupTables::Table VUKChannelLookupTables::identityTable()
{
    Table table;
    for (int i = 0; i < 256; ++i)
        table[i] = std::uint8_t(i);
    return table;
}

VUKChannelLookupTables::VUKChannelLookupTables() : VUKChannelLookupTables(identityTable())
{
}

VUKChannelLookupTables::VUKChannelLookupTables(const Table &all) : m_tables{all, all, all}
{
}

VUKChannelLookupTables::VUKChannelLookupTables(const Table &red, const Table &green, const Table &blue)
    : m_tables{red, green, blue}
{
}

bool VUKChannelLookupTables::isIdentity() const
{
    const Table identity = identityTable();
    return m_tables[0] == identity && m_tables[1] == identity && m_tables[2] == identity;
}

VUKChannelLookupTables VUKChannelLookupTables::after(const VUKChannelLookupTables &first) const
{
    VUKChannelLookupTables composed;
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 256; ++i)
            composed.m_tables[channel][i] = m_tables[channel][first.m_tables[channel][i]];
    return composed;
}

QImage VUKChannelLookupTables::applied(const QImage &source) const
{
    QImage target;
    applyInto(source, target);
    return target;
}

void VUKChannelLookupTables::applyInto(const QImage &source, QImage &target) const
{
    const QImage::Format format = source.format();
    if (format != QImage::Format_Grayscale8 && format != QImage::Format_RGB32) {
        target = QImage();
        return;
    }
    const bool reusable = !target.isNull() && target.size() == source.size() && target.format() == format
        && target.isDetached() && target.constBits() != source.constBits();
    if (!reusable) {
        target = QImage(source.size(), format);
        if (target.isNull())
            return;
    }
    target.setDotsPerMeterX(source.dotsPerMeterX());
    target.setDotsPerMeterY(source.dotsPerMeterY());

    const int width = source.width();
    const Table &red = m_tables[0];
    const Table &green = m_tables[1];
    const Table &blue = m_tables[2];
    uchar *targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    if (format == QImage::Format_Grayscale8) {
        VUKParallelRows::forEachBand(source.height(), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const uchar *in = source.constScanLine(y);
                uchar *out = targetBits + y * targetStride;
                for (int x = 0; x < width; ++x)
                    out[x] = red[in[x]];
            }
        });
        return;
    }
    VUKParallelRows::forEachBand(source.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(targetBits + y * targetStride);
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = in[x];
                out[x] = 0xff000000u | (QRgb(red[(pixel >> 16) & 0xff]) << 16) | (QRgb(green[(pixel >> 8) & 0xff]) << 8)
                    | blue[pixel & 0xff];
            }
        }
    });
}
