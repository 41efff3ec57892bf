#pragma once

#include "VUKApplicationPreferences.h"
#include "VUKAsyncWork.h"
#include "VUKNotificationCenter.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class PreferencesColorWell;
class VUKOnlineSession;
class VUKUserDefaults;

// The preferences window: the grids' font size, the highlight colour, the
// language of project help, auto-completion, the two review options (offered
// to reviewers only), turning the tips back on and clearing the saved column
// layouts. Every change is stored at once through VUKApplicationPreferences,
// which decides; the window only shows and forwards.
class VUKApplicationPreferencesController : public QDialog {
    Q_OBJECT

public:
    // `online` may be null (no online service: the review options stay off).
    VUKApplicationPreferencesController(VUKUserDefaults &defaults, VUKOnlineSession *online, QWidget *parent = nullptr);
    ~VUKApplicationPreferencesController() override;

    VUKApplicationPreferences &preferences() { return m_preferences; }

    // While hidden: enables the tips button while some tip is off, reads the
    // settings and asks the keying service for the user's role on a worker
    // thread; the window shows in front at once, and the review options
    // follow the answer when it comes (VUKApplicationPreferences::
    // reviewOptionsForRoleAnswer; until then they stay as they were).
    void showWindow();
    // A role request is under way.
    bool isRoleRequestPending() const { return m_roleRequest.isFinishPending(); }
    // Reads the font size (selecting its choice) and the colour again.
    void initFromSettings();

    // Clears the saved column layouts (the keying grids'); without one the button is off.
    void setColumnsInfoClearer(std::function<void()> clearer);

    QComboBox *fontSizeComboBox() const { return m_fontSizeComboBox; }
    QComboBox *helpLanguageComboBox() const { return m_helpLanguageComboBox; }
    PreferencesColorWell *colorWell() const { return m_colorWell; }
    QCheckBox *autoCompleteButton() const { return m_autoCompleteButton; }
    QCheckBox *reviewingFormsButton() const { return m_reviewingFormsButton; }
    QCheckBox *reviewingFieldsButton() const { return m_reviewingFieldsButton; }
    QPushButton *showGettingStartedTipsButton() const { return m_showGettingStartedTipsButton; }
    QPushButton *restoreToDefaultsButton() const { return m_restoreToDefaultsButton; }

private:
    void showGettingStartedTips();
    void requestRole();
    void applyRoleAnswer(std::int32_t role, bool failed);

    VUKUserDefaults &m_defaults;
    VUKOnlineSession *m_online;
    VUKApplicationPreferences m_preferences;
    std::function<void()> m_columnsInfoClearer;
    VUKAsyncWork m_roleRequest;
    VUKObserverToken m_tooltipCloseObserver;
    QComboBox *m_fontSizeComboBox = nullptr;
    QComboBox *m_helpLanguageComboBox = nullptr;
    PreferencesColorWell *m_colorWell = nullptr;
    QCheckBox *m_autoCompleteButton = nullptr;
    QCheckBox *m_reviewingFormsButton = nullptr;
    QCheckBox *m_reviewingFieldsButton = nullptr;
    QPushButton *m_showGettingStartedTipsButton = nullptr;
    QPushButton *m_restoreToDefaultsButton = nullptr;
};
