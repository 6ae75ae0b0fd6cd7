#pragma once
// The office's shared folder for the app tests that run a second time on a
// real SMB share (SOLBECK_TEST_ON_SHARE=1): there a folder of the share, as
// the first computer mounts it; else a local temporary folder.

#include "store/helper_share.h"

#include <QUuid>

#include <memory>

class OfficeShare
{
public:
    // In initTestCase: SOLBECK_OFFICE_SHARE_INIT(m_office).
    std::unique_ptr<SambaShare> share;

    bool isShare() const { return share != nullptr; }
    // A fresh folder of the office: on the share, or `local` itself.
    QString folder(const QTemporaryDir &local, const QString &prefix) const
    {
        if (!share)
            return local.path();
        const QString f = share->mounted(0) + u'/' + prefix + u'-' + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(f);
        return f;
    }
};

#define SOLBECK_OFFICE_SHARE_INIT(office)                                                   \
    do {                                                                                    \
        if (SambaShare::onShare()) {                                                        \
            (office).share = std::make_unique<SambaShare>();                                \
            if (!(office).share->isUp())                                                    \
                QSKIP(qPrintable(u"no SMB share here: "_qs + (office).share->reason()));    \
        }                                                                                   \
    } while (false)
