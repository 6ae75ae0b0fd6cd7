#pragma once
// Stored documents for the previews: a data store of the test's own, the
// documents the preview reads, and the preview run under a script.

#include "print/dlgprintviewsnmd.h"

#include "render/helper_render.h"
#include "store/helper_store.h"

#include "platform/win/dialogseam.h"
#include "resources/ids/printviewbar.h"
#include "platform/core/cp932.h"
#include "store/basesettings.h"
#include "store/dockind.h"
#include "store/docstore.h"
#include "store/filelock.h"
#include "store/workfolders.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <optional>

// A data store whose documents the preview reads from its files: the year
// index, the item file and the basic settings, written as a Windows
// computer writes them.
class PreviewStore : public TestStore
{
public:
    // Stores a document of the sample's customer (replacing a stored row of
    // the same number); returns its number.
    QString store(QChar letter, PrintDirection direction, const QList<DocItemRow> &items,
                  const std::function<void(QStringList &row)> &edit = {})
    {
        QStringList row = sample::indexRow(letter);
        if (edit)
            edit(row);
        const QString number = row.at(1);
        const DocKind &kind = docKind(letter);
        const QString index = docIndexPath(kind, row.at(2));
        QStringList lines;
        for (const QByteArray &line : readBytes(index).split('\n')) {
            const QString text = sjis::decode(line).remove(u'\r');
            if (!text.isEmpty() && text.split(u'\t').value(1) != number)
                lines << text;
        }
        lines << row.join(u'\t');
        writeBytes(index, windowsLines(lines));

        QStringList itemLines;
        for (const DocItemRow &item : items)
            itemLines << QString::number(item.row) + u'\t' + item.cells.join(u'\t');
        const QString itemPath = docItemPath(kind, row.at(2), number);
        if (items.isEmpty())
            QFile::remove(itemPath);
        else
            writeBytes(itemPath, windowsLines(itemLines));

        writeBytes(getMyCompanyDst(), windowsLines(sample::baseSettings(direction)));
        return number;
    }
    // Stores a statement of an estimate (tax excluded, submitted when
    // `submitted`) through the store's save; returns its number.
    QString storeStatement(PrintDirection direction, const QList<DocItemRow> &items, bool submitted = false)
    {
        Document d = newDocument(docKind(u'D'));
        d.number = QStringLiteral("D26-031501");
        d.year = QStringLiteral("2026");
        d.referenceKind = QStringLiteral("見積");
        d.referenceNumber = QStringLiteral("M26-031501");
        d.customer = QStringLiteral("株式会社テスト商会");
        d.subject = QStringLiteral("事務所改装工事 明細");
        d.lineTotal = QStringLiteral("12,500");
        d.taxMode = 1;
        d.staff = QStringLiteral("佐藤");
        d.manage[kManageSubmit] = submitted ? QStringLiteral("提出済/紙") : kNotSubmitted;
        d.items = items;
        [&] { QVERIFY(saveDocument(d, DocStoredState{false, d.year, d.number}).ok()); }();
        writeBytes(getMyCompanyDst(), windowsLines(sample::baseSettings(direction)));
        return d.number;
    }
    // Another computer holds the year index's lock (until the store goes).
    void holdIndex(QChar letter)
    {
        const QString index = docIndexPath(docKind(letter), QStringLiteral("2026"));
        QVERIFY(lockFile(index));
        m_noWait.emplace([](int) {});
    }

    static PreviewRequest request(QChar letter, const QString &number)
    {
        PreviewRequest r;
        r.m_cHow = letter;
        r.m_strYear = QStringLiteral("2026");
        r.m_strNo = number;
        return r;
    }

private:
    std::optional<platform::PauseSeam::Installer> m_noWait;
};

// The dark pixels of a PDF's first page rendered at 50 dpi (every other
// pixel counted); -1 when poppler cannot render it.
inline int inkOfFirstPage(const QString &pdf)
{
    QTemporaryDir out;
    const QString png = out.filePath(QStringLiteral("p"));
    sample::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                             QStringLiteral("-png"), pdf, png});
    const QImage image(png + QStringLiteral("-1.png"));
    if (image.isNull())
        return -1;
    int inked = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            inked += qGray(image.pixel(x, y)) < 200;
    return inked;
}

// Runs a preview frame on its request; `script` works it, then closes it
// with 閉じる unless it has closed it. The result of the run.
template <class Frame, class Request>
int runFrame(platform::ScriptedDialogs &dialogs, const Request &r, const std::function<void(Frame &)> &script)
{
    dialogs.expect<Frame>([script](Frame &d) {
        script(d);
        if (!d.isEnded())
            d.bar()->pressButton(IDCANCEL);
    });
    Frame dlg;
    static_cast<Request &>(dlg) = r;
    return dlg.DoModal();
}

// The document preview of a request.
inline int runPreview(platform::ScriptedDialogs &dialogs, const PreviewRequest &r,
                      const std::function<void(CDlgPrintViewSNMD &)> &script)
{
    return runFrame<CDlgPrintViewSNMD>(dialogs, r, script);
}
