// A keyer's road through the real program with the keyboard alone: the
// program's composition root (VUKProgram) against the demonstration service,
// signed in through the keyring, under an X server of its own. Every step is
// a key pressed where the keyboard's focus is (no mouse event anywhere): a
// set is downloaded and opened, its pages keyed with the grids' keys and the
// menus' keys, finished and submitted; the uploaded batch file holds what was
// keyed. A reviewer's road reviews every field of a review set the same way
// and answers the survey; the upload holds the reviewer's values, marks and
// verdicts. A step the keyboard cannot reach fails with where the focus was.
#include "VUKAdvancedFieldEditor.h"
#include "VUKApplicationController.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKDataSectionController.h"
#include "VUKDownloadImageSetDialog.h"
#include "VUKEnterDataModeController.h"
#include "VUKFDefaultKeychain.h"
#include "VUKFieldEntry.h"
#include "VUKGridView.h"
#include "VUKImageSetModeController.h"
#include "VUKImageViewer.h"
#include "VUKKeyboardWindow.h"
#include "VUKMediaImageView.h"
#include "VUKMediaImageViewController.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKOutlineView.h"
#include "VUKProgram.h"
#include "VUKProgramDriver.h"
#include "VUKRecordingURLOpener.h"
#include "VUKRoadJournal.h"
#include "VUKRoadReachability.h"
#include "VUKSubmissionSurveyController.h"
#include "VUKTabView.h"
#include "VUKTestEnvironment.h"
#include "VUKTestService.h"
#include "VUKTooltip.h"
#include "VUKURLCredential.h"
#include "VUKUserDefaults.h"
#include "VUKWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using namespace VUKProgramDriver;

constexpr auto H = VUKDataSection::HeaderGrid;
constexpr auto D = VUKDataSection::DetailsGrid;

// Where the keyboard's focus is, for a failure's message.
std::string focusPath()
{
    QStringList parts;
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        parts.prepend(QStringLiteral("%1(%2)").arg(QLatin1String(w->metaObject()->className()), w->objectName()));
    return parts.isEmpty() ? std::string("nowhere") : parts.join(QStringLiteral(" > ")).toStdString();
}

// The X window that has the keyboard, as the X server says after every
// request the program made before: the window a key the user presses now
// goes to.
xcb_window_t xKeyboardWindow()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return XCB_NONE;
    xcb_connection_t *connection = x11->connection();
    xcb_get_input_focus_reply_t *reply
        = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    return focus;
}

// One page of an uploaded batch file, read from the file's own elements: its
// form type and the keyed lines of that type in file order (a page keeps the
// data of a type it had before), a header line as
// "Name=value", a record as its fields' values in column order joined by
// "|"; a marked field reads as its mark in brackets. Keyer A's values that
// a review file keeps beside the reviewer's (columns and lines of order
// 999) are left out.
struct UploadedPage {
    QString type;
    QStringList lines;
    bool operator==(const UploadedPage &) const = default;
};

void PrintTo(const UploadedPage &page, std::ostream *out)
{
    *out << page.type.toStdString() << " {" << page.lines.join(QStringLiteral(", ")).toStdString() << "}";
}

QList<UploadedPage> uploadedPages(const QByteArray &file, QString *problem)
{
    QList<UploadedPage> pages;
    QXmlStreamReader xml(file);
    bool header = false;
    bool current = false; // in the document type the page has now
    QHash<QString, int> columnOrder; // a table's columns' ids, to their order
    QMap<int, QString> line; // the current line's fields by column order
    bool keyerLine = false; // a line of keyer A's values
    constexpr int KeyerOrder = 999;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto at = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toString(); };
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("Document")) {
                pages.append({at("currentType"), {}});
            } else if (name == QLatin1String("DocumentType")) {
                current = !pages.isEmpty() && at("name") == pages.last().type;
            } else if (name == QLatin1String("Table")) {
                header = at("type") == QLatin1String("single");
                columnOrder.clear();
            } else if (name == QLatin1String("ExpectedColumn")) {
                columnOrder.insert(at("oid"), at("columnOrder").toInt());
            } else if (name == QLatin1String("Line")) {
                line.clear();
                keyerLine = at("lineOrder").toInt() == KeyerOrder;
            } else if (name == QLatin1String("Field")) {
                const QString mark = at("markedState");
                const int order = columnOrder.value(at("refExpectedColumnId"), -1);
                if (order != KeyerOrder)
                    line.insert(order,
                        mark.isEmpty() || mark == QLatin1String("NONE") ? at("value") : QLatin1Char('[') + mark + ']');
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("Line") && current && !keyerLine) {
            pages.last().lines.append(
                header ? line.value(0) + QLatin1Char('=') + line.value(1) : line.values().join(QLatin1Char('|')));
        }
    }
    if (xml.hasError())
        *problem = xml.errorString();
    return pages;
}

// The fields a reviewer failed in an uploaded batch file: "keyer A's
// value>the reviewer's" for each (a marked field's value as its mark in
// brackets), in file order.
QStringList uploadedFailures(const QByteArray &file)
{
    QStringList failures;
    QXmlStreamReader xml(file);
    QString shown; // the value of the field being read
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto at = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toString(); };
        if (xml.name() == QLatin1String("Field")) {
            const QString mark = at("markedState");
            shown = mark.isEmpty() || mark == QLatin1String("NONE") ? at("value") : QLatin1Char('[') + mark + ']';
        } else if (xml.name() == QLatin1String("Audit") && at("accepted") == QLatin1String("false")) {
            failures.append(at("oldValue") + QLatin1Char('>') + shown);
        }
    }
    return failures;
}

class VUKRoadKeyboard : public testing::Test {
protected:
    void SetUp() override
    {
        QString problem;
        m_service = startSignedInDemonstration(m_keyring, &problem);
        ASSERT_NE(m_service, nullptr) << problem.toStdString();
        ASSERT_NO_FATAL_FAILURE(startTheProgram());
    }

    void TearDown() override
    {
        m_program.reset();
        m_service.reset();
    }

    VUKWindowControllerCore &window() { return m_program->controller().windowController()->core(); }
    VUKBatchInfo &openSet() { return window().batchInfo(); }
    VUKImageSetModeController &imageSets()
    {
        return *dynamic_cast<VUKImageSetModeController *>(window().imageSetModeController());
    }
    VUKEnterDataModeController *enterData()
    {
        return dynamic_cast<VUKEnterDataModeController *>(window().enterDataModeController());
    }
    VUKDataSection &section() { return enterData()->currentSectionController()->section(); }

    // A key pressed where the keyboard is: an open menu while it shows, else
    // the focus widget, else the active window.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }

    // Text typed where the focus is, one key at a time (a grid hands its
    // first letter to the editor it opens).
    static void typeText(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "nothing has the keyboard";
            QTest::keyClicks(target, QString(c));
            QApplication::processEvents();
        }
    }

    // Tab until `reached` holds; false after 30 Tabs.
    static bool tabTo(const std::function<bool(QWidget *)> &reached)
    {
        for (int n = 0; n < 30; ++n) {
            if (QApplication::focusWidget() && reached(QApplication::focusWidget()))
                return true;
            key(Qt::Key_Tab);
        }
        return false;
    }

    // The shown message box, answered with Return (its default button).
    static QString answerWithReturn()
    {
        QPointer<QMessageBox> box = waitForShown<QMessageBox>();
        if (!box)
            return {};
        const QString said = box->text();
        if (!waitForKeyboardWindow(box)) {
            ADD_FAILURE() << "the notice \"" << said.toStdString() << "\" does not have the keyboard; the focus is at "
                          << focusPath();
            return {};
        }
        key(Qt::Key_Return);
        serveEventsUntil([box] { return !box || !box->isVisible(); });
        return said;
    }

    // Download with the keys alone: the button in the window's Tab order,
    // Space opens the dialog (for a review set its review tab, the arrow
    // beside the keying tab), Tab leaves the table for the count, Return
    // downloads one set and Return ends the notice. Then the list: Tab to
    // it, an arrow selects the set and Return opens it, the keyboard in a grid.
    void downloadAndOpenOneSet(bool review)
    {
        ASSERT_TRUE(tabTo([this](QWidget *w) { return w == imageSets().downloadButton(); })) << focusPath();
        key(Qt::Key_Space);
        ASSERT_TRUE(serveEventsUntil([this] {
            VUKDownloadImageSetDialog *dialog = imageSets().downloadDialog();
            return dialog && dialog->listsShown();
        })) << "the download dialog did not come up";
        VUKDownloadImageSetDialog *dialog = imageSets().downloadDialog();
        ASSERT_TRUE(waitForKeyboardWindow(dialog))
            << "the dialog does not have the keyboard; the focus is at " << focusPath();
        if (review) {
            ASSERT_TRUE(tabTo([dialog](QWidget *w) { return w == dialog->tabView(); })) << focusPath();
            key(Qt::Key_Right);
        }
        ASSERT_TRUE(serveEventsUntil([dialog] { return dialog->downloadButton()->isEnabled(); }))
            << "the dialog offers nothing to download";
        ASSERT_TRUE(tabTo([dialog](QWidget *w) {
            return w == dialog->countField() || w->parentWidget() == dialog->countField();
        })) << "the count is out of the Tab order; the focus is at "
            << focusPath();
        key(Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("1"));
        key(Qt::Key_Return);
        EXPECT_EQ(answerWithReturn(), "Image sets downloaded");
        ASSERT_TRUE(serveEventsUntil([this] { return imageSets().downloadDialog() == nullptr; }));
        ASSERT_TRUE(
            serveEventsUntil([this] { return !imageSets().isRebuilding() && !imageSets().loadedBatches().isEmpty(); }));
        ASSERT_TRUE(waitForKeyboardWindow(m_window))
            << "the main window did not get the keyboard back; the focus is at " << focusPath();

        auto *outline = imageSets().view()->findChild<VUKOutlineView *>(QStringLiteral("imageSetOutline"));
        ASSERT_NE(outline, nullptr);
        ASSERT_TRUE(tabTo([outline](QWidget *w) { return w == outline; })) << "the list is out of the Tab order";
        key(Qt::Key_Down);
        ASSERT_EQ(imageSets().selectedSetKeys().size(), 1) << "no set selected with the arrow";
        key(Qt::Key_Return);
        ASSERT_TRUE(serveEventsUntil([this] {
            return enterData() && enterData()->currentSectionController()
                && qobject_cast<VUKGridView *>(QApplication::focusWidget());
        })) << "the set did not open with the focus in a grid; the focus is at "
            << focusPath();
    }

    // Ctrl+PgDown, and page `page` shows with the keyboard in a grid.
    void nextPage(qint64 page)
    {
        key(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_TRUE(serveEventsUntil([this, page] { return openSet().currentDocIndex() == page; }))
            << "page " << page << " did not come; shown: " << shownWindows();
        ASSERT_TRUE(serveEventsUntil([] { return qobject_cast<VUKGridView *>(QApplication::focusWidget()); }))
            << focusPath();
    }

    // The set marked to submit goes by itself once the image sets show; its
    // notice is answered with Return.
    void waitForTheSubmit()
    {
        ASSERT_TRUE(serveEventsUntil([this] {
            return !imageSets().isSubmitting() && !openSet().isMarkedToSubmit() && !openSet().isBatchLoaded();
        })) << "the set was not submitted; shown: "
            << shownWindows();
        if (shown<QMessageBox>(QStringLiteral("submittedNotice"))) {
            EXPECT_FALSE(answerWithReturn().isEmpty());
        }
    }

    // The service's requests from the `mark`th on.
    QJsonArray requestsSince(qsizetype mark) const
    {
        const QJsonArray all = m_service->requests();
        QJsonArray recent;
        for (qsizetype at = mark; at < all.size(); ++at)
            recent.append(all.at(at));
        return recent;
    }

    // The field the keyer is in: its grid, row and column, and what it holds.
    void expectAt(VUKDataSection::Grid grid, qint64 row, qint64 column, const char *step)
    {
        EXPECT_EQ(section().currentCell(), (VUKDataSection::Cell{grid, row, column})) << step;
        EXPECT_NE(qobject_cast<VUKGridView *>(QApplication::focusWidget()), nullptr)
            << step << ": the focus is at " << focusPath();
    }

    // Types the field's value and ends it with `end` (Tab or Return).
    void keyField(const QString &value, Qt::Key end = Qt::Key_Tab)
    {
        typeText(value);
        key(end);
    }

    QString valueAt(VUKDataSection::Grid grid, qint64 row, qint64 column)
    {
        const VUKFieldEntry *entry = section().entry(grid, row, column);
        return entry ? entry->value() : QStringLiteral("<none>");
    }

    // Tab to the Download button and Space: the dialog's lists appear and it
    // has the keyboard.
    VUKDownloadImageSetDialog *openDownloadDialogWithTheKeyboard()
    {
        if (!tabTo([this](QWidget *w) { return w == imageSets().downloadButton(); })) {
            ADD_FAILURE() << "Tab never reached Download; the focus is at " << focusPath();
            return nullptr;
        }
        key(Qt::Key_Space);
        if (!serveEventsUntil([this] {
                VUKDownloadImageSetDialog *dialog = imageSets().downloadDialog();
                return dialog && dialog->listsShown();
            })) {
            ADD_FAILURE() << "the download dialog did not come up";
            return nullptr;
        }
        VUKDownloadImageSetDialog *dialog = imageSets().downloadDialog();
        if (!waitForKeyboardWindow(dialog)) {
            ADD_FAILURE() << "the dialog does not have the keyboard; the focus is at " << focusPath();
            return nullptr;
        }
        return dialog;
    }

    // Something opened from a field and left with Escape (`openAndEscape`)
    // gives the keyboard back to that field, in the header and in a record:
    // what is typed next, and after Tab, lands in that field and the one
    // after it.
    void keyOnAfter(const std::function<void()> &openAndEscape)
    {
        const struct {
            VUKDataSection::Grid table;
            const char *before;
            const char *back;
            const char *first;
            const char *second;
        } rows[] = {
            {H, "the page waits in its first field", "back in the header", "Sunne", "1852"},
            {D, "after the header, the first record", "back in a record", "Berg", "Anna"},
        };
        for (const auto &row : rows) {
            expectAt(row.table, 0, 1, row.before);
            ASSERT_NO_FATAL_FAILURE(openAndEscape());
            expectAt(row.table, 0, 1, row.back);
            keyField(QString::fromUtf8(row.first));
            keyField(QString::fromUtf8(row.second));
            EXPECT_EQ(valueAt(row.table, 0, 1), QString::fromUtf8(row.first)) << row.back;
            EXPECT_EQ(valueAt(row.table, 0, 2), QString::fromUtf8(row.second)) << row.back;
        }
    }

    // The program made by its composition root, signed in from the keyring,
    // its main window in front with the keyboard, as the program leaves it
    // when the sign-in's wait window has gone.
    void startTheProgram()
    {
        m_program = std::make_unique<VUKProgram>(testSeams(m_preferences, m_keyring, m_reachability, m_browser));
        m_program->start();
        ASSERT_TRUE(serveEventsUntil([] { return shownMainWindow() != nullptr; })) << "no main window";
        m_window = shownMainWindow();
        ASSERT_TRUE(waitForKeyboardWindow(m_window)) << "the main window does not have the keyboard";
    }

    // The program ends (as when the desktop session does) and starts again;
    // the keyring, the preferences and the sets on the computer stay.
    void restartTheProgram()
    {
        m_window = nullptr;
        m_program.reset();
        ASSERT_NO_FATAL_FAILURE(startTheProgram());
    }

    VUKUserDefaults m_preferences{VUKTestEnvironment::homePath() + QStringLiteral("/preferences.conf")};
    VUKFDefaultKeychain m_keyring{std::make_unique<VUKMemoryKeychainStore>()};
    VUKRoadReachability m_reachability;
    VUKRecordingURLOpener m_browser;
    std::unique_ptr<VUKTestService> m_service;
    std::unique_ptr<VUKProgram> m_program;
    QMainWindow *m_window = nullptr;
};

TEST_F(VUKRoadKeyboard, ASetIsDownloadedKeyedAndSubmittedWithTheKeyboardAlone)
{
    ASSERT_NO_FATAL_FAILURE(downloadAndOpenOneSet(false));
    EXPECT_EQ(openSet().docCount(), 3);

    // Page 1: the header's fields, then two records with Tab. The parish
    // comes from its pick list: a letter opens the list, the arrows go
    // through its words, Return takes one and Tab ends the field.
    expectAt(H, 0, 1, "the page waits in its first field");
    typeText(QStringLiteral("S"));
    auto *editor = qobject_cast<VUKAdvancedFieldEditor *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the letter opened no field editor; the focus is at " << focusPath();
    ASSERT_TRUE(serveEventsUntil([editor] { return editor->isListVisible(); })) << "the parish's list did not show";
    const QStringList offered = editor->list()->items();
    for (qsizetype n = 0; n < offered.size() && editor->list()->selectedItem() != QLatin1String("Sunne"); ++n)
        key(Qt::Key_Down);
    ASSERT_EQ(editor->list()->selectedItem(), "Sunne")
        << "the arrows did not reach it in " << offered.join(", ").toStdString();
    key(Qt::Key_Return);
    EXPECT_FALSE(editor->isListVisible()) << "Return left the list open";
    EXPECT_EQ(editor->text(), "Sunne") << "the chosen word";
    key(Qt::Key_Tab);
    EXPECT_EQ(valueAt(H, 0, 1), "Sunne") << "the parish picked from the list";
    expectAt(H, 0, 2, "the year");
    keyField(QStringLiteral("1852"));
    expectAt(D, 0, 1, "after the header, the first record");
    keyField(QStringLiteral("Berg"));
    keyField(QStringLiteral("Anna"));
    keyField(QStringLiteral("3"));
    expectAt(D, 1, 1, "the next record");
    // Copy Field Above, then the rest of the record.
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(valueAt(D, 1, 1), "Berg") << "copy field above";
    expectAt(D, 1, 2, "copied, the next field");
    keyField(QStringLiteral("Erik"));
    expectAt(D, 1, 3, "the age");
    // Age illegible, from the menu's key.
    key(Qt::Key_I, Qt::ControlModifier);
    const VUKFieldEntry *age = section().entry(D, 1, 3);
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(age->markedState(), VUKFieldEntry::MarkedIllegible) << "mark field illegible";
    expectAt(D, 2, 1, "marked, the next record");
    // Back up to the last record; a record added below it and deleted again.
    key(Qt::Key_Up);
    const qint64 records = section().recordCount();
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(section().recordCount(), records + 1) << "add record";
    expectAt(D, 2, 1, "the new record");
    key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(section().recordCount(), records) << "delete record";
    EXPECT_EQ(valueAt(D, 1, 2), "Erik") << "the record above stays";
    // Cut the given name of the record above and paste it back.
    expectAt(D, 2, 1, "deleted, the row below");
    key(Qt::Key_Up);
    key(Qt::Key_Right);
    expectAt(D, 1, 2, "the arrows");
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(valueAt(D, 1, 2), "") << "cut";
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(valueAt(D, 1, 2), "Erik") << "paste";

    // Next page: the first field waits again.
    ASSERT_NO_FATAL_FAILURE(nextPage(2));
    expectAt(H, 0, 1, "page 2 waits in its first field");
    keyField(QStringLiteral("Vallby"));
    keyField(QStringLiteral("1853"));
    keyField(QStringLiteral("Dahl"));
    keyField(QStringLiteral("Karin"));
    keyField(QStringLiteral("40"));

    // Page 3 holds nothing to key: its form type changes to "None" from the
    // menu's key, the arrows reaching the type in the picker and Return
    // taking it. The last page then finishes the set after the question.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(serveEventsUntil([this] { return openSet().currentDocIndex() == 3; }))
        << "page 3 did not come; shown: " << shownWindows();
    key(Qt::Key_T, Qt::ControlModifier);
    QListWidget *types = enterData()->formTypesList();
    ASSERT_TRUE(serveEventsUntil([types] { return QApplication::focusWidget() == types; }))
        << "the form types did not take the keyboard; the focus is at " << focusPath();
    const auto isNone
        = [types] { return types->currentItem() && types->currentItem()->text().endsWith(QLatin1String("   None")); };
    for (int n = 0; n < types->count() && !isNone(); ++n)
        key(Qt::Key_Down);
    ASSERT_TRUE(isNone()) << "the arrows did not reach the form type \"None\"";
    key(Qt::Key_Return);
    EXPECT_EQ(openSet().currentDocType(), "None") << "the page's form type";
    EXPECT_FALSE(types->isVisible()) << "the picker stayed open";
    const qsizetype markedCalls = m_service->requests().size();
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_FALSE(answerWithReturn().isEmpty()) << "finishing the set asked nothing";
    ASSERT_NO_FATAL_FAILURE(waitForTheSubmit());

    const QJsonArray recent = requestsSince(markedCalls);
    const QList<VUKRoadCall> uploads = vukRoadSoapCalls(recent, QStringLiteral("UploadBatchData"));
    ASSERT_EQ(uploads.size(), 1);
    // The uploaded file holds what was keyed, page by page, and nothing else.
    QString problem;
    const QList<UploadedPage> pages
        = uploadedPages(QByteArray::fromBase64(uploads[0].fields.value("data").toLatin1()), &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QList<UploadedPage> keyed{
        {QStringLiteral("Baptism"),
            {QStringLiteral("Parish=Sunne"), QStringLiteral("Year=1852"), QStringLiteral("Berg|Anna|3"),
                QStringLiteral("Berg|Erik|[ILLEGIBLE]")}},
        {QStringLiteral("Baptism"),
            {QStringLiteral("Parish=Vallby"), QStringLiteral("Year=1853"), QStringLiteral("Dahl|Karin|40")}},
        {QStringLiteral("None"), {}},
    };
    EXPECT_EQ(pages, keyed);
}

// A reviewer's road: the review set downloaded from the dialog's review tab,
// opened, every field of both pages reviewed with the keys (the keyboard
// waits in the first field not yet reviewed; the first Tab passes it and goes
// on, an arrow enters it; a
// value changed, a field marked, the row header no dead end), the survey
// answered, and the uploaded file holds the reviewer's values, marks and
// verdicts.
TEST_F(VUKRoadKeyboard, AReviewSetIsReviewedWithTheKeyboardAlone)
{
    ASSERT_NO_FATAL_FAILURE(downloadAndOpenOneSet(true));
    ASSERT_EQ(openSet().keyType(), VUKBatchInfo::KeyTypeReview);
    ASSERT_EQ(openSet().docCount(), 2);

    const auto audit = [this](VUKDataSection::Grid grid, qint64 row, qint64 column) {
        const VUKFieldEntry *entry = section().entry(grid, row, column);
        return entry ? entry->auditState() : -1;
    };
    const auto waiting = [] {
        auto *grid = qobject_cast<VUKGridView *>(QApplication::focusWidget());
        return grid && grid->isWaiting();
    };
    // Tab reviews the field the keyboard is in and goes on to the next.
    const auto passOn = [](int fields) {
        for (int n = 0; n < fields; ++n)
            key(Qt::Key_Tab);
    };

    // Page 1: the keyboard waits in the parish, which is not reviewed yet.
    expectAt(H, 0, 1, "the review page waits in its first field");
    EXPECT_TRUE(waiting()) << "the first field was entered by showing the page";
    EXPECT_EQ(audit(H, 0, 1), VUKFieldEntry::NotReviewed) << "showing the page reviewed a field";
    // The first Tab passes the waiting field and goes on: one key a field.
    key(Qt::Key_Tab);
    EXPECT_EQ(audit(H, 0, 1), VUKFieldEntry::AuditPass) << "Tab passed the waiting field";
    expectAt(H, 0, 2, "the first Tab goes on to the year");
    // The reviewer reads another year than keyer A did.
    keyField(QStringLiteral("1862"));
    EXPECT_EQ(valueAt(H, 0, 2), "1862");
    EXPECT_EQ(audit(H, 0, 2), VUKFieldEntry::AuditFail) << "a changed value fails keyer A's";
    expectAt(D, 0, 1, "the first record");
    // Left stops at the first field: the row header is no place to be.
    key(Qt::Key_Left);
    expectAt(D, 0, 1, "Left from the first field");
    passOn(4);
    expectAt(D, 1, 2, "the second record's given name");
    key(Qt::Key_Tab);
    expectAt(D, 1, 3, "the infant's age");
    key(Qt::Key_I, Qt::ControlModifier);
    const VUKFieldEntry *age = section().entry(D, 1, 3);
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(age->markedState(), VUKFieldEntry::MarkedIllegible) << "mark field illegible";
    EXPECT_TRUE(section().isReviewComplete()) << "a field of page 1 was left unreviewed";

    // Page 2 waits again in its first field.
    ASSERT_NO_FATAL_FAILURE(nextPage(2));
    expectAt(H, 0, 1, "page 2 waits in its first field");
    EXPECT_TRUE(waiting());
    EXPECT_EQ(audit(H, 0, 1), VUKFieldEntry::NotReviewed);
    // An arrow enters the waiting field too.
    key(Qt::Key_Right);
    expectAt(H, 0, 1, "an arrow enters the waiting field");
    EXPECT_EQ(audit(H, 0, 1), VUKFieldEntry::AuditPass);
    // The parish reads otherwise: the beginning of the only parish so named
    // and Tab take that parish from the closed list.
    keyField(QStringLiteral("Lin"));
    EXPECT_EQ(valueAt(H, 0, 1), "Lindholm") << "the drop-down list's only match";
    EXPECT_EQ(section().entry(H, 0, 1)->validationState(), VUKFieldEntry::Valid);
    passOn(7);
    expectAt(D, 2, 1, "the third record's surname");
    keyField(QStringLiteral("Lund"));
    EXPECT_EQ(audit(D, 2, 1), VUKFieldEntry::AuditFail);
    passOn(1);
    expectAt(D, 2, 3, "the last field");
    EXPECT_TRUE(section().isReviewComplete()) << "a field of page 2 was left unreviewed";

    // The end: the question, then the survey answered with Space and Return.
    const qsizetype before = m_service->requests().size();
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_FALSE(answerWithReturn().isEmpty()) << "finishing the review asked nothing";
    auto *survey = waitForShown<VUKSubmissionSurveyController>();
    ASSERT_NE(survey, nullptr) << "no survey; shown: " << shownWindows();
    ASSERT_TRUE(waitForKeyboardWindow(survey))
        << "the survey does not have the keyboard; the focus is at " << focusPath();
    ASSERT_TRUE(tabTo([](QWidget *w) { return qobject_cast<QCheckBox *>(w) != nullptr; })) << focusPath();
    key(Qt::Key_Space);
    const auto *chosen = qobject_cast<QCheckBox *>(QApplication::focusWidget());
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->isChecked()) << "Space chose no answer";
    ASSERT_TRUE(survey->submitButton()->isEnabled());
    key(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForTheSubmit());

    const QJsonArray recent = requestsSince(before);
    EXPECT_EQ(vukRoadSoapCalls(recent, QStringLiteral("SubmitReview")).size(), 1);
    const QList<VUKRoadCall> uploads = vukRoadSoapCalls(recent, QStringLiteral("UploadBatchData"));
    ASSERT_EQ(uploads.size(), 1);
    QString problem;
    const QByteArray file = QByteArray::fromBase64(uploads[0].fields.value("data").toLatin1());
    const QList<UploadedPage> pages = uploadedPages(file, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QList<UploadedPage> reviewed{
        {QStringLiteral("Baptism"),
            {QStringLiteral("Parish=Norrby"), QStringLiteral("Year=1862"), QStringLiteral("Holm|Karin|34"),
                QStringLiteral("Holm|Nils|[ILLEGIBLE]")}},
        {QStringLiteral("Baptism"),
            {QStringLiteral("Parish=Lindholm"), QStringLiteral("Year=1861"), QStringLiteral("Strand|Per|41"),
                QStringLiteral("Strand|Maria|2"), QStringLiteral("Lund|Anna|19")}},
    };
    EXPECT_EQ(pages, reviewed);
    // The fields failed where the reviewer's value or mark differs from keyer A's.
    EXPECT_EQ(uploadedFailures(file), QStringList({"1861>1862", "0>[ILLEGIBLE]", "Norrby>Lindholm", "Lind>Lund"}));
}

// The first screen of a user without sets: Tab goes round the window's
// controls, reaching Download, and never stops on a label that holds no
// link (nothing there would show where the keyboard is).
TEST_F(VUKRoadKeyboard, TabOnTheEmptyFirstScreenStopsOnlyWhereTheFocusShows)
{
    ASSERT_TRUE(imageSets().loadedBatches().isEmpty());
    bool download = false;
    for (int n = 0; n < 12; ++n) {
        key(Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "Tab " << n + 1 << " left the keyboard nowhere";
        EXPECT_TRUE(focus->isVisible()) << focusPath();
        EXPECT_EQ(focus->window(), m_window) << focusPath();
        const auto *label = qobject_cast<QLabel *>(focus);
        EXPECT_FALSE(label && !label->text().contains(QLatin1String("<a ")))
            << "a label without a link: " << focusPath();
        download = download || focus == imageSets().downloadButton();
    }
    EXPECT_TRUE(download) << "Tab never reached the Download button";
}

// A download the service cannot serve (it has no set of the kind left): its
// notice says so and has the keyboard; Return ends it and gives the keyboard
// back to the dialog, whose Escape gives it back to the main window.
TEST_F(VUKRoadKeyboard, AFailedDownloadsNoticeAndTheDialogEndWithReturnAndEscape)
{
    ASSERT_TRUE(m_service->command({{"command", "road"}, {"road", QJsonObject{{"batches", QJsonArray()}}}})
                    .value("ok")
                    .toBool());
    VUKDownloadImageSetDialog *dialog = openDownloadDialogWithTheKeyboard();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(serveEventsUntil([dialog] { return dialog->downloadButton()->isEnabled(); }));
    key(Qt::Key_Return);

    QPointer<QMessageBox> box = waitForShown<QMessageBox>();
    ASSERT_FALSE(box.isNull()) << "no notice; shown: " << shownWindows();
    EXPECT_EQ(box->text(), "No image set is available now");
    EXPECT_FALSE(box->informativeText().contains(QLatin1String("removed"))) << box->informativeText().toStdString();
    ASSERT_TRUE(waitForKeyboardWindow(box)) << "the notice does not have the keyboard; the focus is at " << focusPath();
    key(Qt::Key_Return);
    ASSERT_TRUE(serveEventsUntil([box] { return !box || !box->isVisible(); })) << "Return left the notice up";
    ASSERT_TRUE(waitForKeyboardWindow(dialog))
        << "the dialog did not get the keyboard back; the focus is at " << focusPath();
    // The getting-started balloon, when it shows, takes the first Escape.
    if (dialog->gettingStartedTip()->isShown()) {
        key(Qt::Key_Escape);
        ASSERT_FALSE(dialog->gettingStartedTip()->isShown()) << "Escape left the balloon up";
    }
    key(Qt::Key_Escape);
    ASSERT_TRUE(serveEventsUntil([this] { return imageSets().downloadDialog() == nullptr; }))
        << "Escape left the dialog up; the focus is at " << focusPath();
    ASSERT_TRUE(waitForKeyboardWindow(m_window))
        << "the main window did not get the keyboard back; the focus is at " << focusPath();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), m_window) << focusPath();
}

// The page viewer and the page's tools from the keyboard: View > Image
// Viewer's key shows the page in the viewer with the keyboard on its list of
// pages; maximized, the page fills the viewer; an arrow shows the next page
// and Escape closes the viewer, the keyboard back in the field. F6 takes the
// keyboard from the field to the page's tools, Tab reaches High Contrast and
// Space presses it, and Shift+F6 comes back to the field.
TEST_F(VUKRoadKeyboard, ThePageViewerAndThePagesToolsAreReachedByKeys)
{
    ASSERT_NO_FATAL_FAILURE(downloadAndOpenOneSet(false));
    expectAt(H, 0, 1, "the page waits in its first field");
    const QList<QUrl> pages = m_program->imageViewer().imageUrls();
    ASSERT_EQ(pages.size(), 3);

    key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    VUKImageViewer *viewer = &m_program->imageViewer();
    ASSERT_TRUE(waitForKeyboardWindow(viewer))
        << "the viewer did not come up with the keyboard; shown: " << shownWindows();
    EXPECT_EQ(QApplication::focusWidget(), viewer->selectImagePopUpButton()) << focusPath();
    VUKMediaImageViewController *pane = viewer->mediaImageViewController();
    VUKMediaImageView *page = pane->mediaView();
    EXPECT_EQ(page->mediaFileURL(), pages.at(0)) << "the viewer shows another page than the keyer's";

    // Maximized (the size the window manager gives it), the page fills the viewer.
    const QRect screen = viewer->screen()->availableGeometry();
    viewer->setGeometry(screen);
    ASSERT_TRUE(serveEventsUntil([viewer, screen] { return viewer->size() == screen.size(); }));
    ASSERT_TRUE(serveEventsUntil([pane, viewer] { return pane->view()->size() == viewer->size(); }))
        << "the page pane keeps " << pane->view()->width() << "x" << pane->view()->height() << " of " << viewer->width()
        << "x" << viewer->height();
    const auto fitted = [page] {
        const QSizeF shown = page->mediaImageSize() * page->scaleFactor();
        const QSize room = page->parentWidget()->size();
        return std::abs(shown.height() - room.height()) <= 2 || std::abs(shown.width() - room.width()) <= 2;
    };
    EXPECT_TRUE(serveEventsUntil(fitted)) << "the page is not fitted to the maximized viewer";
    EXPECT_GT(page->parentWidget()->height(), screen.height() * 3 / 4) << "the page keeps a corner of the viewer";

    key(Qt::Key_Down);
    EXPECT_EQ(page->mediaFileURL(), pages.at(1)) << "the arrow showed no other page";
    key(Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible()) << "Escape left the viewer open";
    ASSERT_TRUE(waitForKeyboardWindow(m_window)) << "the keyboard did not come back to the main window";
    ASSERT_TRUE(serveEventsUntil([] { return qobject_cast<VUKGridView *>(QApplication::focusWidget()); }))
        << focusPath();
    expectAt(H, 0, 1, "back in the field");

    // F6: the page's tools; Tab to High Contrast, Space presses it; Shift+F6: the field again.
    VUKMediaImageViewController *tools = enterData()->mediaImageViewController();
    key(Qt::Key_F6);
    const auto inTools = [tools] {
        QWidget *focus = QApplication::focusWidget();
        return focus && tools->view()->isAncestorOf(focus);
    };
    ASSERT_TRUE(inTools()) << "F6 did not reach the page's tools; the focus is at " << focusPath();
    ASSERT_TRUE(tabTo([tools](QWidget *w) { return w == tools->highContrastButton(); })) << focusPath();
    key(Qt::Key_Space);
    EXPECT_TRUE(tools->mediaView()->isHighContrast()) << "Space did not press High Contrast";
    key(Qt::Key_F6, Qt::ShiftModifier);
    expectAt(H, 0, 1, "Shift+F6 came back to the field");
    keyField(QStringLiteral("Sunne"));
    EXPECT_EQ(valueAt(H, 0, 1), "Sunne") << "the field takes the keys again";
}

// Return presses the button the keyboard is on, and a start that lists sets
// puts the keyboard in the list with a set selected, so that Return opens it.
TEST_F(VUKRoadKeyboard, ReturnPressesTheFocusedButtonAndOpensTheSetSelectedAtAStart)
{
    ASSERT_TRUE(tabTo([this](QWidget *w) { return w == imageSets().downloadButton(); })) << focusPath();
    key(Qt::Key_Return);
    ASSERT_TRUE(serveEventsUntil([this] {
        VUKDownloadImageSetDialog *dialog = imageSets().downloadDialog();
        return dialog && dialog->listsShown();
    })) << "Return on the focused Download button opened no dialog";
    VUKDownloadImageSetDialog *dialog = imageSets().downloadDialog();
    ASSERT_TRUE(waitForKeyboardWindow(dialog))
        << "the dialog does not have the keyboard; the focus is at " << focusPath();
    // Escape closes the dialog's getting-started tip first, then the dialog.
    if (QPointer<VUKTooltip> tip = dialog->gettingStartedTip(); tip && tip->isShown()) {
        key(Qt::Key_Escape);
        ASSERT_TRUE(serveEventsUntil([tip] { return !tip || !tip->isShown(); })) << "Escape left the tip open";
    }
    // Escape, and Tab at once: no turn of the event loop between them. The
    // window system already sends the keyboard to the main window, and the
    // Tab goes on from the Download button there.
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "the dialog lost the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(imageSets().downloadDialog(), nullptr) << "Escape left the dialog open";
    EXPECT_EQ(xKeyboardWindow(), xcb_window_t(m_window->winId()))
        << "the main window is not given the keyboard as the dialog ends";
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(serveEventsUntil([this] { return imageSets().downloadDialog() == nullptr; }))
        << "Escape left the dialog open; the focus is at " << focusPath();
    ASSERT_TRUE(waitForKeyboardWindow(m_window))
        << "the main window did not get the keyboard back; the focus is at " << focusPath();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), m_window) << focusPath();
    EXPECT_NE(QApplication::focusWidget(), imageSets().downloadButton()) << "the Tab went nowhere";

    ASSERT_NO_FATAL_FAILURE(downloadAndOpenOneSet(false));
    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    ASSERT_TRUE(serveEventsUntil([this] {
        return !imageSets().isRebuilding() && imageSets().loadedBatches().size() == 1;
    })) << "the set is not listed after the start";
    auto *outline = imageSets().view()->findChild<VUKOutlineView *>(QStringLiteral("imageSetOutline"));
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(serveEventsUntil([outline] { return QApplication::focusWidget() == outline; }))
        << "the start left the keyboard away from the list: " << focusPath();
    ASSERT_EQ(imageSets().selectedSetKeys().size(), 1) << "no set selected after the start";
    key(Qt::Key_Return);
    EXPECT_TRUE(serveEventsUntil([this] {
        return enterData() && enterData()->currentSectionController()
            && qobject_cast<VUKGridView *>(QApplication::focusWidget());
    })) << "Return did not open the selected set; the focus is at "
        << focusPath();
}

// The form-type picker left with Escape gives the keyboard back to the field
// it was opened from, in the header and in a record.
TEST_F(VUKRoadKeyboard, EscapeFromTheFormTypePickerGivesTheKeyboardBackToTheField)
{
    ASSERT_NO_FATAL_FAILURE(downloadAndOpenOneSet(false));
    QListWidget *types = enterData()->formTypesList();
    keyOnAfter([this, types] {
        key(Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(serveEventsUntil([this, types] {
            return QApplication::activeWindow() == m_window && QApplication::focusWidget() == types;
        })) << "the form types did not take the keyboard; the focus is at "
            << focusPath();
        // A getting-started tip that came up meanwhile takes the first Escape.
        for (int n = 0; n < 4 && types->isVisible(); ++n) {
            ASSERT_TRUE(waitForKeyboardWindow(m_window));
            key(Qt::Key_Escape);
        }
        ASSERT_FALSE(types->isVisible()) << "Escape left the picker open";
        ASSERT_TRUE(waitForKeyboardWindow(m_window));
    });
}

// The Go menu opened from a field with Alt+G and closed with one Escape
// gives the keyboard back to the field, in the header and in a record: the
// menu bar keeps none of the keys typed next (a letter there would open the
// menu it names).
TEST_F(VUKRoadKeyboard, OneEscapeFromAMenuGivesTheKeyboardBackToTheField)
{
    ASSERT_NO_FATAL_FAILURE(downloadAndOpenOneSet(false));
    QMenu *go = nullptr;
    for (QAction *title : m_window->menuBar()->actions()) {
        if (title->text() == VUKBundle::text(QStringLiteral("MenuGo")))
            go = title->menu();
    }
    ASSERT_NE(go, nullptr) << "no Go menu";
    keyOnAfter([this, go] {
        ASSERT_TRUE(waitForKeyboardWindow(m_window));
        key(Qt::Key_G, Qt::AltModifier);
        // The menu is a window of its own that has the keyboard while it shows.
        ASSERT_TRUE(serveEventsUntil([go] { return go->isVisible() && QApplication::activePopupWidget() == go; }))
            << "Alt+G opened no Go menu; the focus is at " << focusPath();
        key(Qt::Key_Escape);
        ASSERT_TRUE(serveEventsUntil([] { return QApplication::activePopupWidget() == nullptr; }))
            << "Escape left the menu open";
        ASSERT_TRUE(waitForKeyboardWindow(m_window)) << "the window did not get the keyboard back";
        EXPECT_EQ(m_window->menuBar()->activeAction(), nullptr) << "the menu bar keeps a title highlighted";
    });
}

} // namespace
