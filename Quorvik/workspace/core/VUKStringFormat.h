#pragma once

#include <QString>
#include <QVariantList>

// Fills a strings-table format in one pass: "%@" takes the next argument as
// text, "%d", "%i", "%u" with the length modifiers "l", "ll" and "q" as a whole
// number, "%g" and "%f" as a real number (written locale-independently), and
// "%%" gives "%". Arguments are never scanned again, so a value holding "%@"
// appears as it is; a missing argument leaves its place empty and an unknown
// conversion is copied unchanged.
namespace VUKStringFormat {

QString format(const QString &format, const QVariantList &arguments);

} // namespace VUKStringFormat
