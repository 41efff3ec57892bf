#include "VUKPageImageLoader.h"

#include "VUKAsyncWork.h"
#include "VUKPageImageReader.h"

// Touched on the main thread only, but for the reader, which the decode
// copies before it leaves for the pool.
namespace {

struct Decoded {
    std::optional<VUKPageImage> page;
    VUKError error;
};

} // namespace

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
    VUKAsyncWork::runThen(
        std::weak_ptr<Shared>(shared),
        [reader = shared->reader, path] {
            Decoded decoded;
            decoded.page = reader(path, &decoded.error);
            return decoded;
        },
        [weak = std::weak_ptr<Shared>(shared), path, number](Decoded decoded) {
            const std::shared_ptr<Shared> shared = weak.lock();
            shared->decoding = false;
            if (number == shared->requested && shared->settled != number) {
                shared->settled = number;
                if (shared->delivery)
                    shared->delivery(path, std::move(decoded.page), decoded.error);
            }
            // The picture just decoded is freed before the next decode starts.
            decoded.page.reset();
            startNext(shared);
        });
}
