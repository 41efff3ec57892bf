/*
 * Checks what becomes of an error on its way to the user: shown with texts from a string table,
 * shown as it is, kept back, or turned into a sign-out. The fixture writes a small table under the
 * test's home folder and points a bundle at it, and the filter takes its texts from that bundle. A
 * verdict carries the error to present, null when nothing is to be shown, and a flag asking for a
 * sign-out. The filter remembers a sign-out it has asked for, so the order of calls on one filter
 * matters.
 */
#include "VUKErrorFilter.h"
#include "VUKErrorPresentationAdditions.h"

#include "VUKBundle.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKWCocoaError.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWebServicesError.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A bundle whose "Alerts" table holds both texts of 'licf', an empty
// description for 'tmla' and nothing for the other codes.
class ErrorFilterTest : public testing::Test {
protected:
    // `filter` is built before this body runs, when the bundle has no resource path yet. The tests
    // therefore rely on the texts being looked up when an error is filtered, not when the filter
    // is made.
    ErrorFilterTest()
    {
        const QString folder = VUKTestEnvironment::homePath() + QStringLiteral("/bundle");
        QDir().mkpath(folder + QStringLiteral("/strings"));
        // A key is the error's domain, its code in hexadecimal and the kind of text. The code is
        // the four characters' bytes in order: 'l', 'i', 'c', 'f' are 6c, 69, 63, 66, giving
        // 0x6c696366.
        VUKTestFiles::writeFile(folder + QStringLiteral("/strings/Alerts.strings"),
            "\"VUKApplicationErrorDomain:(0x6c696366).description\" = \"No connection\";\n"
            "\"VUKApplicationErrorDomain:(0x6c696366).suggestion\" = \"Check the network.\";\n"
            "\"VUKApplicationErrorDomain:(0x746d6c61).description\" = \"\";\n"
            "\"VUKApplicationErrorDomain:(0x746d6c61).suggestion\" = \"Wait a while.\";\n");
        bundle.setResourcePath(folder);
    }

    static VUKError applicationError(const char *code)
    {
        return VUKError(VUKApplicationError::Domain, VUKFourCharCode(code));
    }

    // Must stay above `filter`, which is constructed from it.
    VUKBundle bundle;
    VUKErrorFilter filter{bundle};
};

} // namespace

TEST_F(ErrorFilterTest, TheTableOfErrorsAndWhatTheUserSees)
{
    // `fault` says what went wrong if the row fails and is printed with the failure. `description`
    // is compared only when `shown` is true, so rows that show nothing leave it empty.
    struct Case {
        const char *fault;
        VUKError error;
        bool shown;
        QString description; // of the error shown
        bool signOut;
    };
    const VUKError otherApplication = applicationError("zzzz");
    const VUKError otherService = VUKWebServicesErrorWithCode(VUKWebServicesErrorCannotRejectBatch);
    const VUKError foreign(QStringLiteral("NSURLErrorDomain"), -1001);
    // An unknown service failure with a transport error beneath it. The bare unknown failure in
    // the table is kept back, but this one is shown with a text about the transport, under the
    // outer error's own domain and code.
    const auto failedTransport = [](VUKWURLError::Code code) {
        VUKError error = VUKWebServicesUnknownError();
        error.setUnderlyingError(VUKWURLErrorWithURLError(VUKWURLError(code)));
        return error;
    };
    const Case cases[] = {
        {"a known code lost its table texts", applicationError("licf"), true, QStringLiteral("No connection"), false},
        {"an empty text was shown instead of the error itself", applicationError("tmla"), true,
            applicationError("tmla").localizedDescription(), false},
        // A missing entry reads as its key: both texts are the keys, so the keys are shown.
        {"a missing entry was not read as its key", applicationError("clgi"), true,
            QStringLiteral("VUKApplicationErrorDomain:(0x636c6769).description"), false},
        {"another application code was changed", otherApplication, true, otherApplication.localizedDescription(),
            false},
        {"an unknown service failure was shown", VUKWebServicesErrorWithCode(VUKWebServicesErrorUnknown), false, {},
            false},
        {"a service that cannot be reached failed in silence", failedTransport(VUKWURLError::CannotConnectToHost), true,
            QStringLiteral("Could not connect to the server."), false},
        {"an untrusted certificate failed in silence", failedTransport(VUKWURLError::ServerCertificateUntrusted), true,
            QStringLiteral("The server's certificate is not trusted."), false},
        {"an unauthorised call was shown or did not sign out",
            VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized), false, {}, true},
        {"another service code was changed", otherService, true, otherService.localizedDescription(), false},
        {"another domain was changed", foreign, true, foreign.localizedDescription(), false},
    };
    for (const Case &c : cases) {
        // Each row gets its own filter, because the unauthorised row leaves a sign-out pending
        // that later rows should not inherit.
        VUKErrorFilter fresh(bundle);
        const VUKErrorFilter::Verdict verdict = fresh.filter(c.error);
        EXPECT_EQ(!verdict.presented.isNull(), c.shown) << c.fault;
        EXPECT_EQ(verdict.signOut, c.signOut) << c.fault;
        if (c.shown) {
            // Only the texts may be replaced: domain and code stay those of the error that came
            // in.
            EXPECT_EQ(verdict.presented.domain(), c.error.domain()) << c.fault;
            EXPECT_EQ(verdict.presented.code(), c.error.code()) << c.fault;
            EXPECT_EQ(verdict.presented.localizedDescription(), c.description) << c.fault;
        }
    }
}

TEST_F(ErrorFilterTest, AllSixApplicationCodesAreLookedUp)
{
    for (std::int32_t code : VUKErrorFilter::ApplicationErrorCodes) {
        const VUKError error(VUKApplicationError::Domain, code);
        // Without an entry the suggestion reads as its own key, so finding the key in the shown
        // error proves that the code was looked up. An error passed through untouched would not
        // carry it.
        const QString expected = VUKErrorPresentationAdditions::keyPrefix(error) + QStringLiteral(".suggestion");
        // These two codes have suggestions in the fixture's table, so theirs would not read as
        // keys.
        if (code == VUKFourCharCode("licf") || code == VUKFourCharCode("tmla"))
            continue;
        EXPECT_EQ(filter.filter(error).presented.localizedRecoverySuggestion(), expected)
            << VUKFourCharCodeString(code).toStdString();
    }
}

TEST_F(ErrorFilterTest, TheShownErrorCarriesTheUnderlyingErrorNotItself)
{
    VUKError error = applicationError("licf");
    // If the filter wrapped the incoming error in the one it shows, the code found beneath would
    // be that of 'licf' and not -1004.
    error.setUnderlyingError(VUKError(QStringLiteral("NSURLErrorDomain"), -1004));
    const VUKError shown = filter.filter(error).presented;
    EXPECT_EQ(shown.localizedRecoverySuggestion(), QStringLiteral("Check the network."));
    ASSERT_NE(shown.underlyingError(), nullptr);
    EXPECT_EQ(shown.underlyingError()->code(), -1004);
    EXPECT_EQ(VUKErrorPresentationAdditions::keyPrefix(applicationError("clgi")),
        QStringLiteral("VUKApplicationErrorDomain:(0x636c6769)"));
    // Negative codes are written by their low 32 bits.
    EXPECT_EQ(
        VUKErrorPresentationAdditions::keyPrefix(VUKError(QStringLiteral("D"), -1)), QStringLiteral("D:(0xffffffff)"));
}

TEST_F(ErrorFilterTest, ManyUnauthorisedCallsSignOutOnceUntilTheSignOutFinished)
{
    const VUKError unauthorised = VUKWebServicesErrorWithCode(VUKWebServicesErrorUnauthorized);
    int signOuts = 0;
    // Ten refused calls stand for requests that fail together: the first asks for the sign-out and
    // the other nine do not, so the sum is 1.
    for (int i = 0; i < 10; ++i)
        signOuts += filter.filter(unauthorised).signOut ? 1 : 0;
    EXPECT_EQ(signOuts, 1);
    EXPECT_TRUE(filter.isSignOutPending());
    // Ends the pending state. Until this is called, further unauthorised errors ask for nothing;
    // afterwards the next one asks for a sign-out again.
    filter.signOutDidFinish();
    EXPECT_TRUE(filter.filter(unauthorised).signOut);
}
