#pragma once
// CDlgTokuisakiRegist ("得意先情報（共有）"): the customers of Tokuisaki.dst
// listed, searched, registered, edited, deleted and written to a CSV file.
// It takes no named block: every read and rewrite holds the file's lock and
// each customer's form holds the customer's block.

#include "master/clientlist.h"
#include "platform/win/dialogbase.h"

#include <QStringList>

class CDlgTokuisakiRegist : public CDialogBase
{
public:
    explicit CDlgTokuisakiRegist(QWidget *parent = nullptr);

    // Every customer into the list: their number, -1 when the file could
    // not be read (the list then keeps its rows).
    int showAll();
    // The customers that match the last search: their number, or -1.
    int searchClient();

    bool isSearchView() const { return m_bSearchView; }
    int customerCount() const { return m_nCount; }
    CClientListHeadS *list() const { return m_list; }
    // The stored line of each row shown.
    const QStringList &rowLines() const { return m_lines; }

    void OnBnClickedButtonNew();
    void OnBnClickedButtonEdit();
    void OnBnClickedButtonDelete();
    void OnBnClickedButtonSearch();
    void OnBnClickedButtonShowAll();
    void writeCsvFile();

    // The last search.
    QString m_strSearchText;
    int m_nSearchField = 0;
    int m_bExact = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnSize(int cx, int cy) override;

private:
    void fillRows(const QStringList &lines);
    int selectedRow() const;
    void setStatus(const QString &text);
    void showCountStatus();
    void tellShowAllNeeded(const QString &text, const QString &caption);
    void contextMenu();

    CClientListHeadS *m_list = nullptr;
    QStringList m_lines;
    int m_nCount = 0;
    bool m_bSearchView = false;
    struct Margin {
        int id;
        QRect start;
    };
    QList<Margin> m_margins;
    QSize m_startSize;
};
