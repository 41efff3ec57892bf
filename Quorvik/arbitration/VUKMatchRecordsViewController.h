#pragma once

#include "VUKMatchRecordsModel.h"

#include <QWidget>

class QToolButton;
class VUKKeyerViewController;

// The record matching's view: keyer A's and keyer B's lists side by side,
// scrolling together, their selections in step, each with add (section or
// record), remove, move-up and move-down buttons that the keyer's rules
// enable. Every button runs an edit of VUKMatchRecordsModel, which re-pairs,
// compares and saves; the view then shows both lists again and selects the
// row the edit names.
class VUKMatchRecordsViewController : public QWidget {
    Q_OBJECT
public:
    explicit VUKMatchRecordsViewController(QWidget *parent = nullptr);

    // The open set's state, both keyers' data and the configuration (lent).
    void setSources(
        VUKBatchInfo *batchInfo, VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData);
    // Shows the current document (each time the matching is shown).
    void displayContent();
    // Rebuilds the current document's matching from the keyers' data.
    void reset();
    bool shouldShowMismatchWarning() const { return m_model.shouldShowMismatchWarning(); }

    VUKMatchRecordsModel &model() { return m_model; }
    VUKKeyerViewController *keyerView(VUKKeyerSide keyer) const { return m_keyers[index(keyer)].view; }
    QToolButton *addButton(VUKKeyerSide keyer) const { return m_keyers[index(keyer)].add; }
    QToolButton *removeButton(VUKKeyerSide keyer) const { return m_keyers[index(keyer)].remove; }
    QToolButton *moveUpButton(VUKKeyerSide keyer) const { return m_keyers[index(keyer)].moveUp; }
    QToolButton *moveDownButton(VUKKeyerSide keyer) const { return m_keyers[index(keyer)].moveDown; }

    // The edits, on the row selected in the keyer's list.
    void addSection(VUKKeyerSide keyer);
    void addRecord(VUKKeyerSide keyer);
    void removeFrom(VUKKeyerSide keyer);
    void moveUpIn(VUKKeyerSide keyer);
    void moveDownIn(VUKKeyerSide keyer);

Q_SIGNALS:
    // Both lists were shown anew (the document was shown, reset or edited):
    // whether the pairing looks mismatched may have changed.
    void listsShown();

private:
    struct Keyer {
        VUKKeyerViewController *view = nullptr;
        QToolButton *add = nullptr;
        QToolButton *remove = nullptr;
        QToolButton *moveUp = nullptr;
        QToolButton *moveDown = nullptr;
    };
    static int index(VUKKeyerSide keyer) { return keyer == VUKKeyerSide::A ? 0 : 1; }
    QWidget *makeKeyerPane(VUKKeyerSide keyer);
    void showLists();
    void outlineSelectionDidChange(VUKKeyerSide keyer, qint64 row);
    void validateToolbarButtonsInKeyer(VUKKeyerSide keyer);

    VUKMatchRecordsModel m_model;
    Keyer m_keyers[2];
    bool m_disableUpdate = false;
};
