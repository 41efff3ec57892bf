// Dictionary files from arbitrary bytes. Beyond not crashing or hanging
// (entities, deep nesting, padding after the root): a failure names a reason,
// what is read holds no empty word in a plain list, and every word read is
// found again through the list's index.
#include "VUKDictionaryParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    VUKError error;
    const std::optional<VUKDictionaryContents> contents = VUKDictionaryParser::parseData(bytes, &error);
    if (!contents) {
        if (error.isNull())
            __builtin_trap();
        return 0;
    }
    VUKWordList words = contents->words;
    qsizetype count = 0;
    for (const QByteArrayView word : words) {
        if (word.isEmpty() && !contents->isRelationList)
            __builtin_trap();
        ++count;
    }
    if (count != words.size())
        __builtin_trap();
    // Every word read is found again through the index.
    words.buildIndex();
    for (const QString &word : words.toStringList()) {
        if (!words.containsWord(word))
            __builtin_trap();
    }
    return 0;
}
