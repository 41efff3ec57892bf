#include "VUKTableView.h"

#include "VUKFConstants.h"
#include "VUKTableFontSize.h"
#include "VUKUserDefaults.h"

#include <QHeaderView>

VUKTableView::VUKTableView(QWidget *parent, VUKUserDefaults *defaults) : QTableView(parent), m_defaults(defaults)
{
    verticalHeader()->setMinimumSectionSize(1);
}

VUKTableView::~VUKTableView() = default;

double VUKTableView::effectiveFontSize() const
{
    return VUKTableFontSize::effectiveFontSize(m_defaults->doubleForKey(kVUKPreferencesFontSize));
}

void VUKTableView::validateFontSize()
{
    const double size = effectiveFontSize();
    QFont cellFont = font();
    const double ratio = cellFont.pointSizeF() > 0 ? size / cellFont.pointSizeF() : 1.0;
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(column, qRound(header->sectionSize(column) * ratio));
    cellFont.setPointSizeF(size);
    setFont(cellFont);
    QFont headerFont = header->font();
    headerFont.setPointSizeF(size);
    header->setFont(headerFont);
    // A grid cell is 4 points taller than its text.
    if (header->count() > 0)
        verticalHeader()->setDefaultSectionSize(QFontMetrics(cellFont).height() + 4);
}

void VUKTableView::widenColumnsToTheirTitles()
{
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column) && header->sectionSize(column) < header->sectionSizeHint(column))
            header->resizeSection(column, header->sectionSizeHint(column));
    }
}

void VUKTableView::subscribeOnFontSizeValidation(bool subscribe)
{
    m_fontSizeObservation.reset();
    if (!subscribe)
        return;
    validateFontSize();
    m_fontSizeObservation = VUKObserverToken(kVUKDefaultFontSizeDidChangeNotificationName, nullptr,
        [this](const VUKNotification &) { fontSizeDidChange(); });
}

void VUKTableView::fontSizeDidChange()
{
    abortEditing();
    if (m_fontSizeDelegate)
        m_fontSizeDelegate->fontSizeWillChange({kVUKDefaultFontSizeWillChangeNotificationName, this, {}});
    validateFontSize();
    if (m_fontSizeDelegate)
        m_fontSizeDelegate->fontSizeDidChange({kVUKDefaultFontSizeDidChangeNotificationName, this, {}});
}

void VUKTableView::abortEditing()
{
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

QString VUKTableView::columnIdentifier(int logicalColumn) const
{
    if (!model() || logicalColumn < 0 || logicalColumn >= model()->columnCount(rootIndex()))
        return QString();
    return model()->headerData(logicalColumn, Qt::Horizontal, ColumnIdentifierRole).toString();
}

int VUKTableView::logicalColumnWithIdentifier(const QString &identifier) const
{
    if (!model() || identifier.isEmpty())
        return -1;
    for (int column = 0; column < model()->columnCount(rootIndex()); ++column) {
        if (columnIdentifier(column) == identifier)
            return column;
    }
    return -1;
}

double VUKTableView::absWidthForColumn(const QString &identifier) const
{
    const int column = logicalColumnWithIdentifier(identifier);
    if (column < 0)
        return 0;
    return VUKTableFontSize::absoluteWidth(horizontalHeader()->sectionSize(column), effectiveFontSize());
}

void VUKTableView::setAbsWidth(double width, const QString &identifier)
{
    const int column = logicalColumnWithIdentifier(identifier);
    if (column < 0)
        return;
    horizontalHeader()->resizeSection(
        column, qRound(VUKTableFontSize::widthForAbsoluteWidth(width, effectiveFontSize())));
}
