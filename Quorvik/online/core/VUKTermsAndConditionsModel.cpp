/*
 * Builds the choices of the window from Qt's locale data and a list of localized answers, and
 * keeps what was picked. The setters write their state inside changing(), which compares
 * readyToAccept() before and after and emits a signal only on a difference. selectAnswer() decides
 * whether the free-text field is shown, and setCustomAnswerText() acts only while it is.
 */
#include "VUKTermsAndConditionsModel.h"

#include <QCollator>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

QList<VUKTermsAndConditionsModel::Country> VUKTermsAndConditionsModel::countries(const QLocale &sortLocale)
{
    // Keyed by name, so that a second territory of the same name replaces the first.
    QMap<QString, QString> codeByName;
    for (int value = QLocale::AnyTerritory + 1; value <= QLocale::LastTerritory; ++value) {
        const auto territory = static_cast<QLocale::Territory>(value);
        const QString code = QLocale::territoryToCode(territory);
        static const QRegularExpression twoLetters(QStringLiteral("^[A-Z]{2}$"));
        const QString name = QLocale::territoryToString(territory);
        // Regions that are no country have numeric codes, such as 001 for the world, and drop out
        // here.
        if (!twoLetters.match(code).hasMatch() || name.isEmpty())
            continue;
        codeByName.insert(name, code);
    }
    QList<Country> list;
    for (auto it = codeByName.cbegin(); it != codeByName.cend(); ++it)
        list.append({it.key(), it.value()});
    QCollator collator(sortLocale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
        [&](const Country &a, const Country &b) { return collator.compare(a.name, b.name) < 0; });
    return list;
}

QString VUKTermsAndConditionsModel::countryCodeOfLocaleName(const QString &localeName)
{
    // language[_Script][_TERRITORY][.codeset][@modifier], "-" or "_" between the parts.
    QString name = localeName;
    // "sr_RS.UTF-8@latin" is cut to "sr_RS.UTF-8", then to "sr_RS". Uncut, it would split into
    // "sr", "RS.UTF" and "8@latin", and no part would match as a country.
    name = name.left(name.indexOf(QLatin1Char('@')) < 0 ? name.size() : name.indexOf(QLatin1Char('@')));
    name = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[-_]")));
    // Part 0 is the language and has two letters as well: starting there would read "de" as
    // Germany. A script such as "Hant" fails the length test, and a numeric region as in "es_419"
    // gives an empty result.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        static const QRegularExpression territory(QStringLiteral("^[A-Za-z]{2}$"));
        if (territory.match(parts[i]).hasMatch())
            return parts[i].toUpper();
    }
    return QString();
}

QList<VUKTermsAndConditionsModel::AnswerItem> VUKTermsAndConditionsModel::answersMenu(
    const QList<VUKWLocalizedStrings> &answers)
{
    QList<AnswerItem> items;
    // Held back until the loop ends, which puts it last whatever its place in `answers`.
    std::optional<VUKWLocalizedStrings> custom;
    for (const VUKWLocalizedStrings &answer : answers) {
        if (answer.code() == customAnswerCode())
            custom = answer;
        else
            items.append({answer.text(), answer, false});
    }
    if (custom)
        items.append({custom->text(), *custom, true});
    return items;
}

VUKTermsAndConditionsModel::VUKTermsAndConditionsModel(QObject *parent) : QObject(parent)
{
}

template<typename Change> void VUKTermsAndConditionsModel::changing(Change change)
{
    const bool was = readyToAccept();
    change();
    if (was != readyToAccept())
        Q_EMIT readyToAcceptChanged(readyToAccept());
}

void VUKTermsAndConditionsModel::setSuggestedAnswers(const QList<VUKWLocalizedStrings> &answers)
{
    m_answerItems = answersMenu(answers);
    // The old index refers to the replaced menu, so the selection goes, and with it the pending
    // answer and the free-text field.
    selectAnswer(-1);
}

void VUKTermsAndConditionsModel::preselectCountry(const QString &localeName)
{
    const QString code = countryCodeOfLocaleName(localeName);
    const QList<Country> known = countries();
    const bool listed
        = std::any_of(known.begin(), known.end(), [&](const Country &country) { return country.code == code; });
    // A code that is not listed clears the country, even one chosen earlier.
    selectCountry(listed ? code : QString());
}

void VUKTermsAndConditionsModel::selectCountry(const QString &code)
{
    changing([&] { m_countryCode = code; });
}

void VUKTermsAndConditionsModel::selectAnswer(int index)
{
    // An index outside the menu counts as -1, no selection.
    const bool valid = index >= 0 && index < m_answerItems.size();
    const bool custom = valid && m_answerItems[index].custom;
    changing([&] {
        m_selectedAnswer = valid ? index : -1;
        if (valid && !custom) {
            const VUKWLocalizedStrings &answer = m_answerItems[index].answer;
            m_decisionAnswer = VUKWLocalizedStrings(answer.stringId(), answer.code(), QString(""));
        } else {
            // "Other" waits for its text.
            m_decisionAnswer.reset();
        }
    });
    // Emitted once the index and the flag are set, so a slot that passes a text to
    // setCustomAnswerText() right away is heard.
    if (custom != m_customAnswerShown) {
        m_customAnswerShown = custom;
        Q_EMIT customAnswerShownChanged(custom);
    }
}

void VUKTermsAndConditionsModel::setCustomAnswerText(const QString &text)
{
    // The field is heard only while it is shown (emptying it as it hides changes nothing).
    if (!m_customAnswerShown)
        return;
    const QString trimmed = text.trimmed();
    // "  a friend " is kept as "a friend"; a text of blanks alone removes the answer, and
    // acceptance is withdrawn with it.
    changing([&] {
        if (!trimmed.isEmpty()) {
            const VUKWLocalizedStrings &answer = m_answerItems[m_selectedAnswer].answer;
            m_decisionAnswer = VUKWLocalizedStrings(answer.stringId(), answer.code(), trimmed);
        } else {
            m_decisionAnswer.reset();
        }
    });
}

void VUKTermsAndConditionsModel::setAgreementsLoaded(bool loaded)
{
    changing([&] { m_agreementsLoaded = loaded; });
}

bool VUKTermsAndConditionsModel::readyToAccept() const
{
    // Change these three members only inside changing(), or observers miss a change of this
    // result.
    return m_agreementsLoaded && !m_countryCode.isEmpty() && m_decisionAnswer.has_value();
}
