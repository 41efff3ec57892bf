#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

class VUKUserDefaults;

// What the preferences window decides, without its widgets: the font size of
// the keying grids and which of the four choices shows it, the highlight
// colour, the help language, and which options a user's role offers. Every
// choice is stored in the preferences at once.
//
// Font sizes (the system font sizes of the mini, small and regular control
// sizes, and the regular size + 2):
//
// | position | label key | size stored | shown for a stored size s |
// |---|---|---|---|
// | 0 | "Small" | 9 | s ≤ 9 |
// | 1 | "Medium" | 11 | 9 < s ≤ 11 |
// | 2 | "Large" | 13 | 11 < s ≤ 13 (and s < 1, read as 13) |
// | 3 | "ExtraLarge" | 15 | s > 13 |
//
// A new size is written under "fontSize" and announced by
// "DefaultFontSizeDidCHangeNotification" (this object as its object), which the
// grids follow; choosing the size already stored writes and announces nothing.
// The highlight colour is written under "hilightColor"; the preferences' own
// change notification tells the page pane at once.
class VUKApplicationPreferences {
public:
    static constexpr std::array<int, 4> FontSizes = {9, 11, 13, 15};
    enum Role : std::int32_t { RoleNone = 0, RoleKeyer = 1, RoleReviewer = 2 };

    explicit VUKApplicationPreferences(VUKUserDefaults &defaults);

    // The pop-ups' choices: the texts of "Small" … "ExtraLarge", and of
    // "English" and "SameAsProject".
    static QStringList fontSizeTitles();
    static QStringList projectLanguageTitles();
    // The pop-up position that shows `size`.
    static int positionForFontSize(double size);
    // The keys of Edit › Preferences: the desktop's own (`standard`, empty on
    // desktops that name none) and Ctrl+, besides, so that the window has a
    // key everywhere; the desktop's first key is the one the menu shows.
    static QList<QKeySequence> showWindowShortcuts(const QList<QKeySequence> &standard);

    // Reads the stored size (below 1: the regular size).
    double fontSize();
    // The position of the size last read.
    int fontSizePosition() const { return positionForFontSize(m_fontSize); }
    // Stores a changed size and announces it.
    void setFontSize(double size);
    // The font-size pop-up's action; an unknown position does nothing.
    void chooseFont(int position);

    // The help-language pop-up's action: position 0 stores "English" and does
    // not use the project's language, any other "SameAsProject" and does.
    void chooseProjectHelp(int position);
    // The help-language pop-up's position the preferences give.
    int projectHelpPosition() const;

    // The stored colour (VUKHighlightColor: red when none is stored or it names no colour).
    QColor hilightColor() const;
    void setHilightColor(const QColor &color);

    bool isAutoComplete() const;
    bool isReviewMatchingForms() const;
    bool isReviewMatchingFields() const;
    void setAutoComplete(bool on);
    void setReviewMatchingForms(bool on);
    void setReviewMatchingFields(bool on);

    // The two review options are offered to reviewers only.
    static bool reviewOptionsEnabledForRole(std::int32_t role) { return role == RoleReviewer; }
    // The review options once the keying service has answered the role
    // request (asked off the main thread): enabled for a reviewer, disabled
    // for any other role; a request that failed (no answer in time, no
    // connection: `failed`) leaves them as they were (none).
    static std::optional<bool> reviewOptionsForRoleAnswer(std::int32_t role, bool failed)
    {
        if (failed)
            return std::nullopt;
        return reviewOptionsEnabledForRole(role);
    }

    // The interface languages: "<native> / <English>", and their codes.
    static QStringList languages();
    static QStringList languageCodes();

private:
    void setBool(const QString &key, bool on);

    VUKUserDefaults &m_defaults;
    double m_fontSize = 8;
};
