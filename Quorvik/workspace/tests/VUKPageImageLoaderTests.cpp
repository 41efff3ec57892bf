// Decoding pages off the main thread, one at a time, the latest request's
// page delivered.
#include "VUKPageImageLoader.h"
#include "VUKPageImageReader.h"

#include "VUKTestImages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

struct Delivered {
    QString path;
    // Whether a picture was delivered, not the picture itself.
    bool page;
    std::int64_t code;
};

// A reader that waits for the test's go-ahead, recording each call, its
// thread and how many run at once.
class GatedReader {
public:
    // Runs on the loader's thread while the test calls the accessors, so the records are kept
    // under the mutex. A path ending in .bad fails with code 7; other paths give a 2 by 2 picture.
    std::optional<VUKPageImage> read(const QString &path, VUKError *error)
    {
        // Counted on entry and taken off only past the gate, so a second read begun meanwhile
        // would be seen as 2.
        const int running = ++m_running;
        {
            QMutexLocker lock(&m_mutex);
            m_paths.append(path);
            m_onMainThread = m_onMainThread || QThread::currentThread() == QCoreApplication::instance()->thread();
            m_mostAtOnce = std::max(m_mostAtOnce, running);
        }
        // Waits with the mutex already released; holding it here would block paths() and with it
        // waitForReads.
        m_gate.acquire();
        --m_running;
        if (path.endsWith(QLatin1String(".bad"))) {
            *error = VUKError::withDescription(QStringLiteral("test"), 7, QStringLiteral("bad"));
            return std::nullopt;
        }
        return VUKPageImage(QImage(2, 2, QImage::Format_Grayscale8), QSizeF(2, 2));
    }
    // Permits add up, so a read that starts later can still use one.
    void release(int count = 1) { m_gate.release(count); }
    QStringList paths() const
    {
        QMutexLocker lock(&m_mutex);
        return m_paths;
    }
    bool ranOnMainThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_onMainThread;
    }
    int mostAtOnce() const
    {
        QMutexLocker lock(&m_mutex);
        return m_mostAtOnce;
    }
    // Waits (handling events) until `count` reads have begun.
    bool waitForReads(int count) const
    {
        // The limit turns a read that never begins into a failed test instead of a hang.
        QDeadlineTimer deadline(10000);
        while (paths().size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return paths().size() >= count;
    }

private:
    QSemaphore m_gate;
    std::atomic<int> m_running{0};
    mutable QMutex m_mutex;
    QStringList m_paths;
    bool m_onMainThread = false;
    int m_mostAtOnce = 0;
};

// Keeps the main thread's events running while it waits, as deliveries may need them. The
// condition is checked once more at the end, so one met just at the deadline counts.
bool processEventsUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(VUKPageImageLoaderTest, DecodesOffTheMainThreadOneAtATimeAndDeliversTheLatestRequest)
{
    // Both callbacks refer to the reader and the list, so these are declared first and outlive the
    // loader.
    GatedReader reader;
    QList<Delivered> delivered;
    VUKPageImageLoader loader(
        [&](const QString &path, std::optional<VUKPageImage> page, const VUKError &error) {
            delivered.append({path, bool(page), error.code()});
        },
        [&](const QString &path, VUKError *error) { return reader.read(path, error); });

    loader.load(QStringLiteral("first.jpg"));
    EXPECT_TRUE(loader.isLoading());
    ASSERT_TRUE(reader.waitForReads(1));
    // Pages turned while the first decodes: only the last of them is decoded next.
    loader.load(QStringLiteral("second.jpg"));
    loader.load(QStringLiteral("third.bad"));
    // One permit more than the two reads expected: a wrong read of second.jpg would then run and
    // show up in the paths instead of hanging.
    reader.release(3);
    ASSERT_TRUE(processEventsUntil([&] { return !loader.isLoading(); }));
    // The first page was decoded, but a later request had replaced it, so its result is dropped.
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered[0].path, "third.bad");
    EXPECT_FALSE(delivered[0].page);
    EXPECT_EQ(delivered[0].code, 7);
    EXPECT_EQ(reader.paths(), (QStringList{"first.jpg", "third.bad"}));
    EXPECT_EQ(reader.mostAtOnce(), 1);
    EXPECT_FALSE(reader.ranOnMainThread());

    loader.load(QStringLiteral("fourth.jpg"));
    reader.release();
    ASSERT_TRUE(processEventsUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered[1].path, "fourth.jpg");
    EXPECT_TRUE(delivered[1].page);
}

TEST(VUKPageImageLoaderTest, ACancelledOrDestroyedLoaderDeliversNothing)
{
    GatedReader reader;
    int delivered = 0;
    const auto deliver = [&](const QString &, std::optional<VUKPageImage>, const VUKError &) { ++delivered; };
    const auto read = [&](const QString &path, VUKError *error) { return reader.read(path, error); };
    {
        VUKPageImageLoader loader(deliver, read);
        loader.load(QStringLiteral("page.jpg"));
        ASSERT_TRUE(reader.waitForReads(1));
        // The read is already waiting at the gate and goes on; cancelling ends the loading state
        // at once and discards the result.
        loader.cancel();
        EXPECT_FALSE(loader.isLoading());
        // Reads run one at a time, so the cancelled one has to finish before next.jpg can begin.
        reader.release();
        QCoreApplication::processEvents();
        loader.load(QStringLiteral("next.jpg"));
        // The loader is destroyed at the end of this block with the second read still held at the
        // gate, so the reader has to live outside it.
        ASSERT_TRUE(reader.waitForReads(2));
    }
    reader.release();
    // A stray delivery could still arrive as an event, so events are handled for 200 ms before the
    // count is checked.
    QDeadlineTimer settle(200);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(delivered, 0);
}

// With the real reader: a JPEG cut short arrives as the damaged picture it is.
TEST(VUKPageImageLoaderTest, TheRealReaderReportsADamagedPage)
{
    QTemporaryDir folder;
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(VUKTestImages::page(800, 600).save(&buffer, "jpeg"));
    }
    const QString path = VUKTestImages::write(folder.path(), QStringLiteral("cut.jpg"), jpeg.left(4096));
    // Empty until the loader delivers, which is what the wait below looks for.
    std::optional<VUKError> error;
    VUKPageImageLoader loader([&](const QString &, std::optional<VUKPageImage> page, const VUKError &why) {
        EXPECT_FALSE(page);
        error = why;
    });
    loader.load(path);
    ASSERT_TRUE(processEventsUntil([&] { return error.has_value(); }));
    EXPECT_TRUE(error->is(VUKPageImageReader::ErrorDomain, VUKPageImageReader::DecodingFailed));
}

} // namespace
