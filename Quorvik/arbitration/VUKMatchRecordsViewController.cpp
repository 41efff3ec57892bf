/*
 * Runs the two-list record matching: one pane per keyer, built by the same method and kept in
 * m_keyers, A at 0 and B at 1. A button's edit reads the selected row of its own list and calls
 * the model; listsChanged brings control back to showLists, which refills both lists. Selection
 * changes pass from one list to the other through outlineSelectionDidChange, held back by
 * m_disableUpdate while only one list is new.
 */
#include "VUKMatchRecordsViewController.h"

#include "VUKBundle.h"
#include "VUKKeyerViewController.h"
#include "VUKSynchronizedScrollView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *toolButton(QWidget *parent, const char *key)
{
    auto *button = new QToolButton(parent);
    button->setText(VUKBundle::text(key));
    return button;
}

} // namespace

VUKMatchRecordsViewController::VUKMatchRecordsViewController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MatchRecordsView"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(makeKeyerPane(VUKKeyerSide::A));
    layout->addWidget(makeKeyerPane(VUKKeyerSide::B));
    // Needs both views, which the two makeKeyerPane calls above have just stored.
    VUKSynchronizedScrollView::synchronize(m_keyers[0].view, m_keyers[1].view);
    connect(&m_model, &VUKMatchRecordsModel::listsChanged, this, &VUKMatchRecordsViewController::showLists);
}

QWidget *VUKMatchRecordsViewController::makeKeyerPane(VUKKeyerSide keyer)
{
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(VUKBundle::text(keyer == VUKKeyerSide::A ? "MatchKeyerA" : "MatchKeyerB"), pane));
    // A reference to the stored entry, not a copy: the accessors and the button checks read what
    // is filled in here.
    Keyer &k = m_keyers[index(keyer)];
    k.view = new VUKKeyerViewController(pane);
    layout->addWidget(k.view, 1);

    auto *buttons = new QHBoxLayout;
    k.add = toolButton(pane, "MatchAdd");
    // A press opens the menu at once, so the two menu actions are connected and the button's own
    // click is not.
    k.add->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(k.add);
    // keyer is captured by value because the lambda outlives this call.
    connect(menu->addAction(VUKBundle::text("MatchAddSection")), &QAction::triggered, this,
        [this, keyer] { addSection(keyer); });
    connect(menu->addAction(VUKBundle::text("MatchAddRecord")), &QAction::triggered, this,
        [this, keyer] { addRecord(keyer); });
    k.add->setMenu(menu);
    k.remove = toolButton(pane, "MatchRemove");
    k.moveUp = toolButton(pane, "MatchMoveUp");
    k.moveDown = toolButton(pane, "MatchMoveDown");
    connect(k.remove, &QToolButton::clicked, this, [this, keyer] { removeFrom(keyer); });
    connect(k.moveUp, &QToolButton::clicked, this, [this, keyer] { moveUpIn(keyer); });
    connect(k.moveDown, &QToolButton::clicked, this, [this, keyer] { moveDownIn(keyer); });
    for (QToolButton *button : {k.add, k.remove, k.moveUp, k.moveDown})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(k.view, &VUKKeyerViewController::selectedRowChanged, this,
        [this, keyer](qint64 row) { outlineSelectionDidChange(keyer, row); });
    return pane;
}

void VUKMatchRecordsViewController::setSources(
    VUKBatchInfo *batchInfo, VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData)
{
    m_model.setSources(batchInfo, batchDataA, batchDataB, configData);
    // The model pairs the records of both keyers; each list gets only its own keyer's data.
    m_keyers[0].view->setSources(batchInfo, batchDataA, configData);
    m_keyers[1].view->setSources(batchInfo, batchDataB, configData);
}

void VUKMatchRecordsViewController::displayContent()
{
    m_model.displayContent();
}

void VUKMatchRecordsViewController::reset()
{
    m_model.reset();
}

void VUKMatchRecordsViewController::showLists()
{
    // Filling list A selects its row 0, which would otherwise be passed on to list B while that
    // still shows the old records. B is filled with updates on again, so its selection is matched
    // against the new list A.
    m_disableUpdate = true;
    m_keyers[0].view->setKeyerDataSource(m_model.list(VUKKeyerSide::A));
    m_disableUpdate = false;
    m_keyers[1].view->setKeyerDataSource(m_model.list(VUKKeyerSide::B));
    // Selecting in A is enough, since outlineSelectionDidChange passes the row on to B. With NoRow
    // the selection made by the refill stays.
    if (m_model.selectedRow() != VUKMatchRecordsModel::NoRow)
        m_keyers[0].view->selectItemAtRow(m_model.selectedRow());
    // An edit can change which moves are possible while the selected row stays the same and sends
    // no signal, so both sides are checked here.
    validateToolbarButtonsInKeyer(VUKKeyerSide::A);
    validateToolbarButtonsInKeyer(VUKKeyerSide::B);
    Q_EMIT listsShown();
}

void VUKMatchRecordsViewController::outlineSelectionDidChange(VUKKeyerSide keyer, qint64 row)
{
    if (m_disableUpdate)
        return;
    VUKKeyerViewController *other = m_keyers[1 - index(keyer)].view;
    // Ends the exchange between the lists. If A goes to row 3 while B is at 1, B is moved to 3;
    // B's signal comes back here, finds A already at 3 and goes no further.
    if (other->selectedRow() != row)
        other->selectItemAtRow(row);
    validateToolbarButtonsInKeyer(keyer);
}

void VUKMatchRecordsViewController::validateToolbarButtonsInKeyer(VUKKeyerSide keyer)
{
    const Keyer &k = m_keyers[index(keyer)];
    // The add button is left out: it does not depend on the selected row.
    k.remove->setEnabled(k.view->isRemovePossible());
    k.moveDown->setEnabled(k.view->isMoveDownPossible());
    k.moveUp->setEnabled(k.view->isMoveUpPossible());
}

void VUKMatchRecordsViewController::addSection(VUKKeyerSide keyer)
{
    // As in the other edits, the row may be -1 when nothing is selected; it is passed on as it is.
    m_model.addSection(keyer, keyerView(keyer)->selectedRow());
}

void VUKMatchRecordsViewController::addRecord(VUKKeyerSide keyer)
{
    m_model.addRecord(keyer, keyerView(keyer)->selectedRow());
}

void VUKMatchRecordsViewController::removeFrom(VUKKeyerSide keyer)
{
    m_model.remove(keyer, keyerView(keyer)->selectedRow());
}

void VUKMatchRecordsViewController::moveUpIn(VUKKeyerSide keyer)
{
    m_model.moveUp(keyer, keyerView(keyer)->selectedRow());
}

void VUKMatchRecordsViewController::moveDownIn(VUKKeyerSide keyer)
{
    m_model.moveDown(keyer, keyerView(keyer)->selectedRow());
}
