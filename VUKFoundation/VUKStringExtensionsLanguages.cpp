// The ordering of language and location codes by their display names.
#include "VUKStringExtensions.h"

#include "VUKBundle.h"
#include "VUKFPreferences.h"

#include <QLocale>
#include <QMap>
#include <QStringList>

#include <unicode/uloc.h>

#include <algorithm>

namespace VUKStringExtensions {

namespace {

// Reduces the sign of QString::compare() to an ordering. It is a weak one because "a" and "A" are
// equivalent here without being the same text.
std::weak_ordering compareIgnoringCase(const QString &a, const QString &b)
{
    const int result = QString::compare(a, b, Qt::CaseInsensitive);
    return result < 0 ? std::weak_ordering::less
                      : (result > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

// The name of a locale identifier in the current locale, through ICU.
QString localeDisplayName(const QString &code)
{
    UErrorCode status = U_ZERO_ERROR;
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    uloc_canonicalize(code.toUtf8().constData(), canonical, ULOC_FULLNAME_CAPACITY, &status);
    if (U_FAILURE(status))
        return code;
    UChar name[256] = {};
    // ICU functions do nothing when handed a failed status, and a warning from the first call
    // would linger, so the second call starts from a clean one.
    status = U_ZERO_ERROR;
    const int32_t length
        = uloc_getDisplayName(canonical, QLocale().name().toUtf8().constData(), name, std::size(name), &status);
    if (U_FAILURE(status) || length <= 0)
        return code;
    // A name of exactly 256 units fills the buffer with no terminator and raises only a warning,
    // so the length is passed explicitly. A longer name is an overflow failure and has already
    // returned the code itself.
    return QString(reinterpret_cast<const QChar *>(name), std::min<int32_t>(length, std::size(name)));
}

QString locationDisplayName(const QString &codes, const QMap<QString, QString> &locations)
{
    // Empty parts are kept: an empty text gives one empty code and takes the single-code path,
    // while "A;" gives two parts and is named as several.
    const QStringList parts = codes.split(u';');
    if (parts.size() == 1)
        return locations.value(codes, VUKBundle::text(QStringLiteral("UnknownLocation")));
    QString name = VUKBundle::text(QStringLiteral("Location_Multiple")) + QStringLiteral(" - ");
    for (const QString &code : parts)
        name += locations.value(code);
    return name;
}

} // namespace

QString languageDisplayName(const QString &code)
{
    // Tested before the language list, so "XX" gets this text whether or not the list contains it.
    if (code.compare(QLatin1String("XX"), Qt::CaseInsensitive) == 0)
        return VUKBundle::text(QStringLiteral("OtherLanguage"));
    if (VUKFPreferences::langList().contains(code))
        return localeDisplayName(code);
    return VUKBundle::text(QStringLiteral("UnknownLanguage"));
}

std::weak_ordering languageLocalizedCompare(const QString &code, const QString &other)
{
    return compareIgnoringCase(languageDisplayName(code), languageDisplayName(other));
}

std::weak_ordering locationLocalizedCompare(const QString &codes, const QString &other)
{
    // Fetched once so that both sides are named from the same table.
    const QMap<QString, QString> locations = VUKFPreferences::locationDictinary();
    return compareIgnoringCase(locationDisplayName(codes, locations), locationDisplayName(other, locations));
}

} // namespace VUKStringExtensions
