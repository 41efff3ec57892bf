#include "VUKPageImageLoader.h"

#include "VUKMainThread.h"
#include "VUKPageImageReader.h"

// Touched on the main thread only, but for the reader, which the decode
// copies before it leaves for the pool.
struct VUKPageImageLoader::Shared {
    Delivery delivery;
    Reader reader;
    bool decoding = false;
    // The request waiting for the running decode, with its number.
    std::optional<std::pair<QString, std::uint64_t>> waiting;
    // Numbers of the latest request and of the last one delivered or given up.
    std::uint64_t requested = 0;
    std::uint64_t settled = 0;
};

VUKPageImageLoader::VUKPageImageLoader(Delivery delivery, Reader reader) : m_shared(std::make_shared<Shared>())
{
    m_shared->delivery = std::move(delivery);
    m_shared->reader = reader ? std::move(reader) : Reader(&VUKPageImageReader::read);
}

VUKPageImageLoader::~VUKPageImageLoader()
{
    cancel();
    m_shared->delivery = nullptr;
}

void VUKPageImageLoader::load(const QString &path)
{
    m_shared->waiting = std::make_pair(path, ++m_shared->requested);
    if (!m_shared->decoding)
        startNext(m_shared);
}

void VUKPageImageLoader::cancel()
{
    m_shared->waiting.reset();
    m_shared->settled = m_shared->requested;
}

bool VUKPageImageLoader::isLoading() const
{
    return m_shared->settled != m_shared->requested;
}

void VUKPageImageLoader::startNext(const std::shared_ptr<Shared> &shared)
{
    if (!shared->waiting)
        return;
    const std::pair<QString, std::uint64_t> request = *std::exchange(shared->waiting, std::nullopt);
    const QString path = request.first;
    const std::uint64_t number = request.second;
    shared->decoding = true;
    VUKMainThread::performInBackground([shared, reader = shared->reader, path, number] {
        VUKError error;
        std::optional<VUKPageImage> page = reader(path, &error);
        VUKMainThread::async([shared, path, number, page = std::move(page), error]() mutable {
            shared->decoding = false;
            if (number == shared->requested && shared->settled != number) {
                shared->settled = number;
                if (shared->delivery)
                    shared->delivery(path, std::move(page), error);
            }
            // The picture just decoded is freed before the next decode starts.
            page.reset();
            startNext(shared);
        });
    });
}
