// The data exchange of CDialogBase: members bound to controls, copied
// both ways by updateData; number fields refused with a message.
#include "dialogbase.h"

#include "controls.h"
#include "ime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <utility>

// Ties dialog controls to member variables and copies values between them. The bind calls append
// entries holding bare pointers to the members, so each member must outlive the dialog's use of
// its entry. One loop, exchange, walks those entries in the order they were bound, in either
// direction. On a checked save, the first number field it cannot take goes to refuseField, which
// ends the walk. Number fields kept as text are also checked when the focus leaves them, and fall
// back to the text last taken.
void CDialogBase::bindText(int id, QString *member) { m_bindings.append({Binding::Text, id, member}); }
void CDialogBase::bindText(int id, QStringList *list, int index)
{
    m_bindings.append({.kind = Binding::ListText, .id = id, .member = list, .index = index});
}
void CDialogBase::bindCheck(int id, int *member) { m_bindings.append({Binding::Check, id, member}); }
void CDialogBase::bindRadio(int firstId, int *member) { m_bindings.append({Binding::Radio, firstId, member}); }
void CDialogBase::bindComboIndex(int id, int *member) { m_bindings.append({Binding::ComboIndex, id, member}); }
void CDialogBase::bindComboText(int id, QString *member) { m_bindings.append({Binding::ComboText, id, member}); }
void CDialogBase::bindListIndex(int id, int *member) { m_bindings.append({Binding::ListIndex, id, member}); }
void CDialogBase::bindInt(int id, int *member) { m_bindings.append({Binding::Int, id, member}); }
void CDialogBase::bindInt(int id, int *member, int minimum, int maximum)
{
    // The bounds are kept as double so that integer and decimal bindings share one entry type; a
    // double holds every 32-bit int exactly, so the later comparison loses nothing.
    m_bindings.append({Binding::Int, id, member, true, double(minimum), double(maximum)});
}
void CDialogBase::bindNumber(int id, double *member) { m_bindings.append({Binding::Number, id, member}); }
void CDialogBase::bindNumber(int id, double *member, double minimum, double maximum)
{
    m_bindings.append({Binding::Number, id, member, true, minimum, maximum});
}

void CDialogBase::bindNumberText(int id, QString *member, NumberText rule)
{
    // The member is read here as the first fallback text, so it must hold its starting value
    // before it is bound.
    m_bindings.append({Binding::NumberTextKind, id, member, false, 0, 0, std::move(rule), *member});
    // Unlike the other bindings, this one looks the control up at once, so the control must
    // already exist.
    platform::setImeMode(item(id), platform::ImeMode::Off);
}

// The result points into m_bindings: do not keep it across another bind call, which may move the
// entries.
CDialogBase::Binding *CDialogBase::numberTextBinding(int id)
{
    for (Binding &b : m_bindings)
        if (b.kind == Binding::NumberTextKind && b.id == id)
            return &b;
    return nullptr;
}

QString CDialogBase::lastValidText(int id) const
{
    for (const Binding &b : m_bindings)
        if (b.kind == Binding::NumberTextKind && b.id == id)
            return b.lastValid;
    return QString();
}

namespace {

// Numbers as the fields show them: integers as they are, decimals with up
// to 15 significant digits ("1.5", "0.1", "1e+20").
QString fieldNumberText(double value)
{
    // With 15 digits 0.1 shows as "0.1", where 17 would show 0.10000000000000001. The price is
    // that a longer value is shortened by a load and save: one third comes back as
    // 0.333333333333333.
    return QString::number(value, 'g', 15);
}

// A decimal number as a person types it: an optional sign, digits with an
// optional point, an optional exponent; spaces around it are ignored.
std::optional<double> parseFieldNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "1e999" fits the pattern but is too large for a double, so it is turned away here.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// The result is false in every case, so that exchange can return the call directly as its own
// failure.
bool CDialogBase::refuseField(int id, const QString &message, const QString &caption)
{
    // The box takes the focus from the field: that is no leaving to check.
    const bool wasRefusing = std::exchange(m_refusing, true);
    OnFieldRefused(id);
    if (caption.isEmpty())
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    else
        MessageBoxEx(message, caption, MB_OK | MB_ICONEXCLAMATION);
    if (QWidget *w = item(id)) {
        // The focus moves while m_refusing is still set, so checkFieldOnLeaving ignores the focus
        // changes this causes.
        w->setFocus(Qt::OtherFocusReason);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
    }
    // Puts back the earlier value instead of clearing it, so that a refusal nested in another does
    // not lift the outer one's guard.
    m_refusing = wasRefusing;
    return false;
}

void CDialogBase::OnFieldRefused(int) {}

// A page inside an ended dialog has not ended itself, so the parents are searched too.
bool CDialogBase::closing() const
{
    for (const QWidget *w = this; w; w = w->parentWidget())
        if (const auto *d = qobject_cast<const CDialogBase *>(w); d && d->m_ended)
            return true;
    return false;
}

void CDialogBase::checkFieldOnLeaving(int id)
{
    Binding *b = numberTextBinding(id);
    // A dialog on its way out checks nothing more.
    if (!b || m_refusing || closing())
        return;
    const QString text = itemText(id);
    // A rule without a function accepts every text; calling the empty function would throw.
    const QString problem = b->rule.problem ? b->rule.problem(text) : QString();
    if (problem.isEmpty()) {
        // Only the fallback text changes here; the bound member waits for the next save.
        b->lastValid = text;
        return;
    }
    // The old text goes back before the message shows. With "10" last taken and "abc" typed, the
    // field reads "10" behind the box and is then selected.
    setItemText(id, b->lastValid);
    refuseField(id, problem, b->rule.caption);
}

bool CDialogBase::updateData(bool save) { return exchange(save, true); }

// Without checking, no branch reaches refuseField, so the result is always true and can be
// dropped.
void CDialogBase::updateDataUnchecked() { (void)exchange(true, false); }

// A save is not all or nothing: if the third field is refused, the first two members already hold
// their new values.
bool CDialogBase::exchange(bool save, bool check)
{
    for (Binding &b : m_bindings) {
        // A missing control is logged and passed over; its member stays as it was and the exchange
        // can still succeed.
        if (!item(b.id)) {
            qWarning("CDialogBase::updateData: dialog %d has no control %d", m_template.id, b.id);
            continue;
        }
        switch (b.kind) {
        case Binding::Text: {
            auto *m = static_cast<QString *>(b.member);
            if (save)
                *m = itemText(b.id);
            else
                setItemText(b.id, *m);
            break;
        }
        case Binding::ListText: {
            auto *list = static_cast<QStringList *>(b.member);
            if (save) {
                // For entry 3 of a list holding one string, three empty strings are added, making
                // index 3 valid.
                while (list->size() <= b.index)
                    list->append(QString());
                (*list)[b.index] = itemText(b.id);
            } else {
                // An index past the end gives an empty text, so a short list clears the field and
                // is not lengthened.
                setItemText(b.id, list->value(b.index));
            }
            break;
        }
        case Binding::Check: {
            auto *m = static_cast<int *>(b.member);
            if (save)
                *m = isChecked(b.id);
            else
                setCheck(b.id, *m);
            break;
        }
        case Binding::Radio: {
            auto *m = static_cast<int *>(b.member);
            if (save)
                *m = checkedRadio(b.id);
            else
                checkRadio(b.id, *m);
            break;
        }
        case Binding::ComboIndex: {
            auto *m = static_cast<int *>(b.member);
            auto *cb = itemAs<QComboBox>(b.id);
            if (!cb)
                break;
            // On loading, an index outside the entries, such as 5 in a combo of three, selects
            // nothing; a save after that stores -1.
            if (save)
                *m = cb->currentIndex();
            else
                cb->setCurrentIndex(*m >= 0 && *m < cb->count() ? *m : -1);
            break;
        }
        case Binding::ComboText: {
            auto *m = static_cast<QString *>(b.member);
            auto *cb = itemAs<QComboBox>(b.id);
            if (!cb)
                break;
            if (save) {
                *m = cb->currentText();
            } else if (cb->isEditable()) {
                cb->setEditText(*m);
            } else {
                // The exact entry, else the first that begins with the text.
                int i = cb->findText(*m, Qt::MatchExactly);
                // Every entry begins with the empty text, so without this test an empty member
                // would select the first one. After a match by beginning, a save stores the whole
                // entry, not the shorter text.
                if (i < 0 && !m->isEmpty())
                    i = cb->findText(*m, Qt::MatchStartsWith);
                cb->setCurrentIndex(i);
            }
            break;
        }
        case Binding::ListIndex: {
            auto *m = static_cast<int *>(b.member);
            auto *l = itemAs<CListBox>(b.id);
            if (!l)
                break;
            if (save)
                *m = l->GetCurSel();
            else
                l->SetCurSel(*m);
            break;
        }
        case Binding::Int: {
            auto *m = static_cast<int *>(b.member);
            if (!save) {
                setItemText(b.id, QString::number(*m));
                break;
            }
            bool ok = false;
            // Base 10 is fixed, so "010" is 10 and "0x10" fails. An empty field or a number too
            // large for an int fails as well.
            const int v = itemText(b.id).trimmed().toInt(&ok, 10);
            // The unchecked save also skips the range: 500 in a field bound to 1..100 is stored.
            if (!check) {
                if (ok)
                    *m = v;
                break;
            }
            if (!ok)
                return refuseField(b.id, QStringLiteral("整数を入力してください。"));
            // Both bounds are themselves allowed.
            if (b.ranged && (v < b.minimum || v > b.maximum))
                return refuseField(b.id, rangedIntegerRefusal(qint64(b.minimum), qint64(b.maximum)));
            *m = v;
            break;
        }
        case Binding::Number: {
            auto *m = static_cast<double *>(b.member);
            if (!save) {
                setItemText(b.id, fieldNumberText(*m));
                break;
            }
            const std::optional<double> v = parseFieldNumber(itemText(b.id));
            if (!check) {
                if (v)
                    *m = *v;
                break;
            }
            if (!v)
                return refuseField(b.id, QStringLiteral("数値を入力してください。"));
            if (b.ranged && (*v < b.minimum || *v > b.maximum))
                return refuseField(b.id, QStringLiteral("%1 から %2 までの数値を入力してください。")
                                             .arg(fieldNumberText(b.minimum), fieldNumberText(b.maximum)));
            *m = *v;
            break;
        }
        case Binding::NumberTextKind: {
            auto *m = static_cast<QString *>(b.member);
            if (!save) {
                setItemText(b.id, *m);
                // The loaded text becomes the fallback without being put to the rule.
                b.lastValid = *m;
                break;
            }
            const QString text = itemText(b.id);
            if (check) {
                const QString problem = b.rule.problem ? b.rule.problem(text) : QString();
                if (!problem.isEmpty())
                    return refuseField(b.id, problem, b.rule.caption);
                // Set only after the rule has accepted the text; an unchecked save leaves the
                // fallback alone, though the member takes the text.
                b.lastValid = text;
            }
            *m = text;
            break;
        }
        }
    }
    return true;
}
