#pragma once
// A stored document of a kind, from the Windows fixture store
// (tests/data/docstore), opened on its editor page as a user finds it: open
// to change, submitted (its row as a Windows computer leaves it after 提出),
// or held by another computer.

#include "app/helper_app.h"
#include "helper_editors.h"

#include "store/docstore.h"
#include "store/lan.h"

enum class StoredState { Open, Submitted, Held };

// The fixture store's year, and the time the tests run at.
inline const QString kStoredYear = QStringLiteral("2026");

// A stored document of each kind that nothing holds, and the column of its
// submission state.
struct StoredRow {
    QChar letter;
    const char *number;
    int submitColumn;
};
inline const StoredRow kStoredRows[] = {
    {u'S', "S26-121402", 16}, {u'N', "N26-121301", 16}, {u'M', "M26-121201", 16},
    {u'O', "C26-121101", 16}, {u'D', "D26-121401", 7},  {u'R', "R26-121401", 12},
};

inline const StoredRow &storedRowOf(QChar letter)
{
    for (const StoredRow &r : kStoredRows)
        if (r.letter == letter)
            return r;
    return kStoredRows[0];
}

// Opens the kind's stored document on its page in the state asked for;
// null when it does not open so.
inline CEditorPage *openStored(AppFixture &f, QChar letter, StoredState state)
{
    const DocKind &kind = docKind(letter);
    const StoredRow &row = storedRowOf(letter);
    const QString number = QString::fromUtf8(row.number);
    copyFixtureKind(f.dataFolder(), kind.folder);
    if (state == StoredState::Submitted) {
        QFile file(docIndexFile(kind, kStoredYear));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (QByteArray &l : lines) {
            QList<QByteArray> cols = l.split('\t');
            if (cols.size() > row.submitColumn && sjis::decode(cols.at(1)) == number) {
                cols[row.submitColumn] = sjis::encode(QStringLiteral("提出済"));
                l = cols.join('\t');
            }
        }
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        file.write(lines.join('\n'));
    }
    if (state == StoredState::Held)
        f.holdBlockElsewhere(documentBlockKey(letter, kStoredYear, number), QStringLiteral("PC2"));
    CEditorPage *p = f.view()->editorPage(editorKind(letter).editorPage);
    f.view()->showPage(editorKind(letter).editorPage, false);
    p->newDocument(false, false);
    if (!p->readDocument(kStoredYear, number) || p->isLocked() != (state != StoredState::Open))
        return nullptr;
    return p;
}
