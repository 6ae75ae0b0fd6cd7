/*
 * Builds TAB-joined index rows with fixed defaults and puts them on disk for the list code to
 * read. A test sets only the values it cares about, then parses the line directly or passes
 * several lines to the index writer, whose returned path lets it check the file later. Columns are
 * set by position, so these positions must match the ones the list code reads.
 */
#pragma once
// Index lines of the list tests, written as a Windows computer writes them.

#include "store/helper_store.h"

#include "platform/core/fileops.h"
#include "store/dockind.h"
#include "store/workfolders.h"

#include <QDir>
#include <QStringList>

struct InvoiceLine {
    // Must stay the first member: tests initialise with the number alone, as in
    // InvoiceLine{"S24-1"}, and the rest keep their defaults.
    QString number = QString();
    QString date = QStringLiteral("05月12日");
    QString amount = QStringLiteral("11,000");
    QString tax = QStringLiteral("1,000");
    // Only rows with "1" here count in the totals and month sums.
    QString booked = QStringLiteral("1");
    QString received = QString();
    QString discount = QString();
    QString cost = QStringLiteral("8,000#0#0#0");
    QString submit = QStringLiteral("まだ");
    QString customer = QStringLiteral("山田商事");
    QString year = QStringLiteral("2024");
    QString taxMode = QStringLiteral("1");

    QString line() const
    {
        // Columns left unset are still joined as empty ones, so a line always has 30 TABs.
        QStringList c(31);
        c[0] = taxMode, c[1] = number, c[2] = year, c[3] = date, c[4] = QStringLiteral("佐藤"), c[5] = customer;
        c[6] = QStringLiteral("様"), c[7] = QStringLiteral("件名") + number, c[8] = amount, c[9] = tax;
        c[10] = amount, c[11] = QStringLiteral("10"), c[12] = cost, c[13] = QStringLiteral("27.3");
        c[15] = booked, c[16] = submit, c[17] = QStringLiteral("未収"), c[19] = received, c[20] = discount;
        return c.join(u'\t');
    }
};

// An estimate, delivery slip or order line: number, date, amount, ManageInfo 5.
inline QString quoteLine(const QString &number, const QString &year, const QString &date, const QString &amount,
                         const QString &contract = QString(), const QString &submit = QStringLiteral("まだ"))
{
    // Tests split this line again and set columns such as 21 and 23, so the width must cover them.
    QStringList c(30);
    c[0] = QStringLiteral("1"), c[1] = number, c[2] = year, c[3] = date, c[4] = QStringLiteral("佐藤");
    c[5] = QStringLiteral("田中工業"), c[6] = QStringLiteral("様"), c[7] = QStringLiteral("工事"), c[8] = amount;
    c[10] = amount, c[12] = QStringLiteral("0#0#0#0"), c[16] = submit, c[20] = contract;
    return c.join(u'\t');
}

// Writes the year index of a kind (its year folder made), CP932 and CR LF.
inline QString writeIndex(const DocKind &kind, const QString &year, const QStringList &lines)
{
    const QString folder = docKindFolder(kind);
    // Without year folders the index lies in the kind's own folder, and the year only goes into
    // the file name call.
    const QString dir = kind.hasYearFolders() ? platform::joinPath(folder, year) : folder;
    QDir().mkpath(dir);
    const QString path = platform::joinPath(dir, kind.indexFileName(year));
    TestStore::writeBytes(path, TestStore::windowsLines(lines));
    return path;
}
