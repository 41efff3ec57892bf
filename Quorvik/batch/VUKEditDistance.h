#pragma once

#include <QString>
#include <QStringView>

// How far a reviewer's value is from a keyer's: the number of single-character
// insertions, deletions and substitutions that turn one value into the other,
// counted over UTF-16 code units. The keying statistics report it per set.
//
// Only two rows of the distance table are held, each as long as the shorter
// text plus one, so that a pasted value of any length costs memory in
// proportion to its length rather than to the product of the two lengths.
class VUKEditDistance {
public:
    // The distance of the two values after each is lower-cased and loses the
    // spaces and tabs at both ends; a null value counts as empty.
    static qint64 changesAmount(const QString &from, const QString &to);

    // The plain Levenshtein distance of two texts, letter case included.
    static qint64 levenshtein(QStringView from, QStringView to);
};
