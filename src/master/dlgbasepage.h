#pragma once
// What the pages of the basic settings (CDlgBase) share, and the hook of
// their sample view.

#include "platform/core/seam.h"
#include "platform/win/dialogbase.h"

#include <QStringList>

#include <functional>

class CDlgBase;

// The sample view (目安表示) of the company block that pages 1 and 2 open:
// the eight company lines and the page's ten sample settings (elements 5 and
// 9 may be changed in place). The application installs the preview's.
using SampleViewSeam =
    platform::Seam<struct SampleViewTag, std::function<void(QWidget *parent, QStringList &lines, QStringList &setting)>>;
void runSampleViewHook(QWidget *parent, QStringList &lines, QStringList &setting);

// What the pages share: a page of CDlgBase, its colours, Esc closing the
// whole dialog, and the number fields that take only a number.
class CDlgBasePage : public CDialogBase
{
public:
    CDlgBasePage(int templateId, CDlgBase *owner);

    // The number field's text, when it holds a number as the settings file
    // takes it (empty is allowed and means 0). Otherwise the text it last
    // held that was valid is put back, the refusal shown and the field
    // focused again; false.
    bool checkNumberField(int id);
    // The check at saving: the text stays as typed; on a refusal the page
    // is brought to the front with the field focused.
    bool acceptNumberField(int id);
    void setPageFont(int id, const QString &face, int tenths);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;          // Esc on a page closes the dialog
    // Declares an edit as a number field: the input method off, checked
    // when it loses the focus. `lastValid` keeps the text last accepted.
    void numberField(int id, QString *lastValid, bool nonNegative = false);
    bool refuse(int id, const QString &text, const QString &caption);

    CDlgBase *m_pOwner;

private:
    struct NumberField {
        int id;
        QString *lastValid;
        bool nonNegative;
    };
    const NumberField *numberFieldOf(int id) const;
    bool takeNumberField(int id, bool saving);
    QString numberProblem(const NumberField &f, const QString &text) const;

    QList<NumberField> m_numberFields;
    bool m_checking = false;
};

