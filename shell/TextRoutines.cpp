// The routines of U_DORVA that run no SQL.
#include "U_DORVA.h"

#include "app/Error.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/ValueText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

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
    const QString before = Query.sql().join('\n');
    const QString after = AtivaTrechoSQL(before, Nomes, Ativar);
    Query.close();
    Query.sql() = after.split('\n');
}

namespace {

// What HabilitaControles does with a control.
enum class Treatment {
    ReadOnly,  // a plain or data-aware edit turns read-only
    Enabling,  // enabled or disabled
    Untouched, // a control of another kind: left as it is
    Container, // panels, group boxes, frames: only their children
};

Treatment treatmentOf(QWidget *w) {
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // Numeric, currency, masked and date edits are switched like any
        // other editor; only a plain or data-aware edit turns read-only.
        if (w->inherits("TNumEdit") || w->inherits("TCurrencyEdit") ||
            w->inherits("plat::DBDateEdit") || !edit->inputMask().isEmpty())
            return Treatment::Enabling;
        return Treatment::ReadOnly;
    }
    // Memos, spin and date edits, buttons, check boxes (data-aware ones
    // too), the look-up combo box and the grid. A radio button, a plain
    // combo box, a data grid (DBGrid) or a list view is none of these.
    if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
        qobject_cast<QAbstractSpinBox *>(w) || w->inherits("plat::DBLookupComboBox") ||
        w->inherits("plat::Grid") || w->inherits("plat::RadioGroup"))
        return Treatment::Enabling;
    if (qobject_cast<QAbstractButton *>(w))
        return qobject_cast<QRadioButton *>(w) ? Treatment::Untouched : Treatment::Enabling;
    // Controls made of inner widgets of their own (a combo box's or a spin
    // box's edit, a view's scroll bars, a tab bar's arrows) are one control:
    // their inner widgets are never visited.
    if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w) ||
        qobject_cast<QAbstractSlider *>(w) || qobject_cast<QTabBar *>(w))
        return Treatment::Untouched;
    return Treatment::Container;
}

} // namespace

void HabilitaControles(QWidget *Container, bool Habilita) {
    if (!Container)
        return;
    const auto children = Container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        switch (treatmentOf(child)) {
        case Treatment::ReadOnly:
            static_cast<QLineEdit *>(child)->setReadOnly(!Habilita);
            break;
        case Treatment::Enabling:
            child->setEnabled(Habilita);
            break;
        case Treatment::Untouched:
            break;
        case Treatment::Container:
            HabilitaControles(child, Habilita);
            break;
        }
    }
}

namespace {
// Two values of one field compared in their type (a date as a date, a
// boolean as a boolean), never as two texts that may be written apart.
bool sameValue(const QVariant &a, const QVariant &b) {
    const bool nullA = plat::valuetext::isNull(a), nullB = plat::valuetext::isNull(b);
    if (nullA || nullB)
        return nullA == nullB;
    return a == b;
}
} // namespace

bool RegistroAlterado(const plat::Query *DataSet) {
    if (!DataSet || !DataSet->isActive())
        return false;
    using State = plat::Query::State;
    const State state = DataSet->state();
    if (state != State::Insert && DataSet->isEmpty())
        return false;
    auto *query = const_cast<plat::Query *>(DataSet);
    for (int i = 0; i < query->fieldCount(); ++i) {
        const plat::Field &f = query->field(i);
        if (f.dataType() == plat::FieldType::Blob && f.isChanged())
            return true;
        if (state == State::Edit && !sameValue(f.value(), f.oldValue()))
            return true;
        if (state == State::Insert && !f.isNull())
            return true;
    }
    return false;
}

QVariant Iif(const QVariant &Cond, const QVariant &SeVerdade, const QVariant &SeFalso) {
    if (Cond.isNull() || !Cond.canConvert<bool>())
        throw plat::Error(QStringLiteral("Could not convert variant to type (Boolean)"));
    return Cond.toBool() ? SeVerdade : SeFalso;
}
