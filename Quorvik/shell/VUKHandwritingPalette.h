#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QLabel;
class QTextBrowser;
class VUKOnlineServiceLinks;
namespace Ui {
class HandwritingPalette;
}

// A floating panel of handwriting samples (pictures of letters in handwriting,
// drawn by the build, beside a table of letter forms often misread) with a
// link to the online help on reading handwriting (the help link "LinkHandwritingHelp", opened through
// the online service the program gives it). Kept once for the process by
// VUKManagingPanelsAdditions.
class VUKHandwritingPalette : public QWidget {
    Q_OBJECT

public:
    explicit VUKHandwritingPalette(QWidget *parent = nullptr);
    ~VUKHandwritingPalette() override;

    // "HandwritingPaletteHelpTitle" of the strings table "HandwritingPalette";
    // a null string when the table lacks it.
    static QString helpTitle();

    // The online service that opens the help link (lent; none: a beep).
    void setOnlineServiceLinks(VUKOnlineServiceLinks *links) { m_links = links; }

    // The text view holding the help link.
    QTextBrowser *helpLink() const;

    // The labels showing the sample pictures of the resource folder, in order.
    QList<QLabel *> samplePictures() const { return m_pictures; }

    // A click on a link of `textView`: in the help link it opens the online
    // help and answers true (handled); for any other text view it answers
    // false and does nothing.
    bool textViewClickedOnLink(QTextBrowser *textView, const QUrl &link);

protected:
    // Escape closes the panel, as it closes the program's other windows.
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::HandwritingPalette> m_ui;
    VUKOnlineServiceLinks *m_links = nullptr;
    QList<QLabel *> m_pictures;
};
