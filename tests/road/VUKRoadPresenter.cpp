/*
 * Plays the user's part in the sign-in windows, so that the real dialog model can run with nothing
 * on the screen. The dialog run presses OK on the model; when the model asks for its authorization
 * form, the form is fetched and posted with libcurl, and the redirect it answers goes back to the
 * model as a navigation. A local event loop holds the caller until the model dismisses the dialog,
 * its progress stops or the guard time is over.
 */
#include "VUKRoadPresenter.h"

#include "VUKLoginDialogModel.h"
#include "VUKOnlineService.h"
#include "VUKTestEvents.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrlQuery>

#include <curl/curl.h>

namespace {

// Without a callback libcurl writes the page to standard output; returning less than `size *
// count` would end the transfer as a write error, and the redirect would be lost.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// One request without following redirects; the redirect's address, if any.
QUrl request(const QByteArray &address, const QByteArray *postFields)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        return {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    // libcurl keeps this pointer without copying the bytes, so the caller's array must live until
    // the transfer ends. With null the request stays a GET.
    if (postFields)
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postFields->constData());
    QUrl redirect;
    if (curl_easy_perform(curl) == CURLE_OK) {
        char *location = nullptr;
        // The string belongs to the handle, so it is copied into `redirect` before the clean-up.
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        if (location)
            redirect = QUrl(QString::fromUtf8(location));
    }
    curl_easy_cleanup(curl);
    return redirect;
}

} // namespace

void VUKRoadPresenter::runWithWaitWindow(
    const QString &title, const std::function<void()> &work, const std::function<void()> &)
{
    waitTitles.append(title);
    runServingEvents(work);
}

QUrl VUKRoadPresenter::submitSignInForm(const QUrl &form, const QString &user)
{
    request(form.toEncoded(), nullptr);
    const QUrlQuery query(form);
    QUrlQuery fields;
    fields.addQueryItem(QStringLiteral("user"), user);
    fields.addQueryItem(QStringLiteral("state"), query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
    fields.addQueryItem(
        QStringLiteral("redirect_uri"), query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QUrl post = form;
    // A null string removes the "?" too: `/authorize?state=abc` is posted to `/authorize`, with
    // `state=abc` in the body.
    post.setQuery(QString());
    const QByteArray body = fields.query(QUrl::FullyEncoded).toUtf8();
    return request(post.toEncoded(), &body);
}

VUKSignInPresenter::DialogOutcome VUKRoadPresenter::runSignInDialog(VUKOnlineService &service)
{
    ++dialogs;
    // Declared before the model, which is given its address, so it is destroyed after it.
    VUKRoadNoBrowser browser;
    VUKLoginDialogModel::Dependencies dependencies;
    dependencies.server = &service.server();
    dependencies.isHostReachable = [&service] { return service.isConnectedToInternet(); };
    dependencies.login = [&service](const VUKURLCredential &credential, VUKError *error) {
        return service.loginUserWithCredential(credential, error);
    };
    dependencies.urlOpener = &browser;
    dependencies.beep = [this] { beep(); };
    VUKLoginDialogModel model(std::move(dependencies));

    DialogOutcome outcome;
    QEventLoop loop;
    QObject::connect(&model, &VUKLoginDialogModel::presentAuthorizationForm, &model, [&](const QUrl &form) {
        const QUrl redirect = submitSignInForm(form, formUser);
        // The form's web view hands its navigation to the dialog, after this signal.
        QTimer::singleShot(0, &model, [&model, redirect] {
            if (redirect.isValid())
                model.navigationRequested(redirect, VUKWebLinkPolicy::Navigation::Other);
            else
                model.cancel(VUKLoginDialogModel::ModalWindow::AuthorizationForm);
        });
    });
    QObject::connect(&model, &VUKLoginDialogModel::dismissDialog, &loop, [&](std::uint32_t code) {
        outcome.finished = code == VUKLoginDialogModel::LoginOK;
        outcome.loginSuccess = model.loginSuccess();
        outcome.error = model.error();
        loop.quit();
    });
    // A form that never leads anywhere ends as a cancelled dialog.
    QObject::connect(&model, &VUKLoginDialogModel::inProgressChanged, &loop, [&](bool inProgress) {
        // The quit is queued, so a `dismissDialog` sent directly after this signal still fills
        // `outcome`.
        if (!inProgress && !outcome.finished)
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    // Queued to run inside `exec()`: a `quit()` made before the loop runs has no effect.
    QTimer::singleShot(0, &model, &VUKLoginDialogModel::okButtonPressed);
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

VUKSignInPresenter::TermsOutcome VUKRoadPresenter::runTermsWindow(
    const QUrl &, const QList<VUKWLocalizedStrings> &answers)
{
    ++termsWindows;
    TermsOutcome outcome;
    outcome.accepted = acceptTerms;
    outcome.countryCode = termsCountry;
    if (!answers.isEmpty())
        outcome.decisionAnswer = answers.first();
    return outcome;
}
