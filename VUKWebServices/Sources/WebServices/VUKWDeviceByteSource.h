#pragma once

#include "VUKSoapByteSource.h"

#include <cstdint>
#include <optional>

class QIODevice;

// The bytes of an open, random-access device (a file being uploaded) as a
// byte source for a request body: its size is taken when the source is
// made, and every read seeks and reads the device. The device must stay
// open while the request is sent. A device that cannot be read, holds fewer
// bytes than it did, or (a file) was changed by the time its last byte was
// read fails the source, so a file that changed under an upload is never
// sent as if it were whole.
class VUKWDeviceByteSource : public VUKSoapByteSource {
public:
    explicit VUKWDeviceByteSource(QIODevice &device);

    std::size_t size() const override { return m_size; }
    std::size_t read(std::size_t offset, char *destination, std::size_t capacity) override;
    std::string failure() const override { return m_failure; }

private:
    std::size_t fail(std::string reason);
    // What changes when a file is written: its size and its modification
    // and change times, read from the open file itself (Qt would answer
    // from what it read before). Nothing for other devices.
    struct FileState {
        std::int64_t size;
        std::int64_t modified;
        std::int64_t changed;
        bool operator==(const FileState &) const = default;
    };
    std::optional<FileState> fileState() const;

    QIODevice &m_device;
    std::size_t m_size = 0;
    std::optional<FileState> m_state;
    std::string m_failure;
};
