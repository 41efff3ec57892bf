// The page image pane on a generated 6000 x 8000 scan (48 megapixels).
//
// Targets, each against a baseline measured in the same run:
//   BM_OpenAndFirstPaint       <= BM_DecodeOnly + 100 ms (colour JPEG, fit zoom)
//   BM_HighContrast            <= 150 ms for the colour page (BM_BaselineCopyPage: one copy of the pixels)
//   BM_BrightnessContrastTick  <= 60 ms (one slider step; same baseline)
//   BM_RepaintViewport         <= 16 ms for 1600 x 1000 while panning (BM_BaselineDrawRegion:
//                                 an untransformed draw of the same region)
//   BM_PeakMemory              peak resident memory <= 2.2 x the decoded page (counter "peak_ratio")
//   BM_ReadGreyPage            <= 1.15 x BM_ReadGreyPageFloor: the grey A4 page at 300 dpi (2480 x 3508, JPEG)
//                                 read by the pane's reader, against libjpeg-turbo decoding the same bytes,
//                                 already in memory, straight into a new picture with no checks
#include "VUKFilteredPage.h"
#include "VUKImageFilters.h"
#include "VUKMediaImageView.h"
#include "VUKPageImageReader.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "VUKBenchScanPage.h"
#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cstdio> // before jpeglib.h, which needs FILE
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>

#include <jpeglib.h>

namespace {

constexpr int PageWidth = 6000;
constexpr int PageHeight = 8000;
const QSize Viewport(1600, 1000);

struct Pages {
    QTemporaryDir folder;
    QString colourJpeg;
    QString greyJpeg;
    QString greyScan; // VUKBenchGreyScanPage()
};

Pages *pages = nullptr;

// A scan-like page: paper shading with rows of dark handwriting-like strokes.
// It records 72 dpi, so that at 100 % a point is a pixel and the baseline
// draws the very region the pane shows.
QImage makePage(QImage::Format format)
{
    QImage image(PageWidth, PageHeight, QImage::Format_RGB32);
    constexpr int DotsPerMeterAt72Dpi = 2835;
    image.setDotsPerMeterX(DotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(DotsPerMeterAt72Dpi);
    for (int y = 0; y < PageHeight; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < PageWidth; ++x) {
            const bool ink = (y % 120) > 80 && (y % 120) < 96 && ((x * 7 + y * 3) % 97) < 40;
            const int paper = 200 + (x + y) % 37;
            row[x] = ink ? qRgb(40, 35, 60) : qRgb(paper, paper - 12, paper - 40);
        }
    }
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

QString writeJpeg(const QString &name, const QImage &image)
{
    const QString path = pages->folder.filePath(name);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(VUKBenchScanPageQuality);
    if (!writer.write(image))
        qFatal("cannot write the benchmark page");
    return path;
}

std::int64_t residentKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::stoll(line.substr(length + 1));
    }
    return 0;
}

void resetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// The page decoded by the pane's reader; a null page stops the case with an error.
VUKPageImage readPage(benchmark::State &state, const QString &path)
{
    std::optional<VUKPageImage> page = VUKPageImageReader::read(path);
    if (!VUKBenchmarkCheck(state, page && !page->isNull(), "the page could not be read"))
        return {};
    return std::move(*page);
}

// A page view in a scroll area showing 1600 x 1000 points. The area is shown
// (on the offscreen platform), as the pane is in the program: a hidden one
// lays out neither its viewport nor its scroll bars, so it would fit the page
// to a viewport of its default size and never scroll.
struct Pane {
    Pane()
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(Viewport);
        view = new VUKMediaImageView;
        area.setWidget(view);
        area.show();
    }

    void paint(QImage &target) { area.viewport()->render(&target); }
    // Opens the colour page; false when the view shows nothing or not in a
    // viewport of the size the cases assume.
    bool open(std::int32_t zoomMode)
    {
        // The page is decoded on a worker thread; opening counts until the
        // view has it.
        QSignalSpy loaded(view, &VUKMediaImageView::pageLoaded);
        view->setMediaFileURL(QUrl::fromLocalFile(pages->colourJpeg));
        if (view->isLoading() && !loaded.wait(60000))
            return false;
        view->setZoomMode(zoomMode);
        return !view->displayedImage().isNull() && area.viewport()->size() == Viewport;
    }

    QScrollArea area;
    VUKMediaImageView *view;
};

// Whatever ran before gives its freed memory back first, so that the growth
// is this page's alone whichever cases ran earlier.
void BM_PeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        malloc_trim(0);
        const std::int64_t before = residentKiB("VmRSS:");
        resetPeakResident();
        std::int64_t pageBytes = 0;
        {
            Pane pane;
            if (!VUKBenchmarkCheck(state, pane.open(0), "the pane shows no page"))
                break;
            pageBytes = pane.view->displayedImage().sizeInBytes();
            QImage target(Viewport, QImage::Format_RGB32);
            pane.paint(target);
            pane.view->setHighContrast(true);
            pane.paint(target);
            for (int step = 0; step < 5; ++step) {
                pane.view->setBrightness(step * 10);
                pane.view->setContrast(-step * 5);
                pane.paint(target);
            }
            pane.view->setHighContrast(false);
            pane.paint(target);
        }
        const std::int64_t peak = residentKiB("VmHWM:");
        state.counters["page_MiB"] = double(pageBytes) / (1 << 20);
        state.counters["peak_growth_MiB"] = double(peak - before) / 1024;
        state.counters["peak_ratio"] = double(peak - before) * 1024 / double(pageBytes);
    }
}

// Qt's decoder alone, under the same allocation limit as the pane's reader
// (Qt's default refuses a 48-megapixel colour page).
void BM_DecodeOnly(benchmark::State &state)
{
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(int(VUKPageImageReader::AllocationLimitBytes >> 20));
    for (auto _ : state) {
        QImageReader reader(pages->colourJpeg);
        const QImage image = reader.read();
        if (!VUKBenchmarkCheck(state, image.size() == QSize(PageWidth, PageHeight),
                "the page was not decoded: " + reader.errorString().toStdString()))
            break;
        benchmark::DoNotOptimize(image.constBits());
    }
    QImageReader::setAllocationLimit(previousLimit);
}

// Opening the page in a pane that is already on screen, and its first
// paint; making the pane and closing the page are not counted.
void BM_OpenAndFirstPaint(benchmark::State &state)
{
    QImage target(Viewport, QImage::Format_RGB32);
    std::optional<Pane> pane;
    for (auto _ : state) {
        state.PauseTiming();
        pane.reset();
        pane.emplace();
        state.ResumeTiming();
        if (!VUKBenchmarkCheck(state, pane->open(0), "the pane shows no page"))
            break;
        pane->paint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The high-contrast tables of the page and the page mapped through them,
// into a picture that exists already (as the pane keeps one).
bool showHighContrast(const VUKPageImage &page, QImage &shown)
{
    const std::optional<VUKChannelLookupTables> tables = VUKImageFilters::highContrastTables(page.pixels());
    if (!tables)
        return false;
    tables->applyInto(page.pixels(), shown);
    return shown.size() == page.pixels().size();
}

void BM_HighContrast(benchmark::State &state)
{
    const bool colour = state.range(0) == 1;
    state.SetLabel(colour ? "colour" : "grey");
    const VUKPageImage page = readPage(state, colour ? pages->colourJpeg : pages->greyJpeg);
    QImage shown;
    // The first picture is made outside the timing, as the pane keeps one.
    VUKBenchmarkCheck(state, !page.isNull() && showHighContrast(page, shown), "no high-contrast picture was made");
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, showHighContrast(page, shown), "no high-contrast picture was made"))
            break;
        benchmark::DoNotOptimize(shown.constBits());
    }
}

// One step of the slider once the pane shows a derived picture.
void BM_BrightnessContrastTick(benchmark::State &state)
{
    VUKFilteredPage filtered;
    filtered.setPage(readPage(state, pages->colourJpeg));
    filtered.setBrightness(-1);
    VUKBenchmarkCheck(state, !filtered.displayImage().isNull(), "no picture to adjust");
    std::int64_t brightness = 0;
    for (auto _ : state) {
        brightness = brightness >= 100 ? -100 : brightness + 1;
        filtered.setBrightness(brightness == 0 ? 1 : brightness);
        if (!VUKBenchmarkCheck(state, !filtered.displayImage().isNull(), "the adjusted picture is null"))
            break;
        benchmark::DoNotOptimize(filtered.displayImage().constBits());
    }
}

// One copy of the page's pixels into a picture whose memory is already
// mapped: the copy alone, not the first touch of 183 MiB of fresh pages.
void BM_BaselineCopyPage(benchmark::State &state)
{
    const VUKPageImage page = readPage(state, pages->colourJpeg);
    QImage copy(page.pixels().size(), page.pixels().format());
    copy.fill(0);
    const std::size_t bytes = std::size_t(page.pixels().sizeInBytes());
    for (auto _ : state) {
        std::memcpy(copy.bits(), page.pixels().constBits(), bytes);
        benchmark::DoNotOptimize(copy.constBits());
    }
    VUKBenchmarkCheck(
        state, std::memcmp(copy.constBits(), page.pixels().constBits(), bytes) == 0, "the copy differs from the page");
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}

// Arguments: angle in degrees, 1 while panning (interpolation off), 0 at rest.
void BM_RepaintViewport(benchmark::State &state)
{
    const bool panning = state.range(1) == 1;
    state.SetLabel(panning ? "panning" : "at rest");
    Pane pane;
    if (!VUKBenchmarkCheck(state, pane.open(6), "the pane shows no page")) // 100 %
        return;
    pane.view->setRotationAngle(double(state.range(0)));
    if (panning) {
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane.view, &press);
    }
    QScrollBar *horizontal = pane.area.horizontalScrollBar();
    QScrollBar *vertical = pane.area.verticalScrollBar();
    // The view must reach every position the case pans to, or it repaints one spot.
    if (!VUKBenchmarkCheck(state, horizontal->maximum() >= 3000 && vertical->maximum() >= 5000,
            "the page scrolls only to " + std::to_string(horizontal->maximum()) + ", "
                + std::to_string(vertical->maximum())))
        return;
    QImage target(Viewport, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        ++step;
        horizontal->setValue(1000 + (step * 37) % 2000);
        vertical->setValue(2000 + (step * 53) % 3000);
        pane.paint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_BaselineDrawRegion(benchmark::State &state)
{
    const VUKPageImage page = readPage(state, pages->colourJpeg);
    QImage target(Viewport, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        ++step;
        QPainter painter(&target);
        painter.drawImage(
            QPoint(0, 0), page.pixels(), QRect(QPoint(1000 + (step * 37) % 2000, 2000 + (step * 53) % 3000), Viewport));
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

const QSize GreyScanSize(2480, 3508);

// Reading the grey page into a new picture, as the page pane's worker does
// for every page shown. The picture read before is freed outside the timing.
void BM_ReadGreyPage(benchmark::State &state)
{
    std::optional<VUKPageImage> page;
    for (auto _ : state) {
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
        page = VUKPageImageReader::read(pages->greyScan);
        if (!VUKBenchmarkCheck(
                state, page && page->isGrey() && page->pixels().size() == GreyScanSize, "the page was not read"))
            break;
    }
}

// The file's bytes decoded by libjpeg-turbo straight into a new picture,
// with libjpeg's own error handling (which ends the program on bad data).
void BM_ReadGreyPageFloor(benchmark::State &state)
{
    QFile file(pages->greyScan);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    VUKBenchmarkCheck(state, !bytes.isEmpty(), "the page's file could not be read");
    QImage picture;
    for (auto _ : state) {
        state.PauseTiming();
        picture = QImage();
        state.ResumeTiming();
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        picture = QImage(int(info.output_width), int(info.output_height), QImage::Format_Grayscale8);
        while (!picture.isNull() && info.output_scanline < info.output_height) {
            JSAMPROW row = picture.scanLine(int(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        if (!VUKBenchmarkCheck(state, picture.size() == GreyScanSize, "the page was not decoded"))
            break;
    }
}

} // namespace

// Every case sets up what it needs, so any one can run alone
// (--benchmark_filter); memory is measured first all the same.
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineCopyPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighContrast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrightnessContrastTick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineDrawRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadGreyPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadGreyPageFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintViewport)->Args({0, 1})->Args({3, 1})->Args({3, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Pages made;
    const int result = VUKRunBenchmarks(argc, argv, [&made] {
        pages = &made;
        made.colourJpeg = writeJpeg(QStringLiteral("colour.jpg"), makePage(QImage::Format_RGB32));
        made.greyJpeg = writeJpeg(QStringLiteral("grey.jpg"), makePage(QImage::Format_Grayscale8));
        made.greyScan = writeJpeg(QStringLiteral("scan.jpg"), VUKBenchGreyScanPage());
    });
    pages = nullptr;
    return result;
}
