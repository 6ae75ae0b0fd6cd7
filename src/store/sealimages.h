#pragma once
// The two company seal images, imgA.JPG and imgB.JPG in the shared INF
// folder: the user's JPEG file copied unchanged. Either may be missing.

#include <QByteArray>
#include <QString>

// The file of seal choice 1 (A) or 2 (B); any other choice gives B, as the
// renderers have always read it.
QString getSealImagePath(int sealChoice);

// Puts the bytes in place as the seal's file through the store's safe
// replace: the old file stays until the new one is complete. A failure is
// reported ("社印登録に失敗しました。") and logged; FALSE then.
bool replaceSealImage(int sealChoice, const QByteArray &jpeg);

// Deletes the seal's file (read-only or unreadable as it may be). A file the
// share says is not there is no failure. A delete that fails, or whose look
// at the file the share did not answer or refused, is reported and logged;
// FALSE.
bool deleteSealImage(int sealChoice);
