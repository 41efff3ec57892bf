#include "VUKJpegStructure.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t Marker = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr qsizetype WalkSliceBytes = 64 * 1024;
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

// The file read a slice at a time, so that walking a scan of many megabytes
// holds one slice, never the whole file, and finds the next marker byte
// with memchr rather than byte by byte.
class Slices {
public:
    explicit Slices(QIODevice &file) : m_file(file), m_slice(WalkSliceBytes) { }

    // The next byte; none at the end of the file (or where it cannot be read).
    std::optional<std::uint8_t> next()
    {
        if (m_at == m_end && !refill())
            return std::nullopt;
        return std::uint8_t(m_slice[m_at++]);
    }

    // Passes over the bytes before the next marker byte (0xFF), which
    // next() then gives; false when the file ends first.
    bool skipToMarkerByte()
    {
        for (;;) {
            const void *found = std::memchr(m_slice.data() + m_at, Marker, std::size_t(m_end - m_at));
            if (found) {
                m_at = static_cast<const char *>(found) - m_slice.data();
                return true;
            }
            if (!refill())
                return false;
        }
    }

    // The next `count` bytes, appended to `bytes` when given; false when the
    // file ends first.
    bool take(qsizetype count, QByteArray *bytes = nullptr)
    {
        while (count > 0) {
            if (m_at == m_end && !refill())
                return false;
            const qsizetype taken = std::min(count, m_end - m_at);
            if (bytes)
                bytes->append(m_slice.data() + m_at, taken);
            m_at += taken;
            count -= taken;
        }
        return true;
    }

private:
    bool refill()
    {
        const qint64 got = m_file.read(m_slice.data(), qint64(m_slice.size()));
        if (got <= 0)
            return false;
        m_at = 0;
        m_end = qsizetype(got);
        return true;
    }

    QIODevice &m_file;
    std::vector<char> m_slice;
    qsizetype m_at = 0;
    qsizetype m_end = 0;
};

// The marker after fill bytes and stray bytes between segments; none when
// the file ends first.
std::optional<std::uint8_t> nextMarker(Slices &bytes)
{
    if (!bytes.skipToMarkerByte())
        return std::nullopt;
    std::optional<std::uint8_t> byte = bytes.next();
    while (byte == Marker)
        byte = bytes.next();
    return byte;
}

// The marker that ends a scan's entropy-coded data: the first that is
// neither a stuffed byte nor a restart. None when the file ends first.
std::optional<std::uint8_t> markerAfterScan(Slices &bytes)
{
    for (;;) {
        const std::optional<std::uint8_t> marker = nextMarker(bytes);
        if (!marker || (*marker != 0x00 && !isRestart(*marker)))
            return marker;
    }
}

} // namespace

std::optional<QString> VUKJpegStructure::damage(QIODevice &file)
{
    Slices bytes(file);
    if (bytes.next() != Marker || bytes.next() != StartOfImage)
        return malformed();
    Frame frame;
    std::optional<std::uint8_t> marker = nextMarker(bytes);
    for (;;) {
        if (!marker)
            return endsEarly();
        if (*marker == kEndOfImage)
            break;
        if (isStandalone(*marker)) {
            marker = nextMarker(bytes);
            continue;
        }
        const std::optional<std::uint8_t> high = bytes.next();
        const std::optional<std::uint8_t> low = bytes.next();
        if (!high || !low)
            return endsEarly();
        const int length = *high << 8 | *low;
        if (length < 2)
            return malformed();
        // Only the frame and scan headers are read; other segments are passed over.
        const bool header = isFrameHeader(*marker) || *marker == StartOfScan;
        QByteArray segment;
        if (!bytes.take(length - 2, header ? &segment : nullptr))
            return endsEarly();
        if (isFrameHeader(*marker) && !frame.read(*marker, segment))
            return malformed();
        if (*marker != StartOfScan) {
            marker = nextMarker(bytes);
            continue;
        }
        if (!frame.readScan(segment))
            return malformed();
        marker = markerAfterScan(bytes);
    }
    if (!frame.isKnown())
        return malformed();
    if (!frame.isComplete())
        return partsMissing();
    return std::nullopt;
}
