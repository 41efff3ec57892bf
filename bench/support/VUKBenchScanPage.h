#pragma once

#include <QImage>

// A grey A4 page as a scanner makes it at 300 dpi (2480 x 3508 pixels):
// light paper with rows of dark handwriting-like strokes. The programs that
// read a page write it as a JPEG of quality 85, so they read the same file.
inline QImage VUKBenchGreyScanPage()
{
    QImage page(2480, 3508, QImage::Format_Grayscale8);
    for (int y = 0; y < page.height(); ++y) {
        uchar *line = page.scanLine(y);
        const bool writing = y % 70 > 40;
        for (int x = 0; x < page.width(); ++x)
            line[x] = writing && (x / 9 + y / 3) % 5 == 0 ? uchar(40 + x % 30) : uchar(235 + (x + y) % 11);
    }
    return page;
}

constexpr int VUKBenchScanPageQuality = 85;
