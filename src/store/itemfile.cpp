#include "itemfile.h"

#include "store/sharedfile.h"
#include "store/textroutines.h"

#include "platform/core/fileops.h"
#include "platform/core/textfile.h"

DocItemRow parseItemLine(const QString &line)
{
    QStringList fields = line.split(u'\t');
    DocItemRow item;
    bool digits = false;
    const int row = leadingInt(fields.first(), &digits);
    item.row = digits ? row : -1;
    fields.removeFirst();
    item.cells = std::move(fields);
    return item;
}

QString itemLine(const DocItemRow &item)
{
    QString line = QString::number(item.row);
    for (const QString &c : item.cells) {
        line += u'\t';
        line += c;
    }
    return line;
}

int unstorableItem(const QList<DocItemRow> &items)
{
    for (int i = 0; i < items.size(); ++i) {
        for (const QString &c : items.at(i).cells) {
            if (c.contains(u'\t') || c.contains(u'\r') || c.contains(u'\n'))
                return i;
        }
    }
    return -1;
}

ItemFileRead readItemFile(const QString &path, QList<DocItemRow> &items)
{
    items.clear();
    // Looked at as a link only when it cannot be read: a link is never
    // read through (the open does not follow it).
    const int kind = platform::checkFileExist(path);
    int error = errno;
    TextFile file;
    bool opened = false;
    if (kind == 1) {
        const auto &unanswered = FileReadSeam::current();
        error = unanswered ? unanswered(path) : 0;
        opened = !error && file.open(path, TextFile::ReadNoLink);
        if (!opened && !error)
            error = errno;
    }
    if (!opened) {
        if (platform::isSymLink(path))
            return ItemFileRead::Link;
        // A share that did not answer says nothing of the file: not "none";
        // nor does one that refused the look (it cannot be read).
        if (platform::isShareNotAnswering(error))
            return ItemFileRead::Unanswered;
        return kind == 0 && isNoSuchFile(error) ? ItemFileRead::Missing : ItemFileRead::Failed;
    }
    QString line;
    while (file.readString(line)) {
        if (!line.isEmpty())
            items.append(parseItemLine(line));
    }
    return ItemFileRead::Read;
}
