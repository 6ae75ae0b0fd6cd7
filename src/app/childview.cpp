/*
 * Owns the document pages and switches between them through one table, m_pages, indexed by page
 * number and filled in the constructor. OnCreate loads the settings, hands the editors their
 * defaults, creates the pages and ends in showPage, which from then on decides the visible page.
 * The lists call back through ListPageHost: opening or starting a document first lets the editor
 * ask about unsaved work, then resets it, reads the chosen document if there is one, and shows the
 * editor.
 */
#include "app/childview.h"

#include "app/busyboxes.h"
#include "app/solbeckapp.h"
#include "controls/displaysettings.h"
#include "store/basesettings.h"
#include "store/lan.h"
#include "store/textroutines.h"
#include "store/workfolders.h"
#include "resources/ids/editorpagecontrols.h"

#include <QResizeEvent>

CChildView::CChildView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // Each page files itself under the number its own kind gives, so the order of these lists does
    // not matter. The numbers must be distinct and cover the whole table, because later loops use
    // every entry without a null check.
    for (CEditorPage *e : {static_cast<CEditorPage *>(&m_dlgSeikyu), static_cast<CEditorPage *>(&m_dlgNohin),
                           static_cast<CEditorPage *>(&m_dlgMitumori), static_cast<CEditorPage *>(&m_dlgDetail),
                           static_cast<CEditorPage *>(&m_dlgOrder), static_cast<CEditorPage *>(&m_dlgReceipt)})
        m_pages[e->kind().editorPage] = e;
    for (CListPage *l : {static_cast<CListPage *>(&m_dlgMgSeikyu), static_cast<CListPage *>(&m_dlgMgNohin),
                         static_cast<CListPage *>(&m_dlgMgMitumori), static_cast<CListPage *>(&m_dlgMgDetail),
                         static_cast<CListPage *>(&m_dlgMgOrder), static_cast<CListPage *>(&m_dlgMgReceipt)})
        m_pages[l->kind().listPage] = l;
    ListPageHost host;
    host.openDocument = [this](const DocKind &kind, const QString &year, const QString &number) {
        return openDocument(kind, year, number);
    };
    host.newDocument = [this](const DocKind &kind) {
        const int page = editorKind(kind.letter).editorPage;
        CEditorPage *editor = editorPage(page);
        // Nothing unsaved in the editor is dropped without its question.
        if (!editor->askSave())
            return;
        editor->newDocument(true, true);
        showPage(page, true);
    };
    host.showWorkers = [this](const QStringList &lines, QChar mode) {
        // The dialog keeps a reference to lines, which is sound because DoModal runs to its end
        // inside this call.
        CDlgJob(this, lines, char(mode.unicode())).DoModal();
    };
    // List pages sit on the odd numbers, which is what makes the cast valid. The table has to be
    // filled before this loop.
    for (int p = 1; p < kPageCount; p += 2)
        static_cast<CListPage *>(m_pages[p])->setHost(host);
}

ListPageHost::Open CChildView::openDocument(const DocKind &kind, const QString &year, const QString &number)
{
    const int page = editorKind(kind.letter).editorPage;
    CEditorPage *editor = editorPage(page);
    // The list drops nothing the editor holds unsaved.
    if (!editor->askSave())
        return ListPageHost::Stayed;
    // The reset comes only after askSave has agreed; a refusal above returns Stayed with the
    // editor untouched.
    editor->newDocument(false, true);
    // A stand-in read (tests) tells no status: its failure is the list's to say.
    DocLoadStatus status = DocLoadStatus::RowMissing;
    const bool read =
        m_readDocument ? m_readDocument(editor, year, number) : editor->readDocument(year, number, &status);
    if (!read) {
        // A failed read may have filled part of the editor, so it is reset again. showPage is not
        // reached, and the page on screen stays as it was.
        editor->newDocument(false, true);
        return ListPageHost::notLoaded(status);
    }
    showPage(page, false);
    return ListPageHost::Opened;
}

CChildView::~CChildView() = default;

CDialogBase *CChildView::page(int p) const
{
    return p >= 0 && p < kPageCount ? m_pages[p] : nullptr;
}

CEditorPage *CChildView::editorPage(int p) const
{
    const DocKind *kind = docKindOfPage(p);
    // The comparison turns away list pages: an odd number can never equal its kind's even
    // editorPage, so the cast is made for editors only.
    return kind && editorKind(kind->letter).editorPage == p ? static_cast<CEditorPage *>(m_pages[p]) : nullptr;
}

CEditorPage *CChildView::editorOf(QChar letter) const
{
    const DocKind *kind = findDocKind(letter);
    return kind ? editorPage(editorKind(kind->letter).editorPage) : nullptr;
}

int CChildView::startPage(const QString &line)
{
    const DocKind *kind = docKindOfStartPage(line);
    // A line that names no kind falls back to 'S'. The result is the kind's list page, not its
    // editor.
    return listKind((kind ? *kind : docKind(u'S')).letter).listPage;
}

void CChildView::copyDefaults()
{
    const QStringList &b = *baseSettings();
    const QString taxRate = b.value(BaseTaxRate);
    const int taxRound = leadingInt(b.value(BaseTaxRounding));
    const int lineRound = leadingInt(b.value(BaseLineRounding));
    for (const DocKind &k : docKinds()) {
        CEditorPage *e = editorPage(editorKind(k.letter).editorPage);
        // Starts from the editor's present defaults and overwrites only what the kind uses, so a
        // kind without tax, for instance, keeps its own tax values. A negative taxModeLine means
        // there is no settings line to read.
        CEditorPage::Defaults d = e->defaults();
        if (k.hasTax) {
            d.taxRate = taxRate;
            d.taxRounding = taxRound;
        }
        if (k.hasLineItems)
            d.lineRounding = lineRound;
        if (k.taxModeLine >= 0)
            d.taxMode = leadingInt(b.value(k.taxModeLine));
        if (k.takesDateNotation)
            d.dateNotation = leadingInt(b.value(BaseDateNotation));
        e->setDefaults(d);
    }
}

bool CChildView::OnCreate()
{
    // Also releases the blocks this computer left behind.
    if (!createDataFolders())
        return false;
    readDisplaySettings();
    loadBaseSettings();
    // Needs the base settings loaded just above, since it reads its values from them.
    copyDefaults();
    for (int p = 0; p < kPageCount; ++p)
        page(p)->Create(this);
    m_bCreated = true;
    // Every page starts hidden, so the start page hears that it is shown and
    // loads its year like any page shown later.
    for (CDialogBase *p : m_pages) {
        p->setGeometry(rect());
        p->setVisible(false);
    }
    showPage(startPage(baseSettingsLine(BaseStartPage)), false);
    return true;
}

void CChildView::showPage(int pageNo, bool isNew)
{
    CDialogBase *shown = page(pageNo);
    // A number outside the table, such as -1 or 12, leaves here before the current page number or
    // any block is changed.
    if (!shown)
        return;
    const QString arrow = GetProfileInt(kSecSet, QStringLiteral("CellDirect"), 0) == 0 ? QStringLiteral("→")
                                                                                          : QStringLiteral("↓");
    // Set before the pages are switched, so anything run by the switch below already gets the new
    // number from currentPage().
    m_nPage = pageNo;

    if (CEditorPage *editor = editorPage(pageNo)) {
        const EditorKind &kind = editor->kind();
        if (kind.doc.hasLineItems) {
            editor->items().refreshSaveUndo();
            editor->enableItem(IDC_UNDO, false);
            editor->enableItem(IDC_REDO, false);
            editor->setItemText(IDC_CELL_DIRECTION, arrow);
            if (editor->items().isFolded())
                editor->items().unfold();
        }
        // The order page names its own form.
        if (!kind.setsOwnCaption)
            editor->setItemText(IDC_INPUT_GROUP,
                                kind.doc.name + (isNew ? QStringLiteral(" 新規作成") : QStringLiteral(" 編集")));
        // A new document and a list page both call LAN_ClearBlock; only an opened document skips
        // it, because clearing would drop the block it now relies on.
        if (isNew) {
            editor->enableItem(IDC_NEW_DOCUMENT, false);
            editor->enableItem(IDC_SYNC, false);
            editor->showItem(IDC_WORKING_MARK, false);
            LAN_ClearBlock(false);
        } else {
            // The editor has just taken the block of the document it opened.
            editor->enableItem(IDC_NEW_DOCUMENT, true);
        }
    } else {
        LAN_ClearBlock(false);
    }

    for (int p = 0; p < kPageCount; ++p) {
        // isHidden() tells the page's own state even while the main window is not on screen, where
        // isVisible() would be false for all pages. Showing the current page again changes nothing
        // and sends no OnShowWindow. Going from page 5 to page 2 shows 2 first, then hides 5 and
        // tells that list.
        const bool was = !m_pages[p]->isHidden();
        const bool now = m_pages[p] == shown;
        if (was == now)
            continue;
        m_pages[p]->setVisible(now);
        // A list page hears when it is hidden or shown, as a window does.
        if (p % 2 == 1)
            static_cast<CListPage *>(m_pages[p])->OnShowWindow(now);
    }
    CSolbeckApp::showFolderStatus();
}

void CChildView::setListYear(const DocKind &kind, const QString &year)
{
    m_strListYear[docKindIndex(kind)] = year;
}

QString CChildView::takeListYear(const DocKind &kind)
{
    return std::exchange(m_strListYear[docKindIndex(kind)], QString());
}

void CChildView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt may deliver a resize before OnCreate has created the pages. Nothing is lost by skipping
    // it, as OnCreate sets every page's geometry itself.
    if (!m_bCreated)
        return;
    // Hidden pages too, so that a page shown later already fits.
    for (CDialogBase *p : m_pages)
        p->setGeometry(rect());
}

void CChildView::paintEvent(QPaintEvent *)
{
    // The pages cover the view.
}
