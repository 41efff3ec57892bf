/*
 * Expands a format by walking it once and copying ordinary characters as it goes. One running
 * index hands out the arguments in order, whatever their conversion. Inserted text goes straight
 * to the result and is not read as format.
 */
#include "VUKStringFormat.h"

namespace VUKStringFormat {

QString format(const QString &format, const QVariantList &arguments)
{
    QString result;
    result.reserve(format.size());
    qsizetype next = 0;
    const qsizetype size = format.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = format[i];
        // A "%" as the last character starts no conversion and is copied.
        if (c != u'%' || i + 1 >= size) {
            result += c;
            continue;
        }
        qsizetype j = i + 1;
        if (format[j] == u'%') {
            result += u'%';
            i = j;
            continue;
        }
        if (format[j] == u'@') {
            result += next < arguments.size() ? arguments[next].toString() : QString();
            ++next;
            i = j;
            continue;
        }
        // Length modifiers are only skipped, since whole numbers are converted at 64 bits anyway.
        while (j < size && (format[j] == u'l' || format[j] == u'q'))
            ++j;
        if (j >= size) {
            result += c;
            continue;
        }
        const QChar conversion = format[j];
        const QVariant argument = next < arguments.size() ? arguments[next] : QVariant();
        if (conversion == u'd' || conversion == u'i') {
            result += argument.isValid() ? QString::number(argument.toLongLong()) : QString();
        } else if (conversion == u'u') {
            result += argument.isValid() ? QString::number(argument.toULongLong()) : QString();
        } else if (conversion == u'g') {
            result += argument.isValid() ? QString::number(argument.toDouble(), 'g', 6) : QString();
        } else if (conversion == u'f') {
            result += argument.isValid() ? QString::number(argument.toDouble(), 'f', 6) : QString();
        } else {
            // Only the "%" is copied and i stays put, so the loop copies the rest as ordinary
            // text. No argument is used up: "%x %d" with 5 gives "%x 5".
            result += c; // not a conversion: copied as it is
            continue;
        }
        ++next;
        i = j;
    }
    return result;
}

} // namespace VUKStringFormat
