#pragma once

#include "VUKTermsAndConditionsModel.h"
#include "VUKWebView.h"

#include <QDialog>
#include <QUrl>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class VUKExternalURLOpener;

// The window in which a user who has not yet accepted the terms and
// conditions reads them (the agreements page), names the country they live
// in and answers how they learned of the programme, then accepts (result 1)
// or declines (result 0; closing the window declines too). The accept
// button is enabled only while the model's readyToAccept() holds. The
// agreements page runs no scripts; its links open in the desktop's browser.
class VUKTermsAndConditions : public QDialog {
    Q_OBJECT

public:
    enum Result { Declined = 0, Accepted = 1 };

    // `urlOpener` (lent): where the page's links open; `agreementsView`: the
    // page's web view (none: the Qt WebEngine view); `localeName`: the user's
    // locale, whose country is preselected (empty: the system's).
    explicit VUKTermsAndConditions(VUKExternalURLOpener &urlOpener, std::unique_ptr<VUKWebView> agreementsView = {},
        const QString &localeName = QString(), QWidget *parent = nullptr);
    ~VUKTermsAndConditions() override;

    // Setting another address loads it.
    void setAgreementsLink(const QUrl &link);
    QUrl agreementsLink() const { return m_agreementsLink; }
    void setSuggestedAnswers(const QList<VUKWLocalizedStrings> &answers);

    QString countryCode() const { return m_model.countryCode(); }
    std::optional<VUKWLocalizedStrings> decisionAnswer() const { return m_model.decisionAnswer(); }
    bool agreementsLoaded() const { return m_model.agreementsLoaded(); }
    bool readyToAccept() const { return m_model.readyToAccept(); }

    VUKTermsAndConditionsModel &model() { return m_model; }
    VUKWebView *agreementsView() const { return m_agreementsView.get(); }
    QComboBox *countriesPopUp() const { return m_countriesPopUp; }
    QComboBox *answersPopUp() const { return m_answersPopUp; }
    QWidget *customAnswerUIHolder() const { return m_customAnswerUIHolder; }
    QLineEdit *customAnswerField() const { return m_customAnswerField; }
    QPushButton *acceptButton() const { return m_acceptButton; }
    QPushButton *declineButton() const { return m_declineButton; }

    void reject() override { done(Declined); }

private:
    void rebuildAnswersMenu();

    VUKTermsAndConditionsModel m_model;
    std::unique_ptr<VUKWebView> m_agreementsView;
    QUrl m_agreementsLink;
    VUKExternalURLOpener *m_urlOpener;
    QComboBox *m_countriesPopUp = nullptr;
    QComboBox *m_answersPopUp = nullptr;
    QWidget *m_customAnswerUIHolder = nullptr;
    QLineEdit *m_customAnswerField = nullptr;
    QPushButton *m_acceptButton = nullptr;
    QPushButton *m_declineButton = nullptr;
};
