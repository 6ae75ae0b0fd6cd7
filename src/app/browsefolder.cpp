/*
 * Runs the desktop's folder dialog once per browse() call and stores a path and display name only
 * when the answer is an existing absolute directory; otherwise both keep their earlier values.
 */
#include "app/browsefolder.h"

#include "app/solbeckapp.h"
#include "app/mainframe.h"

#include "platform/win/dialogseam.h"

#include <QDir>
#include <QFileInfo>

CBrowseFolderDialog::CBrowseFolderDialog(const QString &title, const QString &startFolder)
    : m_strTitle(title), m_strStartFolder(startFolder)
{
}

int CBrowseFolderDialog::browse()
{
    platform::FolderDialogRequest request;
    request.title = m_strTitle;
    request.startFolder = m_strStartFolder;
    request.parent = CSolbeckApp::instance() ? CSolbeckApp::instance()->mainFrame() : nullptr;
    const QString chosen = platform::browseForFolder(request);
    // Only a folder of the file system counts as a choice.
    if (chosen.isEmpty() || !QDir::isAbsolutePath(chosen) || !QFileInfo(chosen).isDir())
        return 0;
    // Cleaning comes first, since a trailing slash would make fileName() empty: "/data/docs/"
    // becomes "/data/docs", named "docs".
    m_strPath = QDir::cleanPath(chosen);
    m_strDisplayName = QFileInfo(m_strPath).fileName();
    if (m_strDisplayName.isEmpty())
        m_strDisplayName = m_strPath;
    return 1;
}
