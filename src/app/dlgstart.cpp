/*
 * Shows the splash picture and the version box. The splash sizes itself to its bitmap and lives on
 * a timer that painting starts: no paint, no timer, and its end is an ordinary IDOK. The version
 * box fills its items with texts from static functions, which can be used without opening it.
 */
#include "app/dlgstart.h"

#include "platform/core/apptitle.h"
#include "platform/draw/fonts.h"
#include "resources/bitmaps.h"
#include "resources/ids/aboutdlg.h"
#include "resources/ids/dlgstart.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kSplashTimer = 1;
constexpr int kSplashMs = 1000;
} // namespace

CDlgStart::CDlgStart(QWidget *parent) : CDialogBase(IDD_START, parent) {}

bool CDlgStart::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    m_bitmap = resources::loadBitmap(207);
    // Stands in when Qt reports no primary screen, so that the position can still be worked out.
    QRect desktop(0, 0, 1024, 768);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        desktop = s->geometry();
    // A third of the way down, not centred.
    const QSize b = m_bitmap.size();
    // A third of the free height goes above the picture. On a 1920 x 1080 screen a 600 x 300
    // picture lands at x = 660, y = 260; centring would give y = 390.
    MoveWindow(QRect(desktop.x() + (desktop.width() - b.width()) / 2,
                     desktop.y() + (desktop.height() - b.height()) / 3, b.width(), b.height()));
    return true;
}

void CDlgStart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_bitmap);
    // The picture stays a full second after its last repaint.
    SetTimer(kSplashTimer, kSplashMs);
}

void CDlgStart::OnTimer(int id)
{
    if (id == kSplashTimer)
        EndDialog(IDOK);
}

void CDlgStart::OnDestroy()
{
    // Keeps a timer that is still running from firing after the window has gone.
    KillTimer(kSplashTimer);
}

CAboutDlg::CAboutDlg(QWidget *parent) : CDialogBase(IDD_ABOUTBOX, parent) {}

QString CAboutDlg::titleLine()
{
    return kAppTitle + QStringLiteral("　業務書類作成システム　Linux版");
}

QString CAboutDlg::versionLine()
{
    return QStringLiteral("Version 1.0.0　　Copyright (C) ") + kAppTitle + QStringLiteral("開発チーム");
}

bool CAboutDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(240, 255, 230));
    if (auto *icon = itemAs<QLabel>(IDC_ABOUT_ICON))
        icon->setPixmap(QPixmap::fromImage(resources::iconImage(128, 32)));
    setItemText(IDC_ABOUT_TITLE, titleLine());
    if (QWidget *line = item(IDC_ABOUT_VERSION))
        line->setFont(platform::pointFont(QStringLiteral("MS UI Gothic"), 90, platform::screenDpiY()));
    setItemText(IDC_ABOUT_VERSION, versionLine());
    return true;
}
