/*
 * Tests the model with which an arbitrator settles the form type of each image when two keyers may
 * have chosen differently. A desk fixture supplies the batches; a test sets the keyers' types,
 * usually calls reload() so that the model prefills the arbitrator's types, then makes choices and
 * checks what follows from them. That covers the next step, the rejection messages, the help
 * texts, the menu state and the row icons. Images are numbered from 1, and so are the keyers
 * passed to takeKeyerType().
 */
#include "VUKArbitrationDesk.h"
#include "VUKBundle.h"
#include "VUKHelpPages.h"
#include "VUKSetFormTypeModel.h"
#include "VUKStringFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The model is built from the desk's own objects, which works because the base class is
// constructed before any member. It also goes away before them.
struct FormTypes : VUKArbitrationDesk {
    FormTypes() : model(batchInfo(), arbitrator(), *keyerA(), *keyerB(), *config())
    {
        // The desk gives document 1 a form type. It is cleared so that a type found there later
        // must come from the model or the test.
        arbitrator().setDocType(QString(), 1);
    }
    // Sets what both keyers chose for one image. Tests that rely on prefilled types call it before
    // reload().
    void keyed(qint64 image, const QString &a, const QString &b)
    {
        keyerA()->setDocType(a, image);
        keyerB()->setDocType(b, image);
    }
    VUKSetFormTypeModel model;
};

// Builds the expected text from the same bundle entries, so a change of wording does not break the
// tests.
QString keyerMessage(const char *keyer)
{
    return VUKStringFormat::format(VUKBundle::text("RejectionKeyer"), {VUKBundle::text(keyer)});
}

// Image 1 has the same type from both keyers: without review it is prefilled, with review it stays
// empty for the arbitrator to decide. Image 2 has "None" against "Other" and is undefined either
// way.
TEST(VUKSetFormType, PrefillTakesTheKeyersCommonTypeUnlessReviewed)
{
    for (const bool review : {false, true}) {
        SCOPED_TRACE(review ? "matching forms reviewed" : "not reviewed");
        FormTypes desk;
        desk.keyed(1, VUKKeyerBatches::DocType, VUKKeyerBatches::DocType);
        desk.keyed(2, QStringLiteral("None"), QStringLiteral("Other"));
        desk.model.reload(review);
        EXPECT_EQ(desk.model.arbitratorType(1), review ? QString() : VUKKeyerBatches::DocType);
        // Compared in lower case, so the test does not depend on how the stored word is
        // capitalised.
        EXPECT_EQ(desk.model.arbitratorType(2).toLower(), QStringLiteral("undefined")) << "keyers disagree";
        EXPECT_TRUE(desk.model.isMismatch(2));
        EXPECT_FALSE(desk.model.hasNoUndefinedData());
        EXPECT_EQ(desk.model.sortedDisplayTexts().first(), QString()) << "\"Undefined\" comes first";
    }
}

// Follows one set through its states. Image 1 is prefilled with "None" and image 2 is open until
// keyer B's "Duplicate" is taken; neither type needs record arbitration, so the batch can be
// closed. Giving image 1 a type with fields then changes the next step to arbitration.
TEST(VUKSetFormType, NextStepFollowsTheChosenTypes)
{
    FormTypes desk;
    desk.keyed(1, QStringLiteral("None"), QStringLiteral("None"));
    desk.keyed(2, QStringLiteral("Other"), QStringLiteral("Duplicate"));
    desk.model.reload(false);
    EXPECT_FALSE(desk.model.hasNoUndefinedData());
    // The first argument is the image, the second the keyer: 1 for A, 2 for B.
    EXPECT_TRUE(desk.model.takeKeyerType(2, 2));
    EXPECT_EQ(desk.model.arbitratorType(2), QStringLiteral("Duplicate"));
    EXPECT_TRUE(desk.model.hasNoUndefinedData());
    EXPECT_TRUE(desk.model.canSubmit()) << "no image needs record arbitration";
    EXPECT_EQ(desk.model.nextButtonTitleKey(), QStringLiteral("NextCloseBatch"));

    // The undefined form type counts as unset.
    desk.model.setArbitratorDisplayType(1, VUKBundle::text("FormTypeUndefined"));
    EXPECT_FALSE(desk.model.hasNoUndefinedData());
    desk.model.setArbitratorDisplayType(1, VUKKeyerBatches::DocType);
    EXPECT_EQ(desk.model.arbitratorType(1), VUKKeyerBatches::DocType);
    EXPECT_FALSE(desk.model.canSubmit());
    EXPECT_EQ(desk.model.nextMode(), VUKSetFormTypeModel::Arbitrate);
    EXPECT_EQ(desk.model.nextButtonTitleKey(), QStringLiteral("NextArbitrate"));
    // Moved off image 1 on purpose, so that the index of 1 below proves navigateNext() went to the
    // image that needs arbitration.
    desk.batchInfo().setCurrentDocIndex(2);
    EXPECT_EQ(desk.model.navigateNext(), VUKSetFormTypeModel::Arbitrate);
    EXPECT_EQ(desk.batchInfo().currentDocIndex(), 1);
    EXPECT_FALSE(desk.batchInfo().isMarkedToSubmit());
}

// Both images are prefilled with types that have no records, so navigateNext() ends the set at
// once instead of opening arbitration.
TEST(VUKSetFormType, ClosingTheSetMarksEveryDocumentComplete)
{
    FormTypes desk;
    desk.keyed(1, QStringLiteral("None"), QStringLiteral("None"));
    desk.keyed(2, QStringLiteral("Other"), QStringLiteral("Other"));
    desk.model.reload(false);
    ASSERT_EQ(desk.model.navigateNext(), VUKSetFormTypeModel::ImageSets);
    EXPECT_TRUE(desk.batchInfo().isCompleteBatch());
    EXPECT_TRUE(desk.batchInfo().isMarkedToSubmit());
    // Saves and reads the file again, so the checks below see what was stored and not just the
    // model's memory. The result is null if saving failed.
    const auto saved = desk.savedArbitrator();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isDocumentComplete(1));
    EXPECT_TRUE(saved->isDocumentComplete(2));
    EXPECT_EQ(saved->docTypeForDocIndex(2), QStringLiteral("Other"));
}

// A keyer is named when their type is missing or differs from the arbitrator's, and a joint text
// is used when that holds for both. With "Other" from A, and the census type from B and the
// arbitrator, the message names A. If the arbitrator chose "Duplicate", there is no message even
// though both keyers differ.
TEST(VUKSetFormType, RejectionMessages)
{
    const QString census = VUKKeyerBatches::DocType;
    struct Case {
        const char *why;
        QString a, b, arbitrator;
        QString expected;
    };
    const Case cases[] = {
        {"only A missing", {}, census, census, keyerMessage("KeyerA")},
        {"only B missing", census, {}, census, keyerMessage("KeyerB")},
        {"both missing", {}, {}, census, VUKBundle::text("RejectionBoth")},
        {"A differs from the choice", QStringLiteral("Other"), census, census, keyerMessage("KeyerA")},
        {"B differs from the choice", census, QStringLiteral("Other"), census, keyerMessage("KeyerB")},
        {"both differ", QStringLiteral("Other"), QStringLiteral("None"), census, VUKBundle::text("RejectionBoth")},
        {"both differ from a type without fields", census, census, QStringLiteral("Duplicate"), {}},
        {"all agree", census, census, census, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A new desk for each case keeps types set by one case out of the next.
        FormTypes desk;
        desk.keyed(1, c.a, c.b);
        desk.arbitrator().setDocType(c.arbitrator, 1);
        EXPECT_EQ(desk.model.rejectionMessage(1), c.expected);
    }
}

// The mapping works in both directions, and a text it does not know comes back unchanged instead
// of empty.
TEST(VUKSetFormType, DisplayTextsMapBackToTypes)
{
    FormTypes desk;
    desk.model.reload(false);
    EXPECT_EQ(desk.model.documentTypeForDisplayType(VUKBundle::text("FormTypeNone")), QStringLiteral("None"));
    EXPECT_EQ(desk.model.documentTypeForDisplayType(VUKKeyerBatches::DocType), VUKKeyerBatches::DocType);
    EXPECT_EQ(desk.model.documentTypeForDisplayType(QStringLiteral("Unknown")), QStringLiteral("Unknown"));
    EXPECT_EQ(desk.model.displayTextForType(QStringLiteral("Duplicate")), VUKBundle::text("FormTypeDuplicate"));
    EXPECT_EQ(desk.model.displayTextForType(QStringLiteral("Unknown")), QStringLiteral("Unknown"));
}

TEST(VUKSetFormType, FormTypeHelpDescribesAndLinksExamples)
{
    FormTypes f;
    // The description is stored with an HTML entity; the help is expected to hold the plain "&".
    f.config()->setDocumentTypeDescription(VUKKeyerBatches::DocType, QStringLiteral("A census &amp; its lines"));
    f.model.reload(false);
    RecordingWiki wiki;
    struct Case {
        const char *why;
        QString type;
        QString label;
        QString html;
        bool example;
    };
    const Case cases[] = {
        {"a form type with fields", VUKKeyerBatches::DocType, VUKKeyerBatches::DocType,
            QStringLiteral("A census & its lines"), true},
        {"no records", QStringLiteral("None"), VUKBundle::text("FormTypeNone"), VUKBundle::text("DescNone"), false},
        {"a duplicate", QStringLiteral("Duplicate"), VUKBundle::text("FormTypeDuplicate"),
            VUKBundle::text("DescDuplicate"), false},
        {"undefined", QStringLiteral("Undefined"), VUKBundle::text("BlankFormType"), VUKBundle::text("DescBlank"),
            false},
        {"not chosen yet", QString(), VUKBundle::text("BlankFormType"), VUKBundle::text("DescBlank"), false},
    };
    // All cases share one wiki recorder, so the count after the loop shows that the cases without
    // an example never asked for an address.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const auto help = f.model.formTypeHelp(c.type, wiki.address());
        EXPECT_EQ(help.label, c.label);
        EXPECT_EQ(help.html, c.html);
        EXPECT_EQ(help.example.isEmpty(), !c.example);
    }
    EXPECT_EQ(wiki.asked.size(), 1) << "only a form type with fields has an example";
}

// The command keeps its arbitration title while disabled. Moving between images stays possible, so
// the arbitrator can reach the one still open.
TEST(VUKSetFormType, NextMenuCommandNeedsEveryFormType)
{
    FormTypes f;
    f.keyed(1, VUKKeyerBatches::DocType, VUKKeyerBatches::DocType);
    f.keyed(2, QStringLiteral("None"), QStringLiteral("Other"));
    f.model.reload(false);
    VUKMenuItemState next = f.model.menuItemState(QStringLiteral("navigateNext:"));
    EXPECT_FALSE(next.enabled) << "image 2 has no form type";
    EXPECT_EQ(next.titleKey, QStringLiteral("ArbitrateMenuItem"));
    EXPECT_TRUE(f.model.menuItemState(QStringLiteral("selectNextDocument:")).enabled);
    ASSERT_TRUE(f.model.takeKeyerType(2, 2));
    EXPECT_TRUE(f.model.menuItemState(QStringLiteral("navigateNext:")).enabled);
}

TEST(VUKSetFormType, SelectingAnImageMakesItCurrent)
{
    FormTypes f;
    f.keyed(2, QStringLiteral("Other"), QStringLiteral("Other"));
    f.model.reload(false);
    const QUrl url = f.model.selectImage(2);
    EXPECT_EQ(f.batchInfo().currentDocIndex(), 2);
    EXPECT_EQ(f.batchInfo().currentDocType(), QStringLiteral("Other"));
    EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/p2.jpg")));
    // The desk's name list has three entries, the first of them empty, yet only the two real
    // images yield addresses.
    EXPECT_EQ(f.model.imageUrls().size(), 2);
    // Leaves just the empty entry at index 0, so image 1 has no name and selecting it gives an
    // empty address.
    f.batchInfo().setImageNames({QString()});
    EXPECT_TRUE(f.model.selectImage(1).isEmpty()) << "fewer than two image names";
}

// Two separate markers are tested: the conflict icon depends on the keyers' types alone, the
// selection icon on which image is current and how its type was last chosen.
TEST(VUKSetFormType, RowMarkersFollowTheSelectionAndTheArbitratorsChoice)
{
    FormTypes f;
    f.keyed(1, QStringLiteral("None"), QStringLiteral("Other"));
    f.keyed(2, QStringLiteral("Other"), QStringLiteral("Other"));
    f.model.reload(false);
    const QString pencil = QStringLiteral("Icon_Pencil"), triangle = QStringLiteral("Icon_Triangle");
    EXPECT_EQ(f.model.mismatchImageName(1), QStringLiteral("Icon_Arbitration_Conflict"));
    EXPECT_EQ(f.model.mismatchImageName(2), QString()) << "the keyers agree";
    EXPECT_EQ(f.model.selectionImageName(1), QString()) << "nothing selected yet";

    struct Step {
        const char *what;
        std::function<void()> act;
        QString image1, image2;
    };
    // The steps run in order on one model, and each needs the state left by the one before. A
    // choice from the list turns the triangle into a pencil. Taking keyer B's "Other" keeps the
    // pencil because that type is already set, while A's "None" changes the type and brings the
    // triangle back. Choosing "None" from the list gives the pencil again, but it is lost once
    // image 2 has been selected.
    const Step steps[] = {
        {"image 1 selected", [&] { f.model.selectImage(1); }, triangle, QString()},
        {"chosen in the list", [&] { f.model.setArbitratorDisplayType(1, VUKBundle::text("FormTypeOther")); }, pencil,
            QString()},
        {"selected again", [&] { f.model.selectImage(1); }, pencil, QString()},
        {"keyer B's type is the one chosen", [&] { ASSERT_TRUE(f.model.takeKeyerType(1, 2)); }, pencil, QString()},
        {"keyer A's different type taken", [&] { ASSERT_TRUE(f.model.takeKeyerType(1, 1)); }, triangle, QString()},
        {"chosen again", [&] { f.model.setArbitratorDisplayType(1, VUKBundle::text("FormTypeNone")); }, pencil,
            QString()},
        {"image 2 selected", [&] { f.model.selectImage(2); }, QString(), triangle},
        {"back on image 1", [&] { f.model.selectImage(1); }, triangle, QString()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(f.model.selectionImageName(1), step.image1);
        EXPECT_EQ(f.model.selectionImageName(2), step.image2);
    }
}

} // namespace
