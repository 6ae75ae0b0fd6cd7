#pragma once
// 管理 (template 150): the management values of a stored document (ManageInfo,
// columns 15-29 of its index row), written straight into the row under the
// index lock, beside its customer's record.
//
// The caller copies the page's ManageInfo into m_arManage, calls
// setDocument, runs the dialog, and takes m_arManage back when m_bWritten is
// set: it then holds exactly what was written.

#include "platform/core/cp932.h"
#include "platform/win/dialogbase.h"
#include "store/dockind.h"
#include "store/docstore.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class CDlgInformation : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgInformation(QWidget *parent = nullptr);

    // Kind letter (M N O S), whether the document is in its year index, its
    // year and number, the customer and honorific of the page.
    void setDocument(QChar letter, bool stored, const QString &year, const QString &number,
                     const QString &customer, const QString &honorific);

    QStringList m_arManage;      // the working ManageInfo, 15 texts
    bool m_bWritten = false;     // the management values were written in this run
    // The editor page's stored state: the values go only into the page's own
    // row (writeManageInfo), and m_rowWritten is that row as last written.
    const DocStoredState *m_owner = nullptr;
    IndexRow m_rowWritten;

    // The values as the controls hold them now (tests, the caller's checks).
    bool isInfoChanged();
    bool isClientChanged();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy() override;
    void paintEvent(QPaintEvent *e) override;

private:
    void OnBnClickedButtonSave();
    void OnCbnSelchangeComboSubmit();
    void OnBnClickedCheckSales();
    // 封筒印刷: the envelope of the customer as the dialog shows it.
    void OnBnClickedButtonEnvelope();
    // Saves what changed; false when a check refused a field or a write
    // failed (its message shown).
    bool saveInformation(bool infoChanged, bool clientChanged);
    bool writeSkIndexFile();
    // Reads the customer's line and takes its block; false when the file
    // was busy or failed (reported): the dialog then closes.
    bool lookUpClient();
    void showClient();
    bool writeClientFile();
    bool checkClientFields(sjis::ControlsTakenOut &taken);
    // The fields as they may be stored: dates, amounts, the memo. False
    // (message shown, focus on the field) when one is refused.
    bool checkFields(sjis::ControlsTakenOut &taken);
    void showSalesHint();

    bool isInvoice() const { return docKind(m_cHow).tracksPayment; }

    // The management slots of a kind's dialog: table rows in the .cpp.
    struct InfoSlot;
    static std::span<const InfoSlot> infoSlots(QChar letter);

    QChar m_cHow = u'S';
    bool m_bStored = false;
    QString m_strYear;
    QString m_strNo;
    QString m_strClient;
    QString m_strHonor;

    QStringList m_arLoaded;       // what the dialog loaded into its controls
    QStringList m_arWritten;      // what is stored now (the array as opened, then as written)

    // Control members.
    QString m_strSubmit;
    QString m_strCollect;
    QString m_strContract;
    QString m_strPayDate;
    QString m_strPayDue;
    QString m_strPaid;
    QString m_strGranted;
    QString m_strMemo;            // CR LF between lines
    // The customer half.
    enum class ClientState { None, Existing, New };
    ClientState m_clientState = ClientState::None;
    QString m_strClientLine;       // the customer's line as read or written ("" new)
    QStringList m_arClient;        // ClientRecord fields as the controls hold them
    QStringList m_arClientLoaded;  // ... as loaded or last written
    QString m_strClientTail;       // fields after the tenth, kept
    QString m_strBlockKey;
    bool m_bBlock = false;         // this dialog holds the customer's block
    bool m_bClientReadOnly = false;
    QString m_strReading;
    QString m_strPostcode;
    QString m_strAddress;
    QString m_strAddress2;
    QString m_strTel;
    QString m_strFax;
    QString m_strMail;
    QString m_strOther;            // CR LF between lines
    int m_nSales = 0;
    int m_nMade = 0;
    int m_nSlipMade = 0;
};

// Runs the dialog for a document; the ManageInfo values when it wrote them.
// `owner`: the page's stored state (writeManageInfo); `written` receives the
// row as last written.
std::optional<QStringList> runManagementDialog(QWidget *parent, QChar letter, const QStringList &manage,
                                               bool stored, const QString &year, const QString &number,
                                               const QString &customer, const QString &honorific,
                                               const DocStoredState *owner = nullptr, IndexRow *written = nullptr);
