/*
 * Drives the terms window through its own widgets, with a fake web view and a recording URL opener
 * standing in for the page and the browser. Each test builds its window with the fixture's
 * makeWindow, gives it answers or a page link where it needs them, acts as the user would and
 * checks the state that results. The window owns the view, so the fixture's raw pointer to it is
 * usable only while that window lives.
 */
#include "VUKTermsAndConditions.h"

#include "VUKFakeWebView.h"
#include "VUKRecordingURLOpener.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const VUKWLocalizedStrings Friend(11, "Friend", "From a friend");
const VUKWLocalizedStrings Other(12, "Other", "Something else");
const VUKWLocalizedStrings Web(13, "Web", "On the web");

class VUKTermsAndConditionsTest : public testing::Test {
protected:
    std::unique_ptr<VUKTermsAndConditions> makeWindow(const QString &localeName = "de_DE.UTF-8")
    {
        auto view = std::make_unique<VUKFakeWebView>();
        // Kept before the move, since the window takes ownership. A second makeWindow in the same
        // test redirects this pointer to the newer window's view.
        m_view = view.get();
        auto window = std::make_unique<VUKTermsAndConditions>(m_opener, std::move(view), localeName);
        return window;
    }
    static void choose(QComboBox *popUp, int index)
    {
        popUp->setCurrentIndex(index);
        // Qt emits activated only when the user picks an item, not for setCurrentIndex, so the
        // helper sends it by hand to look like a real choice.
        Q_EMIT popUp->activated(index);
    }
    static QStringList items(const QComboBox *popUp)
    {
        QStringList list;
        for (int i = 0; i < popUp->count(); ++i)
            list.append(popUp->itemText(i));
        return list;
    }

    VUKFakeWebView *m_view = nullptr;
    VUKRecordingURLOpener m_opener;
};

TEST_F(VUKTermsAndConditionsTest, TheAnswersMenuPutsOtherLastAndSelectsNothing)
{
    auto window = makeWindow();
    window->setSuggestedAnswers({Friend, Other, Web});
    // Other was given second but comes last; the remaining answers keep the order they were given
    // in.
    EXPECT_EQ(items(window->answersPopUp()), (QStringList{"From a friend", "On the web", "Something else"}));
    EXPECT_EQ(window->answersPopUp()->currentIndex(), -1);
    EXPECT_EQ(window->decisionAnswer(), std::nullopt);
    window->setSuggestedAnswers({});
    EXPECT_EQ(window->answersPopUp()->count(), 0);
}

TEST_F(VUKTermsAndConditionsTest, TheAcceptButtonFollowsThePageTheCountryAndTheAnswer)
{
    auto window = makeWindow();
    window->setSuggestedAnswers({Friend, Other});
    EXPECT_EQ(window->countryCode(), "DE");
    EXPECT_FALSE(window->acceptButton()->isEnabled());
    window->setAgreementsLink(QUrl("https://www.quorvik.org/terms"));
    EXPECT_EQ(m_view->loads, QList<QUrl>{QUrl("https://www.quorvik.org/terms")});
    EXPECT_TRUE(window->agreementsLoaded());
    EXPECT_FALSE(m_view->javaScriptEnabled);
    // The page is loaded and the locale supplied the country DE, so the missing answer is what
    // still holds the button back.
    EXPECT_FALSE(window->acceptButton()->isEnabled());

    choose(window->answersPopUp(), 1); // Other
    EXPECT_TRUE(window->customAnswerUIHolder()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->acceptButton()->isEnabled());
    // Blanks alone do not count as an answer; the next text shows that surrounding blanks are
    // trimmed.
    window->customAnswerField()->setText("   ");
    EXPECT_FALSE(window->acceptButton()->isEnabled());
    window->customAnswerField()->setText("  a poster in the library ");
    EXPECT_TRUE(window->acceptButton()->isEnabled());
    EXPECT_EQ(window->decisionAnswer()->text(), "a poster in the library");

    choose(window->answersPopUp(), 0); // back to a suggested answer
    EXPECT_FALSE(window->customAnswerUIHolder()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->customAnswerField()->text().isEmpty());
    EXPECT_TRUE(window->acceptButton()->isEnabled());
    // A suggested answer yields a value with an empty text, unlike no choice at all, which yields
    // nullopt.
    EXPECT_EQ(window->decisionAnswer()->text(), "");
}

TEST_F(VUKTermsAndConditionsTest, TheCountriesAreListedAndTheUsersIsPreselected)
{
    auto window = makeWindow("pt_BR.UTF-8");
    QComboBox *countries = window->countriesPopUp();
    ASSERT_GT(countries->count(), 200);
    EXPECT_EQ(countries->currentData().toString(), "BR");
    EXPECT_EQ(window->countryCode(), "BR");
    const int germany = countries->findData("DE");
    ASSERT_GE(germany, 0);
    choose(countries, germany);
    EXPECT_EQ(window->countryCode(), "DE");

    // A locale of "de" names a language but no territory, so no country may be guessed from it.
    auto withoutTerritory = makeWindow("de");
    EXPECT_EQ(withoutTerritory->countriesPopUp()->currentIndex(), -1);
    EXPECT_TRUE(withoutTerritory->countryCode().isEmpty());
}

TEST_F(VUKTermsAndConditionsTest, AcceptingAnswersOneAndDecliningOrClosingZero)
{
    auto window = makeWindow();
    window->setSuggestedAnswers({Friend});
    window->setAgreementsLink(QUrl("https://www.quorvik.org/terms"));
    choose(window->answersPopUp(), 0);
    // exec() blocks, so the click is queued first and runs once the dialog's event loop has
    // started.
    QTimer::singleShot(0, window.get(), [&] { window->acceptButton()->click(); });
    EXPECT_EQ(window->exec(), VUKTermsAndConditions::Accepted);
    QTimer::singleShot(0, window.get(), [&] { window->declineButton()->click(); });
    EXPECT_EQ(window->exec(), VUKTermsAndConditions::Declined);
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    EXPECT_EQ(window->exec(), VUKTermsAndConditions::Declined);
}

TEST_F(VUKTermsAndConditionsTest, LinksOnThePageOpenInTheBrowserAndTheTextStays)
{
    auto window = makeWindow();
    window->setAgreementsLink(QUrl("https://www.quorvik.org/terms"));
    EXPECT_FALSE(m_view->navigate(QUrl("https://www.quorvik.org/privacy"), VUKWebLinkPolicy::Navigation::LinkClicked));
    // Only the https link may reach the opener; both file URLs are refused and not passed on.
    EXPECT_FALSE(m_view->navigate(QUrl("file:///etc/passwd"), VUKWebLinkPolicy::Navigation::NewWindow));
    EXPECT_FALSE(m_view->navigate(QUrl("file:///etc/passwd"), VUKWebLinkPolicy::Navigation::Other));
    EXPECT_EQ(m_opener.opened, QList<QUrl>{QUrl("https://www.quorvik.org/privacy")});
    EXPECT_EQ(m_view->url(), QUrl("https://www.quorvik.org/terms"));
}

} // namespace
