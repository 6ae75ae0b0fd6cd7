#include "resourcefiles.h"

#include <QFile>
#include <mutex>

// Outside any namespace: the macro declares a global function.
static void registerEmbeddedResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace resources {

void ensureRegistered()
{
    static std::once_flag once;
    std::call_once(once, registerEmbeddedResources);
}

bool readResourceText(const QString &path, QString *text)
{
    ensureRegistered();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(f.readAll());
    return true;
}

} // namespace resources
