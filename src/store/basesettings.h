#pragma once
// BaseSettings: the 41 lines of the shared MyCompany.dst, held process-wide.

#include <QString>
#include <QStringList>

// Line numbers (from 0) of the lines that code reads by meaning.
enum BaseSettingsLine {
    BaseCompanyLine1 = 0,      // company lines 1-5 are lines 0-4
    BaseCompanyLines678 = 5,   // lines 6, 7 and 8 joined by "<>"
    BaseTypeface = 6,          // "0" 明朝, anything else ゴシック
    BasePrintOffsetX = 7,
    BasePrintOffsetY = 8,
    BaseDateNotation = 9,
    BaseTaxRate = 10,
    BaseTaxModeMNO = 11,       // default TaxMode of estimates, delivery slips, orders
    BaseStartPage = 13,
    BaseLineNumbers = 15,
    BaseTaxModeSD = 16,        // default TaxMode of invoices and statements
    BaseNegativeColour = 17,
    BaseCompanyOffsetX = 18,
    BaseTaxRounding = 19,
    BaseLineRounding = 20,
    BaseSealOffsetX = 21,
    BaseSealOffsetY = 22,
    BaseBoldFlags = 28,
    BasePrintTheme = 29,
    BaseBackground = 30,
    BasePrintDirection = 31,
    BaseSettingsLineCount = 41,
};

// The typeface written for a store without MyCompany.dst: ゴシック, which the
// renderers print for anything but "0" and the settings page shows as such.
inline const QString kDefaultTypeface = QStringLiteral("1");

// (Re)loads the array from MyCompany.dst and returns it; made with 41 empty
// texts on the first call. Lines the file lacks keep their earlier value;
// lines after the 41st are ignored. A file found missing beside its _bak
// (a Windows writer stopped between its two renames) is read from the _bak
// as it stands, never renamed back: the next writeBaseSettings restores it
// under the lock. Where the share says there is no such file and no _bak,
// the defaults are set without a word. A file that exists but cannot
// be read, or whose look the share did not answer or refused, is reported
// once and *readable is set false: the array keeps what an earlier load read
// from the file (else it gets the defaults), and whoever edits the settings
// must then not write them back over the real file.
QStringList &loadBaseSettings(bool *readable = nullptr);

// The array, or nullptr before the first load and after freeBaseSettings.
QStringList *baseSettings();

// Line i of the array; "" when it is not loaded or i is out of range.
QString baseSettingsLine(int i);

// Frees the array (the main frame, when it is destroyed).
void freeBaseSettings();

// The box (and error-log record) of a save refused because the settings
// shown could not be read from MyCompany.dst: nothing was written.
void reportBaseSettingsNotSaved();

// Writes the 41 lines as MyCompany.dst through the store's safe replace
// under the file's lock: the old file stays until the new one is complete.
// A file that exists but cannot be read is never written over. Every
// failure is reported; TRUE when the new file is in place.
bool writeBaseSettings(const QStringList &lines);

