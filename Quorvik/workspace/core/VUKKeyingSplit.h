#pragma once

// How the enter-data mode shares its height between the page image above
// and the sections below: the sections get what their grids and commands
// need, with room for at least MinimumRecordRows rows of records, as long as
// the page keeps PagePercent percent of the height; the page takes all the
// rest. So a page of few records leaves the window's height to the page
// rather than to white space under the records, and the page keeps a little
// over half of a window too low for all of them (the records then scroll).
// The mode applies it when it first lays a page out, unless the keyer has
// placed the divider, and the divider's distance from both ends
// (VUKSplitViewLimits) still holds; the height the window gains later goes
// to the page.
class VUKKeyingSplit {
public:
    static constexpr int MinimumRecordRows = 8;
    static constexpr int PagePercent = 51;

    struct Sections {
        int fixed = 0; // everything but the record rows: tabs, header grid, column titles, commands
        int rowHeight = 0;
        int recordRows = 0; // the records with the new row
    };
    struct Sizes {
        int page = 0;
        int sections = 0;
        friend bool operator==(const Sizes &, const Sizes &) = default;
    };

    // `length`: the height to share (without the divider).
    static Sizes sizes(int length, const Sections &sections);
};
