/*
 * Builds the preferences dialog and ties its setting controls to the preferences object. Data
 * flows two ways: a user's choice goes straight from a control's signal to a setter, while
 * initFromSettings copies the stored values back into the controls. The review boxes also depend
 * on the user's role, which showWindow requests when it opens the hidden window; the answer goes
 * through applyRoleAnswer and changes only whether the boxes can be used, not whether they are
 * checked.
 */
#include "VUKApplicationPreferencesController.h"

#include "PreferencesColorWell.h"
#include "VUKAsyncWork.h"
#include "VUKBundle.h"
#include "VUKError.h"
#include "VUKGettingStartedTips.h"
#include "VUKOnlineSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

VUKApplicationPreferencesController::VUKApplicationPreferencesController(
    VUKUserDefaults &defaults, VUKOnlineSession *online, QWidget *parent)
    : QDialog(parent), m_defaults(defaults), m_online(online), m_preferences(defaults)
{
    setObjectName(QStringLiteral("ApplicationPreferences"));
    setWindowTitle(VUKBundle::text("PreferencesTitle"));

    m_fontSizeComboBox = new QComboBox(this);
    m_fontSizeComboBox->addItems(VUKApplicationPreferences::fontSizeTitles());
    m_colorWell = new PreferencesColorWell(this);
    m_helpLanguageComboBox = new QComboBox(this);
    m_helpLanguageComboBox->addItems(VUKApplicationPreferences::projectLanguageTitles());
    m_autoCompleteButton = new QCheckBox(VUKBundle::text("PreferencesAutoComplete"), this);
    m_reviewingFormsButton = new QCheckBox(VUKBundle::text("PreferencesReviewMatchingForms"), this);
    m_reviewingFieldsButton = new QCheckBox(VUKBundle::text("PreferencesReviewMatchingFields"), this);
    m_showGettingStartedTipsButton = new QPushButton(VUKBundle::text("PreferencesShowTips"), this);
    m_restoreToDefaultsButton = new QPushButton(VUKBundle::text("PreferencesRestoreColumns"), this);
    m_restoreToDefaultsButton->setEnabled(false);
    // Neither button is the window's answer: Return in a list or a box must
    // not reset the tips or the column layouts.
    m_showGettingStartedTipsButton->setAutoDefault(false);
    m_restoreToDefaultsButton->setAutoDefault(false);
    // Offered once the keying service has named the user a reviewer.
    m_reviewingFormsButton->setEnabled(false);
    m_reviewingFieldsButton->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(VUKBundle::text("PreferencesFontSize"), m_fontSizeComboBox);
    form->addRow(VUKBundle::text("PreferencesHighlightColor"), m_colorWell);
    form->addRow(VUKBundle::text("PreferencesHelpLanguage"), m_helpLanguageComboBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_autoCompleteButton);
    layout->addWidget(m_reviewingFormsButton);
    layout->addWidget(m_reviewingFieldsButton);
    layout->addWidget(m_showGettingStartedTipsButton);
    layout->addWidget(m_restoreToDefaultsButton);

    // activated is emitted only when the user picks an entry, not by setCurrentIndex, so filling
    // the lists in initFromSettings stores nothing back.
    connect(
        m_fontSizeComboBox, &QComboBox::activated, this, [this](int position) { m_preferences.chooseFont(position); });
    connect(m_helpLanguageComboBox, &QComboBox::activated, this,
        [this](int position) { m_preferences.chooseProjectHelp(position); });
    connect(m_colorWell, &PreferencesColorWell::colorChanged, this,
        [this](const QColor &color) { m_preferences.setHilightColor(color); });
    // clicked, unlike toggled, is not emitted by setChecked, so showing the stored values does not
    // write them again.
    connect(m_autoCompleteButton, &QCheckBox::clicked, this, [this](bool on) { m_preferences.setAutoComplete(on); });
    connect(m_reviewingFormsButton, &QCheckBox::clicked, this,
        [this](bool on) { m_preferences.setReviewMatchingForms(on); });
    connect(m_reviewingFieldsButton, &QCheckBox::clicked, this,
        [this](bool on) { m_preferences.setReviewMatchingFields(on); });
    connect(m_showGettingStartedTipsButton, &QPushButton::clicked, this,
        &VUKApplicationPreferencesController::showGettingStartedTips);
    // The clearer is looked up at each click, so one set or replaced after construction is the one
    // that runs.
    connect(m_restoreToDefaultsButton, &QPushButton::clicked, this, [this] {
        if (m_columnsInfoClearer)
            m_columnsInfoClearer();
    });

    // A tip closed anywhere means some tip is off again.
    m_tooltipCloseObserver
        = VUKObserverToken(VUKGettingStartedTips::DidCloseNotification, nullptr, [this](const VUKNotification &) {
              VUKAsyncWork::later(this, [this] { m_showGettingStartedTipsButton->setEnabled(true); });
          });
    initFromSettings();
}

VUKApplicationPreferencesController::~VUKApplicationPreferencesController() = default;

void VUKApplicationPreferencesController::setColumnsInfoClearer(std::function<void()> clearer)
{
    m_columnsInfoClearer = std::move(clearer);
    // An empty function is accepted and turns the button off again.
    m_restoreToDefaultsButton->setEnabled(static_cast<bool>(m_columnsInfoClearer));
}

void VUKApplicationPreferencesController::showWindow()
{
    // A window already on screen is only raised: its controls are not read again and no second
    // role request starts.
    if (!isVisible()) {
        requestRole();
        m_showGettingStartedTipsButton->setEnabled(VUKGettingStartedTips(m_defaults).isSomeTipsDisabled());
        initFromSettings();
    }
    show();
    raise();
    activateWindow();
}

void VUKApplicationPreferencesController::requestRole()
{
    // Without a service the answer is given at once as no role and no failure, through the same
    // path as a real one.
    if (!m_online) {
        applyRoleAnswer(VUKApplicationPreferences::RoleNone, false);
        return;
    }
    // A round trip to the keying service may take up to its time limit: it
    // runs on a worker thread, never in the way of the window.
    struct Answer {
        std::int32_t role = VUKApplicationPreferences::RoleNone;
        bool failed = false;
    };
    // Shared by both callbacks, so the answer outlives this function: the worker fills it and the
    // finishing callback reads it.
    auto answer = std::make_shared<Answer>();
    VUKOnlineSession *online = m_online;
    // Read before the work starts, so the worker uses the id of the moment of asking. The worker
    // captures the session pointer and not the dialog; the session must stay valid until the call
    // returns.
    const QString userId = online->userId();
    m_roleRequest.start(
        [online, userId, answer] {
            VUKError error;
            answer->role = online->userRoleWithId(userId, &error);
            answer->failed = static_cast<bool>(error);
            // True even after an error: the failure is carried in the answer, where
            // applyRoleAnswer takes it into account.
            return true;
        },
        [this, answer] { applyRoleAnswer(answer->role, answer->failed); });
}

void VUKApplicationPreferencesController::applyRoleAnswer(std::int32_t role, bool failed)
{
    // No value leaves both boxes as they were; otherwise both get the same state, so true enables
    // the pair.
    if (const std::optional<bool> enabled = VUKApplicationPreferences::reviewOptionsForRoleAnswer(role, failed)) {
        m_reviewingFormsButton->setEnabled(*enabled);
        m_reviewingFieldsButton->setEnabled(*enabled);
    }
}

void VUKApplicationPreferencesController::initFromSettings()
{
    m_preferences.fontSize();
    m_fontSizeComboBox->setCurrentIndex(m_preferences.fontSizePosition());
    m_helpLanguageComboBox->setCurrentIndex(m_preferences.projectHelpPosition());
    m_colorWell->setColor(m_preferences.hilightColor());
    m_autoCompleteButton->setChecked(m_preferences.isAutoComplete());
    // Set even while the boxes are disabled, so a stored choice still shows to a user who cannot
    // change it.
    m_reviewingFormsButton->setChecked(m_preferences.isReviewMatchingForms());
    m_reviewingFieldsButton->setChecked(m_preferences.isReviewMatchingFields());
}

void VUKApplicationPreferencesController::showGettingStartedTips()
{
    VUKGettingStartedTips(m_defaults).resetAll();
    // Off until a tip is closed again, which the observer reports, or until the next opening finds
    // one disabled.
    m_showGettingStartedTipsButton->setEnabled(false);
}
