#pragma once

#include "VUKDiffItem.h"

#include <QString>

// Character difference of two keyed values: Myers' O(ND) algorithm in its
// linear-space form (a forward and a reverse search meet in the middle snake,
// and the problem is split there) on UTF-16 code units, so a character outside
// the basic multilingual plane counts as two codes and a combining mark as one
// of its own. Each call allocates its working vectors once; nothing is kept
// between calls, so calls from different threads do not interfere.
class VUKDiff {
public:
    VUKDiff() = delete;

    // The differences in ascending order of position; empty when the
    // normalised texts are equal. Normalisation, in this order and each only
    // when asked: lower case (Unicode mapping), every punctuation character
    // (general category P) replaced by one space, white space trimmed at both
    // ends. `ignoreSpace` is accepted and changes nothing.
    static VUKDiffItems diffTextForText(const QString &textA, const QString &textB, bool trimSpace = false,
        bool ignoreSpace = false, bool ignoreCase = false, bool ignorePunctuation = false);

    // The normalised text whose UTF-16 code units are compared.
    static QString diffCodesForText(
        const QString &text, bool trimSpace, bool ignoreSpace, bool ignoreCase, bool ignorePunctuation);

    // The sums of the items' changesA and changesB.
    static qint64 changesA(const VUKDiffItems &items);
    static qint64 changesB(const VUKDiffItems &items);
};
