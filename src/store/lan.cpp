#include "lan.h"

#include "store/workfolders.h"

#include "platform/core/fileops.h"

using namespace platform;

void LAN_ClearBlock(bool all)
{
    const QString lock = workPaths().lock;
    const QString me = workPaths().computerName;
    if (lock.isEmpty())
        return;
    const auto entries = listFolder(lock);
    for (const DirEntry &e : entries) {
        const QString path = joinPath(lock, e.name);
        const qsizetype dot = e.name.indexOf(u'.');
        if (e.isDir) {
            if (all) {
                removeFolder(path);
            } else if (dot >= 0 && e.name.left(dot) == me) {
                removeFolder(path);
                removeFolder(joinPath(lock, e.name.mid(dot + 1)));
            }
        } else if (all) {
            const QString owner = dot >= 0 ? e.name.left(dot) : e.name;
            if (owner != me && !deleteFile(path)) {
                setNormalAttributes(path);
                deleteFile(path);
            }
        }
    }
}
