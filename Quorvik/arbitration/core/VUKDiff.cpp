/*
 * Compares two texts by finding the codes that lie outside a common subsequence. diffTextForText()
 * normalises both, returns early when they are equal, and otherwise has Comparison::run() mark the
 * removed and inserted codes, after which items() gathers the marks into runs. run() must come
 * before items(), which would otherwise take unset marks for unchanged text. Positions in the
 * result count in the normalised texts, so trimmed leading space, for one, shifts them against the
 * originals.
 */
#include "VUKDiff.h"

#include "VUKStringExtensions.h"

#include <QStringView>

#include <algorithm>

namespace {

// The two texts' codes with their "not in the common subsequence" marks, and
// the forward and reverse vectors of the middle-snake search, sized once for
// the whole comparison (2N + 4 entries, N the two lengths together). Every
// entry a search reads was written earlier in the same search, so the vectors
// need no clearing between searches.
class Comparison {
public:
    Comparison(QStringView a, QStringView b)
        : m_a(a),
          m_b(b),
          m_modifiedA(a.size(), false),
          m_modifiedB(b.size(), false),
          m_down(2 * (a.size() + b.size()) + 4, 0),
          m_up(2 * (a.size() + b.size()) + 4, 0)
    {
    }

    void run();
    VUKDiffItems items() const;

private:
    // Half-open: lower is included and upper is not, so equal bounds mean an empty side.
    struct Range {
        qint64 lowerA, upperA, lowerB, upperB;
    };
    struct Point {
        qint64 x, y;
    };

    bool middleSnake(const Range &range, Point *snake);

    // Views, not copies: the texts must outlive the object, which diffTextForText() ensures by
    // keeping both strings as locals.
    QStringView m_a;
    QStringView m_b;
    // Marks codes removed from A; m_modifiedB marks codes inserted from B. The unmarked codes of
    // both pair up in order.
    std::vector<bool> m_modifiedA;
    std::vector<bool> m_modifiedB;
    std::vector<qint64> m_down;
    std::vector<qint64> m_up;
};

void Comparison::run()
{
    // Depth-first over the ranges still to compare; each range's two halves
    // are independent, so the order in which they are taken does not matter.
    std::vector<Range> pending{{0, m_a.size(), 0, m_b.size()}};
    while (!pending.empty()) {
        Range r = pending.back();
        pending.pop_back();
        // Shared codes at either end stay unmarked and leave the range. If one side is then empty,
        // what remains of the other is purely inserted or removed.
        while (r.lowerA < r.upperA && r.lowerB < r.upperB && m_a[r.lowerA] == m_b[r.lowerB]) {
            ++r.lowerA;
            ++r.lowerB;
        }
        while (r.lowerA < r.upperA && r.lowerB < r.upperB && m_a[r.upperA - 1] == m_b[r.upperB - 1]) {
            --r.upperA;
            --r.upperB;
        }
        if (r.lowerA == r.upperA) {
            std::fill(m_modifiedB.begin() + r.lowerB, m_modifiedB.begin() + r.upperB, true);
        } else if (r.lowerB == r.upperB) {
            std::fill(m_modifiedA.begin() + r.lowerA, m_modifiedA.begin() + r.upperA, true);
        } else {
            Point snake{};
            if (!middleSnake(r, &snake)) {
                // Cannot happen for two non-empty ranges; counting both as
                // changed keeps the answer a valid edit script.
                std::fill(m_modifiedA.begin() + r.lowerA, m_modifiedA.begin() + r.upperA, true);
                std::fill(m_modifiedB.begin() + r.lowerB, m_modifiedB.begin() + r.upperB, true);
                continue;
            }
            // For "a" against "b" the meeting point is (0, 1): the half before it has no A and
            // marks b as inserted, the half after it has no B and marks a as removed.
            pending.push_back({snake.x, r.upperA, snake.y, r.upperB});
            pending.push_back({r.lowerA, snake.x, r.lowerB, snake.y});
        }
    }
}

bool Comparison::middleSnake(const Range &r, Point *snake)
{
    const qint64 max = m_a.size() + m_b.size() + 1;
    // A diagonal k is x - y, with x a position in A and y one in B. The forward search starts on
    // downK, the reverse one on upK; shifting the pointers puts each start at element max, so
    // negative diagonals still land inside the vectors.
    const qint64 downK = r.lowerA - r.lowerB;
    const qint64 upK = r.upperA - r.upperB;
    const qint64 delta = (r.upperA - r.lowerA) - (r.upperB - r.lowerB);
    // The number of edits has the parity of delta. If it is odd, the paths meet in the forward
    // pass, with the reverse search one step behind; if even, in the reverse pass, after equal
    // steps.
    const bool oddDelta = (delta & 1) != 0;
    qint64 *const down = m_down.data() + (max - downK);
    qint64 *const up = m_up.data() + (max - upK);

    // Seeds for d = 0, where each search reads the neighbouring diagonal and so begins at its
    // corner without an edit.
    down[downK + 1] = r.lowerA;
    up[upK - 1] = r.upperA;

    // The two searches share the edits: lengths 3 and 4 allow at most 7, so they meet by d = 4.
    const qint64 maxD = ((r.upperA - r.lowerA) + (r.upperB - r.lowerB)) / 2 + 1;
    for (qint64 d = 0; d <= maxD; ++d) {
        for (qint64 k = downK - d; k <= downK + d; k += 2) {
            qint64 x;
            // Diagonal k is reached from k + 1 by inserting a code of B, x unchanged, or from k -
            // 1 by removing one of A, x one higher. The step reaching further is kept: 3 on both
            // neighbours gives 4, by removal.
            if (k == downK - d) {
                x = down[k + 1];
            } else {
                x = down[k - 1] + 1;
                if (k < downK + d && down[k + 1] > down[k - 1])
                    x = down[k + 1];
            }
            qint64 y = x - k;
            while (x < r.upperA && y < r.upperB && m_a[x] == m_b[y]) {
                ++x;
                ++y;
            }
            down[k] = x;
            // Strict bounds, as the reverse search has so far filled its diagonals for d - 1;
            // beyond them up may hold values of an earlier search.
            if (oddDelta && upK - d < k && k < upK + d && up[k] <= down[k]) {
                *snake = {down[k], down[k] - k};
                return true;
            }
        }
        for (qint64 k = upK - d; k <= upK + d; k += 2) {
            qint64 x;
            if (k == upK + d) {
                x = up[k - 1];
            } else {
                x = up[k + 1] - 1;
                if (k > upK - d && up[k - 1] < x)
                    x = up[k - 1];
            }
            qint64 y = x - k;
            while (x > r.lowerA && y > r.lowerB && m_a[x - 1] == m_b[y - 1]) {
                --x;
                --y;
            }
            up[k] = x;
            // Inclusive bounds, because the forward pass for this d is complete.
            if (!oddDelta && downK - d <= k && k <= downK + d && up[k] <= down[k]) {
                *snake = {down[k], down[k] - k};
                return true;
            }
        }
    }
    return false;
}

VUKDiffItems Comparison::items() const
{
    VUKDiffItems result;
    const qint64 lengthA = m_a.size();
    const qint64 lengthB = m_b.size();
    qint64 a = 0;
    qint64 b = 0;
    while (a < lengthA || b < lengthB) {
        if (a < lengthA && !m_modifiedA[a] && b < lengthB && !m_modifiedB[b]) {
            ++a;
            ++b;
            continue;
        }
        const qint64 startA = a;
        const qint64 startB = b;
        // Removals are taken first, then insertions, so a replacement is one item: "abcd" against
        // "abXd" gives startA 2, changesA 1, startB 2, changesB 1. Once one text is used up, the
        // rest of the other counts as changed.
        while (a < lengthA && (b >= lengthB || m_modifiedA[a]))
            ++a;
        while (b < lengthB && (a >= lengthA || m_modifiedB[b]))
            ++b;
        if (a != startA || b != startB)
            result.append({startA, a - startA, startB, b - startB});
    }
    return result;
}

QString replacePunctuation(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t codePoint = text.at(i).unicode();
        qsizetype width = 1;
        // A surrogate pair is classed as one character, so as punctuation it becomes a single
        // space and the text gets one code shorter. A lone surrogate is looked at by itself.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (QChar::isPunct(codePoint))
            result.append(QLatin1Char(' '));
        else
            result.append(QStringView(text).mid(i, width));
        i += width;
    }
    return result;
}

} // namespace

QString VUKDiff::diffCodesForText(
    const QString &text, bool trimSpace, bool ignoreSpace, bool ignoreCase, bool ignorePunctuation)
{
    Q_UNUSED(ignoreSpace)
    QString result = text;
    if (ignoreCase)
        result = result.toLower();
    // Done before trimming, so that the spaces left by outer punctuation go too: "(abc)" becomes
    // "abc".
    if (ignorePunctuation)
        result = replacePunctuation(result);
    if (trimSpace)
        result = VUKStringExtensions::trim(result);
    return result;
}

VUKDiffItems VUKDiff::diffTextForText(const QString &textA, const QString &textB, bool trimSpace, bool ignoreSpace,
    bool ignoreCase, bool ignorePunctuation)
{
    const QString a = diffCodesForText(textA, trimSpace, ignoreSpace, ignoreCase, ignorePunctuation);
    const QString b = diffCodesForText(textB, trimSpace, ignoreSpace, ignoreCase, ignorePunctuation);
    if (a == b)
        return {};
    Comparison comparison(a, b);
    comparison.run();
    return comparison.items();
}

qint64 VUKDiff::changesA(const VUKDiffItems &items)
{
    qint64 sum = 0;
    for (const VUKDiffItem &item : items)
        sum += item.changesA;
    return sum;
}

qint64 VUKDiff::changesB(const VUKDiffItems &items)
{
    qint64 sum = 0;
    for (const VUKDiffItem &item : items)
        sum += item.changesB;
    return sum;
}
