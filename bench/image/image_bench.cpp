// The page image pane on a generated 6000 x 8000 scan (48 megapixels).
//
// Targets, each against a baseline measured in the same run:
//   BM_OpenAndFirstPaint       <= BM_DecodeOnly + 100 ms (colour JPEG, fit zoom)
//   BM_HighContrast            <= 150 ms for the colour page (BM_BaselineCopyPage: one copy of the pixels)
//   BM_BrightnessContrastTick  <= 60 ms (one slider step; same baseline)
//   BM_RepaintViewport         <= 16 ms for 1600 x 1000 while panning (BM_BaselineDrawRegion:
//                                 an untransformed draw of the same region)
//   BM_PeakMemory              peak resident memory <= 2.2 x the decoded page (counter "peak_ratio")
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
#include <QTemporaryDir>

#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int PageWidth = 6000;
constexpr int PageHeight = 8000;
const QSize Viewport(1600, 1000);

struct Pages {
    QTemporaryDir folder;
    QString colourJpeg;
    QString greyJpeg;
};

Pages *pages = nullptr;

// A scan-like page: paper shading with rows of dark handwriting-like strokes.
QImage makePage(QImage::Format format)
{
    QImage image(PageWidth, PageHeight, QImage::Format_RGB32);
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
    writer.setQuality(85);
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

// A page view in a scroll area showing 1600 x 1000 points.
struct Pane {
    Pane()
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(Viewport);
        view = new VUKMediaImageView;
        area.setWidget(view);
    }

    void paint(QImage &target) { area.viewport()->render(&target); }

    QScrollArea area;
    VUKMediaImageView *view;
};

void BM_PeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const std::int64_t before = residentKiB("VmRSS:");
        resetPeakResident();
        std::int64_t pageBytes = 0;
        {
            Pane pane;
            pane.view->setMediaFileURL(QUrl::fromLocalFile(pages->colourJpeg));
            pane.view->setZoomMode(0);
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

void BM_DecodeOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QImageReader reader(pages->colourJpeg);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_OpenAndFirstPaint(benchmark::State &state)
{
    QImage target(Viewport, QImage::Format_RGB32);
    for (auto _ : state) {
        Pane pane;
        pane.view->setMediaFileURL(QUrl::fromLocalFile(pages->colourJpeg));
        pane.view->setZoomMode(0);
        pane.paint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_HighContrast(benchmark::State &state)
{
    const bool colour = state.range(0) == 1;
    const std::optional<VUKPageImage> page = VUKPageImageReader::read(colour ? pages->colourJpeg : pages->greyJpeg);
    QImage shown;
    for (auto _ : state) {
        const VUKChannelLookupTables tables = *VUKImageFilters::highContrastTables(page->pixels());
        tables.applyInto(page->pixels(), shown);
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.SetLabel(colour ? "colour" : "grey");
}

void BM_BrightnessContrastTick(benchmark::State &state)
{
    VUKFilteredPage filtered;
    filtered.setPage(*VUKPageImageReader::read(pages->colourJpeg));
    std::int64_t brightness = 0;
    for (auto _ : state) {
        brightness = brightness >= 100 ? -100 : brightness + 1;
        filtered.setBrightness(brightness == 0 ? 1 : brightness);
        benchmark::DoNotOptimize(filtered.displayImage().constBits());
    }
}

void BM_BaselineCopyPage(benchmark::State &state)
{
    const std::optional<VUKPageImage> page = VUKPageImageReader::read(pages->colourJpeg);
    QImage copy(page->pixels().size(), page->pixels().format());
    for (auto _ : state) {
        std::memcpy(copy.bits(), page->pixels().constBits(), std::size_t(page->pixels().sizeInBytes()));
        benchmark::DoNotOptimize(copy.constBits());
    }
}

// Arguments: angle in degrees, 1 while panning (interpolation off), 0 at rest.
void BM_RepaintViewport(benchmark::State &state)
{
    Pane pane;
    pane.view->setMediaFileURL(QUrl::fromLocalFile(pages->colourJpeg));
    pane.view->setZoomMode(6); // 100 %
    pane.view->setRotationAngle(double(state.range(0)));
    const bool panning = state.range(1) == 1;
    if (panning) {
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane.view, &press);
    }
    QScrollBar *horizontal = pane.area.horizontalScrollBar();
    QScrollBar *vertical = pane.area.verticalScrollBar();
    QImage target(Viewport, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        ++step;
        horizontal->setValue(1000 + (step * 37) % 2000);
        vertical->setValue(2000 + (step * 53) % 3000);
        pane.paint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(panning ? "panning" : "at rest");
}

void BM_BaselineDrawRegion(benchmark::State &state)
{
    const std::optional<VUKPageImage> page = VUKPageImageReader::read(pages->colourJpeg);
    QImage target(Viewport, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        ++step;
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), page->pixels(),
            QRect(QPoint(1000 + (step * 37) % 2000, 2000 + (step * 53) % 3000), Viewport));
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

} // namespace

// Memory first, before other benchmarks have touched the allocator.
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineCopyPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HighContrast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrightnessContrastTick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineDrawRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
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
    });
    pages = nullptr;
    return result;
}
