/*
 * Runs the keying of a set, document by document. reloadData() settles the form type and builds
 * one VUKDataSection for each stored section; other methods select, add and delete sections, check
 * them, and submit the set after the last document. m_sections and m_needsReload run in parallel,
 * and m_current is -1 or an index into both, so the three must change together. Sections load
 * their data late, through ensureLoaded(). Questions to the keyer take a callback that carries on
 * with the work, so the code after askUser() must not count on an answer.
 */
#include "VUKEnterDataMode.h"

#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKEnterDataAlert.h"
#include "VUKField.h"
#include "VUKFieldAjuster.h"
#include "VUKLine.h"
#include "VUKMainWindowControlling.h"
#include "VUKUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>

const QString VUKEnterDataMode::UndefinedType = QStringLiteral("undefined");
const QString VUKEnterDataMode::NoneType = QStringLiteral("None");
// This key and the three below name the stored "do not show again" choices that preference() reads
// and suppress() writes. Renaming one makes the program forget the choice saved under it.
const QString VUKEnterDataMode::NoRecordsKey = QStringLiteral("NoRecords");
const QString VUKEnterDataMode::SubmitCloseKey = QStringLiteral("EDSubmitClose");
const QString VUKEnterDataMode::NoAdditionalDataKey = QStringLiteral("NoAdditionalData");
const QString VUKEnterDataMode::NoAdditionalDataSubmitKey = QStringLiteral("NoAdditionalDataSubmit");

namespace {

// Without an alternate button the key stays empty, and VUKEnterDataAlert::prompt() then makes a
// warning with one button instead of a question.
VUKEnterDataAlert alert(const char *title, const char *message, const char *defaultButton,
    const char *alternateButton = nullptr, bool suppressionBox = false)
{
    VUKEnterDataAlert a;
    a.titleKey = QString::fromLatin1(title);
    a.messageKey = QString::fromLatin1(message);
    a.defaultButtonKey = QString::fromLatin1(defaultButton);
    if (alternateButton)
        a.alternateButtonKey = QString::fromLatin1(alternateButton);
    a.suppressionBox = suppressionBox;
    return a;
}

} // namespace

VUKEnterDataMode::VUKEnterDataMode(VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKCConfigManager &configData,
    VUKMainWindowControlling &window, VUKPrompts &prompts, VUKUserDefaults &defaults, VUKOnlineWorkflow *workflow,
    std::function<QWidget *()> promptWindow, QObject *parent)
    : QObject(parent),
      m_batchInfo(batchInfo),
      m_batchData(batchData),
      m_configData(configData),
      m_window(window),
      m_prompts(prompts),
      m_promptWindow(std::move(promptWindow)),
      m_defaults(defaults),
      m_workflow(workflow)
{
}

VUKEnterDataMode::~VUKEnterDataMode() = default;

// ---- Pure rules ------------------------------------------------------------------

VUKEnterDataMode::FormTypeChoice VUKEnterDataMode::formTypeForDocument(
    const QString &stored, const QString &defaultType, const QStringList &types)
{
    // A stored type wins even when `types` does not list it. The default must be listed, in any
    // letter case: with "undefined" stored, the default "invoice" and the types {"Invoice"}, the
    // answer is "invoice", in the default's own spelling.
    if (!stored.isEmpty() && stored != UndefinedType)
        return {stored, false};
    if (!defaultType.isEmpty() && defaultType != UndefinedType && types.contains(defaultType, Qt::CaseInsensitive))
        return {defaultType, false};
    // With no types there is nothing to choose from, so the default is returned unforced, even
    // when it is empty. This also keeps first() below from running on an empty list.
    if (types.isEmpty())
        return {defaultType, false};
    return {types.first(), true};
}

QList<QPointF> VUKEnterDataMode::referencePoints(
    const QList<QPointF> &stored, bool noEntryFields, QSizeF formSize, QSizeF pageSize)
{
    // A first x of -1 marks points never set; so do four zero points, which
    // every document of a batch file made on this computer stores and which
    // span no reference line to place a field by (every field would shrink
    // to the page's corner).
    const bool unset = !stored.isEmpty()
        && (stored.first().x() == -1.0
            || std::all_of(stored.begin(), stored.end(), [](const QPointF &point) { return point.isNull(); }));
    // Points that were set are used as they are. A form without entry fields keeps even unset
    // ones, as it has no field to place.
    if (!stored.isEmpty() && (noEntryFields || !unset))
        return stored;
    if (stored.isEmpty() && noEntryFields)
        return QList<QPointF>(4, QPointF());
    const double w = std::trunc(formSize.width());
    const double h = std::trunc(formSize.height());
    const double W = std::trunc(pageSize.width());
    const double H = std::trunc(pageSize.height());
    // The form's share of the page width, centred. A size that is unknown
    // (zero) would make the ratio meaningless: the form then spans the page.
    double k = 0;
    if (w > 0 && h > 0 && W > 0 && H > 0)
        k = (1 - (w / h) / (W / H)) * 0.5;
    // A form of 500 by 1000 on a page of 1000 by 1000 gives k = (1 - 0.5 / 1) * 0.5 = 0.25, so the
    // points lie at x = 250 and x = 750, each pair twice. A form wider in proportion than the page
    // makes k negative, and the points then lie outside the page.
    return {QPointF(k * W, 0), QPointF((1 - k) * W, 0), QPointF(k * W, 0), QPointF((1 - k) * W, 0)};
}

// ---- Showing a document ------------------------------------------------------------

std::unique_ptr<VUKDataSection> VUKEnterDataMode::makeSection(qint64 index, QPointF offset)
{
    // The section is given a plain pointer to the field adjuster, so the adjuster must not be
    // replaced while sections made with it are in use; reloadData() clears them first.
    auto section
        = std::make_unique<VUKDataSection>(m_batchData, m_configData, m_batchInfo, m_fieldAjuster.get(), index, offset);
    section->setReviewMode(m_batchInfo.keyType() == ReviewType);
    section->setValidator(m_validator);
    VUKDataSection *asking = section.get();
    connect(asking, &VUKDataSection::wantsNewSection, this, &VUKEnterDataMode::addSectionAfterCurrent);
    // The slot needs to know which section asked. The plain pointer cannot outlive its section
    // here, since Qt drops the connection when the sender is destroyed.
    connect(asking, &VUKDataSection::wantsDeleteSection, this, [this, asking] { deleteSection(asking); });
    connect(asking, &VUKDataSection::didChangeSection, this, &VUKEnterDataMode::sectionDidChange);
    connect(asking, &VUKDataSection::wantsNextSection, this, &VUKEnterDataMode::goToNextInvalidSection);
    connect(asking, &VUKDataSection::wantsPrevSection, this, &VUKEnterDataMode::goToPrevInvalidSection);
    return section;
}

QPointF VUKEnterDataMode::offsetAfter(const QRectF &bounds) const
{
    // Vertical forms stack their sections downwards; any other orientation, or a missing adjuster,
    // places the next one to the right. Empty bounds give a zero offset.
    if (m_fieldAjuster && m_fieldAjuster->orientationType() == VUKFieldAjuster::Vertical)
        return {0, bounds.height()};
    return {bounds.width(), 0};
}

// Collects the rectangles of the header lines and of the record columns of the current form type,
// placed with the section's offset, and joins them. An index without a section, such as the -1 of
// m_current when nothing is selected, gives an empty rectangle.
QRectF VUKEnterDataMode::sectionBounds(qint64 index) const
{
    const VUKDataSection *s = section(index);
    if (!s || !m_fieldAjuster)
        return {};
    const QString type = m_batchInfo.currentDocType();
    QList<QRectF> rects;
    const auto collect = [&](VUKCConfigTableTypes table, VUKCConfigRowTypes row, VUKFieldAjuster::FieldType kind) {
        const qint64 count = m_configData.configRowsForDocType(type, table, row).value_or(VUKCConfigRowList()).size();
        for (qint64 n = 0; n < count; ++n) {
            const QRectF rect = m_fieldAjuster->rectangeForFieldType(kind, n, QPointF(), s->offset());
            if (!rect.isEmpty())
                rects.append(rect);
        }
    };
    collect(VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine, VUKFieldAjuster::HeaderField);
    collect(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn, VUKFieldAjuster::RecordColumn);
    return VUKFieldAjuster::parentRectangleForRects(rects);
}

// Rebuilds the mode for the current document. The order matters: the old sections go first, then
// the type is settled and stored, then the adjuster is made for that type, and the sections come
// last because they are given the adjuster.
void VUKEnterDataMode::reloadData()
{
    // Sent while the sections still exist, so that listeners can let go of them before they are
    // destroyed.
    Q_EMIT sectionsAboutToBeReset();
    m_retired.reset();
    m_sections.clear();
    m_needsReload.clear();
    m_current = -1;

    const qint64 doc = m_batchInfo.currentDocIndex();
    const QString stored = m_batchData.docTypeForDocIndex(doc);
    const FormTypeChoice choice
        = formTypeForDocument(stored, m_configData.defaultDocumentType(), m_configData.documentTypes());
    // Taken from the type as it was stored before setDocType() below overwrites it;
    // highlightForCurrentDocument() needs to know that the document came without a type.
    m_typeAssigned = stored.isEmpty() || stored == QLatin1String("undefined");
    const QString type = choice.type;
    m_batchInfo.setCurrentDocType(type);
    m_batchData.setDocType(type, doc);

    const bool noEntryFields = m_configData.hasNoEntryFieldsForDocType(type);
    const QList<QPointF> points = referencePoints(
        m_batchData.pointsForDocumentAtIndex(doc), noEntryFields, m_configData.imageSizeForDocType(type), m_pageSize);
    m_fieldAjuster = std::make_unique<VUKFieldAjuster>(
        type, m_configData, QSizeF(std::trunc(m_pageSize.width()), std::trunc(m_pageSize.height())), points, 0);

    // A document with no stored sections still gets one, so that there is a section to select and
    // to type into.
    const qint64 count = std::max<qint64>(1, m_batchData.countOfSectionsWithDocIndex(doc, type));
    for (qint64 n = 0; n < count; ++n) {
        // The offset is worked out from the section before, which must therefore be in m_sections
        // already.
        const QPointF offset = n == 0 ? QPointF() : offsetAfter(sectionBounds(n - 1));
        m_sections.push_back(makeSection(n, offset));
        m_needsReload.push_back(true);
    }
    m_forceSelection = choice.forced;
    m_oldDocumentType = type;
    Q_EMIT sectionsReset();
    selectSectionAtIndex(0);
    // Cleared after the selection, because selectSectionAtIndex() reads it to choose between the
    // resume field and the first field.
    m_resumeKeying = false;
    if (m_forceSelection)
        Q_EMIT formTypePickerRequested();
}

std::optional<bool> VUKEnterDataMode::highlightForDocument(
    bool typeAssigned, qint64 docIndex, bool highlightEnabled, bool simpleForm)
{
    // No value means that the highlighting is to be left alone. With typeAssigned true, docIndex 0
    // and a form that is not simple the answer is true even when highlighting is off; with
    // docIndex 1 there is then no answer.
    if (!(typeAssigned && docIndex == 0) && !highlightEnabled)
        return std::nullopt;
    return !simpleForm;
}

std::optional<bool> VUKEnterDataMode::highlightForCurrentDocument(bool highlightEnabled) const
{
    return highlightForDocument(m_typeAssigned, m_batchInfo.currentDocIndex(), highlightEnabled,
        m_configData.documentTypeSimpleFormForDocType(m_batchInfo.currentDocType()));
}

// Documents count from 1 and their page names stand at the same index, so entry 0 of the list is
// not the page of any document.
QUrl VUKEnterDataMode::selectedMediaURL() const
{
    const QStringList &names = m_batchInfo.imageNames();
    const qint64 doc = m_batchInfo.currentDocIndex();
    // A set may list fewer page names than documents: such a page has none.
    if (names.size() < 2 || doc < 1 || doc >= names.size() || names.at(doc).isEmpty())
        return {};
    return QUrl::fromLocalFile(QDir(m_batchInfo.imagePath()).filePath(names.at(doc)));
}

QList<QUrl> VUKEnterDataMode::pageURLs() const
{
    QList<QUrl> urls;
    const QStringList &names = m_batchInfo.imageNames();
    // Starts at 1 for the same reason as selectedMediaURL(); the URL of document n therefore
    // stands at n - 1 in the result.
    for (qsizetype n = 1; n < names.size(); ++n)
        urls.append(QUrl::fromLocalFile(QDir(m_batchInfo.imagePath()).filePath(names.at(n))));
    return urls;
}

QString VUKEnterDataMode::displayNameForDocType(const QString &docType) const
{
    // A display name from the configuration goes before the built-in ones. Those are matched with
    // case, so "none" without a configured name reads as the undefined type.
    const QString name = m_configData.documentTypeDisplayNameForDocType(docType);
    if (!name.isEmpty())
        return name;
    if (docType == QLatin1String("None"))
        return VUKBundle::text(QStringLiteral("FormTypeNone"), VUKBundle::MissingKey::EmptyText);
    if (docType == QLatin1String("Other"))
        return VUKBundle::text(QStringLiteral("FormTypeOther"), VUKBundle::MissingKey::EmptyText);
    if (docType == QLatin1String("Duplicate"))
        return VUKBundle::text(QStringLiteral("FormTypeDuplicate"), VUKBundle::MissingKey::EmptyText);
    return VUKBundle::text(QStringLiteral("FormTypeUndefined"), VUKBundle::MissingKey::EmptyText);
}

QString VUKEnterDataMode::nextButtonTitleKey() const
{
    // With three sections, section 1 still offers the next section, while section 2 offers the
    // next image, or the next batch when the document is the last one.
    if (m_current + 1 < sectionCount())
        return QStringLiteral("DataEntryNextSection");
    if (m_batchInfo.currentDocIndex() < m_batchInfo.docCount())
        return QStringLiteral("DataEntryNextImage");
    return QStringLiteral("DataEntryNextBatch");
}

VUKEnterDataMode::PageArrows VUKEnterDataMode::pageArrows() const
{
    const qint64 doc = m_batchInfo.currentDocIndex();
    const qint64 highest = m_batchData.highestViewedDocIndexUsingArbitrating(m_batchInfo.keyType() == ArbitrationType);
    const QString type = m_batchInfo.currentDocType();
    // The undefined type is ruled out before the configuration is asked, so a document without a
    // type does not count as one with nothing to key.
    const bool noEntryFields = type.compare(QLatin1String("Undefined"), Qt::CaseInsensitive) != 0
        && m_configData.hasNoEntryFieldsForDocType(type);
    // In a set of 5 with document 3 the highest one viewed, document 2 can go forward and document
    // 3 cannot, unless its form has no entry fields. Going back is possible from document 2 on.
    return {doc > 1, doc < m_batchInfo.docCount() && (doc < highest || noEntryFields)};
}

void VUKEnterDataMode::hideContent()
{
    // The mode is left with the set: the next page shown is that of a set opened (again).
    m_resumeKeying = true;
    // The forced type was stored by reloadData() but not chosen by the keyer. Putting "undefined"
    // back keeps it from passing for a real choice when the document is shown again.
    if (m_forceSelection)
        m_batchData.setDocType(UndefinedType, m_batchInfo.currentDocIndex());
    Q_EMIT formTypePickerClosing();
}

// ---- Sections ------------------------------------------------------------------------

VUKDataSection *VUKEnterDataMode::section(qint64 index) const
{
    // Null for any index out of range, -1 included; callers use this as their range check.
    return index >= 0 && index < sectionCount() ? m_sections[std::size_t(index)].get() : nullptr;
}

void VUKEnterDataMode::ensureLoaded(qint64 index)
{
    if (VUKDataSection *s = section(index); s && m_needsReload[std::size_t(index)]) {
        // Cleared before the call, so that a nested call for the same section while reload() runs
        // does not start a second load.
        m_needsReload[std::size_t(index)] = false;
        s->reload();
    }
}

void VUKEnterDataMode::selectSectionAtIndex(qint64 index)
{
    if (!section(index))
        return;
    // Runs before the check for the same index, so that selecting the current section again still
    // refreshes it when it is marked for reloading.
    ensureLoaded(index);
    if (index == m_current)
        return;
    // Set before the signal, so that listeners that ask for the current section get the new one.
    m_current = index;
    Q_EMIT currentSectionChanged(index);
    // What the keyer types goes to the page at once: a section shown for the
    // first time selects its first field. Not in a review: a selected field
    // counts as reviewed, and the reviewer has not looked at it yet; the
    // keyboard waits in the first field not yet reviewed, and the first key
    // enters it.
    if (VUKDataSection *shown = currentSection(); shown && shown->selectedGrid() == VUKDataSection::NoGrid) {
        if (shown->isReviewMode())
            shown->waitForKeyboard();
        else if (m_resumeKeying)
            shown->selectResumeField();
        else
            shown->selectFirstField();
    }
}

// Inserts an empty place in both lists behind the current section and moves the later numbers up.
// With sections 0, 1, 2 and 1 selected, the new section becomes 2 and the old 2 becomes 3. With
// nothing selected the new section goes to the front.
void VUKEnterDataMode::addSectionAfterCurrent()
{
    const qint64 k = m_current < 0 ? -1 : currentSection()->sectionIndex();
    const QPointF offset = offsetAfter(sectionBounds(m_current));
    // The following sections find their stored tables by number: they look
    // them up before any number changes, so that none takes another's.
    for (qint64 m = k + 1; m < sectionCount(); ++m) {
        section(m)->headerTableId();
        section(m)->detailTableId();
    }
    const auto at = std::size_t(k + 1);
    m_sections.insert(m_sections.begin() + std::ptrdiff_t(at), makeSection(k + 1, offset));
    m_needsReload.insert(m_needsReload.begin() + std::ptrdiff_t(at), true);
    // Keeps m_current on the section it meant when that section was pushed back by the insertion.
    if (m_current > k)
        ++m_current;
    // Starts at k + 2 because makeSection() has already given the new section the number k + 1.
    for (qint64 m = k + 2; m < sectionCount(); ++m)
        section(m)->setSectionIndex(m);
    Q_EMIT sectionInserted(k + 1);
    Q_EMIT sectionsRenumbered(k + 1);
    selectSectionAtIndex(k + 1);
}

// Removes the section and its stored tables, moves the later numbers down and selects the section
// before it. Deleting section 1 of 0, 1, 2 turns the old 2 into 1 and selects 0.
void VUKEnterDataMode::deleteSection(VUKDataSection *doomed)
{
    const auto found
        = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto &s) { return s.get() == doomed; });
    // An unknown section is ignored, and the first one cannot be deleted. So k is at least 1
    // below, and k - 1 names a section.
    if (found == m_sections.end() || found == m_sections.begin())
        return;
    const qint64 k = found - m_sections.begin();
    // The table ids are looked up while the numbers are still the old ones, as in
    // addSectionAfterCurrent(). The loop starts at the doomed section itself, whose ids are needed
    // next.
    for (qint64 m = k; m < sectionCount(); ++m) {
        section(m)->headerTableId();
        section(m)->detailTableId();
    }
    // Its tables are normally gone already; never leave them to collide
    // with the section that takes its number.
    m_batchData.deleteSectionDataForTableId(doomed->headerTableId());
    m_batchData.deleteSectionDataForTableId(doomed->detailTableId());
    Q_EMIT sectionAboutToBeRemoved(k);
    // The section asked from inside its own action: it stays alive until
    // the next removal or reload.
    m_retired = std::move(*found);
    // The move left a null pointer at this place, so it must be erased before the loop below calls
    // into the sections.
    m_sections.erase(found);
    m_needsReload.erase(m_needsReload.begin() + std::ptrdiff_t(k));
    for (qint64 m = k; m < sectionCount(); ++m)
        section(m)->setSectionIndex(m);
    Q_EMIT sectionsRenumbered(k);
    // Without this, selectSectionAtIndex() would return early when k - 1 was the selected index
    // already, and currentSectionChanged() would not be sent.
    m_current = -1;
    m_needsReload[std::size_t(k - 1)] = true;
    selectSectionAtIndex(k - 1);
}

void VUKEnterDataMode::sectionDidChange(qint64 index)
{
    if (index < 0 || index >= sectionCount())
        return;
    // A section in the background is only marked; it loads its data when it is next selected or
    // has its errors counted.
    m_needsReload[std::size_t(index)] = true;
    if (index == m_current)
        ensureLoaded(index);
}

// Searches the sections after the current one and goes to the first with errors. It does not wrap
// round: when no later section has any, the selection stays, and the current section is asked for
// its first invalid field if there are errors anywhere in the document.
void VUKEnterDataMode::goToNextInvalidSection()
{
    const qint64 c = m_current;
    if (c < sectionCount() - 1) {
        for (qint64 m = c + 1; m < sectionCount(); ++m) {
            ensureLoaded(m);
            if (section(m)->validationErrorsCount() > 0) {
                selectSectionAtIndex(m);
                currentSection()->navigateToFirstInvalidField();
                return;
            }
        }
    }
    qint64 errors = 0;
    for (qint64 m = 0; m < sectionCount(); ++m) {
        ensureLoaded(m);
        errors += section(m)->validationErrorsCount();
    }
    if (errors > 0 && currentSection())
        currentSection()->navigateToFirstInvalidField();
}

void VUKEnterDataMode::goToPrevInvalidSection()
{
    // Searches backwards from the section before the current one. Whether or not one is found, the
    // section then selected is asked for its last invalid field, so moving back enters a section
    // from its end.
    for (qint64 m = m_current - 1; m >= 0; --m) {
        ensureLoaded(m);
        if (section(m)->validationErrorsCount() > 0) {
            selectSectionAtIndex(m);
            break;
        }
    }
    if (currentSection())
        currentSection()->navigateToLastInvalidField();
}

// ---- The form type ---------------------------------------------------------------------

void VUKEnterDataMode::formTypePickerWillOpen()
{
    // Kept for documentTypeSelectionDidEnd(), which compares it with the type in force when the
    // picker closes.
    m_oldDocumentType = m_batchInfo.currentDocType();
}

void VUKEnterDataMode::chooseFormType(const QString &type)
{
    const qint64 doc = m_batchInfo.currentDocIndex();
    m_batchInfo.setCurrentDocType(type);
    m_batchData.setDocType(type, doc);
    const qint64 layout = m_batchData.layoutForDocWithIndex(doc, type);
    // A layout of 0 is stored as 1; any other is written back unchanged. It is read and written
    // under the new type.
    m_batchData.setLayout(layout == 0 ? 1 : layout, doc, type);
    documentTypeSelectionDidEnd(true);
}

void VUKEnterDataMode::documentTypeSelectionDidEnd(bool chosen)
{
    Q_EMIT formTypePickerClosing();
    // After a cancel m_forceSelection stays as it was, so a forced type still goes back to
    // "undefined" in hideContent().
    if (!chosen)
        return;
    const QString current = m_batchInfo.currentDocType();
    if (m_configData.hasNoEntryFieldsForDocType(current)) {
        // Cleared before moving on, so that hideContent() does not undo the type the keyer has
        // just chosen.
        m_forceSelection = false;
        setDocumentComplete(true);
        noAdditionalData();
        return;
    }
    // After a forced selection the old type counts as empty, so confirming the type already shown
    // still reloads the document. Otherwise a type that differs in letter case alone changes
    // nothing.
    const QString old = m_forceSelection ? QString() : m_oldDocumentType;
    m_forceSelection = false;
    if (old.compare(current, Qt::CaseInsensitive) == 0)
        return;
    // Runs before reloadData(), which builds the new sections from the stored data.
    m_batchData.loadIntoDocumentMappedField(old, m_batchInfo.currentDocIndex(), m_configData);
    reloadData();
}

void VUKEnterDataMode::noAdditionalData()
{
    const QString name = displayNameForDocType(m_batchInfo.currentDocType());
    // The last document has no successor to move to, so its sections are rebuilt for the new type
    // and the set is offered for submission. The two questions have separate keys: silencing one
    // leaves the other in place.
    if (isLastDocument()) {
        reloadData();
        if (preference(NoAdditionalDataSubmitKey)) {
            autosubmitWithSubmissionSurvey(true);
            return;
        }
        auto a = alert("Submit_Title", "Warning_NoAdditionalDataSubmit", "OKButton", "CancelButton", true);
        a.argument = name;
        askUser(a, [this](VUKPrompts::Answer answer, bool suppressed) {
            suppress(NoAdditionalDataSubmitKey, suppressed);
            if (answer == VUKPrompts::Answer::Default)
                autosubmitWithSubmissionSurvey(true);
        });
        return;
    }
    if (preference(NoAdditionalDataKey)) {
        m_window.selectNextDocument();
        return;
    }
    auto a = alert("Warning", "Warning_NoAdditionalData", "OKButton", nullptr, true);
    a.argument = name;
    askUser(a, [this](VUKPrompts::Answer answer, bool suppressed) {
        suppress(NoAdditionalDataKey, suppressed);
        if (answer == VUKPrompts::Answer::Default)
            m_window.selectNextDocument();
    });
}

// ---- Leaving a document and finishing the set -----------------------------------------------

void VUKEnterDataMode::askUser(const VUKEnterDataAlert &alert, VUKPrompts::QuestionEnd end)
{
    // The window is asked for anew at each question; without a function to ask, the prompt gets no
    // parent window.
    m_prompts.beginQuestion(m_promptWindow ? m_promptWindow() : nullptr, alert.prompt(), this, std::move(end));
}

bool VUKEnterDataMode::preference(const QString &key) const
{
    return m_defaults.boolForKey(key);
}

void VUKEnterDataMode::suppress(const QString &key, bool suppressed)
{
    // An unticked box leaves the stored choice untouched, so this method can turn a question off
    // but not on again.
    if (!suppressed)
        return;
    m_defaults.setObject(key, true);
    m_defaults.synchronize();
}

bool VUKEnterDataMode::isLastDocument() const
{
    // Documents count from 1, so the last index equals the count.
    return m_batchInfo.currentDocIndex() == m_batchInfo.docCount();
}

bool VUKEnterDataMode::hasEntryFields() const
{
    return !m_configData.hasNoEntryFieldsForDocType(m_batchInfo.currentDocType());
}

void VUKEnterDataMode::setDocumentComplete(bool complete)
{
    m_batchData.setDocumentCompleteForDocIndex(m_batchInfo.currentDocIndex(), complete);
}

bool VUKEnterDataMode::somethingKeyed()
{
    const qint64 doc = m_batchInfo.currentDocIndex();
    // On a form with record columns only the records count: filled header fields alone still mean
    // that nothing was keyed. On other forms the header fields decide. A value counts as soon as
    // it is not empty.
    const bool records
        = !m_configData
               .columnHeadersForDocType(m_batchInfo.currentDocType(), VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn)
               .isEmpty();
    const auto keyed = [](const VUKFieldList &fields) {
        return std::any_of(fields.begin(), fields.end(), [](const VUKFieldPtr &f) { return !f->value().isEmpty(); });
    };
    for (qint64 n = 0; n < sectionCount(); ++n) {
        if (records) {
            for (const VUKLinePtr &line : m_batchData.detailLinesWithDocIndex(doc, n)) {
                if (keyed(line->fields()))
                    return true;
            }
        } else if (keyed(m_batchData.headerFieldsWithDocIndex(doc, n).value_or(VUKFieldList()))) {
            return true;
        }
    }
    return false;
}

void VUKEnterDataMode::completeAndMoveOn()
{
    // Marked first, but not for good: on the last document autosubmitWithConfirm() validates again
    // and may mark it incomplete.
    setDocumentComplete(true);
    if (isLastDocument())
        autosubmitWithConfirm(true);
    else
        m_window.selectNextDocument();
}

// Goes to the next section while there is one. On the last section it asks about an empty document
// first, then validates, then completes the document and moves on.
void VUKEnterDataMode::navigateNext()
{
    Q_EMIT formTypePickerClosing();
    if (m_current + 1 < sectionCount()) {
        selectSectionAtIndex(m_current + 1);
        return;
    }
    if (!somethingKeyed() && !preference(NoRecordsKey)) {
        askUser(alert("NoRecordsEntered_Title", "NoRecordsEntered_Message", "OKButton", "CancelButton", true),
            [this](VUKPrompts::Answer answer, bool suppressed) {
                suppress(NoRecordsKey, suppressed);
                // The method has returned by the time the answer is handled, so the callback
                // repeats the validation and the move that follow below.
                if (answer == VUKPrompts::Answer::Default && !completeValidationRequested())
                    completeAndMoveOn();
            });
        return;
    }
    if (completeValidationRequested())
        return;
    completeAndMoveOn();
}

bool VUKEnterDataMode::canNavigateForward()
{
    // A form without entry fields has nothing to validate or to save, and its completion was
    // settled when its type was chosen.
    if (!hasEntryFields())
        return true;
    // A true answer means that the document is held back and the keyer has been told why.
    if (completeValidationRequested())
        return false;
    setDocumentComplete(true);
    saveState();
    return true;
}

bool VUKEnterDataMode::canNavigateBackvard()
{
    bool answer = true;
    // The flag lets one request through: the first call refuses and asks, and the OK answer sets
    // the flag and asks the window to go back again. It is cleared here, so a later step back from
    // an incomplete review asks anew.
    if (m_backvardNavigationAccepted) {
        m_backvardNavigationAccepted = false;
    } else if (m_batchInfo.keyType() == ReviewType && !m_batchData.isDocumentComplete(m_batchInfo.currentDocIndex())) {
        answer = false;
        askUser(alert("Warning", "Warning_ReviewDataLoss", "OKButton", "CancelButton"),
            [this](VUKPrompts::Answer chosen, bool) {
                if (chosen != VUKPrompts::Answer::Default)
                    return;
                m_backvardNavigationAccepted = true;
                m_window.selectPrevDocument();
            });
    }
    // This also runs when the answer is no, but then the set is in review, where saveState() does
    // nothing.
    if (hasEntryFields())
        saveState();
    return answer;
}

// Answers true when the document may not be left yet; a sheet or notice is then already under way,
// and callers must stop. It ends at the first section with errors: with 0, 2 and 1 errors it stops
// at the second section and does not look at the third.
bool VUKEnterDataMode::completeValidationRequested()
{
    qint64 errors = 0;
    bool reviewed = true;
    const bool review = m_batchInfo.keyType() == ReviewType;
    for (qint64 n = 0; n < sectionCount(); ++n) {
        // A section the keyer has not opened counts with what it holds.
        ensureLoaded(n);
        VUKDataSection *s = section(n);
        errors += s->validationErrorsCount();
        // Once one section is found not fully reviewed this stays false, but the loop goes on,
        // because errors in a later section take precedence over the notice.
        if (reviewed && review)
            reviewed = s->isReviewComplete();
        if (errors > 0) {
            setDocumentComplete(false);
            // The section may be deleted or rebuilt while the sheet is open. The guarded pointer
            // turns null then, and the index is looked up again at the end because the numbers may
            // have moved.
            QPointer<VUKDataSection> invalid(s);
            m_prompts.beginValidationSheet(m_promptWindow ? m_promptWindow() : nullptr, this, [this, invalid] {
                const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                    [&](const auto &candidate) { return candidate.get() == invalid.data(); });
                if (!invalid || found == m_sections.end())
                    return;
                selectSectionAtIndex(found - m_sections.begin());
                currentSection()->navigateToFirstInvalidField();
            });
            return true;
        }
    }
    // Reached only when no section has errors, so the keyer gets one message at a time.
    if (!reviewed && review) {
        askUser(alert("Warning", "ReviewAllFieldsMsg", "OKButton"), {});
        return true;
    }
    return false;
}

void VUKEnterDataMode::autosubmitWithConfirm(bool ask)
{
    // Validates once more, since this method decides about the whole set and not every caller
    // needs to have done so.
    if (completeValidationRequested())
        return;
    if (ask && !preference(SubmitCloseKey)) {
        askUser(alert("Submit_Title", "Submit_Message", "ContinueButton", "CancelButton", true),
            [this](VUKPrompts::Answer answer, bool suppressed) {
                suppress(SubmitCloseKey, suppressed);
                if (answer == VUKPrompts::Answer::Default)
                    autosubmitWithSubmissionSurvey(true);
            });
        return;
    }
    autosubmitWithSubmissionSurvey(true);
}

// In a review the survey comes first. Once its sheet has begun, this method returns and
// surveyDidEnd() finishes the set; in all other cases the set is finished at once.
void VUKEnterDataMode::autosubmitWithSubmissionSurvey(bool survey)
{
    if (survey && m_batchInfo.keyType() == ReviewType) {
        // The project folder is the one that holds the configuration file: "/p/q/form.cfg" gives
        // "/p/q".
        const QString projectPath = QFileInfo(m_batchInfo.configFileName()).path();
        // A survey that cannot be shown must not keep the set from being
        // finished: it then goes without answers.
        if (m_workflow && m_workflow->beginSurveySheetForProjectPath(projectPath, m_batchInfo.filePath(), this))
            return;
    }
    autosubmitCurrentDocument();
}

void VUKEnterDataMode::surveyDidEnd()
{
    autosubmitCurrentDocument();
}

void VUKEnterDataMode::autosubmitCurrentDocument()
{
    // Saved first, while the section is still selected and before the set is marked as finished.
    saveState();
    m_batchInfo.setCompleteBatch(true);
    m_batchInfo.setMarkedToSubmit(true);
    // The next mode is named before the tab is left.
    m_window.setNextMode(VUKMainWindowControlling::ImageSetMode);
    m_window.selectNextTab();
}

void VUKEnterDataMode::saveState()
{
    // Saves in keying only, so a review or an arbitration writes nothing here. The section is
    // tested before use because none may be selected, and a document typed exactly "None" is
    // skipped.
    if (m_batchInfo.keyType() == KeyingType && currentSection() && m_batchInfo.currentDocType() != NoneType)
        currentSection()->saveCaches();
}
