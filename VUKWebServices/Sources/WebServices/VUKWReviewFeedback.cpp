/*
 * Converts review feedback records between JSON and VUKWReviewFeedback values. Reading parses the
 * bytes, then moves each member whose value is of the expected kind into its property; what is
 * left over is kept with the record. Writing goes the other way: properties first, then the kept
 * members on top. The name constants are shared by both directions, so a changed name changes what
 * is read and what is written alike.
 */
#include "VUKWReviewFeedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>

#include <limits>

namespace {

const QString kProjectName = QStringLiteral("projectName");
const QString kImageSetName = QStringLiteral("imageSetName");
const QString kImageCount = QStringLiteral("imageCount");
const QString kKeyerBatchId = QStringLiteral("keyerBatchInstanceId");
const QString kSubmitDate = QStringLiteral("submitDate");
const QString kReviewerBatchId = QStringLiteral("reviewerBatchInstanceId");
const QString kReviewDate = QStringLiteral("reviewDate");
const QString kDifficulty = QStringLiteral("difficulty");
const QString kLanguage = QStringLiteral("language");
const QString kBody = QStringLiteral("body");

// Takes `name` out of `members` into `property` when `read` accepts its
// value; a value of another kind stays among the members.
template<class Property, class Read> void take(QJsonObject &members, const QString &name, Property &property, Read read)
{
    // The iterator is used up before the member is removed, as removing may invalidate it. A
    // refused value leaves the property at its default and the member in place, so the caller can
    // keep it.
    const auto member = members.constFind(name);
    if (member == members.constEnd())
        return;
    if (std::optional<Property> value = read(member.value())) {
        property = std::move(*value);
        members.remove(name);
    }
}

std::optional<QString> text(const QJsonValue &value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// A whole number from 0 up, as JSON numbers are read exactly (within 63
// bits).
std::optional<std::uint64_t> count(const QJsonValue &value)
{
    // The variant's type tells whole numbers from others: 3 arrives as LongLong and is taken, 2.5
    // arrives as Double and is refused, and so is -1. A number of 2^63 or more does not fit
    // LongLong and is refused too.
    const QVariant number = value.toVariant();
    if (!value.isDouble() || number.typeId() != QMetaType::LongLong || number.toLongLong() < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(number.toLongLong());
}

// Keeps the variant's own type, whole or real, so that JSONObject() can write the number back in
// the same kind.
std::optional<QVariant> number(const QJsonValue &value)
{
    return value.isDouble() ? std::optional(value.toVariant()) : std::nullopt;
}

// "yyyy-MM-ddTHH:mm:ss" and "Z" or an offset "+hh:mm"/"-hh:mm".
std::optional<QDateTime> date(const QJsonValue &value)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):(\\d{2}))$"));
    if (!value.isString())
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(value.toString());
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part in the match gives an empty view, which toInt() turns into 0. With
    // "Z" the offset fields are therefore 0 and pass the range check below.
    const auto field = [&](int index) { return match.capturedView(index).toInt(); };
    const QDate day(field(1), field(2), field(3));
    const QTime time(field(4), field(5), field(6));
    const int offsetMinutes = match.capturedView(7).isEmpty() ? field(9) * 60 + field(10) : 0;
    // The pattern checks only digits and places; this refuses values such as month 13, hour 24,
    // second 60 or an offset of +24:00.
    if (!day.isValid() || !time.isValid() || field(9) > 23 || field(10) > 59)
        return std::nullopt;
    const int sign = match.capturedView(8) == QLatin1String("-") ? -1 : 1;
    // The offset is taken away to reach UTC: "2024-03-05T10:00:00+02:00" has sign 1 and 120
    // minutes, so 7200 seconds are subtracted and the result is 08:00:00 UTC. With "-02:00" they
    // are added, giving 12:00:00.
    return QDateTime(day, time, QTimeZone::utc()).addSecs(-sign * offsetMinutes * 60);
}

// A count as a JSON number: exact up to 63 bits.
QJsonValue countValue(std::uint64_t count)
{
    if (count <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
        return static_cast<qint64>(count);
    // A double holds 53 significant bits, so a count this large may lose its lowest digits.
    return static_cast<double>(count);
}

// Produces the "Z" form that date() reads. The year is padded to four digits, so distantPast()
// becomes "0001-01-01T00:00:00Z" and can be read back. Milliseconds are dropped.
QString dateText(const QDateTime &date)
{
    const QDateTime utc = date.toUTC();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", utc.date().year(), utc.date().month(), utc.date().day(),
        utc.time().hour(), utc.time().minute(), utc.time().second());
}

std::optional<QJsonDocument> readJSON(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace

// The dates need a real starting value, since a default QDateTime is invalid and dateText() would
// have no date to write. Difficulty, language and body stay invalid or null, which JSONObject()
// takes as absent.
VUKWReviewFeedback::VUKWReviewFeedback()
    : m_projectName(QLatin1String("")),
      m_imageSetName(QLatin1String("")),
      m_submitDate(distantPast()),
      m_reviewDate(distantPast())
{
}

QDateTime VUKWReviewFeedback::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

std::optional<VUKWReviewFeedback> VUKWReviewFeedback::feedbackWithJSONData(const QByteArray &data)
{
    const std::optional<QJsonDocument> document = readJSON(data);
    if (!document || !document->isObject())
        return std::nullopt;
    return feedbackWithJSONProperties(document->object());
}

std::optional<QList<VUKWReviewFeedback>> VUKWReviewFeedback::feedbacksWithJSONData(const QByteArray &data)
{
    // An empty array gives an empty list, which callers can tell from the none returned for
    // unusable data.
    const std::optional<QJsonDocument> document = readJSON(data);
    if (!document || !document->isArray())
        return std::nullopt;
    QList<VUKWReviewFeedback> feedbacks;
    for (const QJsonValue &element : document->array()) {
        if (element.isObject())
            feedbacks.append(feedbackWithJSONProperties(element.toObject()));
    }
    return feedbacks;
}

VUKWReviewFeedback VUKWReviewFeedback::feedbackWithJSONProperties(const QJsonObject &properties)
{
    VUKWReviewFeedback feedback;
    // Works on a copy from which each accepted member is removed; the remainder becomes
    // m_undefinedJSONData. With "imageCount": "12", a text, count() refuses the value, so the
    // property stays 0 and the text stays in the remainder.
    QJsonObject members = properties;
    take(members, kProjectName, feedback.m_projectName, text);
    take(members, kImageSetName, feedback.m_imageSetName, text);
    take(members, kImageCount, feedback.m_imageCount, count);
    take(members, kKeyerBatchId, feedback.m_keyerBatchId, count);
    take(members, kSubmitDate, feedback.m_submitDate, date);
    take(members, kReviewerBatchId, feedback.m_reviewerBatchId, count);
    take(members, kReviewDate, feedback.m_reviewDate, date);
    take(members, kDifficulty, feedback.m_difficulty, number);
    take(members, kLanguage, feedback.m_language, text);
    take(members, kBody, feedback.m_HTMLBody, text);
    feedback.m_undefinedJSONData = members;
    return feedback;
}

// The seven members in the initial list are written even at their defaults; the other three only
// when set. In the "12" case of feedbackWithJSONProperties(), imageCount is first written as 0 and
// then replaced by the kept text "12".
QJsonObject VUKWReviewFeedback::JSONObject() const
{
    QJsonObject object{{kProjectName, m_projectName}, {kImageSetName, m_imageSetName},
        {kImageCount, countValue(m_imageCount)}, {kKeyerBatchId, countValue(m_keyerBatchId)},
        {kSubmitDate, dateText(m_submitDate)}, {kReviewerBatchId, countValue(m_reviewerBatchId)},
        {kReviewDate, dateText(m_reviewDate)}};
    if (m_difficulty.isValid())
        object.insert(kDifficulty, QJsonValue::fromVariant(m_difficulty));
    if (!m_language.isNull())
        object.insert(kLanguage, m_language);
    if (!m_HTMLBody.isNull())
        object.insert(kBody, m_HTMLBody);
    // Members kept from the object read win over the properties' own.
    for (auto member = m_undefinedJSONData.constBegin(); member != m_undefinedJSONData.constEnd(); ++member)
        object.insert(member.key(), member.value());
    return object;
}

QByteArray VUKWReviewFeedback::JSONRepresentation() const
{
    return QJsonDocument(JSONObject()).toJson(QJsonDocument::Compact);
}
