#include "testsupport.h"

#include <QTest>

namespace testsupport {

int failUnscriptedBox(const platform::MessageBoxRequest &request)
{
    const QByteArray message =
        QStringLiteral("unscripted message box [%1] %2").arg(request.caption, request.text).toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qFatal("%s", message.constData());
    switch (request.buttons()) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

namespace {
// A test program that has no script of its own still fails every box.
const platform::MessageBoxSeam::Installer g_failUnscripted(failUnscriptedBox);
} // namespace

} // namespace testsupport
