#pragma once

#include <QString>

#include <optional>

class VUKBundle;

// The texts of the About panel, from the bundle's information property list
// ("Info.plist") and its localized entries (strings table "InfoPlist"), with
// the version line's title from the strings table "AboutPanel".
class VUKAboutPanelTexts {
public:
    // The main bundle's texts.
    VUKAboutPanelTexts();
    explicit VUKAboutPanelTexts(const VUKBundle &bundle);

    // "CFBundleName", localized first; else the process's name.
    QString productName() const;
    // "CFBundleShortVersionString"; none when absent.
    std::optional<QString> applicationVersion() const;
    // "CFBundleVersion"; none when absent.
    std::optional<QString> buildVersion() const;
    // "<title> A (B)", "<title> A" or "<title> B" from the two versions; empty
    // without either, and empty when "AboutPanelVersionTitle" is missing from
    // the strings table "AboutPanel".
    QString productVersion() const;
    // "NSHumanReadableCopyright", localized first; else empty.
    QString productCopyright() const;

private:
    std::optional<QString> infoText(const QString &key) const;
    std::optional<QString> localizedInfoText(const QString &key) const;

    const VUKBundle &m_bundle;
};
