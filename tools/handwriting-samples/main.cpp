// Draws the handwriting palette's sample pictures at build time: each sample's
// letters written in every given handwriting font, side by side, dark ink on
// paper, one PNG a sample, and an index "samples.txt" of "name<TAB>letters"
// lines in the order the samples were given, which the palette reads.
//
//   handwriting-samples --out DIR --font FILE [--font FILE ...] NAME=LETTERS ...
//
// A letter a font lacks is an error rather than a picture in whatever font Qt
// falls back to: a sample in a print font would teach the keyer nothing.
#include <QBuffer>
#include <QCommandLineParser>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kPixelSize = 34;
constexpr int kMargin = 10;
constexpr int kGap = 26; // between one hand and the next
const QColor kInk(0x2b, 0x21, 0x18);
const QColor kPaper(0xf7, 0xf1, 0xe3);

struct Hand {
    QString file;
    QFont font;
    QRawFont raw;
};

int fail(const QString &message)
{
    std::fprintf(stderr, "handwriting-samples: %s\n", qPrintable(message));
    return 1;
}

QImage draw(const QString &letters, const QList<Hand> &hands)
{
    int width = 2 * kMargin + kGap * int(hands.size() - 1);
    int ascent = 0;
    int descent = 0;
    for (const Hand &hand : hands) {
        const QFontMetrics metrics(hand.font);
        width += metrics.horizontalAdvance(letters);
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
    }
    QImage picture(width, ascent + descent + 2 * kMargin, QImage::Format_RGB32);
    picture.fill(kPaper);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(kInk);
    int x = kMargin;
    for (const Hand &hand : hands) {
        painter.setFont(hand.font);
        painter.drawText(x, kMargin + ascent, letters);
        x += QFontMetrics(hand.font).horizontalAdvance(letters) + kGap;
    }
    return picture;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("Folder of the pictures."), QStringLiteral("DIR"));
    const QCommandLineOption font(
        QStringLiteral("font"), QStringLiteral("A handwriting font file."), QStringLiteral("FILE"));
    parser.addOptions({out, font});
    parser.addPositionalArgument(QStringLiteral("samples"), QStringLiteral("NAME=LETTERS, one per picture."));
    parser.process(application);
    if (!parser.isSet(out) || parser.values(font).isEmpty() || parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("usage: --out DIR --font FILE [--font FILE ...] NAME=LETTERS ..."));

    QList<Hand> hands;
    for (const QString &file : parser.values(font)) {
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty())
            return fail(QStringLiteral("%1 is not a font file that can be read").arg(file));
        Hand hand{file, QFont(families.first()), QRawFont(file, kPixelSize)};
        hand.font.setPixelSize(kPixelSize);
        hand.font.setStyleStrategy(QFont::NoFontMerging);
        hands.append(hand);
    }

    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9-]+$"));
    QByteArray index;
    const QString folder = parser.value(out);
    for (const QString &sample : parser.positionalArguments()) {
        const qsizetype equals = sample.indexOf(u'=');
        const QString name = sample.left(equals);
        const QString letters = sample.mid(equals + 1);
        if (equals < 0 || !plainName.match(name).hasMatch() || letters.trimmed().isEmpty())
            return fail(QStringLiteral("\"%1\" is not NAME=LETTERS with a name of a-z, 0-9 and -").arg(sample));
        for (const Hand &hand : hands) {
            for (const QChar letter : letters) {
                if (!letter.isSpace() && !hand.raw.supportsCharacter(letter))
                    return fail(QStringLiteral("%1 has no \"%2\" (sample %3)").arg(hand.file, letter, name));
            }
        }
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        QByteArray png;
        QImage picture = draw(letters, hands);
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        if (png.isEmpty() || !write(path, png))
            return fail(QStringLiteral("%1 cannot be written").arg(path));
        index += name.toUtf8() + '\t' + letters.toUtf8() + '\n';
    }
    if (!write(folder + QStringLiteral("/samples.txt"), index))
        return fail(QStringLiteral("%1/samples.txt cannot be written").arg(folder));
    return 0;
}
