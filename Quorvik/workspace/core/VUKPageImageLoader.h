#pragma once

#include "VUKError.h"
#include "VUKPageImage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Decodes page image files on the worker pool and hands each result to the
// main thread: a large page costs seconds and up to the reader's allocation
// limit, which the main thread must never wait for. One decode runs at a
// time, so that turning pages quickly never holds several large pictures at
// once: a page asked for while one is being decoded waits for it, a newer
// request replaces a waiting one, and only the latest request's result is
// delivered (through the delivery function, on the main thread).
//
// load(), cancel(), isLoading() and destruction belong to the main thread; a
// decode still running when the loader goes is finished and dropped.
class VUKPageImageLoader {
public:
    using Reader = std::function<std::optional<VUKPageImage>(const QString &path, VUKError *error)>;
    // The page of `path`, or nothing and why.
    using Delivery = std::function<void(const QString &path, std::optional<VUKPageImage> page, const VUKError &error)>;

    // `reader`: VUKPageImageReader::read unless given.
    explicit VUKPageImageLoader(Delivery delivery, Reader reader = {});
    ~VUKPageImageLoader();
    VUKPageImageLoader(const VUKPageImageLoader &) = delete;
    VUKPageImageLoader &operator=(const VUKPageImageLoader &) = delete;

    void load(const QString &path);
    // Nothing is delivered until the next load().
    void cancel();
    // Whether a requested page is still to be delivered.
    bool isLoading() const;

private:
    struct Shared;
    static void startNext(const std::shared_ptr<Shared> &shared);
    std::shared_ptr<Shared> m_shared;
};
