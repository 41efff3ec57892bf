"""Every key the program looks up in its strings tables is in them, so that
no raw key reaches the screen. The keys are the literals of the program's
sources (tests aside) that reach a lookup: the first argument of
`VUKBundle::text`, of `localizedString` and of the `text` helpers of the
files that use the bundle; and every literal that a name holding or
answering a text's key (`titleKey`, `nextButtonTitleKey`, `explanationKey`)
returns or is given, commands ("navigateNext:") aside. A key whose table the
call names must be in that table, any other in one of the tables. And the
texts call a page of a set an image, as the program does everywhere. Python
standard library only."""
import os
import re
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE_FOLDERS = ("Platform", "VUKFoundation", "VUKDataModel", "VUKConfigurations", "VUKStatistics",
                  "VUKWebServices", "Quorvik")
STRINGS = os.path.join(ROOT, "resources", "strings")

LITERAL = r'(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8|QString)?\(?\s*u?"((?:[^"\\]|\\.)*)"'
# A variable, member or function that holds or answers the key of a text:
# titleKey, nextButtonTitleKey, explanationKey, m_titleKey.
TEXT_KEY = r"(?:m_)?(?:[a-z]\w*)?(?:[tT]itle|[tT]ext|[dD]escription|[eE]xplanation|[tT]ip|[mM]essage|[hH]int|[lL]abel)Keys?"
STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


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


def sources():
    for folder in SOURCE_FOLDERS:
        for directory, folders, files in os.walk(os.path.join(ROOT, folder)):
            folders[:] = [f for f in folders if f not in ("tests", "fuzz")]
            for name in files:
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as source:
                        yield os.path.relpath(path, ROOT), strip_comments(source.read())


def strip_comments(text):
    """The text with its comments blanked out, literals kept."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
    return pattern.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else " " * len(m.group(0)), text)


def arguments(text, open_paren):
    """The top-level arguments of the call whose "(" is at open_paren."""
    depth, start, found = 0, open_paren + 1, []
    position = open_paren
    while position < len(text):
        char = text[position]
        if char == '"':
            position = STRING_LITERAL.match(text, position).end()
            continue
        if char in "([{":
            depth += 1
        elif char in ")]}":
            depth -= 1
            if depth == 0:
                found.append(text[start:position])
                return found
        elif char == "," and depth == 1:
            found.append(text[start:position])
            start = position + 1
        position += 1
    return found


def literal(argument):
    match = re.fullmatch(r"\s*" + LITERAL + r"\)?\s*", argument)
    return match.group(1) if match else None


def body(text, position):
    """The text of the braces opening at or after `position`."""
    start = text.index("{", position)
    depth = 0
    for index in range(start, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return text[start:index]
    return text[start:]


def looked_up_keys():
    """[(key, table or None, where)] of every key the sources look up."""
    lookups = re.compile(r"\b(text|localizedString)\s*\(")
    key_function = re.compile(r"\b" + TEXT_KEY + r"\s*\([^;{}()]*(?:\([^()]*\)[^;{}()]*)*\)\s*(?:const\s*)?(?:->[^{;]*)?\{")
    key_name = re.compile(r"\b" + TEXT_KEY + r"\s*(?:=|\{|\()\s*(?=[^;]*?\")")
    found = []
    for path, text in sources():
        # A file that does not use the bundle has no lookup of its own (its
        # "text" helpers, if any, are something else).
        for call in lookups.finditer(text if "VUKBundle" in text else ""):
            args = arguments(text, call.end() - 1)
            if not args:
                continue
            key = literal(args[0])
            if key is None:
                continue
            table_argument = 2 if call.group(1) == "text" else 1
            table = literal(args[table_argument]) if len(args) > table_argument else None
            found.append((key, table or None, path))
        # Commands ("navigateNext:") map to keys there, and are none.
        for definition in key_function.finditer(text):
            for key in STRING_LITERAL.findall(body(text, definition.end() - 1)):
                if not key.endswith(":"):
                    found.append((key, None, path))
        for assignment in key_name.finditer(text):
            statement = text[assignment.end():text.find(";", assignment.end())]
            for key in STRING_LITERAL.findall(statement):
                if not key.endswith(":"):
                    found.append((key, None, path))
    return found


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


class StringKeysTest(unittest.TestCase):
    def test_every_key_looked_up_is_in_the_strings_tables(self):
        tables = strings_tables()
        every = set().union(*tables.values())
        missing = sorted({"%s: \"%s\"%s" % (path, key, " (table %s)" % table if table else "")
                          for key, table, path in looked_up_keys()
                          if key not in (tables.get(table, set()) if table else every)})
        self.assertEqual(missing, [], "keys that no strings table holds:\n" + "\n".join(missing))

    def test_the_texts_call_a_page_an_image(self):
        said = [(name, text) for name, text in shown_texts() if re.search(r"\bdocuments?\b", text, re.I)]
        self.assertEqual(said, [])


if __name__ == "__main__":
    unittest.main()
