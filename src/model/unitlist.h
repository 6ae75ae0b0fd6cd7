#pragma once
// The shared unit list Unit.dst (one unit per line, in the user's order) as
// the unit picker and the unit editor read and write it.

#include <QString>
#include <QStringList>

// 本, ヶ所, ｍ, 個: what the picker offers while there is no Unit.dst.
QStringList defaultUnits();

// Both read a file found missing beside its "_bak" (a writer stopped between
// its two renames) from the _bak as it stands, and put nothing back.
//
// The picker's list: every line of the file, empty ones included, in file
// order, without the control characters another program may have put into
// it; the number of lines read. The defaults and -1 when the file cannot be
// read.
int loadUnitList(const QString &path, QStringList &units);

// The editor's text: the non-empty lines; -1 when the share says there is
// no such file nor its _bak (the editor then starts empty).
// kUnitFileUnreadable, after its box, when the file is there but cannot be
// read or the share did not answer or refused the look at it: nothing may
// be written over it then.
inline constexpr int kUnitFileUnreadable = -2;
int readUnitFile(const QString &path, QStringList &lines);

// Writes the editor's lines: empty lines dropped, every line cut to its first
// 20 bytes (a line of 20 bytes or more is announced once), through the
// store's safe replace under the file's lock (the previous content stays as
// "_bak"). A file found missing beside its _bak is put back first (said),
// then written. 1 on success, 0 on failure (after the message).
int writeUnitFile(const QString &path, const QStringList &lines);

// The picker's prefix search: the first entry that begins with the text, -1
// when none does or the text is empty.
int findUnitPrefix(const QStringList &units, const QString &current);
