"""Which literal keys of the program's sources reach a strings lookup, however
they get there. Python standard library only.

The lookups are `VUKBundle::localizedString(key, table, fallback)` and
`VUKBundle::text(key, fallback, table)`. From the key argument of every call
the reader follows the value back to the literals it can hold:

- both branches of `?:`, and both sides of `+` (a key joined from known parts);
- the wrappers a text goes through (`QStringLiteral`, `QString::fromLatin1`,
  `.toLatin1()` and the like);
- a local variable or a constant to whatever it is set to;
- a parameter of a function or of a named lambda to the argument at that
  position in every call of it (or to the parameter's default); a parameter
  of a lambda handed to a function to the calls that function makes of it;
- a function's result to what it returns;
- a member of a struct or class to its default, to what constructors and
  assignments give it, and to the value at its position in every brace
  initialiser of that type (tables, `return {...}`, `{...}` arguments,
  `list.append({...})`);
- an element of an array, list or map (`keys[i]`, `rows[i][1]`,
  `names.value(k)`, a range-for's variable, a structured binding) to the
  initialisers of that container.

It reads C++ text, not a compiled program: a name is matched with its
declarations in the sources, and a method with the methods of the class of the
object it is called on, where that object's type is declared. A key made at
run time (a prefix and a code, a text from a file or the service) is beyond
it: `KeyFinder.unseen` says where one reaches a lookup."""
import bisect
import os
import re
from dataclasses import dataclass, field

KEYWORDS = {
    "if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "static_assert",
    "noexcept", "new", "delete", "throw", "co_return", "case", "else", "do", "using", "typedef", "operator",
    "static_cast", "const_cast", "reinterpret_cast", "dynamic_cast", "Q_EMIT", "Q_ASSERT", "Q_UNUSED",
    "defined", "alignas", "typeid", "requires", "template", "explicit", "namespace",
}
# Words that make the name after them no declaration.
NOT_TYPES = {"return", "else", "case", "delete", "new", "throw", "co_return", "Q_EMIT", "goto", "do", "not",
             "and", "or", "sizeof", "typename", "using", "namespace"}
SPECIFIERS = r"(?:const|static|constexpr|inline|volatile|mutable|extern|thread_local|unsigned|signed|long|short|" \
             r"struct|class)"
# Calls that hand on the text they are given.
WRAPPERS = {"QStringLiteral", "QLatin1String", "QLatin1StringView", "QString", "QByteArray", "QString::fromLatin1",
            "QString::fromUtf8", "QString::fromLocal8Bit", "QString::fromStdString", "QStringView",
            "QByteArrayLiteral", "qPrintable", "qUtf8Printable", "std::move", "std::as_const", "qAsConst"}
# Methods that answer their object's text.
TEXT_METHODS = {"toLatin1", "toUtf8", "constData", "data", "toString", "toStdString", "toLocal8Bit", "c_str"}
# Methods that answer an element of their container: "first" and the like
# any element, "at" and "value" the one at their argument.
ELEMENT_METHODS = {"at", "value", "first", "last", "front", "back", "constFirst", "constLast"}
# Calls whose arguments are the elements of what they make.
AGGREGATES = {"std::pair", "std::make_pair", "qMakePair", "std::tuple", "std::make_tuple", "QStringList", "QList",
              "QVector", "std::array", "std::vector", "QSet", "std::initializer_list"}
CONTAINER = r"(?:QList|QVector|QStringList|std::vector|std::array|std::initializer_list|QSet|QHash|QMap|" \
            r"std::map|std::unordered_map|QMultiHash)"
EMPTY = re.compile(r'QString\(\)|\{\}|(?:QStringLiteral|QLatin1String)\(""\)|""')

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?<!\w)(?:u8|u|U|L)?R"(?P<delimiter>[^(\s"]*)\((?P<raw>.*?)\)(?P=delimiter)"
  | (?<!\w)(?:u8|u|U|L)?"(?P<string>(?:[^"\\\n]|\\.)*)"
  | (?<!\w)(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'
""", re.S | re.M | re.X)


def blank(text):
    return re.sub(r"[^\n]", " ", text)


@dataclass
class Param:
    name: str
    type: str
    default: tuple = None  # (start, end) in `source`
    source: "Source" = None


@dataclass(eq=False)
class Function:
    source: "Source"
    name: str  # None for a lambda that is not named
    qualifier: str  # the class or namespace written before "::", else None
    cls: str  # the class it is a member of, else None
    namespace: tuple  # the namespaces it is in, outermost first ("" for an anonymous one)
    params: list
    returns: str  # the return type as written
    start: int  # where its name (or a lambda's "[") is
    body: tuple = None  # (open brace, close brace)
    initialisers: tuple = None  # a constructor's member initialisers
    parent: "Function" = None  # the function a lambda is written in
    is_lambda: bool = False
    variadic: bool = False


@dataclass(eq=False)
class Class:
    source: "Source"
    name: str
    open: int
    close: int
    bases: list
    members: list = field(default_factory=list)  # [(name, type, (start, end) of its default or None)]


@dataclass(frozen=True)
class Key:
    text: str
    where: str  # "path:line" of the literal
    joined: bool = False  # joined from parts at run time


@dataclass(frozen=True)
class Unseen:
    where: str
    why: str


class Source:
    """One file: its text with comments, preprocessor lines and the insides of
    literals blanked, and what was blanked out of it."""

    def __init__(self, path, raw):
        self.path = path
        self.literals = {}  # position of a string literal's opening quote: (value, end)
        self.includes = []
        pieces, last = [], 0
        for match in TOKEN.finditer(raw):
            pieces.append(raw[last:match.start()])
            last = match.end()
            if match.group("comment") or match.group("directive"):
                pieces.append(blank(match.group(0)))
                included = re.match(r'\s*#\s*include\s*"([^"]+)"', match.group(0))
                if included:
                    self.includes.append(os.path.basename(included.group(1)))
                continue
            name = "raw" if match.group("raw") is not None else "string" if match.group("string") is not None \
                else None
            if name is None:  # a character
                quote = match.group(0).index("'")
                pieces.append(match.group(0)[:quote + 1] + blank(match.group(0)[quote + 1:-1]) + "'")
                continue
            quote = match.start(name) - (1 if name == "string" else 2 + len(match.group("delimiter")))
            value = match.group(name) if name == "raw" else match.group(name).replace('\\"', '"')
            self.literals[quote] = (value, match.end())
            pieces.append(raw[match.start():quote + 1] + blank(raw[quote + 1:match.end() - 1]) + '"')
        pieces.append(raw[last:])
        self.text = text = "".join(pieces)
        assert len(text) == len(raw)
        self.closer, stack = {}, []
        for match in re.finditer(r"[()\[\]{}]", text):
            if match.group(0) in "([{":
                stack.append(match.start())
            elif stack:
                self.closer[stack.pop()] = match.start()
        self.opener = {close: open_ for open_, close in self.closer.items()}
        self.newlines = [match.start() for match in re.finditer(r"\n", raw)]
        self.words = {}  # name: where it stands, as asked for
        self.namespaces = [(match.group(1), match.end() - 1, self.closer.get(match.end() - 1, len(text)))
                           for match in re.finditer(r"\bnamespace\s+([\w:]*)\s*\{", text)]
        self.classes = []
        self.functions = []
        self.bodies = []  # the functions with a body, by where it opens
        self.opens = []  # where their bodies open
        self.all_includes = None

    def where(self, position):
        return "%s:%d" % (self.path, bisect.bisect_left(self.newlines, position) + 1)

    def namespace_at(self, position):
        return tuple(name for name, open_, close in self.namespaces if open_ < position < close)

    def occurrences(self, name, a=0, b=None):
        """Where the word `name` stands in [a, b)."""
        positions = self.words.get(name)
        if positions is None:
            positions = self.words[name] = [match.start() for match in re.finditer(
                r"(?<!\w)%s(?!\w)" % re.escape(name), self.text)] if name in self.text else []
        b = len(self.text) if b is None else b
        return positions[bisect.bisect_left(positions, a):bisect.bisect_left(positions, b)]

    def back(self, position):
        """Where the text before `position` ends, its spaces at the end dropped."""
        while position > 0 and self.text[position - 1].isspace():
            position -= 1
        return position

    def before(self, position, length=200):
        """The text just before `position`, its spaces at the end dropped."""
        return self.text[max(0, position - length):position].rstrip()


def trim(text, a, b):
    while a < b and text[a].isspace():
        a += 1
    while b > a and text[b - 1].isspace():
        b -= 1
    return a, b


def top_level(source, a, b):
    """The positions of [a, b) outside brackets and literals."""
    text, i = source.text, a
    while i < b:
        c = text[i]
        if c in "([{" and i in source.closer:
            i = source.closer[i] + 1
        elif c == '"' and i in source.literals:
            i = source.literals[i][1]
        else:
            yield i
            i += 1


def split_top(source, a, b, separator=","):
    """The spans between the top-level `separator`s of [a, b)."""
    parts, start = [], a
    for i in top_level(source, a, b):
        if source.text[i] == separator:
            parts.append((start, i))
            start = i + 1
    parts.append((start, b))
    return [trim(source.text, x, y) for x, y in parts]


def arguments(source, open_):
    """The argument spans of the bracket opening at `open_`."""
    close = source.closer.get(open_)
    if close is None:
        return []
    spans = split_top(source, open_ + 1, close)
    return [] if len(spans) == 1 and spans[0][0] == spans[0][1] else spans


def expression_end(source, start):
    text = source.text
    return next((i for i in top_level(source, start, len(text)) if text[i] in ";,)}]"), len(text))


def word_start(text, end):
    """Where the name (with its "::" qualifiers) that ends at `end` starts."""
    start = end
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] in "_:"):
        start -= 1
    return start


def type_before(text, position):
    """The type written before the name at `position` ("const QString &"),
    or "" when the name there is not being declared."""
    i, tokens = position, []
    while True:
        j = i
        while j > 0 and text[j - 1] in " \t\n*&":
            j -= 1
        if j > 0 and text[j - 1] == ">":  # a template's arguments
            depth, k = 0, j - 1
            while k >= 0:
                if text[k] == ">":
                    depth += 1
                elif text[k] == "<":
                    depth -= 1
                    if depth == 0:
                        break
                elif text[k] in ";{}":
                    return ""
                k -= 1
            word = text[word_start(text, k):k]
            if not word:
                return ""
            tokens.append(text[k - len(word):i])
            i = k - len(word)
        else:
            word = text[word_start(text, j):j].lstrip(":0123456789")
            if not word or word in NOT_TYPES:
                break
            tokens.append(text[j - len(word):i])
            i = j - len(word)
            if re.fullmatch(SPECIFIERS, word):
                continue
        more = re.search(r"(?:%s\s+)+$" % SPECIFIERS, text[max(0, i - 80):i])
        if more:
            tokens.append(text[i - len(more.group(0)):i])
        break
    written = "".join(reversed(tokens)).strip()
    return "" if re.fullmatch(r"(?:%s|\s)*" % SPECIFIERS, written) else written


def core_type(written):
    """The class a declared type names ("const VUKFoo *" -> "VUKFoo")."""
    if not written:
        return None
    text = re.sub(r"\b%s\b" % SPECIFIERS, "", written).replace("&", "").replace("*", "").strip()
    wrapper = re.fullmatch(r"(?:std::unique_ptr|std::shared_ptr|QPointer|QScopedPointer|std::optional|"
                           r"std::reference_wrapper|QSharedPointer)\s*<(.*)>", text)
    if wrapper:
        return core_type(wrapper.group(1))
    return text.split("::")[-1] if re.fullmatch(r"[\w:]+", text) else None


def element_type(written):
    """The type of a container's elements ("QList<Foo>" -> "Foo")."""
    inside = re.search(CONTAINER + r"\s*<\s*(?:const\s+)?([\w:]+)", written or "")
    return inside.group(1) if inside else None


def holds(written, name):
    """How a declared type holds a `name`: "value", "list" or None."""
    if core_type(written) == name:
        return "value"
    if written and re.search(CONTAINER + r"\s*<\s*(?:const\s+)?(?:\w+::)*%s\s*[,>]" % re.escape(name), written):
        return "list"
    return None


def is_map(written):
    return bool(written) and re.search(r"\b(?:QHash|QMap|std::map|std::unordered_map|QMultiHash)\b",
                                       written) is not None


def read_sources(root, folders, skip=("tests", "fuzz")):
    """The C++ sources under `root`'s `folders`, tests aside."""
    sources = []
    for folder in folders:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders[:] = sorted(f for f in subfolders if f not in skip)
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as source:
                        sources.append(Source(os.path.relpath(path, root), source.read()))
    return sources


class KeyFinder:
    """The keys `sources` hand to the strings lookups."""

    CLASS = re.compile(r"(?<!enum )\b(?:class|struct)\s+(?:[A-Z_][A-Z0-9_]+\s+)?([A-Za-z_]\w*)\s*"
                       r"(?:final\s*)?(?::(?!:)([^;{}()]*))?\{")
    HEAD = re.compile(r"(~?[A-Za-z_]\w*)\s*\(")
    TAIL = re.compile(r"\s*(?:(?:const|override|final|mutable|volatile|&&|&)\s*|noexcept\s*(?:\([^()]*\)\s*)?)*"
                      r"(?:->\s*([^{;()=]*?)\s*)?(\{|:(?!:)|;|=\s*(?:0|default|delete)\s*;)")
    LAMBDA_TAIL = re.compile(r"\s*(?:(?:mutable|constexpr|noexcept)\s*)*(?:->\s*([^{;]*?)\s*)?\{")
    INITIALISER = re.compile(r"\s*[A-Za-z_][\w:]*\s*(?:<[^;{}()]*>)?\s*([({])")
    CALL = re.compile(r"\b([A-Za-z_]\w*)\s*(?:<[^;(){}<>]*(?:<[^;(){}<>]*>[^;(){}<>]*)*>\s*)?\(")
    APPEND = re.compile(r"(?:\.|->)\s*(?:append|prepend|push_back|push_front|emplace_back|enqueue)\s*\(\s*\{")

    def __init__(self, sources):
        self.sources = list(sources)
        self._ancestors = {}
        self.by_file = {os.path.basename(source.path): source for source in self.sources}
        self.classes, self.functions = {}, {}
        for source in self.sources:
            self._read_classes(source)
        for source in self.sources:
            self._read_functions(source)
        self.returning, self.taking = {}, {}  # class name: functions that answer or take one
        for source in self.sources:
            for function in source.functions:
                if function.name:
                    self.functions.setdefault(function.name, []).append(function)
                for written in [function.returns] + [p.type for p in function.params]:
                    inner = core_type(written) or element_type(written)
                    if inner:
                        target = self.returning if written is function.returns else self.taking
                        target.setdefault(inner.split("::")[-1], set()).add(function)
        self._calls = None
        self._appended = None
        self._constructions = {}
        self._memo = {}
        self._busy = set()
        self._cycles = 0
        self.unseen = set()

    # ---- Reading the sources ------------------------------------------------------------------

    def _read_classes(self, source):
        for match in self.CLASS.finditer(source.text):
            open_ = match.end() - 1
            if open_ not in source.closer:
                continue
            bases = [re.sub(r"<.*", "", base).split()[-1].split("::")[-1]
                     for base in (match.group(2) or "").split(",") if base.split()]
            cls = Class(source, match.group(1), open_, source.closer[open_], bases)
            cls.members = self._members(source, cls)
            source.classes.append(cls)
            self.classes.setdefault(cls.name, []).append(cls)

    def _members(self, source, cls):
        """The class's data members (not static ones) in their order."""
        text, members = source.text, []
        start = i = cls.open + 1
        while i < cls.close:
            c = text[i]
            if c == "{" and i in source.closer:
                close = source.closer[i]
                before = text[start:i]
                # A function's body or a nested type ends a declaration.
                if re.search(r"\)\s*(?:const|override|final|noexcept|mutable|&|\s)*$", before) or \
                        re.search(r"\b(?:class|struct|enum|union)\b[^;=]*$", before):
                    after = re.compile(r"\s*;").match(text, close + 1)
                    i = start = after.end() if after else close + 1
                    continue
                i = close + 1
            elif c in "([" and i in source.closer:
                i = source.closer[i] + 1
            elif c == ";":
                self._data_member(source, start, i, members)
                i = start = i + 1
            elif c == ":" and text[i - 1] != ":" and text[i + 1] != ":" and re.search(
                    r"(?:^|[;{}\s])(?:public|private|protected|Q_SIGNALS|Q_SLOTS|signals|slots)(?:\s+Q_SLOTS)?\s*$",
                    text[start:i]):
                i = start = i + 1
            else:
                i += 1
        return members

    def _data_member(self, source, a, b, members):
        text = source.text
        a, b = trim(text, a, b)
        skipped = re.match(r"(?:(?:Q_OBJECT|Q_GADGET)\b\s*)*", text[a:b])
        a += skipped.end()
        if a >= b or re.match(r"(?:static|using|typedef|friend|template|enum|class|struct|union|Q_[A-Z_]+)\b",
                              text[a:b]):
            return
        equals = next((i for i in top_level(source, a, b) if text[i] == "=" and text[i + 1] != "=" and
                       text[i - 1] not in "=!<>+-*/"), None)
        end = equals if equals is not None else b
        default = trim(text, equals + 1, b) if equals is not None else None
        if equals is None and text[b - 1] == "}" and (b - 1) in source.opener:
            end = source.opener[b - 1]
            default = (end, b)
        declarator = text[a:end].rstrip()
        if declarator.endswith(")"):  # a function
            return
        declarator = re.sub(r"\s*(?:\[[^\]]*\]|:\s*\d+)\s*$", "", declarator)
        name = re.search(r"([A-Za-z_]\w*)$", declarator)
        written = declarator[:name.start()].strip() if name else ""
        if written and "(" not in re.sub(r"<[^<>]*(?:<[^<>]*>[^<>]*)*>", "", written):
            members.append((name.group(1), written, default))

    def _read_functions(self, source):
        text = source.text
        skip_until = -1
        for match in self.HEAD.finditer(text):
            name = match.group(1)
            if match.start() < skip_until or name in KEYWORDS:
                continue
            if source.before(match.start()).endswith((".", "->", "]")):
                continue
            paren = match.end() - 1
            close = source.closer.get(paren)
            tail = self.TAIL.match(text, close + 1) if close is not None else None
            if not tail:
                continue
            qualified = source.before(match.start(), 3).endswith("::") and re.search(
                r"((?:[A-Za-z_]\w*\s*::\s*)+)$", text[max(0, match.start() - 200):match.start()])
            qualifier = re.sub(r"\s", "", qualified.group(1)).split("::")[-2] if qualified else None
            head = match.start() - (len(qualified.group(1)) if qualified else 0)
            owner = self._class_at(source, head)
            cls = qualifier if qualifier in self.classes else owner.name if owner else None
            is_constructor = cls is not None and name.lstrip("~") == cls
            returns = type_before(text, head)
            if not returns and not is_constructor:
                continue
            body, initialisers = None, None
            if tail.group(2) == "{":
                body = (tail.end() - 1, source.closer.get(tail.end() - 1))
            elif tail.group(2) == ":":
                if not is_constructor:
                    continue
                body = self._after_initialisers(source, tail.end())
                if body is None:
                    continue
                initialisers = (tail.end(), body[0])
            if body and body[1] is None:
                continue
            namespace = source.namespace_at(head)
            if qualifier and qualifier not in self.classes:
                namespace += (qualifier,)
            params, variadic = self._params(source, paren, close)
            source.functions.append(Function(source, name, qualifier, cls, namespace, params,
                                             tail.group(1) or returns, match.start(), body, initialisers,
                                             variadic=variadic))
            if body:
                skip_until = body[1]
        self._read_lambdas(source)
        source.bodies = sorted((f for f in source.functions if f.body), key=lambda f: f.body[0])
        source.opens = [f.body[0] for f in source.bodies]
        for function in source.functions:
            if function.is_lambda:
                function.parent = self.function_at(source, function.start)
                function.cls = function.parent.cls if function.parent else None

    def _after_initialisers(self, source, position):
        """The body after a constructor's member initialisers."""
        text = source.text
        while True:
            item = self.INITIALISER.match(text, position)
            if not item or item.end() - 1 not in source.closer:
                return None
            following = re.compile(r"\s*([,{])").match(text, source.closer[item.end() - 1] + 1)
            if not following:
                return None
            if following.group(1) == "{":
                return (following.end() - 1, source.closer.get(following.end() - 1))
            position = following.end()

    def _params(self, source, open_, close):
        params, variadic = [], False
        for a, b in arguments(source, open_):
            written = source.text[a:b]
            if "..." in written:
                variadic = True
                continue
            if written.strip() == "void":
                continue
            equals = next((i for i in top_level(source, a, b) if source.text[i] == "="), None)
            declarator = re.sub(r"\s*\[[^\]]*\]$", "", source.text[a:equals if equals is not None else b].rstrip())
            name = re.search(r"([A-Za-z_]\w*)$", declarator)
            kind = declarator[:name.start()].strip() if name else ""
            if not kind or kind.endswith("::") or re.fullmatch(SPECIFIERS, kind):  # a type alone
                kind, name = declarator, None
            params.append(Param(name.group(1) if name else None, kind,
                                trim(source.text, equals + 1, b) if equals is not None else None, source))
        return params, variadic

    def _read_lambdas(self, source):
        text = source.text
        for open_ in (m.start() for m in re.finditer(r"\[", text)):
            close = source.closer.get(open_)
            if close is None or text[open_ + 1] == "[" or text[open_ - 1] == "[":
                continue
            before = source.before(open_)
            if before and (before[-1].isalnum() or before[-1] in "_)]>") and not before.endswith("return"):
                continue
            params, variadic, position = [], False, close + 1
            paren = re.compile(r"\s*\(").match(text, position)
            if paren:
                if paren.end() - 1 not in source.closer:
                    continue
                params, variadic = self._params(source, paren.end() - 1, source.closer[paren.end() - 1])
                position = source.closer[paren.end() - 1] + 1
            tail = self.LAMBDA_TAIL.match(text, position)
            if not tail or tail.end() - 1 not in source.closer:
                continue
            named = re.search(r"(?:^|[^\w.>])([A-Za-z_]\w*)\s*=\s*$", text[max(0, open_ - 120):open_])
            source.functions.append(Function(source, named.group(1) if named else None, None, None, (), params,
                                             tail.group(1) or "", open_,
                                             (tail.end() - 1, source.closer[tail.end() - 1]),
                                             is_lambda=True, variadic=variadic))

    @staticmethod
    def _class_at(source, position):
        inside = [c for c in source.classes if c.open < position < c.close]
        return max(inside, key=lambda c: c.open) if inside else None

    @staticmethod
    def function_at(source, position):
        """The innermost function or lambda whose body holds `position`."""
        for index in range(bisect.bisect_left(source.opens, position) - 1, -1, -1):
            function = source.bodies[index]
            if function.body[0] < position < function.body[1]:
                return function
        return None

    def scopes(self, source, position):
        function = self.function_at(source, position)
        while function is not None:
            yield function
            function = function.parent

    def owner_class(self, source, position):
        function = self.function_at(source, position)
        if function is not None:
            return function.cls
        cls = self._class_at(source, position)
        return cls.name if cls else None

    def ancestors(self, name):
        if name in self._ancestors:
            return self._ancestors[name]
        found = self._ancestors[name] = set()
        todo = [name]
        while todo:
            for cls in self.classes.get(todo.pop(), []):
                for base in cls.bases:
                    if base not in found:
                        found.add(base)
                        todo.append(base)
        return found

    def related(self, a, b):
        return a == b or b in self.ancestors(a) or a in self.ancestors(b)

    def included(self, source):
        """The names of the headers `source` includes, directly or not."""
        if source.all_includes is None:
            found, todo = set(), list(source.includes)
            while todo:
                name = todo.pop()
                if name not in found:
                    found.add(name)
                    if name in self.by_file:
                        todo += self.by_file[name].includes
            source.all_includes = found
        return source.all_includes

    # ---- Types ------------------------------------------------------------------------------------

    def declared_type(self, source, position, name):
        """The type written where the variable `name` seen at `position` is declared."""
        for scope in self.scopes(source, position):
            for param in scope.params:
                if param.name == name:
                    return param.type
            declaration = self._local(source, scope, name, position)
            if declaration is not None:
                _, written, value, _ = declaration
                if not written or "auto" not in written:
                    return written
                if value and value[0] in ("value", "element"):
                    found = self.expression_type(source, value[1], expression_end(source, value[1]))
                    return found if value[0] == "value" else element_type(found)
                return None
        owner = self.owner_class(source, position)
        for cls in [owner] + sorted(self.ancestors(owner)) if owner else []:
            for defined in self.classes.get(cls, []):
                for member, written, _ in defined.members:
                    if member == name:
                        return written
        return None

    def expression_type(self, source, a, b):
        """The type of an expression's value as its declaration writes it, or None."""
        text = source.text
        a, b = trim(text, a, b)
        if a >= b:
            return None
        made = re.match(r"(?:new\s+|std::make_unique\s*<\s*|std::make_shared\s*<\s*)([\w:]+)", text[a:b])
        if made:
            return made.group(1)
        if text[b - 1] == ")" and (b - 1) in source.opener:
            open_ = source.opener[b - 1]
            callee = re.search(r"(\.|->)?\s*([A-Za-z_]\w*)\s*$", text[a:open_])
            if not callee:
                return None
            if callee.group(1):
                obj = (a, a + callee.start(0))
                candidates = self._methods(source, obj, callee.group(2), False)
            elif callee.group(2) in self.classes:
                return callee.group(2)
            else:
                candidates = [f for f in self.functions.get(callee.group(2), []) if not f.is_lambda]
            kinds = {core_type(f.returns) or f.returns: f.returns for f in candidates if f.returns}
            return kinds.popitem()[1] if len(kinds) == 1 else None
        name = re.fullmatch(r"(?:this\s*->\s*)?([A-Za-z_]\w*)", text[a:b])
        if name:
            return self.declared_type(source, a, name.group(1))
        member = re.fullmatch(r"(.*?)\s*(?:\.|->)\s*([A-Za-z_]\w*)", text[a:b], re.S)
        if member:
            owner = core_type(self.expression_type(source, a, a + len(member.group(1))))
            for cls in [owner] + sorted(self.ancestors(owner)) if owner else []:
                for defined in self.classes.get(cls, []):
                    for name, written, _ in defined.members:
                        if name == member.group(2):
                            return written
        return None

    # ---- Calls --------------------------------------------------------------------------------------

    def calls(self, name):
        """[(source, where the name is, its "(", kind, what)] of every call
        of a function `name`: kind "qualified" (what: the name before "::"),
        "member" (what: the object's span) or "none"."""
        if self._calls is None:
            self._calls = {}
            for source in self.sources:
                starts = {f.start for f in source.functions}
                for match in self.CALL.finditer(source.text):
                    if match.start() in starts or match.group(1) in KEYWORDS:
                        continue
                    before = source.before(match.start())
                    if before.endswith("::"):
                        qualifier = re.search(r"([A-Za-z_]\w*)\s*::$", before)
                        kind, what = "qualified", qualifier.group(1) if qualifier else None
                    elif before.endswith((".", "->")):
                        end = source.back(match.start()) - (1 if before.endswith(".") else 2)
                        kind, what = "member", (self._object_start(source, end), end)
                    else:
                        kind, what = "none", None
                    self._calls.setdefault(match.group(1), []).append(
                        (source, match.start(), match.end() - 1, kind, what))
        return self._calls.get(name, [])

    def _object_start(self, source, end):
        """Where the object whose member follows `end` starts (`a.b(c)->` ...)."""
        text, i = source.text, end
        while i > 0:
            while i > 0 and text[i - 1].isspace():
                i -= 1
            if i > 0 and text[i - 1] in ")]" and (i - 1) in source.opener:
                i = source.opener[i - 1]
                continue
            word = re.search(r"[A-Za-z_]\w*$", text[max(0, i - 100):i])
            if not word:
                break
            i -= len(word.group(0))
            rest = source.before(i, 3)
            if not rest.endswith((".", "->", "::")):
                break
            i = source.back(i) - (1 if rest.endswith(".") else 2)
        return i

    def reaches(self, function, source, at, kind, what):
        """True when a call of `function`'s name at `at` may call it."""
        if function.is_lambda:
            parent = function.parent
            return bool(function.name) and kind == "none" and source is function.source and \
                parent is not None and parent.body[0] < at < parent.body[1]
        if function.cls is not None:
            if kind == "qualified":
                return what is not None and self.related(what, function.cls)
            if kind == "member":
                declared = core_type(self.expression_type(source, *what))
                return declared is None or declared in self.classes and self.related(declared, function.cls)
            caller = self.owner_class(source, at)
            return caller is not None and self.related(caller, function.cls)
        if kind == "qualified":
            return what is not None and bool(function.namespace) and what == function.namespace[-1]
        if kind == "member":
            return False
        if "" in function.namespace or re.match(r"static\b", function.returns):
            return source is function.source
        named = [n for n in function.namespace if n]
        here = source.namespace_at(at)
        if any(n not in here and not re.search(r"\busing\s+namespace\s+%s\b" % n, source.text) for n in named):
            return False
        if source is function.source:
            return True
        headers = {os.path.basename(f.source.path) for f in self.functions.get(function.name, [])
                   if f.source.path.endswith(".h") and f.cls is None and f.namespace == function.namespace}
        return bool(headers & self.included(source))

    def call_sites(self, function):
        """[(source, argument spans)] of every call of `function`."""
        if function.cls and function.name == function.cls:
            sites = self.constructions(function.cls, parens=True)
        else:
            sites = [(source, arguments(source, paren)) for source, at, paren, kind, what in self.calls(function.name)
                     if self.reaches(function, source, at, kind, what)]
        params = self.with_defaults(function)
        required = sum(1 for p in params if p.default is None)
        return [(source, args) for source, args in sites
                if function.variadic or required <= len(args) <= len(params)]

    def with_defaults(self, function):
        """The function's parameters, with the defaults its declarations give."""
        params = list(function.params)
        for other in [] if function.is_lambda else self.functions.get(function.name, []):
            if other.cls == function.cls and len(other.params) == len(params):
                for i, param in enumerate(other.params):
                    if param.default is not None and params[i].default is None:
                        params[i] = Param(params[i].name, params[i].type, param.default, param.source)
        return params

    def returned(self, function):
        """The spans of what `function` returns."""
        source, text = function.source, function.source.text
        found = []
        for at in source.occurrences("return", *function.body):
            if self.function_at(source, at) is function:
                end = next((i for i in top_level(source, at, function.body[1]) if text[i] == ";"), None)
                if end is not None:
                    found.append(trim(text, at + len("return"), end))
        return found

    def constructions(self, name, parens=False):
        """[(source, argument spans)] of every place a `name` is made from a
        list of values: `name{...}`, `name x{...}`, `name x = {...}`, an
        element of an initialised container of `name` or of a `{...}` added to
        one, `return {...}` in a function that answers a `name`, a `{...}`
        argument for a `name` parameter; with `parens` also `name(...)`,
        `name x(...)`, `new name(...)` and `std::make_unique<name>(...)`."""
        key = (name, parens)
        if key in self._constructions:
            return self._constructions[key]
        found = self._constructions[key] = []  # one met again while looking is the same

        def add(source, open_, kind="value"):
            if kind == "value":
                found.append((source, arguments(source, open_)))
                return
            items = arguments(source, open_)
            # std::array's double braces: {{{...}, {...}}}
            if len(items) == 1 and source.text[items[0][0]] == "{" and \
                    all(source.text[a] == "{" for a, _ in arguments(source, items[0][0])):
                items = arguments(source, items[0][0])
            for a, _ in items:
                if source.text[a] == "{":
                    found.append((source, arguments(source, a)))

        declared = re.compile(r"\s*(?:([A-Za-z_]\w*)\s*((?:\[[^\]]*\]\s*)*))?(=\s*)?([({])")
        in_container = re.compile(r"\s*(?:,[^<>;{}()]*)?>\s*&?\s*([A-Za-z_]\w*)\s*(?:=\s*)?\{")
        for source in self.sources:
            text = source.text
            starts = {f.start for f in source.functions}
            for at in source.occurrences(name):
                end = at + len(name)
                if text[at - 1] == "~" or at in starts or re.search(
                        r"\b(?:struct|class|union|enum|public|protected|private|virtual)\s*$", source.before(at, 20)):
                    continue
                rest = declared.match(text, end)
                if rest and not (rest.group(1) and (rest.start(1) in starts or rest.group(1) in KEYWORDS)):
                    if rest.group(4) == "(" and not parens or rest.group(3) and not rest.group(1):
                        continue
                    add(source, rest.end() - 1, "list" if rest.group(2) else "value")
                    continue
                inside = in_container.match(text, end)
                if inside and inside.start(1) not in starts and re.search(
                        CONTAINER + r"\s*<\s*(?:const\s+)?(?:\w+::)*$", text[max(0, at - 60):at]):
                    add(source, inside.end() - 1, "list")
                    continue
                made = re.search(r"(?:\bnew\s+|make_unique\s*<\s*|make_shared\s*<\s*)(?:\w+::)*$",
                                 text[max(0, at - 30):at])
                call = re.compile(r"\s*>?\s*\(").match(text, end)
                if parens and made and call:
                    add(source, call.end() - 1)
        for function in self.returning.get(name, ()):
            kind = holds(function.returns, name)
            if kind and function.body:
                for a, _ in self.returned(function):
                    if function.source.text[a] == "{":
                        add(function.source, a, kind)
        for function in self.taking.get(name, ()):
            for index, param in enumerate(function.params):
                kind = holds(param.type, name)
                if kind and not function.is_lambda:
                    for source, args in self.call_sites(function):
                        if index < len(args) and source.text[args[index][0]] == "{":
                            add(source, args[index][0], kind)
        for source, brace, obj in self.appended():
            if holds(self.expression_type(source, *obj), name) == "list":
                add(source, brace)
        return found

    def appended(self):
        """[(source, "{", the container's span)] of every `list.append({...})`."""
        if self._appended is None:
            self._appended = []
            for source in self.sources:
                for match in self.APPEND.finditer(source.text):
                    brace = match.end() - 1
                    if source.closer.get(brace) is not None and \
                            re.compile(r"\s*\)").match(source.text, source.closer[brace] + 1):
                        self._appended.append((source, brace, (self._object_start(source, match.start()),
                                                               match.start())))
        return self._appended

    # ---- Following a value ----------------------------------------------------------------------

    def keys(self, source, a, b, path=()):
        """The keys the expression [a, b) of `source` can hold; with a `path`
        (element indexes, None for any), the keys at that place inside it."""
        a, b = trim(source.text, a, b)
        memo = (source.path, a, b, path)
        if memo in self._memo:
            return self._memo[memo]
        if memo in self._busy:
            self._cycles += 1
            return set()
        self._busy.add(memo)
        cycles = self._cycles
        try:
            found = self._keys(source, a, b, path) if a < b else set()
        finally:
            self._busy.discard(memo)
        if cycles == self._cycles:  # what a cycle cut short is asked again
            self._memo[memo] = found
        return found

    def _unseen(self, source, a, why):
        self.unseen.add(Unseen(source.where(a), why))
        return set()

    def _keys(self, source, a, b, path):
        text = source.text
        while text[a] == "(" and source.closer.get(a) == b - 1:
            a, b = trim(text, a + 1, b - 1)
        top = list(top_level(source, a, b))
        question = next((i for i in top if text[i] == "?"), None)
        if question is not None:  # condition ? x : y
            depth = 0
            for i in top:
                if i <= question:
                    continue
                if text[i] == "?":
                    depth += 1
                elif text[i] == ":" and text[i + 1] != ":" and text[i - 1] != ":":
                    if depth == 0:
                        return self.keys(source, question + 1, i, path) | self.keys(source, i + 1, b, path)
                    depth -= 1
            return set()
        pluses = [i for i in top if text[i] == "+" and text[i + 1] not in "+=" and text[i - 1] != "+" and
                  source.before(i, 5)[-1:] not in ("", "(", ",", "=", "?", ":", "{")]
        if pluses:
            return set() if path else self._joined(source, [a] + [i + 1 for i in pluses], pluses + [b])
        operators = [i for i in top if text[i] in "<>=!&|*/%-" and not (text[i] == "-" and text[i + 1] == ">") and
                     not (text[i] == ">" and text[i - 1] == "-")]
        if operators and not re.match(r"[\w:]*\s*<", text[a:b]):
            return set()
        return self._value(source, a, b, path)

    def _joined(self, source, starts, ends):
        parts = [self.keys(source, a, b) for a, b in zip(starts, ends)]
        if not all(parts):
            return self._unseen(source, starts[0], "joined at run time")
        joined = {Key("", "")}
        for part in parts:
            joined = {Key(x.text + y.text, y.where if x.where in ("", y.where) else x.where + " + " + y.where, True)
                      for x in joined for y in part}
        return joined

    def _value(self, source, a, b, path):
        text = source.text
        if text[a] == '"' and a in source.literals:
            value, end = source.literals[a]
            following = re.compile(r'\s*(?:u8|u|U|L)?"')
            while end < b:  # "a" "b" is one literal
                more = following.match(text, end)
                if not more or more.end() - 1 not in source.literals:
                    return set()
                more, end = source.literals[more.end() - 1]
                value += more
            return set() if path else {Key(value, source.where(a))}
        prefix = re.compile(r'(?:u8|u|U|L)"').match(text, a)
        if prefix:
            return self._value(source, prefix.end() - 1, b, path)
        if text[a] == "{":
            return self._step(source, arguments(source, a), path) if path and source.closer.get(a) == b - 1 \
                else set()
        last = b - 1
        if text[last] in ")]}":
            open_ = source.opener.get(last)
            if open_ is None or open_ <= a:
                return set()
            before = trim(text, a, open_)[1]
            if text[last] == "]":
                return self.keys(source, a, before, (self._index(source, open_ + 1, last),) + path)
            callee = re.search(r"([A-Za-z_]\w*(?:\s*::\s*[A-Za-z_]\w*)*)\s*(?:<[^;{}]*>)?$", text[a:before])
            if callee is None:
                return self._unseen(source, a, "called through an expression")
            name = re.sub(r"\s", "", callee.group(1))
            at = a + callee.start(1)
            args = arguments(source, open_)
            object_end = trim(text, a, at)[1]
            if object_end > a:
                if not text[object_end - 2:object_end].endswith((".", "->")):
                    return set()
                object_end -= 1 if text[object_end - 1] == "." else 2
                return self._method(source, (a, object_end), name, args, at, path)
            if name in WRAPPERS:
                return self.keys(source, *args[0], path) if len(args) == 1 else set()
            if name in AGGREGATES or text[last] == "}":
                return self._step(source, args, path) if path else set()
            return self._result(source, name, at, args, path)
        name = re.fullmatch(r"(?:this\s*->\s*)?((?:[A-Za-z_]\w*\s*::\s*)*[A-Za-z_]\w*)", text[a:b])
        if name:
            if name.group(1) in ("nullptr", "true", "false", "NULL", "this"):
                return set()
            return self._variable(source, a + name.start(1), re.sub(r"\s", "", name.group(1)), path)
        member = re.fullmatch(r"(.*?)\s*(?:\.|->)\s*([A-Za-z_]\w*)", text[a:b], re.S)
        if member:
            return self._member(source, (a, a + len(member.group(1))), member.group(2), path)
        return self._unseen(source, a, "an expression the reader does not follow")

    @staticmethod
    def _index(source, a, b):
        a, b = trim(source.text, a, b)
        return int(source.text[a:b]) if re.fullmatch(r"\d+", source.text[a:b]) else None

    def _step(self, source, items, path):
        """The keys at `path` in a list of element spans."""
        chosen = items if path[0] is None else items[path[0]:path[0] + 1]
        found = set()
        for a, b in chosen:
            found |= self.keys(source, a, b, path[1:])
        return found

    def _methods(self, source, obj, name, with_body=True):
        """The methods `name` a call on the object `obj` may reach."""
        declared = core_type(self.expression_type(source, *obj))
        if declared is not None and declared not in self.classes:
            return []
        return [f for f in self.functions.get(name, []) if f.cls and not f.is_lambda and (f.body or not with_body)
                and (declared is None or self.related(declared, f.cls))]

    def _method(self, source, obj, name, args, at, path):
        if name in TEXT_METHODS and not args:
            return self.keys(source, *obj, path)
        if name in ELEMENT_METHODS:
            declared = self.expression_type(source, *obj)
            if name == "value" and is_map(declared):
                return self.keys(source, *obj, (None, 1) + path)
            index = self._index(source, *args[0]) if name in ("at", "value") and args else None
            if element_type(declared) or core_type(declared) == "QStringList" or not self._methods(source, obj, name):
                return self.keys(source, *obj, (index,) + path)
        return self._answers(self._methods(source, obj, name), source, at, name, path)

    def _result(self, source, name, at, args, path):
        """The keys a call of function `name` answers."""
        short = name.split("::")[-1]
        qualifier = name.split("::")[-2] if "::" in name else None
        kind = "qualified" if qualifier else "none"
        candidates = [f for f in self.functions.get(short, []) if f.body and self.reaches(f, source, at, kind,
                                                                                        qualifier)]
        if not candidates and short in self.classes:
            return self._step(source, args, path) if path else set()
        return self._answers(candidates, source, at, name, path)

    def _answers(self, functions, source, at, name, path):
        """The keys the `functions` a call of `name` at `at` may reach answer."""
        if not functions:
            return self._unseen(source, at, "answered by %s()" % name)
        found = set()
        for function in functions:
            for a, b in self.returned(function):
                found |= self.keys(function.source, a, b, path)
        return found

    def _member(self, source, obj, name, path):
        """The keys a member `name` of the object `obj` can hold."""
        declared = core_type(self.expression_type(source, *obj))
        owners = [declared] if declared in self.classes else sorted(
            c for c, defined in self.classes.items() if any(m[0] == name for d in defined for m in d.members))
        found = set()
        for owner in owners:
            found |= self.member_keys(owner, name, path)
        return found if owners else self._unseen(source, obj[0], "a member of an unknown type")

    def member_keys(self, owner, name, path):
        """The keys member `name` of class `owner` (or of a base of it) can hold."""
        found = set()
        for cls_name in [owner] + sorted(self.ancestors(owner)):
            for cls in self.classes.get(cls_name, []):
                members = [m[0] for m in cls.members]
                if name not in members:
                    continue
                index = members.index(name)
                default = cls.members[index][2]
                if default:
                    found |= self.keys(cls.source, *default, path)
                constructors = [f for f in self.functions.get(cls_name, []) if f.cls == cls_name]
                for constructor in constructors:
                    if constructor.initialisers:
                        source = constructor.source
                        for at in source.occurrences(name, *constructor.initialisers):
                            item = re.compile(r"\s*([({])").match(source.text, at + len(name))
                            args = arguments(source, item.end() - 1) if item else []
                            if len(args) == 1:
                                found |= self.keys(source, *args[0], path)
                if not constructors and not cls.bases:
                    for source, args in self.constructions(cls_name):
                        if index < len(args) and not any(source.text[x] == "." for x, _ in args):
                            found |= self.keys(source, *args[index], path)
                found |= self._assignments(cls_name, name, path)
        return found

    def _assignments(self, cls, name, path):
        """What `x.name = ...` (or `.name = ...` in an initialiser) gives member
        `name` of class `cls`, and `name = ...` in the class's own functions."""
        found = set()
        for source in self.sources:
            text = source.text
            for at in source.occurrences(name):
                assigned = re.compile(r"\s*=(?!=)").match(text, at + len(name))
                if not assigned:
                    continue
                before = source.before(at, 3)
                if before.endswith((".", "->")):
                    obj_end = source.back(at) - (1 if before.endswith(".") else 2)
                    obj = (self._object_start(source, obj_end), obj_end)
                    if obj[0] < obj[1]:
                        declared = core_type(self.expression_type(source, *obj))
                        if declared and not self.related(declared, cls):
                            continue
                elif before.endswith("::") or type_before(text, at) or self.owner_class(source, at) != cls:
                    continue
                else:
                    function = self.function_at(source, at)
                    if function is None or self._declares(source, function, name):
                        continue
                found |= self.keys(source, assigned.end(), expression_end(source, assigned.end()), path)
        return found

    def _declares(self, source, function, name):
        """True when `name` is a parameter or local variable of `function` or of a function it is in."""
        while function is not None:
            if any(p.name == name for p in function.params) or any(
                    type_before(source.text, at) for at in source.occurrences(name, *function.body)):
                return True
            function = function.parent
        return False

    def _variable(self, source, at, name, path):
        """The keys a variable, parameter, member or constant `name` can hold."""
        parts = name.split("::")
        if len(parts) == 1:
            for scope in self.scopes(source, at):
                found = self._locals(source, scope, name, path, at)
                if found is not None:
                    return found
                for index, param in enumerate(self.with_defaults(scope)):
                    if param.name == name:
                        return self._argument(scope, index, param, path)
            owner = self.owner_class(source, at)
            for cls in [owner] + sorted(self.ancestors(owner)) if owner else []:
                if any(m[0] == name for c in self.classes.get(cls, []) for m in c.members):
                    return self.member_keys(cls, name, path)
        return self._constant(parts[-1], parts[-2] if len(parts) > 1 else None, source, at, path)

    def _argument(self, function, index, param, path):
        """The keys the arguments for a parameter can hold."""
        if function.is_lambda and not function.name:
            return self._handed_lambda(function, index, path)
        found = set()
        for source, args in self.call_sites(function):
            if index < len(args):
                found |= self.keys(source, *args[index], path)
            elif param.default is not None:
                found |= self.keys(param.source, *param.default, path)
        return found

    def _handed_lambda(self, lam, index, path):
        """The keys the function a lambda is handed to gives its parameter `index`."""
        source, text = lam.source, lam.source.text
        i = lam.start - 1
        while i >= 0 and text[i] not in "(;{}":  # the call the lambda is an argument of
            i = source.opener.get(i, i) - 1 if text[i] in ")]" else i - 1
        if i < 0 or text[i] != "(" or source.closer.get(i, -1) < lam.start:
            return self._unseen(source, lam.start, "a parameter of a lambda handed on")
        position = next((n for n, (a, b) in enumerate(arguments(source, i)) if a <= lam.start < b), None)
        callee = re.search(r"(?:(\.|->)\s*|([A-Za-z_]\w*)\s*::\s*)?([A-Za-z_]\w*)\s*$", text[max(0, i - 200):i])
        if callee is None or position is None:
            return self._unseen(source, lam.start, "a parameter of a lambda handed on")
        if callee.group(1):
            end = i - len(callee.group(0))
            receivers = self._methods(source, (self._object_start(source, end), end), callee.group(3))
        else:
            kind = "qualified" if callee.group(2) else "none"
            receivers = [f for f in self.functions.get(callee.group(3), [])
                         if f.body and self.reaches(f, source, i, kind, callee.group(2))]
        found = set()
        for receiver in receivers:
            if position >= len(receiver.params) or not receiver.params[position].name:
                continue
            name = receiver.params[position].name
            for at in receiver.source.occurrences(name, *receiver.body):
                call = re.compile(r"\s*\(").match(receiver.source.text, at + len(name))
                if call and not receiver.source.before(at, 3).endswith((".", "->", "::")):
                    args = arguments(receiver.source, call.end() - 1)
                    if index < len(args):
                        found |= self.keys(receiver.source, *args[index], path)
        return found if receivers else self._unseen(source, lam.start, "a parameter of a lambda handed on")

    def _local(self, source, scope, name, use):
        """How the variable `name` that `use` sees is declared in `scope`: (where,
        the type written, how it is given its value, [assignments in its block]),
        or None. A value is ("binding", start, path) for a structured binding,
        ("list", open) for an array, ("one", open) for `T x(v)` or `T x{v}`,
        ("element", start) for a range-for's variable, ("value", start) for
        `= v`, or None."""
        text = source.text
        declarations, assignments = [], []
        for at in source.occurrences(name, *scope.body):
            if source.before(at, 3).endswith(("->", "::", ".")):
                continue
            inner = self.function_at(source, at)
            if inner is not scope and inner is not None and any(p.name == name for p in inner.params):
                continue
            binding = re.search(r"\bauto\s*&{0,2}\s*\[([^\]\[]*)$", text[max(0, at - 200):at])
            if binding:  # auto [a, b] = pair; for (auto &[a, b] : pairs)
                close = text.index("]", at)
                names = [n.strip() for n in text[text.rindex("[", 0, at) + 1:close].split(",")]
                following = re.compile(r"\s*(:(?!:)|=)").match(text, close + 1)
                if following and name in names:
                    step = (None, names.index(name)) if following.group(1) == ":" else (names.index(name),)
                    declarations.append((at, None, ("binding", following.end(), step)))
                continue
            written = type_before(text, at)
            rest = re.compile(r"\s*((?:\[[^\]]*\]\s*)*)(=(?!=)|\{|\(|:(?!:))").match(text, at + len(name))
            if not rest:
                if written and re.compile(r"\s*[;,)]").match(text, at + len(name)):
                    declarations.append((at, written, None))
                continue
            kind = rest.group(2)
            if kind != "=" and not written or kind == "(" and re.compile(r"\s*\)").match(text, rest.end()):
                continue
            value = ("list", rest.end() - 1) if rest.group(1) and kind in "({" else \
                ("one", rest.end() - 1) if kind in "({" else \
                ("element", rest.end()) if kind == ":" else ("value", rest.end())
            (declarations if written else assignments).append((at, written, value))
        if not declarations:
            return None
        blocks = {at: self.block_of(source, at) for at, _, _ in declarations}
        visible = [d for d in declarations if d[0] < use and blocks[d[0]][0] < use < blocks[d[0]][1]]
        at, written, value = max(visible or declarations)
        block = blocks[at]
        return at, written, value, [a for a in assignments if block[0] < a[0] < block[1]]

    def block_of(self, source, position):
        """The braces that hold `position`."""
        text, i = source.text, position - 1
        while i >= 0:
            if text[i] in ")]}" and i in source.opener:
                i = source.opener[i] - 1
            elif text[i] == "{":
                return i, source.closer.get(i, len(text))
            else:
                i -= 1
        return 0, len(text)

    def _locals(self, source, scope, name, path, use):
        """The keys the variable `name` declared in `scope` can hold, or None
        when `scope` declares no such variable."""
        declaration = self._local(source, scope, name, use)
        if declaration is None:
            return None
        _, _, value, assignments = declaration
        found = set()
        for value in [value] + [a[2] for a in assignments]:
            if value is None:
                continue
            if value[0] == "binding":
                found |= self.keys(source, value[1], expression_end(source, value[1]), value[2] + path)
            elif value[0] in ("list", "one"):
                args = arguments(source, value[1])
                if value[0] == "list" or source.text[value[1]] == "{" and path and len(args) != 1:
                    found |= self._step(source, args, path) if path else set()
                elif len(args) == 1:
                    found |= self.keys(source, *args[0], path)
            else:
                found |= self.keys(source, value[1], expression_end(source, value[1]),
                                   ((None,) if value[0] == "element" else ()) + path)
        return found

    def _constant(self, name, qualifier, source, at, path):
        """The keys a constant or static member written outside functions can hold."""
        found, defined = set(), False
        definition = re.compile(r"\s*((?:\[[^\]]*\]\s*)*)(=(?!=)|\{|\()")
        for other in self.sources:
            text = other.text
            starts = {f.start for f in other.functions}
            for position in other.occurrences(name):
                rest = definition.match(text, position + len(name))
                if not rest or position in starts or self.function_at(other, position) is not None:
                    continue
                written_qualifier = re.search(r"([A-Za-z_]\w*)\s*::\s*$", text[max(0, position - 100):position])
                start = position - len(written_qualifier.group(0)) if written_qualifier else position
                if not type_before(text, start):
                    continue
                cls = self._class_at(other, position)
                namespace = other.namespace_at(position)
                owner = written_qualifier.group(1) if written_qualifier else cls.name if cls else \
                    namespace[-1] if namespace else None
                if qualifier and owner != qualifier:
                    continue
                if "" in namespace and other is not source:
                    continue
                if not qualifier and owner and owner not in source.namespace_at(at) and not (
                        self.owner_class(source, at) and self.related(self.owner_class(source, at), owner)):
                    continue
                defined = True
                if rest.group(2) in "({":
                    args = arguments(other, rest.end() - 1)
                    if rest.group(1) or path and rest.group(2) == "{" and len(args) != 1:
                        found |= self._step(other, args, path) if path else set()
                    elif len(args) == 1:
                        found |= self.keys(other, *args[0], path)
                else:
                    found |= self.keys(other, rest.end(), expression_end(other, rest.end()), path)
        return found if defined else self._unseen(source, at, "the value of %s" % name)

    # ---- The lookups ----------------------------------------------------------------------------------

    def lookups(self):
        """[(Key, table, where the lookup is)] for every key that reaches
        `VUKBundle::localizedString` or `VUKBundle::text`: the table the
        lookup names ("Localizable" when it names none), or None when the
        table is chosen at run time."""
        found, seen = [], set()
        sinks = [(f, 0, 1) for f in self.functions.get("localizedString", []) if f.cls == "VUKBundle"]
        sinks += [(f, 0, 2) for f in self.functions.get("text", []) if f.cls == "VUKBundle"]
        for function, key_index, table_index in sinks:
            for source, args in self.call_sites(function):
                caller = self.function_at(source, args[0][0]) if args else None
                # VUKBundle::text hands its key and table on to localizedString.
                if not args or (source.path, args[0]) in seen or caller is not None and caller.cls == "VUKBundle":
                    continue
                seen.add((source.path, args[0]))
                tables = {"Localizable"}
                if table_index < len(args) and not EMPTY.fullmatch(source.text[slice(*args[table_index])]):
                    tables = {k.text for k in self.keys(source, *args[table_index])} or {None}
                for key in self.keys(source, *args[key_index]):
                    for table in tables:
                        found.append((key, table, source.where(args[key_index][0])))
        return found
