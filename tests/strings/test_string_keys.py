"""Every key the program looks up in its strings tables is in them, so that
no raw key reaches the screen: a key whose lookup names a table in that
table, any other in "Localizable". The keys are every literal of the
program's sources (tests aside) that reaches `VUKBundle::text` or
`VUKBundle::localizedString`, however it gets there (text_keys.py follows
it). And the texts call a page of a set an image, as the program does
everywhere. Python standard library only."""
import os
import re
import unittest

from text_keys import KeyFinder, Source, read_sources

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE_FOLDERS = ("Platform", "VUKFoundation", "VUKDataModel", "VUKConfigurations", "VUKStatistics",
                  "VUKWebServices", "Quorvik")
STRINGS = os.path.join(ROOT, "resources", "strings")

# Texts the program asks for knowing that some are not there: for a missing
# one it shows something else.
OPTIONAL = (
    # A command strip button's shorter title, which only the long titles have.
    lambda key, table: key.joined and key.text.endswith("Short"),
    # The information property list's texts in the user's language: else the list's own.
    lambda key, table: table == "InfoPlist",
)


def strings_tables():
    """{table name: set of keys} of every strings table."""
    entry = re.compile(r'"((?:[^"\\]|\\.)*)"\s*=\s*"(?:[^"\\]|\\.)*"\s*;')
    comment = re.compile(r'/\*.*?\*/|^\s*//[^\n]*', re.S | re.M)
    tables = {}
    for name in os.listdir(STRINGS):
        if name.endswith(".strings"):
            with open(os.path.join(STRINGS, name), encoding="utf-8") as table:
                text = comment.sub("", table.read())
            tables[name[:-len(".strings")]] = {key.replace('\\"', '"') for key in entry.findall(text)}
    return tables


def missing_keys(finder, tables):
    """The keys `finder` sees looked up that their table lacks, with where they are written."""
    every = set().union(*tables.values())
    missing = set()
    for key, table, lookup in finder.lookups():
        if not key.text or any(optional(key, table) for optional in OPTIONAL):
            continue
        if key.text not in (tables.get(table, set()) if table else every):
            missing.add('%s: "%s" (table %s), looked up at %s' % (key.where, key.text, table or "any", lookup))
    return sorted(missing)


def shown_texts():
    """[(file, text)] of every value of the strings tables and every text of the interface descriptions."""
    value = re.compile(r'"(?:[^"\\]|\\.)*"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;')
    texts = []
    for name in os.listdir(STRINGS):
        if name.endswith(".strings"):
            with open(os.path.join(STRINGS, name), encoding="utf-8") as table:
                texts += [(name, text) for text in value.findall(table.read())]
    folder = os.path.join(ROOT, "resources", "ui")
    for name in os.listdir(folder):
        if name.endswith(".ui"):
            with open(os.path.join(folder, name), encoding="utf-8") as description:
                texts += [(name, text) for text in re.findall(r"<string>([^<]*)</string>", description.read())]
    return texts


BUNDLE = """
class VUKBundle {
public:
    enum class MissingKey { EmptyText, Key };
    static VUKBundle &mainBundle();
    QString localizedString(const QString &key, const QString &table, MissingKey fallback) const;
    static QString text(const QString &key, MissingKey fallback = MissingKey::Key, const QString &table = QString());
};
"""

# (what the reader must follow, a program's source, the (key, table) pairs it looks up)
FOLLOWED = [
    ("a menu table's title, not its command",
     """struct ModeCommand {
            QString name;
            QString titleKey;
            bool opensGroup = false;
        };
        const QList<ModeCommand> &modeCommands()
        {
            static const QList<ModeCommand> commands{
                {QStringLiteral("cut:"), QStringLiteral("MenuCut")},
                {QStringLiteral("copy:"), QStringLiteral("MenuCopy"), true},
            };
            return commands;
        }
        QString title(const ModeCommand &command) { return VUKBundle::text(command.titleKey); }""",
     {("MenuCut", "Localizable"), ("MenuCopy", "Localizable")}),
    ("a tool strip button's title and tip, not its icon",
     """class Strip {
            Button *makeModeButton(const QString &icon, const QString &titleKey, const QString &toolTipKey);
            Button *guidesButton();
        };
        Button *Strip::makeModeButton(const QString &icon, const QString &titleKey, const QString &toolTipKey)
        {
            auto *button = new Button(bundleIcon(icon));
            button->setTitle(VUKBundle::text(titleKey));
            button->setToolTip(VUKBundle::text(toolTipKey));
            return button;
        }
        Button *Strip::guidesButton()
        {
            return makeModeButton(QStringLiteral("IconGuides"), QStringLiteral("btnGuides"),
                QStringLiteral("GuidesToolTip"));
        }""",
     {("btnGuides", "Localizable"), ("GuidesToolTip", "Localizable")}),
    ("both keys a ?: chooses from",
     """QString failure(bool full)
        {
            return VUKBundle::text(full ? QStringLiteral("DownloadDiskFull") : QStringLiteral("DownloadNotWritten"));
        }""",
     {("DownloadDiskFull", "Localizable"), ("DownloadNotWritten", "Localizable")}),
    ("a column of a table of arrays, not the other",
     """void tips()
        {
            const char *tipTexts[2][2] = {{"matchRecords", "TipMatchRecords"}, {"navigate", "TipNavigate"}};
            for (int i = 0; i < 2; ++i)
                show(QString::fromLatin1(tipTexts[i][0]), VUKBundle::text(tipTexts[i][1]));
        }""",
     {("TipMatchRecords", "Localizable"), ("TipNavigate", "Localizable")}),
    ("a validation message handed through a helper and a struct",
     """struct Message {
            QString key;
            QVariantList arguments;
        };
        std::optional<Message> failIf(bool failed, const QString &key, QVariantList arguments)
        {
            if (!failed)
                return std::nullopt;
            return Message{key, std::move(arguments)};
        }
        std::pair<QString, Rule> limitRule(const QString &name, const QString &key)
        {
            return {name, [=](const RuleInput &in) { return failIf(in.bad, key, {in.value}); }};
        }
        const QHash<QString, Rule> &rules()
        {
            static const QHash<QString, Rule> rules{
                {QStringLiteral("age"),
                    [](const RuleInput &in) { return failIf(in.bad, QStringLiteral("BadAge"), {}); }},
                limitRule(QStringLiteral("yearbefore"), QStringLiteral("BadYearBefore")),
            };
            return rules;
        }
        QString messageText(const Message &message) { return VUKBundle::text(message.key); }
        QString required() { return messageText({QStringLiteral("RequiredField"), {}}); }""",
     {("BadAge", "Localizable"), ("BadYearBefore", "Localizable"), ("RequiredField", "Localizable")}),
    ("a map's values, not its keys",
     """QString help(const QString &fixed)
        {
            static const QMap<QString, const char *> descriptions{{kNone, "DescNone"}, {kOther, "DescOther"}};
            return VUKBundle::text(descriptions.value(fixed));
        }""",
     {("DescNone", "Localizable"), ("DescOther", "Localizable")}),
    ("a constant and a method's answer",
     """const QString kWarning = QStringLiteral("Warning");
        class Model {
        public:
            QString nextButtonTitleKey() const;
        };
        QString Model::nextButtonTitleKey() const
        {
            return canSubmit() ? QStringLiteral("NextCloseBatch") : QStringLiteral("NextArbitrate");
        }
        void show(Model *model)
        {
            title(VUKBundle::text(kWarning));
            next(VUKBundle::text(model->nextButtonTitleKey().toLatin1()));
        }""",
     {("Warning", "Localizable"), ("NextCloseBatch", "Localizable"), ("NextArbitrate", "Localizable")}),
    ("the keys a function asks of the lambda it is handed, in the lambda's table",
     """Links linksFromStrings(const std::function<QString(const QString &key)> &lookup)
        {
            Links links;
            links.learnMore = lookup(QStringLiteral("LearnMoreLink"));
            return links;
        }
        Links linksFromBundle()
        {
            return linksFromStrings([](const QString &key) {
                return VUKBundle::text(key, VUKBundle::MissingKey::Key, QStringLiteral("LoginDialog"));
            });
        }""",
     {("LearnMoreLink", "LoginDialog")}),
    ("a key joined from known parts, and a run-time one not at all",
     """QString header(int section, const QString &code)
        {
            static const QStringList columns{QStringLiteral("Project"), QStringLiteral("Language")};
            const QString location = VUKBundle::mainBundle().localizedString(
                QStringLiteral("Location_") + code, QStringLiteral("Alerts"), VUKBundle::MissingKey::Key);
            return VUKBundle::text(QStringLiteral("Column") + columns.at(section));
        }""",
     {("ColumnProject", "Localizable"), ("ColumnLanguage", "Localizable")}),
    ("a helper's keys, not those of another class's method of the same name",
     """class Counter {
        public:
            QString text(const QString &key) const { return m_values.value(key); }
        };
        class Panes {
            QString text(const QString &key) const { return VUKBundle::text(key); }
            void fill(const Counter &counter)
            {
                setTitle(text(QStringLiteral("PaneTitle")));
                setCount(counter.text(QStringLiteral("records")));
            }
        };""",
     {("PaneTitle", "Localizable")}),
]


class StringKeysTest(unittest.TestCase):
    def test_every_key_looked_up_is_in_the_strings_tables(self):
        missing = missing_keys(KeyFinder(read_sources(ROOT, SOURCE_FOLDERS)), strings_tables())
        if missing:
            self.fail("keys that no strings table holds:\n" + "\n".join(missing))

    def test_the_keys_are_followed_to_their_lookup(self):
        for name, code, expected in FOLLOWED:
            with self.subTest(name):
                finder = KeyFinder([Source("VUKBundle.h", BUNDLE),
                                    Source("Program.cpp", '#include "VUKBundle.h"\n' + code)])
                self.assertEqual({(key.text, table) for key, table, _ in finder.lookups()}, expected)

    def test_the_texts_call_a_page_an_image(self):
        said = [(name, text) for name, text in shown_texts() if re.search(r"\bdocuments?\b", text, re.I)]
        self.assertEqual(said, [])


if __name__ == "__main__":
    unittest.main()
