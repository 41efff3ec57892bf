#pragma once

#include "VUKEnterDataTips.h"
#include "VUKKeyingModeServices.h"
#include "VUKModeCommands.h"
#include "VUKModeController.h"
#include "VUKNotificationCenter.h"
#include "VUKPageZoomMemory.h"
#include "VUKPaneFocus.h"
#include "VUKTabViewDelegate.h"
#include "VUKViewController.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace VUKEnterDataMenu {
struct Situation;
}

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeView;
class VUKAutoGuideViewDelegate;
class VUKDataSectionController;
class VUKColumnsInfo;
class VUKDictionaryKeyProvider;
class VUKEnterDataMode;
class VUKFormTypesView;
class VUKGettingStartedTooltipDelegate;
class VUKHtmlTextView;
class VUKImageFocusedSection;
class VUKImageFocusedViewController;
class VUKImageViewer;
class VUKListFormFieldsController;
class VUKExternalURLOpener;
class VUKMainWindowControlling;
class VUKMediaImageViewController;
class VUKMenuContainedButton;
class VUKOnlineServiceLinks;
class VUKOnlineWorkflow;
class VUKProjectInstructionsDialog;
class VUKSplitView;
class VUKSplitViewAutosave;
class VUKTabView;
class VUKTooltip;
class VUKUserDefaults;
class VUKValidator;
class VUKWebView;

// The "EnterData" mode of the main window: the page image above the
// document's sections (one tab each), with the page controls, the form-type
// button and picker, the field-help panel and the next button. It shows what
// VUKEnterDataMode decides and hands it the keyer's actions; questions and
// the invalid-fields notice go to the program's prompts (Services::prompts,
// which every mode is given), on the mode's window.
//
// Field help is HTML from the project configuration shown in a web view
// without scripts; nothing in it navigates in place, and a link the keyer
// clicks opens in the desktop's browser only when it is an http, https or
// mailto address.
//
// The mode is made for the open set's objects and the main window it moves
// through; everything else it reaches comes in Services, where the program
// puts its real parts and tests their own. Main thread only.
class VUKEnterDataModeController : public VUKViewController,
                                   public VUKModeController,
                                   public VUKNavigation,
                                   public VUKModeCommands,
                                   private VUKTabViewDelegate {
    Q_OBJECT
public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    // What the mode reaches outside itself besides what every keying mode
    // does; each is lent and outlives the mode.
    struct Services : VUKKeyingModeServices {
        // The review survey at the end of a review set; none: it is finished without one.
        VUKOnlineWorkflow *workflow = nullptr;
        // The record grids' column layouts; none: they are neither kept nor applied.
        VUKColumnsInfo *columnsInfo = nullptr;
    };

    // `session`: the open set's objects (the open set has a file);
    // `window`: the main window the mode moves through.
    VUKEnterDataModeController(const VUKModeSession &session, VUKMainWindowControlling &window,
        const Services &services, QObject *parent = nullptr);
    ~VUKEnterDataModeController() override;
    // When the getting-started tips show after a document (a second later on
    // a timer unless replaced; set before the mode is first shown).
    void setTipsDelay(std::unique_ptr<VUKEnterDataTips::Delay> delay);

    // VUKModeController
    void displayContent() override;
    void hideContent() override;
    QObject *viewController() override { return this; }
    VUKNavigation *navigation() override { return this; }

    // VUKNavigation
    bool canNavigateForward() override;
    bool canNavigateBackvard() override;

    // VUKModeCommands: "navigatePrevious:", "navigateNext:" (titled as the
    // next button is), "showChooseBatchType:", the page image's zoom and the
    // current section's commands (VUKEnterDataMenu).
    bool handlesMenuCommand(const QString &action) const override;
    bool isMenuItemEnabled(const QString &action) const override;
    QString menuItemTitleKey(const QString &action) const override;
    void perform(const QString &action) override;
    // Every section's grids offer it.
    void setContextMenu(ContextMenu popUp) override;

    VUKEnterDataMode *mode() const { return m_mode.get(); }
    VUKDataSectionController *currentSectionController() const;
    VUKTabView *sectionsTabView() const { return m_tabs; }
    // The page image above, the sections below.
    VUKSplitView *splitView() const { return m_splitView; }
    QPushButton *navigateNextButton() const { return m_next; }
    QPushButton *changeFormTypeButton() const { return m_formTypeButton; }
    QToolButton *previousPageButton() const { return m_previousPage; }
    QToolButton *nextPageButton() const { return m_nextPage; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QComboBox *pagePopUp() const { return m_pagePopUp; }
    QListWidget *formTypesList() const { return m_formTypes; }
    VUKFormTypesView *formTypesView() const { return m_formTypesView; }
    VUKWebView *formTypeDescriptionWebView() const;
    VUKListFormFieldsController *formFieldsList() const { return m_formFields; }
    QTreeView *formFieldsView() const { return m_formFieldsView; }
    QPushButton *formTypesDoneButton() const { return m_formTypesDone; }
    QPushButton *formTypesCancelButton() const { return m_formTypesCancel; }
    QToolButton *fieldHelpButton() const { return m_fieldHelpButton; }
    // The link to the online help: any link in it opens the service's help
    // link "LinkOnlineHelp", never its own address.
    QLabel *linkView() const { return m_linkView; }
    // Shows the project's instructions (always); null until first used.
    VUKMenuContainedButton *instructionsButton() const { return m_instructionsButton; }
    VUKProjectInstructionsDialog *instructionsDialog() const { return m_instructions.get(); }
    VUKWebView *fieldHelpWebView() const;
    VUKMediaImageViewController *mediaImageViewController() const;
    // The field highlight on the page image.
    VUKImageFocusedViewController *imageFocusedViewController() const { return m_highlight; }
    // The three getting-started tips ("imageGuides" at the page image,
    // "keyingFormType" at the form-type button, "keyingShortcuts" at the next
    // button); null until they first show.
    VUKTooltip *toolsTooltip() const { return m_toolsTip; }
    VUKTooltip *selectFormTypeTooltip() const { return m_formTypeTip; }
    VUKTooltip *shortcutsTooltip() const { return m_shortcutsTip; }

    // The keyer's actions.
    void navigateNext();
    void navigatePrevious();
    void showSelectBatchType();
    void closeSelectBatchType();
    // Opens or closes the field-help panel; `animated`: with a short fade.
    void showFieldHelp(bool open, bool animated = false);
    // From the pop-up of pages: item 0 is its title, item k opens page k in
    // the image viewer window; the pop-up shows its title again.
    void openMediaFile(int item);
    // The current page in the image viewer window, which takes the keyboard.
    void showImageViewer();
    // F6 and Shift+F6: the keyboard to the next (previous) pane of the mode,
    // as VUKPaneFocus decides.
    void focusPane(VUKPaneFocus::Direction direction);
    void showProjectInstructions();

protected:
    QWidget *makeView() override;
    // Sheets on the mode's window close the tips while they are up; the image pane's resizes move the
    // instructions button.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the menu's rules read of the mode now.
    VUKEnterDataMenu::Situation menuSituation() const;
    // The current section's grid takes the focus once the events in hand are done.
    void focusKeying();
    // The Tab order of the mode: the section tabs and the current section's
    // grids and commands first, then the page's tool strip and the page
    // controls, so that a keyer who Tabs in meets the fields before the
    // page's many tools.
    void orderTabStops();
    void placeInstructionsButton();
    // The mode's controls in the panes F6 goes round, in Tab order; the
    // records are the selected grid (the form types while the picker is open).
    struct PaneStops {
        QList<QWidget *> widgets;
        QList<VUKPaneFocus::Stop> stops;
    };
    PaneStops paneStops() const;
    // The pane of the mode that holds `widget`; none outside them.
    std::optional<VUKPaneFocus::Pane> paneOf(const QWidget *widget) const;
    // The first page laid out shares the height between the page and the
    // sections as VUKKeyingSplit says, unless the keyer placed the divider.
    void fitSplit();
    // VUKTabViewDelegate
    void tabViewDidSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier) override;

    void rebuildTabs();
    void insertTab(qint64 index);
    void removeTab(qint64 index);
    void retitleTabs(qint64 first);
    void selectTab(qint64 index);
    void refreshControls();
    void reloadFieldHelpPanel();
    VUKEnterDataTips::Actions tipsActions();
    void loadTooltips();
    void displayTooltips();
    void hideTooltips();
    void fillFormTypes();
    void chooseFormType();
    void loadDescription();
    QWidget *dialogParent() const;

    VUKModeSession m_session;
    VUKMainWindowControlling &m_window;
    Services m_services;
    VUKUserDefaults &m_defaults;
    VUKPageZoomMemory m_zoomMemory{m_defaults}; // the page's zoom, kept per project
    WebViewFactory m_makeWebView;
    VUKExternalURLOpener *m_opener;
    VUKPrompts *m_prompts;
    std::unique_ptr<VUKValidator> m_validator;
    std::unique_ptr<VUKEnterDataMode> m_mode;
    std::vector<std::unique_ptr<VUKViewController>> m_sectionTabs;
    std::vector<std::unique_ptr<VUKDataSectionController>> m_sectionControllers;
    std::unique_ptr<VUKViewController> m_retiredTab;
    std::unique_ptr<VUKDataSectionController> m_retiredController;
    std::unique_ptr<VUKHtmlTextView> m_help;
    std::unique_ptr<VUKHtmlTextView> m_description;
    std::unique_ptr<VUKProjectInstructionsDialog> m_instructions;

    QPointer<VUKMediaImageViewController> m_media;
    VUKImageFocusedViewController *m_highlight = nullptr; // a child of the controller
    std::unique_ptr<VUKImageFocusedSection> m_highlightSection; // the current section, for the highlight
    std::unique_ptr<VUKAutoGuideViewDelegate> m_guideSection; // the current section, for the record guide
    VUKTabView *m_tabs = nullptr;
    VUKSplitView *m_splitView = nullptr;
    VUKSplitViewAutosave *m_splitAutosave = nullptr; // a child of the split view
    bool m_splitFitted = false;
    QPushButton *m_next = nullptr;
    QPushButton *m_formTypeButton = nullptr;
    QToolButton *m_previousPage = nullptr;
    QToolButton *m_nextPage = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_pagePopUp = nullptr;
    QToolButton *m_fieldHelpButton = nullptr;
    QLabel *m_linkView = nullptr;
    VUKMenuContainedButton *m_instructionsButton = nullptr;
    VUKFormTypesView *m_formTypesView = nullptr;
    VUKListFormFieldsController *m_formFields = nullptr;
    QTreeView *m_formFieldsView = nullptr;
    QListWidget *m_formTypes = nullptr;
    QPushButton *m_formTypesDone = nullptr;
    QPushButton *m_formTypesCancel = nullptr;
    QWidget *m_sectionsArea = nullptr;
    bool m_selectingTab = false;
    ContextMenu m_contextMenu;

    std::unique_ptr<VUKGettingStartedTooltipDelegate> m_tipDelegate;
    // Children of the controller.
    VUKTooltip *m_toolsTip = nullptr;
    VUKTooltip *m_formTypeTip = nullptr;
    VUKTooltip *m_shortcutsTip = nullptr;
    QPointer<QWidget> m_tipsWindow; // the window whose sheets are watched while shown
    std::unique_ptr<VUKEnterDataTips> m_tips;
    VUKObserverToken m_tipResetObserver;
};
