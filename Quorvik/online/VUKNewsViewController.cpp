#include "VUKNewsViewController.h"

#include "VUKExternalURLOpener.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QVBoxLayout>

VUKNewsViewController::VUKNewsViewController(VUKExternalURLOpener &opener, WebViewFactory webViews, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NewsView"));
    m_news = webViews ? webViews() : VUKWebView::create();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_news->widget());
    m_news->setNavigationHandler([&opener](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        if (navigation == VUKWebLinkPolicy::Navigation::Other)
            return true;
        if (!opener.openURL(url))
            QApplication::beep();
        return false;
    });
}

VUKNewsViewController::~VUKNewsViewController()
{
    if (m_news && m_news->widget())
        m_news->widget()->setParent(nullptr);
}

void VUKNewsViewController::loadNewsFromURLString(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isValid())
        m_news->load(url);
}
