#pragma once

#include "VUKOnlineWorkflow.h"
#include "VUKPrompts.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;
class VUKDataSection;
struct VUKEnterDataAlert;
class VUKFieldAjuster;
class VUKMainWindowControlling;
class VUKUserDefaults;
class VUKValidator;

// The enter-data mode without its widgets: the document of the open set that
// the keyer works on, one data-entry section (VUKDataSection) per section of
// the document, and every decision the mode takes: the document's form type
// (forcing the keyer to choose when it has none), its reference points and
// field adjuster, adding, deleting and renumbering sections (in the stored
// data too), moving between the invalid fields of several sections, changing
// the form type, the checks before a document is left forwards or backwards,
// and finishing the set (the validation notice, the confirmations, the review
// survey and the hand-over to the image-set mode).
//
// The widget side (VUKEnterDataModeController) shows the sections in tabs and
// follows the signals; it calls the operations below for the keyer's actions.
// Questions go to the prompts (VUKPrompts), on the window `promptWindow`
// names (none, or returning null: a window of their own); document and mode
// moves go to the main window (VUKMainWindowControlling), the review survey to
// the online workflow it was given (none: a review set is finished without a
// survey).
//
// A section is loaded when it becomes the current one, and before it is
// counted for invalid fields. Main thread only; everything given to the
// constructor is lent and must outlive the mode.
class VUKEnterDataMode : public QObject, private VUKSubmissionSurveyDelegate {
    Q_OBJECT
public:
    // Form-type names the mode compares.
    static const QString UndefinedType; // "undefined", compared exactly
    static const QString NoneType; // "None"

    // Preference keys (booleans, default false).
    static const QString NoRecordsKey; // "NoRecords": no warning when nothing was keyed
    static const QString SubmitCloseKey; // "EDSubmitClose": no confirmation at the end of the set
    static const QString NoAdditionalDataKey; // "NoAdditionalData"
    static const QString NoAdditionalDataSubmitKey; // "NoAdditionalDataSubmit"

    // The batch information's key types.
    static constexpr qint32 KeyingType = 1;
    static constexpr qint32 ReviewType = 2;
    static constexpr qint32 ArbitrationType = 3;

    VUKEnterDataMode(VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKCConfigManager &configData,
        VUKMainWindowControlling &window, VUKPrompts &prompts, VUKUserDefaults &defaults, VUKOnlineWorkflow *workflow,
        std::function<QWidget *()> promptWindow = {}, QObject *parent = nullptr);
    ~VUKEnterDataMode() override;

    VUKBatchInfo &batchInfo() const { return m_batchInfo; }
    VUKDataManager &batchData() const { return m_batchData; }
    VUKCConfigManager &configData() const { return m_configData; }

    // Lent to every section; none: sections do not validate.
    void setValidator(VUKValidator *validator) { m_validator = validator; }
    // The size of the current page image in image pixels (zero when unknown);
    // the default reference points are made from it.
    void setPageSize(QSizeF pageSize) { m_pageSize = pageSize; }

    // ---- Pure rules ----------------------------------------------------------
    struct FormTypeChoice {
        QString type;
        bool forced = false; // the keyer must choose
    };
    // The form type shown for a document stored with `stored`: the stored one
    // unless it is empty or "undefined"; else the default when it is a listed
    // form type (ignoring case) or when none is listed; else the first listed
    // one, forced.
    static FormTypeChoice formTypeForDocument(
        const QString &stored, const QString &defaultType, const QStringList &types);
    // The reference points of a document: the stored ones unless they are
    // missing or unset (first x -1) on a form with fields; four zero points
    // for a form without fields and none stored; else the points that centre
    // the configured form's width-to-height ratio on the page (the whole page
    // width when either size is unknown).
    static QList<QPointF> referencePoints(
        const QList<QPointF> &stored, bool noEntryFields, QSizeF formSize, QSizeF pageSize);

    // Whether the field highlight is on for a document just laid out: off for
    // a simple form (one whose fields are not placed on the page), on for
    // another, decided only while the highlight is on or when the document's
    // form type was just assigned at index 0; nothing when it stays off.
    static std::optional<bool> highlightForDocument(
        bool typeAssigned, qint64 docIndex, bool highlightEnabled, bool simpleForm);

    // ---- Showing a document --------------------------------------------------
    // Lays out the sections of the current document (batch information's
    // current document index) anew and selects the first one.
    void reloadData();
    // The page image of the current document; empty when the set has no name
    // for it.
    QUrl selectedMediaURL() const;
    // The pages' addresses (document 1 on) for the image viewer.
    QList<QUrl> pageURLs() const;
    // The form type's display name: the configuration's, else a key's text
    // for "None", "Other", "Duplicate" and any other name ("FormTypeNone",
    // "FormTypeOther", "FormTypeDuplicate", "FormTypeUndefined").
    QString displayNameForDocType(const QString &docType) const;
    // The key of the next button's title: "DataEntryNextSection",
    // "DataEntryNextImage" or "DataEntryNextBatch".
    QString nextButtonTitleKey() const;
    // Which page arrows are enabled.
    struct PageArrows {
        bool previous = false;
        bool next = false;
    };
    PageArrows pageArrows() const;
    // Leaves the mode: a document whose form type the keyer was made to
    // choose and did not gets "undefined" back; the picker closes.
    void hideContent();
    VUKFieldAjuster *fieldAjuster() const { return m_fieldAjuster.get(); }

    // ---- Sections --------------------------------------------------------------
    qint64 sectionCount() const { return qint64(m_sections.size()); }
    // None outside.
    VUKDataSection *section(qint64 index) const;
    VUKDataSection *currentSection() const { return section(m_current); }
    // -1 when there is no section.
    qint64 currentSectionIndex() const { return m_current; }
    // Makes the section current (loading it when it needs to be); a section
    // without a selected cell then selects its first field (on the first
    // page shown after the set was opened, the field where keying stopped,
    // VUKDataSection::selectResumeField()), or in a review
    // (where selecting passes a field) has the keyboard wait in the first
    // field not yet reviewed (VUKDataSection::waitForKeyboard()). An index
    // outside is ignored.
    void selectSectionAtIndex(qint64 index);
    // The rectangle the section's fields take on the page, from the
    // configured rectangles; the next section lies beside it (or below it
    // for a form whose sections lie one below the other).
    QRectF sectionBounds(qint64 index) const;

    // A section's requests (each section's signals reach them). Adds a
    // section after the current one; removes `section` (never section 0; its
    // records and tables are gone already); the data of section `index`
    // changed.
    void addSectionAfterCurrent();
    void deleteSection(VUKDataSection *section);
    void sectionDidChange(qint64 index);
    // The keyer asked for the next (previous) invalid field beyond the
    // current section: the first following (preceding) section with invalid
    // fields becomes current and selects its first (last) one; without one,
    // the current section does (the next search only when any section has
    // invalid fields).
    void goToNextInvalidSection();
    void goToPrevInvalidSection();

    // ---- The form type ---------------------------------------------------------
    // The keyer must choose the document's form type (the picker opened by itself).
    bool forceSelection() const { return m_forceSelection; }
    // The last reload gave the document a form type (it had none stored).
    bool typeAssigned() const { return m_typeAssigned; }
    // highlightForDocument() for the current document.
    std::optional<bool> highlightForCurrentDocument(bool highlightEnabled) const;
    // The picker opens: the current form type is remembered.
    void formTypePickerWillOpen();
    // The keyer chose `type` in the picker: it becomes the document's form
    // type (with layout 1 when it has none) and the change is carried out.
    void chooseFormType(const QString &type);
    // The picker's choice ended (`chosen` false: cancelled). A form type
    // without fields completes the document and moves on (after a notice);
    // any other moves the keyed values to the new form type and reloads,
    // unless it is the old one (ignoring case).
    void documentTypeSelectionDidEnd(bool chosen);

    // ---- Leaving a document and finishing the set ---------------------------------
    // The next button: the next section, else the checks and the next
    // document or the end of the set.
    void navigateNext();
    bool canNavigateForward();
    bool canNavigateBackvard();
    // True when the current document may not be completed now (a notice is showing).
    bool completeValidationRequested();
    void autosubmitWithConfirm(bool ask);
    void autosubmitWithSubmissionSurvey(bool survey);
    void autosubmitCurrentDocument();
    // Keeps the sticky and auto-increment values for the next document.
    void saveState();

Q_SIGNALS:
    // The sections are about to be dropped (reload); then made anew.
    void sectionsAboutToBeReset();
    void sectionsReset();
    void sectionInserted(qint64 index);
    // The section at `index` is about to be destroyed.
    void sectionAboutToBeRemoved(qint64 index);
    // Sections from `first` on have new numbers (their titles change).
    void sectionsRenumbered(qint64 first);
    void currentSectionChanged(qint64 index);
    // The form-type picker is to open (the keyer must choose) or close.
    void formTypePickerRequested();
    void formTypePickerClosing();

private:
    void surveyDidEnd() override;
    std::unique_ptr<VUKDataSection> makeSection(qint64 index, QPointF offset);
    QPointF offsetAfter(const QRectF &bounds) const;
    void ensureLoaded(qint64 index);
    bool isLastDocument() const;
    bool hasEntryFields() const;
    bool somethingKeyed();
    void completeAndMoveOn();
    void setDocumentComplete(bool complete);
    void noAdditionalData();
    bool preference(const QString &key) const;
    void suppress(const QString &key, bool suppressed);
    void askUser(const VUKEnterDataAlert &alert, VUKPrompts::QuestionEnd end);

    VUKBatchInfo &m_batchInfo;
    VUKDataManager &m_batchData;
    VUKCConfigManager &m_configData;
    VUKMainWindowControlling &m_window;
    VUKPrompts &m_prompts;
    std::function<QWidget *()> m_promptWindow;
    VUKUserDefaults &m_defaults;
    VUKValidator *m_validator = nullptr;
    VUKOnlineWorkflow *m_workflow;
    QSizeF m_pageSize;
    std::unique_ptr<VUKFieldAjuster> m_fieldAjuster;
    std::vector<std::unique_ptr<VUKDataSection>> m_sections;
    std::vector<bool> m_needsReload;
    std::unique_ptr<VUKDataSection> m_retired;
    qint64 m_current = -1;
    bool m_forceSelection = false;
    bool m_typeAssigned = false;
    QString m_oldDocumentType;
    bool m_backvardNavigationAccepted = false;
    // The next page laid out is the first of a set opened: the keyer
    // resumes where keying stopped on it.
    bool m_resumeKeying = true;
};
