#pragma once

#include "VUKKeyerBatches.h"
#include "VUKMatchedSection.h"

#include <memory>

// An arbitrator's desk over the keyer fixture: the arbitrator's own batch
// file (two documents, form type "Census" on document 1) beside keyer A's and
// B's, and matched sections made directly from the keyers' records, the way
// the record matching leaves them in the open set's state.
class VUKArbitrationDesk : public VUKKeyerBatches {
public:
    explicit VUKArbitrationDesk(const QStringList &columns = DefaultColumns);

    VUKDataManager &arbitrator() { return *m_arbitrator; }
    QString arbitratorPath() const { return m_arbitratorPath; }

    // A section of both keyers (header values given to both) whose records
    // are paired in order; a pair differs when its records differ. The
    // section joins the open set's matched sections.
    VUKMatchedSectionPtr addMatchedSection(qint64 section, const QList<QStringList> &recordsA,
        const QList<QStringList> &recordsB, const QMap<QString, QString> &headerA = {},
        const QMap<QString, QString> &headerB = {});

    // Saves the arbitrator's batch and reads it back in a new manager.
    std::unique_ptr<VUKDataManager> savedArbitrator();

private:
    QString m_arbitratorPath;
    std::unique_ptr<VUKDataManager> m_arbitrator;
};
