#include "VUKJpegStructure.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint8_t Marker = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr int Coefficients = 64;
// The precision a coefficient has before any scan brought it.
constexpr int NotSent = 99;

bool isRestart(std::uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Markers without a length: TEM, the restarts, a stray start of image.
bool isStandalone(std::uint8_t marker)
{
    return marker == 0x01 || isRestart(marker) || marker == StartOfImage;
}

// The frame headers (SOF0–SOF15 but DHT, JPG and DAC).
bool isFrameHeader(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(std::uint8_t frameMarker)
{
    return frameMarker == 0xC2 || frameMarker == 0xC6 || frameMarker == 0xCA || frameMarker == 0xCE;
}

QString endsEarly()
{
    return QStringLiteral("The picture's data ends before the picture does.");
}

QString malformed()
{
    return QStringLiteral("The picture's data is malformed.");
}

QString partsMissing()
{
    return QStringLiteral("The picture's data leaves part of the picture out.");
}

// What the scans have brought of one component of the frame.
struct Component {
    int id = -1;
    bool scanned = false;
    std::array<int, Coefficients> precision; // the lowest successive-approximation bit reached
};

class Frame {
public:
    // The frame header's segment (after its length).
    bool read(std::uint8_t marker, QByteArrayView segment)
    {
        if (m_known || segment.size() < 6)
            return false;
        const int count = std::uint8_t(segment[5]);
        if (count == 0 || segment.size() < 6 + 3 * count)
            return false;
        m_known = true;
        m_progressive = isProgressive(marker);
        for (int i = 0; i < count; ++i) {
            Component component;
            component.id = std::uint8_t(segment[6 + 3 * i]);
            component.precision.fill(NotSent);
            m_components.push_back(component);
        }
        return true;
    }

    // A scan header's segment (after its length).
    bool readScan(QByteArrayView segment)
    {
        if (!m_known || segment.isEmpty())
            return false;
        const int count = std::uint8_t(segment[0]);
        if (count == 0 || segment.size() < 1 + 2 * count + 3)
            return false;
        const int first = std::uint8_t(segment[1 + 2 * count]);
        const int last = std::uint8_t(segment[2 + 2 * count]);
        const int low = std::uint8_t(segment[3 + 2 * count]) & 0x0F;
        for (int i = 0; i < count; ++i) {
            const int id = std::uint8_t(segment[1 + 2 * i]);
            for (Component &component : m_components) {
                if (component.id != id)
                    continue;
                component.scanned = true;
                for (int k = first; k <= last && k < Coefficients; ++k)
                    component.precision[k] = std::min(component.precision[k], low);
            }
        }
        return true;
    }

    bool isKnown() const { return m_known; }

    // Sequential: every component had a scan. Progressive: every
    // coefficient of every component reached its full precision.
    bool isComplete() const
    {
        for (const Component &component : m_components) {
            if (!component.scanned)
                return false;
            if (!m_progressive)
                continue;
            for (const int precision : component.precision) {
                if (precision != 0)
                    return false;
            }
        }
        return true;
    }

private:
    bool m_known = false;
    bool m_progressive = false;
    std::vector<Component> m_components;
};

} // namespace

std::optional<QString> VUKJpegStructure::damage(QByteArrayView file)
{
    const auto byteAt = [&](qsizetype i) { return std::uint8_t(file[i]); };
    const qsizetype size = file.size();
    if (size < 2 || byteAt(0) != Marker || byteAt(1) != StartOfImage)
        return malformed();
    Frame frame;
    qsizetype i = 2;
    for (;;) {
        // The next marker: fill bytes before it, and stray bytes between
        // segments, are passed over.
        while (i < size && byteAt(i) != Marker)
            ++i;
        while (i < size && byteAt(i) == Marker)
            ++i;
        if (i >= size)
            return endsEarly();
        const std::uint8_t marker = byteAt(i++);
        if (marker == kEndOfImage)
            break;
        if (isStandalone(marker))
            continue;
        if (i + 2 > size)
            return endsEarly();
        const int length = byteAt(i) << 8 | byteAt(i + 1);
        if (length < 2)
            return malformed();
        if (i + length > size)
            return endsEarly();
        const QByteArrayView segment = file.sliced(i + 2, length - 2);
        i += length;
        if (isFrameHeader(marker) && !frame.read(marker, segment))
            return malformed();
        if (marker != StartOfScan)
            continue;
        if (!frame.readScan(segment))
            return malformed();
        // The scan's entropy-coded data runs to the first marker that is
        // neither a stuffed byte nor a restart.
        for (;;) {
            while (i < size && byteAt(i) != Marker)
                ++i;
            qsizetype next = i + 1;
            while (next < size && byteAt(next) == Marker)
                ++next;
            if (next >= size)
                return endsEarly();
            if (byteAt(next) != 0x00 && !isRestart(byteAt(next)))
                break; // i is at the marker's first byte
            i = next + 1;
        }
    }
    if (!frame.isKnown())
        return malformed();
    if (!frame.isComplete())
        return partsMissing();
    return std::nullopt;
}
