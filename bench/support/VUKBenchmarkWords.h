#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <iterator>

// Name-like words made of syllables, `count` of them, all distinct and always
// in the same order, so that dictionary benchmarks run on the same words in
// every run and every program.
inline QStringList VUKBenchmarkWords(int count)
{
    static const char *const syllables[] = {"ba", "ker", "son", "mil", "ler", "an", "der", "ton", "wi", "li", "am",
        "ro", "berts", "ha", "ris", "ne", "ly", "vo", "gel", "stein", "ma", "rie", "jo", "hann"};
    constexpr int n = int(std::size(syllables));
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString word;
        int v = i;
        do {
            word += QLatin1String(syllables[v % n]);
            v /= n;
        } while (v > 0);
        word[0] = word[0].toUpper();
        words.append(word);
    }
    return words;
}
