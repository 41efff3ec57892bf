/*
 * Passes clipboard reads and writes straight to Qt's application clipboard and the palette request
 * to VUKManagingPanelsAdditions. Nothing is kept here, so each call sees the clipboard as it
 * stands at that moment.
 */
#include "VUKApplicationDesktop.h"

#include "VUKManagingPanelsAdditions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool VUKApplicationDesktop::clipboardHasText() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

QString VUKApplicationDesktop::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

void VUKApplicationDesktop::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void VUKApplicationDesktop::showHandwritingPalette()
{
    VUKManagingPanelsAdditions::orderFrontHandwritingPalette();
}
