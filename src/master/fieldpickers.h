#pragma once
// The pickers of the document editors' header fields, one call each: the
// field edit calls it with itself and its text and gets the pick back. The
// picker opens at the field by the pickers' placement rule (the field's
// left and top screen edges, 2 pixels above it).

#include <QChar>
#include <QString>

class QLineEdit;
class QWidget;

struct FieldPick {
    int result = 2;          // IDOK: the field takes `text`; 1010: the field is emptied;
                             // IDCANCEL (2): nothing changes
    QString text;

    // What the field shows after the pick: `current` unchanged, `text` or "".
    QString apply(const QString &current) const;
    // Puts the pick into a line edit (nothing for IDCANCEL).
    void applyTo(QLineEdit *field) const;
};

// The subject picker of a document letter (S N M R O; D: the invoice,
// delivery-slip and estimate subjects, without "登録").
FieldPick pickSubject(QWidget *field, QChar docLetter, const QString &current);
// The picker of a condition list A-I with the field's short name at its foot
// ("納期日", "明細項目", "内訳1" ...).
FieldPick pickCondition(QWidget *field, QChar listLetter, const QString &label, const QString &current);
// The staff-name picker: its clearing button gives IDOK with "".
FieldPick pickStaff(QWidget *field, const QString &current);
// The calendar of an issue date or the invoice's due date: `date` written
// "2024年02月05日" (empty or no date: it opens on today); IDOK gives the
// chosen date in that form, 1010 ("日付保留") empties the field.
FieldPick pickIssueDate(QWidget *field, const QString &date, const QString &label);
// The submission-state chooser at the 提出 field (it opens 32 pixels left
// of it): always IDOK with the state to keep ("まだ" when `state` is empty).
FieldPick pickSubmission(QWidget *field, const QString &state);
