// The field editor's pick list as the keyer feels it.
//
// BM_KeystrokeToPickList: one key event into the field editor until the
// editor's text and its pick list are updated, over a 200,000-word
// dictionary, measured over 1,000 keystrokes; its p99 must stay within 2 ms.
// The pause the editor waits before filling the list is left out: the case
// runs the list's filling right after the key. BM_KeystrokeMatchOnly is the
// baseline: the validator's look-up for the same typed words alone.
// BM_PickListPopulate: filling the list with 9,999 rows (a drop-down list),
// under 30 ms, against BM_PickListModelOnly (the rows' model alone).
#include "VUKAdvancedFieldEditor.h"
#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"
#include "VUKBenchmarkWords.h"
#include "VUKCustomListView.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Fixtures {
    QTemporaryDir folder;
    QStringList words = VUKBenchmarkWords(200000);
    std::unique_ptr<VUKUserDefaults> defaults;
    VUKValidator validator;

    Fixtures()
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dictionary>\n";
        for (const QString &word : words)
            xml += "  <Word>" + word.toUtf8() + "</Word>\n";
        xml += "</Dictionary>\n";
        QFile file(folder.filePath(QStringLiteral("names.dic")));
        file.open(QIODevice::WriteOnly);
        file.write(xml);
        file.close();
        defaults = std::make_unique<VUKUserDefaults>(folder.filePath(QStringLiteral("preferences.conf")));
        defaults->setObject(QStringLiteral("isAutoComplete"), true);
        validator.setDictionaryPath(folder.path());
        validator.setUserDictionaryPath(folder.filePath(QStringLiteral("none")));
        validator.setRecentlyUsedCachePath(folder.filePath(QStringLiteral("vcmru.bin")));
        // Loaded and indexed before timing, as after the first keystroke of a session.
        validator.matchesForPattern(QStringLiteral("a"), QStringLiteral("names"), 10, false, false);
    }
};

Fixtures &fixtures()
{
    static Fixtures made;
    return made;
}

// The i-th keystroke: the text before it and the letter typed.
std::pair<QString, QChar> keystroke(int i)
{
    const QStringList &words = fixtures().words;
    const QString &word = words.at(int((std::int64_t(i) * 7919) % words.size()));
    const int typedLength = std::min<int>(int(word.size()) - 1, 1 + i % 4);
    return {word.left(typedLength), word.at(typedLength)};
}

constexpr int kKeystrokes = 1000;

// A shown window with a focused field editor over the "names" dictionary.
struct EditorWindow {
    QWidget window;
    VUKAdvancedFieldEditor *editor = nullptr;

    explicit EditorWindow(VUKEntryControlSettings settings)
    {
        window.resize(600, 400);
        editor = new VUKAdvancedFieldEditor(&window, fixtures().defaults.get());
        editor->setGeometry(10, 10, 200, 24);
        settings.dictionaries = {QStringLiteral("names")};
        editor->setSettings(settings);
        editor->setKeyingValidator(&fixtures().validator);
        window.show();
        editor->setFocus();
    }
};

void BM_KeystrokeToPickList(benchmark::State &state)
{
    VUKEntryControlSettings settings;
    settings.useQuickKeys = true;
    settings.showMore = true;
    EditorWindow shown(settings);
    VUKAdvancedFieldEditor *editor = shown.editor;

    std::vector<double> milliseconds;
    milliseconds.reserve(kKeystrokes);
    int i = 0;
    for (auto _ : state) {
        const auto [before, letter] = keystroke(i++);
        editor->setText(before);
        editor->setOriginalValue(QString());
        QKeyEvent key(
            QEvent::KeyPress, Qt::Key_A + (letter.toUpper().unicode() - 'A'), Qt::NoModifier, QString(letter));
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(editor, &key);
        editor->showList();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        milliseconds.push_back(elapsed);
        const QString typed = before + letter;
        if (!VUKBenchmarkCheck(state, editor->text().startsWith(typed, Qt::CaseInsensitive), "the key was not typed")
            || !VUKBenchmarkCheck(state,
                editor->isListVisible() && editor->list()->items().size() >= 2
                    && editor->list()->originalWord() == typed,
                "the pick list was not updated"))
            break;
    }
    if (milliseconds.empty())
        return;
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
    state.counters["max_ms"] = milliseconds.back();
}

void BM_KeystrokeMatchOnly(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        const auto [before, letter] = keystroke(i++);
        const QStringList words = fixtures().validator.matchesForPattern(before + letter, "names", 10, false, false);
        if (!VUKBenchmarkCheck(state, !words.isEmpty(), "no word matched"))
            break;
    }
}

constexpr int kDropDownRows = 9999;

void BM_PickListPopulate(benchmark::State &state)
{
    VUKEntryControlSettings settings;
    settings.dropDownList = true;
    EditorWindow shown(settings);
    VUKAdvancedFieldEditor *editor = shown.editor;
    for (auto _ : state) {
        editor->setText(QStringLiteral("b"));
        editor->setCursorPosition(1);
        editor->setOriginalValue(QString());
        editor->showList();
        if (!VUKBenchmarkCheck(state, editor->isListVisible() && editor->list()->items().size() == kDropDownRows,
                "the list does not hold 9,999 rows"))
            break;
        state.PauseTiming();
        editor->setListVisible(false);
        state.ResumeTiming();
    }
}

void BM_PickListModelOnly(benchmark::State &state)
{
    const QStringList items = fixtures().validator.matchesForPattern("b", "names", kDropDownRows, false, false);
    VUKPickListModel model;
    VUKEntryControlSettings settings;
    for (auto _ : state) {
        model.setItems(items, settings);
        if (!VUKBenchmarkCheck(state, model.rowCount() == kDropDownRows, "the model does not hold 9,999 rows"))
            break;
    }
}

} // namespace

BENCHMARK(BM_KeystrokeToPickList)->Iterations(kKeystrokes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeMatchOnly)->Iterations(kKeystrokes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickListPopulate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickListModelOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return VUKRunBenchmarks(argc, argv, [] { fixtures(); });
}
