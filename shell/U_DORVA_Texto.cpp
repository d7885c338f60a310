// The routines of U_DORVA that run no SQL.
#include "U_DORVA.h"

#include "app/Error.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/ValueText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// Replaces each non-overlapping occurrence of De, scanning Texto from left to right. Inserted Para
// text is never rescanned, so "aaa" with De "aa" and Para "b" gives "ba". An empty De returns
// Texto unchanged, because indexOf would otherwise match at the same position forever.
QString SubstituiTexto(const QString &Texto, const QString &De, const QString &Para) {
    if (De.isEmpty())
        return Texto;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Texto.indexOf(De, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(Texto).mid(from, at - from);
        result += Para;
        from = at + De.size();
    }
    result += QStringView(Texto).mid(from);
    return result;
}

QString AtivaTrechoSQL(const QString &Texto, const QStringList &Nomes, bool Ativar) {
    QString text = Texto;
    for (const QString &n : Nomes) {
        const QString inactiveOpen = QStringLiteral("/*") + n + QStringLiteral("(R)");
        const QString inactiveClose = n + QStringLiteral("(R)*/");
        const QString activeOpen = QStringLiteral("/*") + n + QStringLiteral("(I)*/");
        const QString activeClose = QStringLiteral("/*") + n + QStringLiteral("(F)*/");
        const QString a = Ativar ? inactiveOpen : activeOpen;
        const QString b = Ativar ? inactiveClose : activeClose;
        const QString newA = Ativar ? activeOpen : inactiveOpen;
        const QString newB = Ativar ? activeClose : inactiveClose;
        // Each pass searches again from the start, and the loop ends because the rewritten section
        // no longer holds the opening marker. An opening marker without its closing one stops the
        // work for that name.
        for (;;) {
            const qsizetype start = text.indexOf(a);
            if (start < 0)
                break;
            const qsizetype end = text.indexOf(b, start + a.size());
            if (end < 0)
                break;
            const qsizetype stop = end + b.size();
            QString section = text.mid(start, stop - start);
            section = SubstituiTexto(section, a, newA);
            section = SubstituiTexto(section, b, newB);
            section = Ativar ? SubstituiTexto(section, QStringLiteral("::"), QStringLiteral(":"))
                             : SubstituiTexto(section, QStringLiteral(":"), QStringLiteral("::"));
            text = text.left(start) + section + text.mid(stop);
        }
    }
    return text;
}

void AtivaTrechoSQL(plat::Query &Query, const QStringList &Nomes, bool Ativar) {
    // The lines are joined with \n and split again on \n, so the line count stays the same unless
    // a name itself holds a newline.
    const QString before = Query.sql().join('\n');
    const QString after = AtivaTrechoSQL(before, Nomes, Ativar);
    // The query is closed before its SQL is replaced.
    Query.close();
    Query.sql() = after.split('\n');
}

void HabilitaControles(QWidget *Container, bool Habilita) {
    if (!Container)
        return;
    const auto children = Container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Recursion runs before the child's own treatment, for any child with widget children. The
        // inner edit of a spin box or an editable combo box is therefore handled as well as the
        // control itself.
        if (!child->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaControles(child, Habilita);
        auto *edit = qobject_cast<QLineEdit *>(child);
        // Numeric, currency and masked edits are switched like any other
        // editor; only a plain or data-aware edit turns read-only.
        const bool plainEdit = edit && !child->inherits("TNumEdit") &&
                               !child->inherits("TCurrencyEdit") && edit->inputMask().isEmpty();
        if (plainEdit) {
            edit->setReadOnly(!Habilita);
        } else if (edit || qobject_cast<QTextEdit *>(child) ||
                   qobject_cast<QPlainTextEdit *>(child) ||
                   qobject_cast<QAbstractButton *>(child) ||
                   qobject_cast<QAbstractSpinBox *>(child) || qobject_cast<QComboBox *>(child) ||
                   qobject_cast<QAbstractItemView *>(child) ||
                   child->inherits("plat::RadioGroup") || child->inherits("plat::Grid")) {
            child->setEnabled(Habilita);
        }
    }
}

namespace {
// Two values of one field compared in their type (a date as a date, a
// boolean as a boolean), never as two texts that may be written apart.
bool sameValue(const QVariant &a, const QVariant &b) {
    // Two nulls count as equal, and a null against a value counts as different. Only two non-null
    // values reach QVariant's ==.
    const bool nullA = plat::valuetext::isNull(a), nullB = plat::valuetext::isNull(b);
    if (nullA || nullB)
        return nullA == nullB;
    return a == b;
}
} // namespace

bool RegistroAlterado(const plat::Query *DataSet) {
    // An absent or closed data set, or an empty one outside Insert, reports no change.
    if (!DataSet || !DataSet->isActive())
        return false;
    using State = plat::Query::State;
    const State state = DataSet->state();
    if (state != State::Insert && DataSet->isEmpty())
        return false;
    auto *query = const_cast<plat::Query *>(DataSet);
    for (int i = 0; i < query->fieldCount(); ++i) {
        const plat::Field &f = query->field(i);
        // A changed blob counts in any state, Browse included. The two checks below apply only in
        // Edit and in Insert.
        if (f.dataType() == plat::FieldType::Blob && f.isChanged())
            return true;
        if (state == State::Edit && !sameValue(f.value(), f.oldValue()))
            return true;
        // In Insert a single non-null field is enough, whatever its value.
        if (state == State::Insert && !f.isNull())
            return true;
    }
    return false;
}

QVariant Iif(const QVariant &Cond, const QVariant &SeVerdade, const QVariant &SeFalso) {
    // A null or non-convertible condition throws; it never falls back to SeFalso.
    if (Cond.isNull() || !Cond.canConvert<bool>())
        throw plat::Error(QStringLiteral("Could not convert variant to type (Boolean)"));
    return Cond.toBool() ? SeVerdade : SeFalso;
}
