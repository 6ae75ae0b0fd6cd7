// The pick list box of the pick-list pop-ups and the 3-D bar of the sales
// graph.
#include "controls/graphbar.h"
#include "controls/mylistbox.h"
#include "platform/win/dialogbase.h"
#include "platform/win/dialogseam.h"

#include <QtTest>

namespace {

// Two separate controls are tested here. The list box is put into a small pop-up built from a text
// template: a full click on an entry writes its text to the pop-up's result and ends it with IDOK,
// while a lone release or a click on an empty list does neither. The bar is drawn into a recording
// context, and its three faces are compared point by point.
constexpr int kList = 1112;   // the template's list box

// The list box id must equal kList, since the constructor looks the control up by it.
const char *const kPopup = R"DLG(dialog 903 ""
size 100 120
font "MS UI Gothic" 9
style popup border
1112 listbox "" 0 0 100 100 vscroll notify
2 button "閉じる" 0 104 40 14
)DLG";

// Stands in for a dialog that owns the result: the list box writes the chosen text through
// m_pResult into the member result. The list box must be replaced before the entries are added,
// because they go into the new control.
class PickPopup : public CDialogBase
{
public:
    explicit PickPopup(const QStringList &entries) : CDialogBase(popupTemplate())
    {
        list = replaceItem<CMyListBox>(kList);
        list->m_pResult = &result;
        for (const QString &e : entries)
            list->AddString(e);
    }
    // Static because it runs for the base class's constructor, when no member exists yet. A
    // template that does not parse stops the program, as no test could go on without it.
    static resources::DialogTemplate popupTemplate()
    {
        resources::DialogTemplate t;
        QString error;
        if (!resources::DialogTemplate::parse(QString::fromUtf8(kPopup), &t, &error))
            qFatal("%s", qPrintable(error));
        return t;
    }
    // In viewport coordinates, so clicks must be sent to the viewport; the row must exist.
    QPoint entryPoint(int row) const { return list->visualItemRect(list->item(row)).center(); }

    CMyListBox *list = nullptr;
    QString result;
};

} // namespace

class TstPickBox : public QObject
{
    Q_OBJECT
private slots:
    void oneClickChooses();
    void releaseWithoutPressChoosesNothing();
    void emptyListChoosesNothing();
    void barStandsOnTheBaseLine();
};

void TstPickBox::oneClickChooses()
{
    platform::ScriptedDialogs dialogs;
    // Has to be registered before DoModal, which blocks until the pop-up ends. The click on row 1
    // is what ends it.
    dialogs.expect<PickPopup>([](PickPopup &d) {
        QTest::mouseClick(d.list->viewport(), Qt::LeftButton, {}, d.entryPoint(1));
    });
    PickPopup popup({QStringLiteral("個"), QStringLiteral("式"), QStringLiteral("本")});
    QCOMPARE(popup.DoModal(), int(IDOK));
    QCOMPARE(popup.result, QStringLiteral("式"));
}

void TstPickBox::releaseWithoutPressChoosesNothing()
{
    PickPopup popup({QStringLiteral("個"), QStringLiteral("式")});
    popup.show();
    // Even with an entry already current, a release alone must not choose it.
    popup.list->SetCurSel(0);
    // The second release of the double click that opened the pop-up.
    QTest::mouseRelease(popup.list->viewport(), Qt::LeftButton, {}, popup.entryPoint(0));
    QVERIFY(!popup.isEnded());
    QCOMPARE(popup.result, QString());
    // A later click on an entry chooses it and ends the pop-up.
    QTest::mouseClick(popup.list->viewport(), Qt::LeftButton, {}, popup.entryPoint(1));
    QVERIFY(popup.isEnded());
    QCOMPARE(popup.endResult(), int(IDOK));
    QCOMPARE(popup.result, QStringLiteral("式"));
}

void TstPickBox::emptyListChoosesNothing()
{
    PickPopup popup({});
    popup.show();
    // There is no entry to aim at, so the click goes to a fixed point in the empty area.
    QTest::mouseClick(popup.list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(!popup.isEnded());
    QCOMPARE(popup.result, QString());
}

void TstPickBox::barStandsOnTheBaseLine()
{
    CGraphBar3D bar;
    bar.m_crFront = QColor(0, 200, 200);
    bar.m_crSide = QColor(0, 180, 180);
    bar.m_crTop = QColor(150, 200, 200);
    bar.m_crPen = QColor(0, 150, 0);
    CRecordingDC dc(96, false);
    // Kept to show at the end that DrawBar puts back the pen and brush it found.
    const DcPen pen = dc.currentPen();
    const DcBrush brush = dc.currentBrush();
    bar.DrawBar(dc, 100, 999, 50);

    const auto calls = dc.calls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.at(0).op, QStringLiteral("Rectangle"));
    // QRect's two-point form includes both corners, so the front is 10 wide and 44 high.
    QCOMPARE(calls.at(0).rect, QRect(QPoint(100, 326), QPoint(109, 369)));   // rows 326 to 370 (excluded)
    QCOMPARE(calls.at(0).brush.colour, QColor(0, 200, 200));
    // The upper edge of the top is the front's upper edge moved 6 right and 6 up: (100, 326)
    // becomes (106, 320).
    QCOMPARE(calls.at(1).points, QPolygon({QPoint(100, 326), QPoint(106, 320), QPoint(116, 320), QPoint(110, 326)}));
    QCOMPARE(calls.at(1).brush.colour, QColor(150, 200, 200));
    // The side starts on the front's last column, 109, and both its upright edges are 42 long: 327
    // to 369 and 320 to 362.
    QCOMPARE(calls.at(2).points, QPolygon({QPoint(109, 327), QPoint(116, 320), QPoint(116, 362), QPoint(109, 369)}));
    QCOMPARE(calls.at(2).brush.colour, QColor(0, 180, 180));
    for (const auto &c : calls)
        QCOMPARE(c.pen, (DcPen{PS_SOLID, 1, QColor(0, 150, 0)}));
    QCOMPARE(dc.currentPen(), pen);
    QCOMPARE(dc.currentBrush(), brush);
}

QTEST_MAIN(TstPickBox)
#include "tst_pickbox.moc"
