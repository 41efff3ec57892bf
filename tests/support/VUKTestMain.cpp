// The main of every GoogleTest binary: a Qt application object, a UTF-8 C
// library locale and a private home folder per test.
#include "VUKTestEnvironment.h"

#include <QStandardPaths>

#ifdef VUK_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>

int main(int argc, char **argv)
{
#ifdef VUK_TEST_GUI
    // Test discovery and CI run without a display: choose the offscreen platform
    // unless the caller picked one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
#endif
    testing::InitGoogleTest(&argc, argv);

#ifdef VUK_TEST_GUI
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    // The application object applies the environment's locale. Without LANG or
    // LC_ALL that is "C", whose character type is single-byte; keep numbers
    // and messages as the environment says but read text as UTF-8.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");

    QStandardPaths::setTestModeEnabled(true);
    testing::UnitTest::GetInstance()->listeners().Append(new VUKTestEnvironment);
    return RUN_ALL_TESTS();
}
