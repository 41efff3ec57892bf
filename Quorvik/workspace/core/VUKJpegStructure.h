#pragma once

#include <QString>

#include <optional>

class QIODevice;

// Whether a JPEG file holds its whole picture, judged from its markers alone
// before anything is decoded: the data must run to the end-of-image marker
// (a decoder takes a stream cut short for a whole picture, the missing part
// grey), and the scans must bring every part of the picture: every component
// of a sequential picture, and every coefficient of every component of a
// progressive one to its full precision. A file cut between two scans and
// closed with an end-of-image marker decodes without a word, blurred or
// with a colour missing.
//
// Segments are walked one by one, a scan's entropy-coded data to the marker
// that ends it (past stuffed bytes and restart markers). Bytes between
// segments are tolerated, as decoders tolerate them, and so is anything after
// the end-of-image marker. What the entropy-coded data says is the decoder's
// to judge (VUKJpegDecoder).
//
// The file is read from the device's present position in slices of a fixed
// size, whatever size the device's reads come in: a page of many megabytes
// is never held whole.
class VUKJpegStructure {
public:
    // Why the picture is not whole (a sentence for the user); none when it is.
    static std::optional<QString> damage(QIODevice &file);
};
