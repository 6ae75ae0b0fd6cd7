#pragma once
// The folder chooser of the backup, the import and the shared-folder
// choice: the desktop's folder dialog, opened at a start folder.

#include <QString>

class CBrowseFolderDialog
{
public:
    CBrowseFolderDialog(const QString &title, const QString &startFolder);
    virtual ~CBrowseFolderDialog() = default;

    // 1 when a folder was chosen (its full path and display name are then
    // set), 0 when the user cancelled.
    int browse();

    QString m_strTitle;
    QString m_strStartFolder;
    QString m_strPath;          // the chosen folder's full path
    QString m_strDisplayName;   // its own name ("/" for the root)
};
