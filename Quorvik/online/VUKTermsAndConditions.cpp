/*
 * Builds the dialog and connects its widgets to a model that decides when the terms can be
 * accepted. The country, the answer, the free text and the page's successful load go into the
 * model; its signals come back to show or hide the free-text field and to enable the accept
 * button. The page is loaded only when setAgreementsLink gets a new, non-empty address. Accepting,
 * declining and closing the window end in done() with a value of Result.
 */
#include "VUKTermsAndConditions.h"

#include "VUKBundle.h"
#include "VUKExternalURLOpener.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Takes over `agreementsView`, or creates a view when it is null. The opener is kept as a pointer
// and must outlive the dialog.
VUKTermsAndConditions::VUKTermsAndConditions(VUKExternalURLOpener &urlOpener,
    std::unique_ptr<VUKWebView> agreementsView, const QString &localeName, QWidget *parent)
    : QDialog(parent),
      m_agreementsView(agreementsView ? std::move(agreementsView) : VUKWebView::create()),
      m_urlOpener(&urlOpener)
{
    setWindowTitle(VUKBundle::text("TermsTitle", VUKBundle::MissingKey::Key, QStringLiteral("TermsAndConditions")));
    setModal(true);
    resize(640, 640);

    m_countriesPopUp = new QComboBox(this);
    m_answersPopUp = new QComboBox(this);
    m_answersPopUp->setPlaceholderText(
        VUKBundle::text("AnswerPlaceholder", VUKBundle::MissingKey::Key, QStringLiteral("TermsAndConditions")));
    m_customAnswerUIHolder = new QWidget(this);
    auto *holderLayout = new QVBoxLayout(m_customAnswerUIHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_customAnswerField = new QLineEdit(m_customAnswerUIHolder);
    m_customAnswerField->setPlaceholderText(
        VUKBundle::text("CustomAnswerPlaceholder", VUKBundle::MissingKey::Key, QStringLiteral("TermsAndConditions")));
    holderLayout->addWidget(m_customAnswerField);
    m_customAnswerUIHolder->setVisible(false);
    m_acceptButton = new QPushButton(
        VUKBundle::text("AcceptButton", VUKBundle::MissingKey::Key, QStringLiteral("TermsAndConditions")), this);
    m_declineButton = new QPushButton(
        VUKBundle::text("DeclineButton", VUKBundle::MissingKey::Key, QStringLiteral("TermsAndConditions")), this);
    // The button later follows readyToAcceptChanged, which reports changes only, so its starting
    // state is set by hand.
    m_acceptButton->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_agreementsView->widget(), 1);
    auto *form = new QFormLayout;
    form->addRow(VUKBundle::text("CountryLabel", VUKBundle::MissingKey::Key, QStringLiteral("TermsAndConditions")),
        m_countriesPopUp);
    form->addRow(VUKBundle::text("AnswerLabel", VUKBundle::MissingKey::Key, QStringLiteral("TermsAndConditions")),
        m_answersPopUp);
    // The empty label keeps the free-text field in line with the two menus above it.
    form->addRow(QString(), m_customAnswerUIHolder);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_declineButton);
    buttons->addWidget(m_acceptButton);
    layout->addLayout(buttons);

    // The agreements page (and the web pages it is redirected to) load in
    // place; a link the user follows opens in the desktop's browser.
    m_agreementsView->setNavigationHandler([this](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        // Returning false keeps the agreements in view while the link opens elsewhere; the beep is
        // the only sign that opening failed.
        if (navigation != VUKWebLinkPolicy::Navigation::Other) {
            if (!m_urlOpener->openURL(url))
                QApplication::beep();
            return false;
        }
        // Loads the user did not start may use http or https only; a file: address, for instance,
        // is refused.
        return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    });
    // A failed load changes nothing: the flag stays false, as setAgreementsLink left it.
    m_agreementsView->setLoadFinishedHandler([this](bool ok) {
        if (ok)
            m_model.setAgreementsLoaded(true);
    });

    const auto countries = VUKTermsAndConditionsModel::countries();
    for (const auto &country : countries)
        m_countriesPopUp->addItem(country.name, country.code);
    // The model chooses the country and the menu copies it, so the two agree from the start. If
    // findData has no match it gives -1 and the menu shows no country.
    m_model.preselectCountry(localeName.isEmpty() ? QLocale::system().name() : localeName);
    m_countriesPopUp->setCurrentIndex(m_countriesPopUp->findData(m_model.countryCode()));
    rebuildAnswersMenu();

    // activated fires for the user's choices only, so filling or resetting the menus in code does
    // not reach the model.
    connect(m_countriesPopUp, &QComboBox::activated, this,
        [this](int index) { m_model.selectCountry(m_countriesPopUp->itemData(index).toString()); });
    // The model gets the bare menu index, so the entries must stay in the order of answerItems().
    connect(m_answersPopUp, &QComboBox::activated, &m_model, &VUKTermsAndConditionsModel::selectAnswer);
    connect(m_customAnswerField, &QLineEdit::textChanged, &m_model, &VUKTermsAndConditionsModel::setCustomAnswerText);
    connect(&m_model, &VUKTermsAndConditionsModel::customAnswerShownChanged, this, [this](bool shown) {
        // Clearing also fires textChanged, so the model's custom text is emptied too and old text
        // does not return when the field is next shown.
        if (!shown)
            m_customAnswerField->clear();
        m_customAnswerUIHolder->setVisible(shown);
        if (shown)
            m_customAnswerField->setFocus();
    });
    connect(&m_model, &VUKTermsAndConditionsModel::readyToAcceptChanged, m_acceptButton, &QPushButton::setEnabled);
    connect(m_acceptButton, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(m_declineButton, &QPushButton::clicked, this, [this] { done(Declined); });
}

// The web view goes before the window that holds its widget.
VUKTermsAndConditions::~VUKTermsAndConditions() = default;

void VUKTermsAndConditions::setAgreementsLink(const QUrl &link)
{
    // Setting the same address again keeps the page and its loaded state.
    if (link == m_agreementsLink)
        return;
    m_agreementsLink = link;
    // Reset before load(), so that the new page's own report of success cannot be overwritten.
    m_model.setAgreementsLoaded(false);
    if (!link.isEmpty())
        m_agreementsView->load(link);
}

void VUKTermsAndConditions::setSuggestedAnswers(const QList<VUKWLocalizedStrings> &answers)
{
    m_model.setSuggestedAnswers(answers);
    // The menu is built from the model, so the model has to be given the answers first.
    rebuildAnswersMenu();
}

void VUKTermsAndConditions::rebuildAnswersMenu()
{
    m_answersPopUp->clear();
    for (const auto &item : m_model.answerItems())
        m_answersPopUp->addItem(item.title);
    // Index -1 shows the placeholder, so no answer appears picked beforehand.
    m_answersPopUp->setCurrentIndex(-1);
}
