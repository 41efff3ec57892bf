/*
 * Converts a document's matched sections to a binary property list and back, and keeps that list
 * in a file. Saving goes from sections to nested variant maps, then to bytes, then to one write;
 * loading runs the same way back and checks the type of each member it looks up. All decoders of
 * one load share a single failure text: the first to set it stops the others, and the load then
 * gives nothing instead of a partial list. That text becomes the reason in an error of this
 * archive's own domain.
 */
#include "VUKMatchedSectionArchive.h"

#include "VUKPropertyList.h"
#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QVariantList>
#include <QVariantMap>

const QString VUKMatchedSectionArchive::ErrorDomain = QStringLiteral("VUKMatchedSectionArchiveErrorDomain");

namespace {

// These texts are the file format. With a changed member key, archives already written would
// silently give that member's default; with a changed class key or class name they would be
// refused.
const QString ClassKey = QStringLiteral("$class");
const QString SectionClass = QStringLiteral("VUKMatchedSection");
const QString PairClass = QStringLiteral("VUKMatchRecordPair");

const QString LeftLineKey = QStringLiteral("VUKLeftLine");
const QString RightLineKey = QStringLiteral("VUKRightLine");
const QString IsLeftCreatedKey = QStringLiteral("VUKIsLeftArbitratorCreated");
const QString IsRightCreatedKey = QStringLiteral("VUKIsRightArbitratorCreated");
// Used in both the pair and the section dictionaries, so a change here alters both.
const QString HasDifferencesKey = QStringLiteral("VUKHasDifferences");
const QString IsHeaderPairKey = QStringLiteral("VUKIsHeaderPair");
const QString ArbiterLineIdKey = QStringLiteral("VUKArbiterLineID");
const QString NormalizedValuesKey = QStringLiteral("VUKNormalizedValues");
const QString HeaderAKey = QStringLiteral("VUKHeaderA");
const QString HeaderBKey = QStringLiteral("VUKHeaderB");
const QString SectionIdKey = QStringLiteral("VUKSectionId");
const QString ACreatedKey = QStringLiteral("VUKArbitratorACreated");
const QString BCreatedKey = QStringLiteral("VUKArbitratorBCreated");
const QString MatchedRecordsKey = QStringLiteral("VUKMatchedRecords");

// Leaves the key out for an unset value, which optionalInteger() reads back as unset. A stored 0
// therefore stays distinct from none.
void putOptional(QVariantMap &coder, const QString &key, const std::optional<qint64> &value)
{
    if (value)
        coder.insert(key, QVariant::fromValue<qint64>(*value));
}

QVariantMap encodePair(const VUKMatchRecordPair &pair)
{
    QVariantMap coder;
    coder.insert(ClassKey, PairClass);
    putOptional(coder, LeftLineKey, pair.left);
    putOptional(coder, RightLineKey, pair.right);
    coder.insert(IsLeftCreatedKey, pair.isLeftArbitratorCreated);
    coder.insert(IsRightCreatedKey, pair.isRightArbitratorCreated);
    coder.insert(HasDifferencesKey, pair.hasDifferences);
    coder.insert(IsHeaderPairKey, pair.isHeaderPair);
    coder.insert(ArbiterLineIdKey, QVariant::fromValue<qint64>(pair.arbiterLineID));
    // Variant maps have text keys, so a field id is written in decimal: field 12 goes under "12",
    // and decodePair() parses it back.
    QVariantMap values;
    for (auto it = pair.normalizedValues.cbegin(); it != pair.normalizedValues.cend(); ++it)
        values.insert(QString::number(it.key()), it.value());
    coder.insert(NormalizedValuesKey, values);
    return coder;
}

QVariantMap encodeSection(const VUKMatchedSection &section)
{
    QVariantMap coder;
    coder.insert(ClassKey, SectionClass);
    putOptional(coder, HeaderAKey, section.headerA);
    putOptional(coder, HeaderBKey, section.headerB);
    coder.insert(SectionIdKey, QVariant::fromValue<qint64>(section.sectionId));
    coder.insert(ACreatedKey, section.arbitratorACreated);
    coder.insert(BCreatedKey, section.arbitratorBCreated);
    coder.insert(HasDifferencesKey, section.hasDifferences);
    QVariantList pairs;
    // A null entry is written as a default pair and not skipped, so the array keeps the length and
    // order of matchedRecords.
    for (const VUKMatchRecordPairPtr &pair : section.matchedRecords)
        pairs.append(encodePair(pair ? *pair : VUKMatchRecordPair()));
    coder.insert(MatchedRecordsKey, pairs);
    return coder;
}

// Reads members of one archived object; the first member of the wrong type
// makes the whole decoder fail.
class Decoder {
public:
    // A value that is no dictionary leaves m_coder empty, and every lookup would then just give
    // its default. The decode functions therefore test ok() before they read a member.
    Decoder(const QVariant &value, const QString &className, QString *failure) : m_failure(failure)
    {
        if (value.metaType().id() != QMetaType::QVariantMap) {
            fail(QStringLiteral("a %1 is not a dictionary").arg(className));
            return;
        }
        m_coder = value.toMap();
        // The class name has no default: a missing "$class" gives an invalid variant, which is
        // refused just like a wrong name.
        const QVariant name = m_coder.value(ClassKey);
        if (name.metaType().id() != QMetaType::QString || name.toString() != className)
            fail(QStringLiteral("an object is not of class %1").arg(className));
    }

    // Reports on the shared text, not on this object alone: a failure inside a pair also makes the
    // decoder of the enclosing section not ok.
    bool ok() const { return m_failure->isEmpty(); }

    // An absent key and a wrong type both return nullopt, but only the wrong type records a
    // failure, so ok() is what tells them apart.
    std::optional<qint64> optionalInteger(const QString &key)
    {
        const auto found = m_coder.constFind(key);
        if (found == m_coder.cend())
            return std::nullopt;
        // Compares the stored type and does not try to convert: the text "12" is refused here
        // although QVariant could turn it into 12.
        if (found->metaType().id() != QMetaType::LongLong) {
            fail(QStringLiteral("%1 is not an integer").arg(key));
            return std::nullopt;
        }
        return found->toLongLong();
    }

    // The fallback also comes back for a member of the wrong type, but the failure is set by then
    // and the decoded object is dropped.
    qint64 integer(const QString &key, qint64 fallback) { return optionalInteger(key).value_or(fallback); }

    bool flag(const QString &key)
    {
        const auto found = m_coder.constFind(key);
        if (found == m_coder.cend())
            return false;
        if (found->metaType().id() != QMetaType::Bool) {
            fail(QStringLiteral("%1 is not a boolean").arg(key));
            return false;
        }
        return found->toBool();
    }

    QVariantList list(const QString &key)
    {
        const auto found = m_coder.constFind(key);
        if (found == m_coder.cend())
            return {};
        if (found->metaType().id() != QMetaType::QVariantList) {
            fail(QStringLiteral("%1 is not an array").arg(key));
            return {};
        }
        return found->toList();
    }

    QVariantMap map(const QString &key)
    {
        const auto found = m_coder.constFind(key);
        if (found == m_coder.cend())
            return {};
        if (found->metaType().id() != QMetaType::QVariantMap) {
            fail(QStringLiteral("%1 is not a dictionary").arg(key));
            return {};
        }
        return found->toMap();
    }

    // Keeps the first reason, so the error names the member that broke the load and not a later
    // consequence.
    void fail(const QString &why)
    {
        if (m_failure->isEmpty())
            *m_failure = why;
    }

private:
    QVariantMap m_coder;
    // Lent by the caller and must not be null: ok() and fail() dereference it unchecked.
    QString *m_failure;
};

// Reads the members straight through without a test after each one: a failed read gives a default,
// and the ok() at the end discards the whole pair. It returns null exactly when the failure text
// is set.
VUKMatchRecordPairPtr decodePair(const QVariant &value, QString *failure)
{
    Decoder coder(value, PairClass, failure);
    if (!coder.ok())
        return nullptr;
    auto pair = std::make_shared<VUKMatchRecordPair>();
    pair->left = coder.optionalInteger(LeftLineKey);
    pair->right = coder.optionalInteger(RightLineKey);
    pair->isLeftArbitratorCreated = coder.flag(IsLeftCreatedKey);
    pair->isRightArbitratorCreated = coder.flag(IsRightCreatedKey);
    pair->hasDifferences = coder.flag(HasDifferencesKey);
    pair->isHeaderPair = coder.flag(IsHeaderPairKey);
    pair->arbiterLineID = coder.integer(ArbiterLineIdKey, 0);
    const QVariantMap values = coder.map(NormalizedValuesKey);
    for (auto it = values.cbegin(); it != values.cend() && coder.ok(); ++it) {
        bool isNumber = false;
        // The whole key has to be a number: "12" gives field 12, while "12a" or an empty key
        // clears isNumber and refuses the archive.
        const qint64 fieldId = it.key().toLongLong(&isNumber);
        if (!isNumber || it.value().metaType().id() != QMetaType::QString)
            coder.fail(QStringLiteral("a normalised value is not a text under a field id"));
        else
            pair->normalizedValues.insert(fieldId, it.value().toString());
    }
    return coder.ok() ? pair : nullptr;
}

VUKMatchedSectionPtr decodeSection(const QVariant &value, QString *failure)
{
    Decoder coder(value, SectionClass, failure);
    if (!coder.ok())
        return nullptr;
    auto section = std::make_shared<VUKMatchedSection>();
    section->headerA = coder.optionalInteger(HeaderAKey);
    section->headerB = coder.optionalInteger(HeaderBKey);
    section->sectionId = coder.integer(SectionIdKey, -1);
    section->arbitratorACreated = coder.flag(ACreatedKey);
    section->arbitratorBCreated = coder.flag(BCreatedKey);
    section->hasDifferences = coder.flag(HasDifferencesKey);
    const QVariantList pairs = coder.list(MatchedRecordsKey);
    for (const QVariant &pairValue : pairs) {
        // A wrong member among the section's own fields, or a wrong list, ends the work before any
        // pair is decoded.
        if (!coder.ok())
            break;
        VUKMatchRecordPairPtr pair = decodePair(pairValue, failure);
        // decodePair() has already put its reason into the shared text, so there is nothing to add
        // here.
        if (!pair)
            return nullptr;
        section->matchedRecords.append(pair);
    }
    return coder.ok() ? section : nullptr;
}

VUKError malformed(const QString &why)
{
    return VUKError::withDescription(VUKMatchedSectionArchive::ErrorDomain, VUKMatchedSectionArchive::Malformed,
        QStringLiteral("The matched sections could not be read."), why);
}

} // namespace

QString VUKMatchedSectionArchive::pathForDocument(const QString &batchFolder, qint64 docIndex)
{
    return QDir(batchFolder).filePath(QStringLiteral("MatchedSection%1.archive").arg(docIndex));
}

QByteArray VUKMatchedSectionArchive::toData(const VUKMatchedSections &sections)
{
    QVariantList root;
    // A null section is written as a default one with section number -1, so the other sections
    // keep their positions.
    for (const VUKMatchedSectionPtr &section : sections)
        root.append(encodeSection(section ? *section : VUKMatchedSection()));
    return VUKPropertyList::toData(root, VUKPropertyList::Format::Binary);
}

std::optional<VUKMatchedSections> VUKMatchedSectionArchive::fromData(const QByteArray &data, VUKError *error)
{
    VUKError readError;
    const std::optional<QVariant> root = VUKPropertyList::fromData(data, &readError);
    if (!root) {
        if (error)
            *error = malformed(QStringLiteral("The file is not a property list.")).setUnderlyingError(readError);
        return std::nullopt;
    }
    // An empty array passes this test and gives an empty list, which callers must keep apart from
    // the nullopt of a refused file.
    if (root->metaType().id() != QMetaType::QVariantList) {
        if (error)
            *error = malformed(QStringLiteral("The root is not an array."));
        return std::nullopt;
    }
    VUKMatchedSections sections;
    // One text serves the whole load and starts empty, which means no failure yet; the loop
    // returns at the first section that sets it.
    QString failure;
    for (const QVariant &value : root->toList()) {
        VUKMatchedSectionPtr section = decodeSection(value, &failure);
        if (!section) {
            if (error)
                *error = malformed(failure);
            return std::nullopt;
        }
        sections.append(section);
    }
    return sections;
}

bool VUKMatchedSectionArchive::write(const QString &path, const VUKMatchedSections &sections, VUKError *error)
{
    const QByteArray data = toData(sections);
    VUKError saveError;
    // Empty data counts as a failure before the file is touched. saveError is then still unset,
    // which is why it is tested below before it is attached as the underlying error.
    if (data.isEmpty() || !VUKSafeSave::write(path, data, &saveError)) {
        if (error) {
            *error = VUKError::withDescription(ErrorDomain, WriteFailed,
                QStringLiteral("The matched sections could not be saved."), saveError.localizedFailureReason());
            error->setUserInfoValue(VUKError::FilePathKey, path);
            if (saveError)
                error->setUnderlyingError(saveError);
        }
        return false;
    }
    return true;
}

std::optional<VUKMatchedSections> VUKMatchedSectionArchive::read(const QString &path, VUKError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = VUKError::withDescription(
                ErrorDomain, ReadFailed, QStringLiteral("The matched sections could not be read."), file.errorString());
            error->setUserInfoValue(VUKError::FilePathKey, path);
        }
        return std::nullopt;
    }
    // fromData() knows only bytes, so the path is added to its error afterwards.
    std::optional<VUKMatchedSections> sections = fromData(file.readAll(), error);
    if (!sections && error)
        error->setUserInfoValue(VUKError::FilePathKey, path);
    return sections;
}
