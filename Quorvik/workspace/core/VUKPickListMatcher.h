#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class VUKWordList;

// How typed text picks words for a pick list: "?" stands for any one
// character and "*" for any run of characters (as few as possible); every
// other character, pattern characters such as ".", "+", "(" or "\" included,
// stands for itself. Unless the match is anchored at the end of the word, any
// text may follow. Letter case is ignored and the typed text must match the
// whole word.
namespace VUKPickListMatcher {

// The typed text as a regular expression (valid as a Perl-compatible and as a
// POSIX extended expression), without anchors.
QString patternForTypedText(const QString &typed, bool anchorEndOfWord);

// The words of `words` that the typed text matches, in list order, trimmed,
// at most `maxAllowedMatches` of them (at least one when any matches),
// upper-cased when `forceUppercase`.
QStringList matchingWords(const VUKWordList &words, const QString &typed, std::int64_t maxAllowedMatches,
    bool anchorEndOfWord, bool forceUppercase);

// The merged pick list: the dictionary matches that are none of the recent
// words (compared ignoring case, without the recent words' leading "-"),
// then the recent entries with their "-"; at most `maxMatches` entries.
QStringList mixedWords(const QStringList &recent, const QStringList &matches, std::int64_t maxMatches);

} // namespace VUKPickListMatcher
