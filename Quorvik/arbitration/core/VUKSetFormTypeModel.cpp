/*
 * Compares the form types two keyers chose for each image with the arbitrator's, and derives from
 * them the list texts, row markers, notices and the way out of the step. reload() comes first: it
 * builds the map from type name to display text and stores the types the keyers agree on. Choices
 * go straight into the arbitrator's batch data; the model itself holds just that map, the selected
 * image and the edited image. navigateNext() ends the step by what canSubmit() finds in the stored
 * types.
 */
#include "VUKSetFormTypeModel.h"

#include "VUKArbitrationImages.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKStringFormat.h"

#include <algorithm>

namespace {

// The names these types are stored under, compared with exact case; the texts shown for them are
// looked up separately.
const QString kNone = QStringLiteral("None");
const QString kOther = QStringLiteral("Other");
const QString kDuplicate = QStringLiteral("Duplicate");
const QString kUndefined = QStringLiteral("Undefined");

// These types do without the configuration: canSubmit() skips them, and formTypeHelp() takes their
// descriptions from the bundle.
bool isFixedType(const QString &type)
{
    return type == kNone || type == kOther || type == kDuplicate || type == kUndefined;
}

} // namespace

VUKSetFormTypeModel::VUKSetFormTypeModel(VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKDataManager &batchDataA,
    VUKDataManager &batchDataB, VUKCConfigManager &configData)
    : m_batchInfo(batchInfo),
      m_batchData(batchData),
      m_batchDataA(batchDataA),
      m_batchDataB(batchDataB),
      m_config(configData)
{
}

qint64 VUKSetFormTypeModel::documentCount() const
{
    return m_batchInfo.docCount();
}

// Ignores case and compares with the bundle's text, while isFixedType() compares exactly with the
// constants. Callers test for an empty type themselves.
bool VUKSetFormTypeModel::isUndefined(const QString &type) const
{
    return type.compare(VUKBundle::text("FormTypeUndefined"), Qt::CaseInsensitive) == 0;
}

void VUKSetFormTypeModel::reload(bool reviewMatchingForms)
{
    m_documentTypes.clear();
    // The three skipped types get their bundle texts below. A configured "Undefined" passes this
    // filter, but the later insert() replaces its text with the empty one.
    for (const QString &type : m_config.documentTypes())
        if (type != kNone && type != kOther && type != kDuplicate)
            m_documentTypes.insert(type, m_config.documentTypeDisplayNameForDocType(type));
    m_documentTypes.insert(kDuplicate, VUKBundle::text("FormTypeDuplicate"));
    m_documentTypes.insert(kNone, VUKBundle::text("FormTypeNone"));
    m_documentTypes.insert(kOther, VUKBundle::text("FormTypeOther"));
    m_documentTypes.insert(kUndefined, QStringLiteral(""));

    for (qint64 image = 1; image <= documentCount(); ++image) {
        // A type the arbitrator has already settled is left alone, so a second reload does not
        // overwrite it.
        const QString current = arbitratorType(image);
        if (!current.isEmpty() && !isUndefined(current))
            continue;
        const QString a = keyerType(1, image);
        // Two keyers without a type also agree: the empty type is stored, and hasNoUndefinedData()
        // still answers false for the image.
        if (a == keyerType(2, image) && !reviewMatchingForms)
            m_batchData.setDocType(a, image);
    }
}

QStringList VUKSetFormTypeModel::sortedDisplayTexts() const
{
    QStringList texts = m_documentTypes.values();
    std::sort(texts.begin(), texts.end());
    return texts;
}

QString VUKSetFormTypeModel::documentTypeForDisplayType(const QString &display) const
{
    // The bundle's own texts are tested first, so they win over a configured type that happens to
    // have the same text.
    if (display == VUKBundle::text("FormTypeNone"))
        return kNone;
    if (display == VUKBundle::text("FormTypeOther"))
        return kOther;
    if (display == VUKBundle::text("FormTypeDuplicate"))
        return kDuplicate;
    // The map is ordered by type name, so of two types with the same text the one whose name sorts
    // first wins. An unknown text is returned as it is, which lets a type name pass through
    // unchanged.
    for (auto it = m_documentTypes.cbegin(); it != m_documentTypes.cend(); ++it)
        if (it.value() == display)
            return it.key();
    return display;
}

QString VUKSetFormTypeModel::displayTextForType(const QString &type) const
{
    if (m_documentTypes.contains(type))
        return m_documentTypes.value(type);
    const QString display = m_config.documentTypeDisplayNameForDocType(type);
    // Only a null name falls back to the type; a name that is empty but not null is returned as it
    // is.
    return display.isNull() ? type : display;
}

QString VUKSetFormTypeModel::keyerType(int side, qint64 image) const
{
    // Any side other than 1 reads keyer B.
    return (side == 1 ? m_batchDataA : m_batchDataB).docTypeForDocIndex(image);
}

QString VUKSetFormTypeModel::arbitratorType(qint64 image) const
{
    return m_batchData.docTypeForDocIndex(image);
}

bool VUKSetFormTypeModel::isMismatch(qint64 image) const
{
    return keyerType(1, image) != keyerType(2, image);
}

QString VUKSetFormTypeModel::selectionImageName(qint64 image) const
{
    // m_selectedImage is 0 until an image is selected, so without the first test image 0 would
    // count as selected.
    if (image < 1 || image != m_selectedImage)
        return {};
    return m_editedImage == image ? QStringLiteral("Icon_Pencil") : QStringLiteral("Icon_Triangle");
}

QString VUKSetFormTypeModel::mismatchImageName(qint64 image) const
{
    return isMismatch(image) ? QStringLiteral("Icon_Arbitration_Conflict") : QString();
}

void VUKSetFormTypeModel::setArbitratorDisplayType(qint64 image, const QString &display)
{
    const QString type = documentTypeForDisplayType(display);
    m_batchData.setDocType(type, image);
    m_batchInfo.setCurrentDocType(type);
    // Set even when the chosen type equals the stored one.
    m_editedImage = image;
}

bool VUKSetFormTypeModel::takeKeyerType(qint64 image, int side)
{
    const QString keyed = keyerType(side, image);
    if (keyed.isEmpty())
        return false;
    // The keyed value may be a display text or a type name; either way the type name is what gets
    // compared and stored.
    const QString type = documentTypeForDisplayType(keyed);
    // Taking the type that is already stored changes nothing, so the pencil of an earlier choice
    // from the list stays; the answer is still true.
    if (type != arbitratorType(image)) {
        m_batchData.setDocType(type, image);
        m_batchInfo.setCurrentDocType(type);
        if (m_editedImage == image)
            m_editedImage = 0;
    }
    return true;
}

bool VUKSetFormTypeModel::hasNoUndefinedData() const
{
    for (qint64 image = 1; image <= documentCount(); ++image) {
        const QString type = arbitratorType(image);
        if (type.isEmpty() || isUndefined(type))
            return false;
    }
    return true;
}

// Searches for one image whose type has fields to arbitrate: a line in the single table or a
// column in the record table. A set without images can be submitted. Missing types are not looked
// for here but in hasNoUndefinedData().
bool VUKSetFormTypeModel::canSubmit() const
{
    for (qint64 image = 1; image <= documentCount(); ++image) {
        const QString type = arbitratorType(image);
        if (isFixedType(type))
            continue;
        const auto lines = m_config.configRowsForDocType(type, VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine);
        const auto columns = m_config.configRowsForDocType(type, VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn);
        if ((lines && !lines->isEmpty()) || (columns && !columns->isEmpty()))
            return false;
    }
    return true;
}

QString VUKSetFormTypeModel::nextButtonTitleKey() const
{
    return canSubmit() ? QStringLiteral("NextCloseBatch") : QStringLiteral("NextArbitrate");
}

QString VUKSetFormTypeModel::rejectionMessage(qint64 image) const
{
    const QString a = keyerType(1, image), b = keyerType(2, image), t = arbitratorType(image);
    const auto keyerMessage = [](const char *keyer) {
        return VUKStringFormat::format(VUKBundle::text("RejectionKeyer"), {VUKBundle::text(keyer)});
    };
    // A missing keyer type is reported before the arbitrator's type counts at all.
    if (a.isEmpty() && !b.isEmpty())
        return keyerMessage("KeyerA");
    if (b.isEmpty() && !a.isEmpty())
        return keyerMessage("KeyerB");
    if (a.isEmpty() && b.isEmpty())
        return VUKBundle::text("RejectionBoth");
    // Both keyers have a type from here on. With A "Census", B "Other" and the arbitrator on
    // "Census", only bDiffers is true and the notice names keyer B.
    const bool aDiffers = a != t, bDiffers = b != t;
    if (aDiffers && bDiffers)
        return m_config.hasNoEntryFieldsForDocType(t) ? QString() : VUKBundle::text("RejectionBoth");
    if (aDiffers)
        return keyerMessage("KeyerA");
    if (bDiffers)
        return keyerMessage("KeyerB");
    return QString();
}

VUKSetFormTypeModel::NextMode VUKSetFormTypeModel::navigateNext()
{
    // Worked out once, before the batch is changed, so the answer matches the branch taken.
    const NextMode mode = nextMode();
    if (mode == Arbitrate) {
        m_batchInfo.setCurrentDocIndex(1);
    } else {
        m_batchInfo.setCompleteBatch(true);
        m_batchInfo.setMarkedToSubmit(true);
        for (qint64 image = 1; image <= documentCount(); ++image)
            m_batchData.setDocumentCompleteForDocIndex(image, true);
    }
    return mode;
}

QList<QUrl> VUKSetFormTypeModel::imageUrls() const
{
    return VUKArbitrationImages::urls(m_batchInfo);
}

QStringList VUKSetFormTypeModel::imageEntries() const
{
    return VUKArbitrationImages::entries(m_batchInfo);
}

QUrl VUKSetFormTypeModel::selectImage(qint64 image)
{
    // Has to come before the assignment, which would make the two equal. Selecting the same image
    // again keeps its pencil.
    if (image != m_selectedImage)
        m_editedImage = 0;
    m_selectedImage = image;
    m_batchInfo.setCurrentDocIndex(image);
    m_batchInfo.setCurrentDocType(arbitratorType(image));
    return VUKArbitrationImages::url(m_batchInfo, image);
}

VUKSetFormTypeModel::FormTypeHelp VUKSetFormTypeModel::formTypeHelp(
    const QString &type, const VUKWikiAddress &wiki) const
{
    FormTypeHelp help;
    const QString display = m_documentTypes.value(type);
    help.label = display.isEmpty() ? VUKBundle::text("BlankFormType") : display;
    // Folds an empty type and any casing of undefined into the constant, so that the exact lookup
    // below finds it.
    const QString fixed = type.isEmpty() || isUndefined(type) ? kUndefined : type;
    if (isFixedType(fixed)) {
        // Needs an entry for every type isFixedType() accepts: a missing one would hand a null
        // pointer to text().
        static const QMap<QString, const char *> descriptions{
            {kNone, "DescNone"}, {kOther, "DescOther"}, {kDuplicate, "DescDuplicate"}, {kUndefined, "DescBlank"}};
        help.html = VUKArbitrationHelp::html(VUKBundle::text(descriptions.value(fixed)));
        return help;
    }
    help.html = VUKArbitrationHelp::html(m_config.documentTypeDescriptionForDocType(type));
    help.example = VUKArbitrationHelp::exampleUrl(wiki, m_config, m_batchInfo, type);
    return help;
}

VUKMenuItemState VUKSetFormTypeModel::menuItemState(const QString &command) const
{
    if (command == QLatin1String("navigateNext:"))
        return {hasNoUndefinedData(), QStringLiteral("ArbitrateMenuItem")};
    return {};
}
