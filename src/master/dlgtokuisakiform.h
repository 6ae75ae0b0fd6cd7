#pragma once
// CDlgTokuisakiForm: one customer of Tokuisaki.dst, new or edited. An
// existing customer is held between computers by the named block of its
// name for as long as the form is open; on another computer's form it is
// read-only. Every save goes through saveClientRecord under the file lock.

#include "platform/win/dialogbase.h"
#include "store/clientfile.h"

#include <QStringList>

class CDlgTokuisakiForm : public CDialogBase
{
public:
    // `record`: the ten fields of the customer (an empty name: a new one).
    // The form writes the values it takes from its controls back into it.
    CDlgTokuisakiForm(QStringList *record, QWidget *parent = nullptr);

    // After DoModal: 1 once a save succeeded; the line's place when the
    // last save inserted or moved it (-1: it kept its place); the values of
    // the last successful save (field 7 with CR LF).
    int m_bSaved = 0;
    int m_nNewIndex = -1;
    QStringList m_snapshot;
    // The customer's line as the caller read it (fields after the tenth
    // included); empty: built from the record.
    QString m_strLine;
    // The line written by the last save (what the file now holds).
    QString m_savedLine;

    bool isEditable() const { return m_editable; }
    bool isModified();
    // FALSE after a message.
    bool writeClientFile();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    QStringList valuesFromControls() const;
    void showSnapshot();
    bool takeValues();
    void checkNameLength();
    void OnBnClickedButtonSave();
    // 封筒印刷: the envelope of the customer as the form shows it.
    void OnBnClickedButtonEnvelope();

    QStringList *m_record;
    QString m_oldLine;        // the customer's line as it was read or last saved
    QString m_blockKey;       // the block this form took, empty: none
    bool m_new = true;
    bool m_editable = true;
};
