/*
 * Builds the data that the renderers draw from and looks up the seal and stamp settings of a
 * document kind. makePrintDocData turns the stored items into a list indexed by row, then derives
 * the direction and, from both, the page count. The settings functions go from a letter to a path
 * or profile key; an empty one means there is nothing to read and is no error.
 */
#include "printdocdata.h"

#include "platform/core/fileops.h"
#include "platform/core/textfile.h"
#include "store/sealimages.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

namespace {

// Far beyond the rows any editor writes (a few hundred): a larger index is a
// damaged line and must not make the reader reserve memory for it.
constexpr int kMaxItemRowIndex = 65535;

} // namespace

QString PrintDocData::itemField(int r, int f) const
{
    // A gap in the list is an empty row, whose value(f) is "" just as for a row out of range.
    return r >= 0 && r < itemRows.size() ? itemRows.at(r).value(f) : QString();
}

bool PrintDocData::hasItemRow(int r) const
{
    // A stored row holds at least its index, so it counts even when its cells are blank.
    return r >= 0 && r < itemRows.size() && !itemRows.at(r).isEmpty();
}

PrintView paperView(int dpi)
{
    PrintView view;
    // At 300 dpi one pixel is 2.0 page units.
    view.deviceScale = 600.0 / dpi;
    return view;
}

PrintDocData makePrintDocData(const Document &doc, const QStringList &baseSettings)
{
    PrintDocData d;
    d.doc = doc;
    d.baseSettings = baseSettings;
    // Padding lets later code index all 41 lines; a longer list is kept whole.
    while (d.baseSettings.size() < 41)
        d.baseSettings << QString();

    int last = -1;
    for (const DocItemRow &item : doc.items)
        if (item.row >= 0 && item.row <= kMaxItemRowIndex)
            last = std::max(last, item.row);
    if (last < 0) {
        d.lastRowIndex = 0;
    } else {
        // Rows come in pairs: a last index of 4 becomes 5 and gives six elements. The limit is odd
        // itself, so rounding never passes it.
        d.lastRowIndex = last % 2 == 0 ? last + 1 : last;
        d.itemRows.resize(d.lastRowIndex + 1);
        for (const DocItemRow &item : doc.items) {
            // The same test as in the first pass, which keeps the index inside the resized list.
            if (item.row < 0 || item.row > kMaxItemRowIndex)
                continue;
            QStringList fields{QString::number(item.row)};
            for (int c = 0; c < 5; ++c)
                fields << item.cells.value(c);
            // When two items carry the same row index, the later one wins.
            d.itemRows[item.row] = fields;
        }
    }
    d.direction = printDirectionOf(d.baseSettings, doc.letter);
    d.pageCount = pageCountFor(d.lastRowIndex, d.direction, doc.letter);
    d.copyFlag = doc.isSubmitted() ? 1 : 0;
    return d;
}

QString sealFrameSettingPath(QChar letter, PrintPurpose purpose)
{
    const DocKind *kind = findDocKind(letter);
    // The cover's path depends on sealKey too, not on coverSealKey.
    if (!kind || kind->sealKey.isEmpty())
        return QString();
    return purpose == PrintPurpose::Cover ? coverPrintSettingsPath(*kind) : docPrintSettingsPath(*kind);
}

QString stampFlagsKey(QChar letter, PrintPurpose purpose)
{
    const DocKind *kind = findDocKind(letter);
    if (!kind)
        return QString();
    return purpose == PrintPurpose::Cover ? kind->coverSealKey : kind->sealKey;
}

bool readSealFrameSetting(QChar letter, SealFrameSetting &setting, QString *error, PrintPurpose purpose)
{
    // Reset first, so the caller keeps no old values whatever the outcome; a file of one line
    // leaves frameCount at 0.
    setting = SealFrameSetting();
    const QString path = sealFrameSettingPath(letter, purpose);
    if (path.isEmpty() || platform::checkFileExist(path) == 0)
        return true;
    TextFile file;
    if (!file.open(path, TextFile::Read)) {
        if (error)
            *error = QStringLiteral("%1\n社印・検印枠の設定を読み込めません。").arg(path);
        return false;
    }
    QString line;
    if (file.readString(line))
        setting.sealChoice = leadingInt(line);
    if (file.readString(line))
        setting.frameCount = leadingInt(line);
    return true;
}

QString readStampFlags(QChar letter, PrintPurpose purpose)
{
    const QString key = stampFlagsKey(letter, purpose);
    return key.isEmpty() ? QString() : GetProfileString(kSecKenin, key);
}

QString sealImagePath(int sealChoice)
{
    return getSealImagePath(sealChoice);
}

QString stampImagePath(int number)
{
    return platform::joinPath(workPaths().personalInf, QStringLiteral("%1%2.JPG").arg(kStampImageStem).arg(number));
}
