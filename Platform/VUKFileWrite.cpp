#include "VUKFileWrite.h"

#include <cerrno>
#include <unistd.h>

int VUKFileWrite::all(int descriptor, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno != 0 ? errno : EIO;
        }
        // A regular file never takes nothing without a reason; were it to,
        // writing again would go round for ever.
        if (written == 0)
            return EIO;
        bytes += written;
        size -= std::size_t(written);
    }
    return 0;
}
