#pragma once
// CDlgSelectClient: the customer picker that pops up at a customer field.
// A click on a customer hands back its name and honorific (IDOK); a name
// typed into the top field comes back however the picker ends (cut to what
// the customer form takes), the name it was given as it came.
//
// CDlgSelectClientB: the party picker of the order page, the same picker
// (loading, search, list, placement) without the typed name: a click on a
// customer hands back its lines as the order's PartyBlock (IDOK); any other
// close hands back nothing.

#include "master/clientlist.h"
#include "platform/win/dialogbase.h"

#include <QColor>
#include <QStringList>

struct ClientRecord;

class CDlgSelectClient : public CDialogBase
{
public:
    explicit CDlgSelectClient(QWidget *parent = nullptr);

    int m_nPosX = -1;     // anchor (screen); -1: none (the list stays empty)
    int m_nPosY = -1;
    int m_nPosDy = 0;
    QString m_strClient;  // in: the field's text; out: the name to take
    QString m_strHonor;   // out: the honorific of the clicked customer
    QString m_strSearchText;
    int m_nSearchField = 0;

    // Every customer: the number of lines, 0 when the file is busy (after
    // the message), -1 when it cannot be read.
    int loadClients();
    // The customers whose field begins with the text (exact: equals it).
    int searchClient(int field, const QString &text, bool exact);

    CClientListDrawS *list() const { return m_list; }

protected:
    // A picker of another template: its list's look and the fields of its rows.
    struct Look {
        QColor background;
        QColor listBackground;
        QList<int> rowFields;                      // the fields of columns 1, 2 ...
        QList<std::pair<QString, int>> columns;    // heading and width of columns 0, 1 ...
    };
    CDlgSelectClient(int templateId, const Look &look, QWidget *parent);
    // The customer of a clicked row is taken; the picker then ends with IDOK.
    virtual void takeCustomer(const ClientRecord &record);

    bool OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent *event) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(int cx, int cy) override;

private:
    void fillRows(const QStringList &lines);
    void choose();
    void takeTypedName();
    void OnBnClickedButtonSearch();

    Look m_look;
    CClientListDrawS *m_list = nullptr;
    QStringList m_lines;
    struct Margin {
        int id;
        QRect start;
    };
    QList<Margin> m_margins;
    QSize m_startSize;
    QString m_strGiven;   // m_strClient as the picker opened
    QString m_strChecked; // the name as last checked: what an edit of it started from
};

class CDlgSelectClientB : public CDlgSelectClient
{
public:
    explicit CDlgSelectClientB(QWidget *parent = nullptr);

    QString m_strResult;   // the PartyBlock of the clicked customer; "" otherwise

    // The block of a customer: "name\r\n〒postcode address\r\naddress 2\r\nTEL tel\r\n".
    static QString partyText(const ClientRecord &record);

protected:
    void takeCustomer(const ClientRecord &record) override;
};
