#pragma once

#include <QLayout>
#include <QList>
#include <QString>

class VUKElidingToolButton;

// Lays out the data-entry section's command line: what opens it (the
// invalid-fields line) and the command buttons after it, in the rows and
// with the titles VUKCommandStripPlan chooses for the width there is (one
// row of full titles, else shorter titles, else a second row). A button
// showing its shorter title keeps its full title as its tooltip. The height
// follows the rows (height for width).
class VUKCommandStripLayout : public QLayout {
public:
    static constexpr int MaximumRows = 2;

    explicit VUKCommandStripLayout(QWidget *parent = nullptr);
    ~VUKCommandStripLayout() override;

    // What opens the first row; owned from now on.
    void setLeading(QLayout *leading);
    // A command button with its full and shorter title (empty: none).
    void addButton(VUKElidingToolButton *button, const QString &fullTitle, const QString &shortTitle);
    // The rows the buttons took at the last layout.
    int rows() const { return m_rows; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect &rect) override;

private:
    struct Command {
        QLayoutItem *item = nullptr;
        VUKElidingToolButton *button = nullptr;
        QString fullTitle;
        QString shortTitle;
    };

    int rowHeight() const;
    int spacingOrDefault() const;
    struct Laid;
    Laid laidOut(int width) const;

    QLayoutItem *m_leading = nullptr;
    QList<Command> m_commands;
    int m_rows = 1;
};
