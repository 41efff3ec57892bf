#pragma once

#include "VUKArbitrationHelp.h"
#include "VUKMenuItemState.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;

// The set-form-type step without widgets: for every image the form types
// keyer A and keyer B chose and the one the arbitrator settles on (stored as
// the document's form type in the arbitrator's batch data); whether the set
// can be closed at once or needs record arbitration; the rejection notice
// for an image left with form types that disagree.
//
// Images are numbered from 1. The session objects are lent and must outlive
// the model; main thread only.
class VUKSetFormTypeModel {
public:
    // Next mode after this step: 0 the image sets (the set is closed), 2 the
    // arbitration of records.
    enum NextMode { ImageSets = 0, Arbitrate = 2 };

    VUKSetFormTypeModel(VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKDataManager &batchDataA,
        VUKDataManager &batchDataB, VUKCConfigManager &configData);

    // Fills the form-type list and, for every image whose arbitrator form
    // type is unset or undefined, takes the keyers' common form type unless
    // matching forms are reviewed ("isReviewMatchingForms").
    void reload(bool reviewMatchingForms);

    qint64 documentCount() const;
    // Form type name -> display text ("Undefined" has the empty text).
    const QMap<QString, QString> &documentTypeList() const { return m_documentTypes; }
    // The display texts sorted (the empty one first): the arbitrator's choices.
    QStringList sortedDisplayTexts() const;
    QString documentTypeForDisplayType(const QString &display) const;
    // A form type's text in the table: its display text, else the
    // configuration's display name, else the name.
    QString displayTextForType(const QString &type) const;

    QString keyerType(int side, qint64 image) const; // side 1 keyer A, 2 keyer B
    QString arbitratorType(qint64 image) const;
    // The keyers disagree on the image (red row, conflict marker).
    bool isMismatch(qint64 image) const;
    // The images of an image's row markers, by name; empty for none. The
    // selected image's row shows "Icon_Pencil" once the arbitrator chose its
    // form type in the list (until another image is selected or a keyer's
    // different form type is taken), else "Icon_Triangle"; other rows show
    // no selection marker. The conflict marker "Icon_Arbitration_Conflict"
    // shows where the keyers disagree.
    QString selectionImageName(qint64 image) const;
    QString mismatchImageName(qint64 image) const;

    // Stores the arbitrator's form type of the image (by display text).
    void setArbitratorDisplayType(qint64 image, const QString &display);
    // The arbitrator takes keyer A's (1) or B's (2) form type; false when
    // that keyer has none.
    bool takeKeyerType(qint64 image, int side);

    bool hasNoUndefinedData() const;
    bool canSubmit() const;
    NextMode nextMode() const { return canSubmit() ? ImageSets : Arbitrate; }
    // "NextCloseBatch" or "NextArbitrate".
    QString nextButtonTitleKey() const;

    // The notice for leaving the image; empty when there is nothing to say.
    QString rejectionMessage(qint64 image) const;

    // The image viewer's list and the image pop-up's entries.
    QList<QUrl> imageUrls() const;
    QStringList imageEntries() const;
    // Makes image `image` the selected one and the set's current document, with the arbitrator's
    // form type of it as the current form type; answers the image's address
    // (none with fewer than two image names).
    QUrl selectImage(qint64 image);

    // What the form-type panel shows for a form type: its name ("BlankFormType"
    // for one without a display text), its description and the address of an
    // example (none for "None", "Other", "Duplicate" and an undefined type).
    struct FormTypeHelp {
        QString label;
        QString html; // what the help view shows
        QUrl example;
    };
    FormTypeHelp formTypeHelp(const QString &type, const VUKWikiAddress &wiki) const;

    // The menu command "navigateNext:" is titled "ArbitrateMenuItem" and
    // enabled once every image has a form type; any other is enabled.
    VUKMenuItemState menuItemState(const QString &command) const;

    // Leaves the step: closing marks the set complete and to submit and
    // every document complete; arbitrating goes back to document 1.
    NextMode navigateNext();

private:
    bool isUndefined(const QString &type) const;

    VUKBatchInfo &m_batchInfo;
    VUKDataManager &m_batchData;
    VUKDataManager &m_batchDataA;
    VUKDataManager &m_batchDataB;
    VUKCConfigManager &m_config;
    QMap<QString, QString> m_documentTypes;
    qint64 m_selectedImage = 0;
    // The image whose form type the arbitrator chose in the list; 0 for none.
    qint64 m_editedImage = 0;
};
