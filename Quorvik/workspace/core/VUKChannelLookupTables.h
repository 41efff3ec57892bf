#pragma once

#include <QImage>

#include <array>
#include <cstdint>

// One 256-entry table per colour channel (red, green, blue) mapping 8-bit
// samples to new samples: the form every pixel filter of the page pane takes.
// Grey pictures are mapped through the red table (the filters make the three
// tables of a grey picture equal).
class VUKChannelLookupTables {
public:
    using Table = std::array<std::uint8_t, 256>;

    static Table identityTable();

    // The identity.
    VUKChannelLookupTables();
    // The same table for every channel.
    explicit VUKChannelLookupTables(const Table &all);
    VUKChannelLookupTables(const Table &red, const Table &green, const Table &blue);

    const Table &table(int channel) const { return m_tables[channel]; }
    bool isIdentity() const;

    // This mapping applied to the result of `first`.
    VUKChannelLookupTables after(const VUKChannelLookupTables &first) const;

    // A new picture with every sample mapped; `source` is Format_Grayscale8 or
    // Format_RGB32 (any other format gives a null picture).
    QImage applied(const QImage &source) const;
    // The same into `target`, which is reused when it has the source's size
    // and format and no other holder, and made anew otherwise.
    void applyInto(const QImage &source, QImage &target) const;

    bool operator==(const VUKChannelLookupTables &other) const = default;

private:
    std::array<Table, 3> m_tables;
};
