#pragma once

#include "VUKArbitrationHelp.h"
#include "VUKMenuItemState.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <optional>

class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;

// What the arbitrate mode decides around its two steps (matching records,
// arbitrating records), without widgets: where it starts, whether a document
// has nothing to arbitrate, the document navigation and its caption, the
// titles of the "next" button and menu item, and which keyer's rectangle of
// the selected field the page highlights.
//
// The session objects are lent and must outlive the model; main thread only.
class VUKArbitrateModeModel {
public:
    enum Step { MatchRecords = 0, ArbitrateRecords = 1 };

    VUKArbitrateModeModel(VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKCConfigManager &configData);

    // The mode always opens on document 1, with the arbitrator's form type of
    // it as the current one.
    void setUp();

    // A document whose form type has no entry fields and that has no matched
    // sections has nothing to arbitrate: it is marked complete and the key of
    // the notice is answered ("NoData", or "NoDataSubmit" on the last
    // document). Empty otherwise.
    QString markDocumentWithoutData();

    bool canNavigateForward() const;
    bool canNavigateBackward() const;
    // The previous and next image buttons.
    bool previousEnabled() const;
    bool nextEnabled() const;
    // "Census 2 of 5", or "Image 2 of 5" without a display name.
    QString caption() const;
    // One entry per image ("Image n of m").
    QStringList imageEntries() const;
    // The images from index 1 on, and the current one (none with fewer than
    // two image names).
    QList<QUrl> imageUrls() const;
    QUrl selectedMediaUrl() const;

    // Keys of the next button's and the next menu item's titles.
    QString nextButtonTitleKey(Step step, bool lastRecordSelected) const;
    QString nextMenuTitleKey(Step step, bool lastRecordSelected) const;

    // The mode's menu commands ("navigateNext:", "restore:"; any other name
    // is enabled and keeps its title).
    VUKMenuItemState menuItemState(const QString &command, Step step, bool lastRecordSelected) const;

    // The help panel beside the steps. On the matching it is a warning shown
    // only while the pairing looks mismatched, next to the restore button; on
    // the arbitration it shows the selected field's help next to the
    // see-example button, whose address is the help page of the current
    // document's form type.
    struct HelpPanel {
        QString titleKey;
        QString html; // what the help view shows
        QUrl seeExample;
        bool visible = false;
        bool showsRestore = false; // else the see-example button
    };
    HelpPanel helpPanel(Step step, bool mismatch, const QString &contextHelp, const VUKWikiAddress &wiki) const;

    // The getting-started tips of the matching and of the arbitration.
    static bool matchingTipsAcceptable(Step step) { return step == MatchRecords; }
    static bool arbitratingTipsAcceptable(Step step) { return step != MatchRecords; }
    // A tip is as high as its frame (`chrome`) and its text, whose lines take
    // `lineHeight` each, but never more than MaxTipLines lines: the steps'
    // records keep the column's height. A taller text is cut and shown whole
    // in its tooltip.
    static constexpr int MaxTipLines = 3;
    static int tipHeight(int chrome, int textHeight, int lineHeight)
    {
        return chrome + std::max(0, std::min(textHeight, MaxTipLines * lineHeight));
    }
    static bool tipIsCut(int textHeight, int lineHeight) { return textHeight > MaxTipLines * lineHeight; }

    // The rectangle the page's highlight shows for the selected field: keyer
    // A's for the image pane's record highlights type 1, keyer B's for 2;
    // none (the highlight stays where it is) for any other type.
    static std::optional<QRectF> highlightedRect(
        std::int32_t recordHighlightsType, const QRectF &rectA, const QRectF &rectB);

private:
    bool isLastDocument() const;

    VUKBatchInfo &m_batchInfo;
    VUKDataManager &m_batchData;
    VUKCConfigManager &m_config;
};
