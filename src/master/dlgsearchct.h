#pragma once
// CDlgSearchCt: how to search the customers (the field, the text, exact
// match or not). It searches nothing itself: the customer register and the
// customer pickers set its members, run it, and after IDOK read them back.

#include "platform/win/dialogbase.h"

class CDlgSearchCt : public CDialogBase
{
public:
    explicit CDlgSearchCt(QWidget *parent = nullptr);

    int m_nItem = 0;        // 0 フリガナ, 1 得意先名, 2 住所, 3 その他
    QString m_strText;
    int m_bExact = 0;

    // The customer field (ClientField) of a radio index and back: 0 reading,
    // 1 name, 2 address, 3 other; any other field gives index 0.
    static int fieldOfItem(int item);
    static int itemOfField(int field);
    // The radio's caption ("フリガナ" for an index outside 1-3).
    static QString itemCaption(int item);

    // The search command of the customer lists: runs the dialog on the
    // caller's last search (its text, its customer field); after 実行 the
    // text is taken, and when it is not empty the field and the exact flag
    // too, and TRUE says to search. 閉じる changes nothing.
    static bool askSearch(QWidget *parent, QString &text, int &field, int &exact);

protected:
    bool OnInitDialog() override;

private:
    void buildLabel();
    void colourExact();

    QString m_strLabel;
};
