#pragma once

#include <cstddef>

// Writing bytes to a file until the file system has taken all of them or has
// said why it will not. A disk that fills up, a quota or a file size limit
// first takes part of the bytes -- write() answers a short count and no
// error -- and refuses only the next call, with its reason. A writer that
// stops at the short count never learns that reason (QFileDevice::write
// answers the short count as if all were well), and a writer that does not
// look at the count leaves a hole.
//
//     if (const int number = VUKFileWrite::all(descriptor, bytes, size))
//         report(std::strerror(number));
class VUKFileWrite {
public:
    // Writes the `size` bytes at `bytes` to `descriptor`: after a short count
    // the rest goes again, and an interrupted call is made again. Answers 0
    // once all were taken, else the error number of the call that refused
    // them (EIO for a call that took nothing without saying why).
    static int all(int descriptor, const char *bytes, std::size_t size);
};
