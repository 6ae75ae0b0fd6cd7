#include "fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <cmath>

namespace platform {

namespace {

// Face names compared without width variants, blanks or case:
// "ＭＳ Ｐゴシック", "MS Pゴシック" and "ＭＳＰ ゴシック" are one key.
QString faceKey(const QString &face)
{
    QString k = face.normalized(QString::NormalizationForm_KC).toLower();
    k.remove(QLatin1Char(' '));
    k.remove(QChar(0x3000));
    return k;
}

const QHash<QString, FaceInfo> &faceTable()
{
    static const QHash<QString, FaceInfo> t = [] {
        // libharu 2.3 names the Mincho "MS-Mincho"; older releases (and the
        // files written with them) say "MS-Mincyo": both are faces here.
        const FaceInfo gothic{QStringLiteral("IPAGothic"), "MS-Gothic"};
        const FaceInfo pgothic{QStringLiteral("IPAPGothic"), "MS-PGothic"};
        const FaceInfo mincho{QStringLiteral("IPAMincho"), "MS-Mincho"};
        const FaceInfo pmincho{QStringLiteral("IPAPMincho"), "MS-PMincho"};
        const struct { const char *face; const FaceInfo *info; } rows[] = {
            {"ＭＳ ゴシック", &gothic},   {"MS Gothic", &gothic},
            {"ＭＳ Ｐゴシック", &pgothic}, {"MS PGothic", &pgothic},
            {"MS UI Gothic", &pgothic},  {"MS Shell Dlg", &pgothic},
            {"MS Shell Dlg 2", &pgothic}, {"MS Sans Serif", &pgothic},
            {"System", &pgothic},        {"Meiryo", &pgothic},
            {"メイリオ", &pgothic},        {"Meiryo UI", &pgothic},
            {"ＭＳ 明朝", &mincho},       {"MS Mincho", &mincho},
            {"ＭＳ Ｐ明朝", &pmincho},     {"MS PMincho", &pmincho},
            {"IPAGothic", &gothic},      {"IPAPGothic", &pgothic},
            {"IPAMincho", &mincho},      {"IPAPMincho", &pmincho},
            {"MS-Gothic", &gothic},      {"MS-PGothic", &pgothic},
            {"MS-Mincho", &mincho},      {"MS-PMincho", &pmincho},
            {"MS-Mincyo", &mincho},      {"MS-PMincyo", &pmincho},
        };
        QHash<QString, FaceInfo> h;
        for (const auto &r : rows)
            h.insert(faceKey(QString::fromUtf8(r.face)), *r.info);
        return h;
    }();
    return t;
}

QFont baseFont(const QString &face, int weight, bool italic)
{
    const QString family = mappedFamily(face);
    QFont f(family);
    // A face we do not know still gets Japanese glyphs from the fallback.
    // The faces we map to hold the same characters as the fallback: naming
    // it beside them would only make the installed fonts sort their
    // fallbacks up front for every script, which text they have glyphs for
    // never needs.
    if (faceInfo(face))
        f.setFamilies({family});
    else
        f.setFamilies({family, QStringLiteral("IPAPGothic")});
    f.setWeight(QFont::Weight(qBound(100, weight <= 0 ? 400 : weight, 900)));
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

const FaceInfo *faceInfo(const QString &face)
{
    const auto &t = faceTable();
    const auto it = t.constFind(faceKey(face));
    return it == t.constEnd() ? nullptr : &*it;
}

QString mappedFamily(const QString &windowsFace)
{
    const FaceInfo *info = faceInfo(windowsFace);
    return info ? info->family : windowsFace;
}

QByteArray pdfFontName(const QString &face, int weight, bool italic)
{
    const FaceInfo *info = faceInfo(face);
    QByteArray name = info ? info->pdfFont : QByteArray("MS-PGothic");
    const bool bold = weight >= 600;
    if (bold && italic)
        name += ",BoldItalic";
    else if (bold)
        name += ",Bold";
    else if (italic)
        name += ",Italic";
    return name;
}

int screenDpiY()
{
    if (qGuiApp) {
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const int dpi = qRound(s->logicalDotsPerInchY());
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long p = static_cast<long long>(a) * b;
    long long d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    const long long q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    return static_cast<int>(q);
}

QFont pointFont(const QString &face, int tenthsOfPoint, int dpiY, int weight, bool italic)
{
    return pixelFont(face, -mulDiv(tenthsOfPoint, dpiY, 720), weight, italic);
}

QFont pixelFont(const QString &face, int height, int weight, bool italic)
{
    QFont f = baseFont(face, weight, italic);
    if (height == 0)
        height = -12;
    if (height < 0) {
        f.setPixelSize(std::max(1, -height));
        return f;
    }
    // Cell height: scale the em so that ascent + descent fill the cell.
    QFont probe = f;
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe);
    const qreal cell = fm.ascent() + fm.descent();
    const int em = cell > 0 ? int(std::floor(height * 1000.0 / cell + 0.5)) : height;
    f.setPixelSize(std::max(1, em));
    return f;
}

QFont dialogFont(const QString &face, int points)
{
    return pointFont(face, points * 10, screenDpiY());
}

} // namespace platform
