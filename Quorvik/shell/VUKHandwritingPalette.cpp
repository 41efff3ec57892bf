/*
 * Fills a floating tool window with the sample pictures found in the resource folder and opens the
 * online help when its link is clicked. The pictures are read once, in the constructor, so later
 * changes to the folder do not show. The online service is set separately and may be absent at the
 * time of a click.
 */
#include "VUKHandwritingPalette.h"

#include "VUKOnlineServiceLinks.h"

#include "VUKBundle.h"
#include "VUKHandwritingSamples.h"

#include "ui_HandwritingPalette.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

VUKHandwritingPalette::VUKHandwritingPalette(QWidget *parent)
    : QWidget(parent, Qt::Tool), m_ui(std::make_unique<Ui::HandwritingPalette>())
{
    m_ui->setupUi(this);
    const QString title = helpTitle();
    m_ui->samplesTitle->setText(title);
    m_ui->samplesTitle->setVisible(!title.isNull());
    const QString folder = QDir(VUKBundle::mainBundle().resourcePath()).filePath(QStringLiteral("handwriting"));
    for (const VUKHandwritingSamples::Sample &sample : VUKHandwritingSamples::samplesInFolder(folder)) {
        const QPixmap picture(sample.picturePath);
        // A picture that cannot be loaded gets no label, so samplePictures() may be shorter than
        // the list of samples.
        if (picture.isNull())
            continue;
        auto *label = new QLabel(this);
        label->setPixmap(picture);
        label->setToolTip(sample.letters);
        // A label with only a pixmap has no text for a screen reader, so the letters are given as
        // its name.
        label->setAccessibleName(sample.letters);
        m_ui->samplePictures->addWidget(label);
        m_pictures.append(label);
    }
    m_ui->samplePictures->addStretch();
    connect(m_ui->helpLink, &QTextBrowser::anchorClicked, this,
        [this](const QUrl &link) { textViewClickedOnLink(m_ui->helpLink, link); });
}

VUKHandwritingPalette::~VUKHandwritingPalette() = default;

QString VUKHandwritingPalette::helpTitle()
{
    const QString key = QStringLiteral("HandwritingPaletteHelpTitle");
    const QString title = VUKBundle::text(key, VUKBundle::MissingKey::Key, QStringLiteral("HandwritingPalette"));
    // The lookup is told to answer a missing entry with the key itself, so getting the key back
    // means there is no title.
    return title == key ? QString() : title;
}

QTextBrowser *VUKHandwritingPalette::helpLink() const
{
    return m_ui->helpLink;
}

void VUKHandwritingPalette::keyPressEvent(QKeyEvent *event)
{
    // Escape with a modifier held goes to QWidget like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool VUKHandwritingPalette::textViewClickedOnLink(QTextBrowser *textView, const QUrl &link)
{
    Q_UNUSED(link)
    if (textView != m_ui->helpLink)
        return false;
    VUKOnlineServiceLinks *service = m_links;
    if (!service || !service->launchLinkURLWithString(QStringLiteral("LinkHandwritingHelp"))) {
        // The service tells the user itself when it is offline.
        if (!service)
            QApplication::beep();
    }
    // Counts as handled even when the help could not be opened.
    return true;
}
