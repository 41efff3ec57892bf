#include "VUKApplicationPreferencesController.h"

#include "PreferencesColorWell.h"
#include "VUKBundle.h"
#include "VUKGettingStartedTips.h"
#include "VUKMainThread.h"
#include "VUKOnlineSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return VUKBundle::mainBundle().localizedString(QString::fromLatin1(key), QString(), VUKBundle::MissingKey::Key);
}

} // namespace

VUKApplicationPreferencesController::VUKApplicationPreferencesController(
    VUKUserDefaults &defaults, VUKOnlineSession *online, QWidget *parent)
    : QDialog(parent), m_defaults(defaults), m_online(online), m_preferences(defaults)
{
    setObjectName(QStringLiteral("ApplicationPreferences"));
    setWindowTitle(text("PreferencesTitle"));

    m_fontSizeComboBox = new QComboBox(this);
    m_fontSizeComboBox->addItems(VUKApplicationPreferences::fontSizeTitles());
    m_colorWell = new PreferencesColorWell(this);
    m_helpLanguageComboBox = new QComboBox(this);
    m_helpLanguageComboBox->addItems(VUKApplicationPreferences::projectLanguageTitles());
    m_autoCompleteButton = new QCheckBox(text("PreferencesAutoComplete"), this);
    m_reviewingFormsButton = new QCheckBox(text("PreferencesReviewMatchingForms"), this);
    m_reviewingFieldsButton = new QCheckBox(text("PreferencesReviewMatchingFields"), this);
    m_showGettingStartedTipsButton = new QPushButton(text("PreferencesShowTips"), this);
    m_restoreToDefaultsButton = new QPushButton(text("PreferencesRestoreColumns"), this);
    m_restoreToDefaultsButton->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(text("PreferencesFontSize"), m_fontSizeComboBox);
    form->addRow(text("PreferencesHighlightColor"), m_colorWell);
    form->addRow(text("PreferencesHelpLanguage"), m_helpLanguageComboBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_autoCompleteButton);
    layout->addWidget(m_reviewingFormsButton);
    layout->addWidget(m_reviewingFieldsButton);
    layout->addWidget(m_showGettingStartedTipsButton);
    layout->addWidget(m_restoreToDefaultsButton);

    connect(
        m_fontSizeComboBox, &QComboBox::activated, this, [this](int position) { m_preferences.chooseFont(position); });
    connect(m_helpLanguageComboBox, &QComboBox::activated, this,
        [this](int position) { m_preferences.chooseProjectHelp(position); });
    connect(m_colorWell, &PreferencesColorWell::colorChanged, this,
        [this](const QColor &color) { m_preferences.setHilightColor(color); });
    connect(m_autoCompleteButton, &QCheckBox::clicked, this, [this](bool on) { m_preferences.setAutoComplete(on); });
    connect(m_reviewingFormsButton, &QCheckBox::clicked, this,
        [this](bool on) { m_preferences.setReviewMatchingForms(on); });
    connect(m_reviewingFieldsButton, &QCheckBox::clicked, this,
        [this](bool on) { m_preferences.setReviewMatchingFields(on); });
    connect(m_showGettingStartedTipsButton, &QPushButton::clicked, this,
        &VUKApplicationPreferencesController::showGettingStartedTips);
    connect(m_restoreToDefaultsButton, &QPushButton::clicked, this, [this] {
        if (m_columnsInfoClearer)
            m_columnsInfoClearer();
    });

    // A tip closed anywhere means some tip is off again.
    m_tooltipCloseObserver
        = VUKObserverToken(VUKGettingStartedTips::DidCloseNotification, nullptr, [this](const VUKNotification &) {
              VUKMainThread::async([guard = QPointer<VUKApplicationPreferencesController>(this)] {
                  if (guard)
                      guard->m_showGettingStartedTipsButton->setEnabled(true);
              });
          });
    initFromSettings();
}

VUKApplicationPreferencesController::~VUKApplicationPreferencesController() = default;

void VUKApplicationPreferencesController::setColumnsInfoClearer(std::function<void()> clearer)
{
    m_columnsInfoClearer = std::move(clearer);
    m_restoreToDefaultsButton->setEnabled(static_cast<bool>(m_columnsInfoClearer));
}

void VUKApplicationPreferencesController::showWindow()
{
    if (!isVisible()) {
        const std::int32_t role = m_online ? m_online->userRoleWithId(m_online->userId(), nullptr) : 0;
        const bool reviewer = VUKApplicationPreferences::reviewOptionsEnabledForRole(role);
        m_reviewingFormsButton->setEnabled(reviewer);
        m_reviewingFieldsButton->setEnabled(reviewer);
        m_showGettingStartedTipsButton->setEnabled(VUKGettingStartedTips(m_defaults).isSomeTipsDisabled());
        initFromSettings();
    }
    show();
    raise();
    activateWindow();
}

void VUKApplicationPreferencesController::initFromSettings()
{
    m_preferences.fontSize();
    m_fontSizeComboBox->setCurrentIndex(m_preferences.fontSizePosition());
    m_helpLanguageComboBox->setCurrentIndex(m_preferences.projectHelpPosition());
    m_colorWell->setColor(m_preferences.hilightColor());
    m_autoCompleteButton->setChecked(m_preferences.isAutoComplete());
    m_reviewingFormsButton->setChecked(m_preferences.isReviewMatchingForms());
    m_reviewingFieldsButton->setChecked(m_preferences.isReviewMatchingFields());
}

void VUKApplicationPreferencesController::showGettingStartedTips()
{
    VUKGettingStartedTips(m_defaults).resetAll();
    m_showGettingStartedTipsButton->setEnabled(false);
}
