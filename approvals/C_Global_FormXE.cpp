/*
 * Keeps the update marks of each dataset's fields and the update statements built from them, and
 * provides the window base that edits those marks. TUpdateTableXE registers itself as its
 * dataset's update object, and SetFlagKey and SetFlagField find it again through updateTableOf.
 * They change the marks and trigger a single rebuild, which makes the statements again from the
 * dataset's current field names. Field names are compared upper-cased throughout. The window base
 * also adds the toolbar separator and the styled toolbar buttons.
 */
#include "C_Global_FormXE.h"

#include "app/Error.h"
#include "data/Query.h"
#include "windows/EnterRule.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QLayout>

namespace {
// A field that was never marked is written and compared, but is not part of the key.
constexpr TUpdateFlags DefaultFlags = TUpdateFlag::InUpdate | TUpdateFlag::InWhere;

TUpdateTableXE &updateTableOf(plat::Query &dataSet) {
    auto *table = qobject_cast<TUpdateTableXE *>(dataSet.updateObject());
    // A dataset without a TUpdateTableXE as its update object raises an error that names the
    // dataset.
    if (!table)
        throw plat::Error(QStringLiteral("%1 has no update table").arg(dataSet.objectName()));
    return *table;
}
} // namespace

TUpdateTableXE::TUpdateTableXE(plat::Query *dataSet, const QString &table)
    : plat::UpdateSQL(dataSet), m_dataSet(dataSet), m_table(table) {
    dataSet->setUpdateObject(this);
}

TUpdateFlags TUpdateTableXE::flags(const QString &field) const {
    // The lookup is upper-cased, so "id" and "ID" share one mark.
    return m_flags.value(field.toUpper(), DefaultFlags);
}

void TUpdateTableXE::setFlags(const QString &field, TUpdateFlags flags) {
    setFlags(QHash<QString, TUpdateFlags>{{field, flags}});
}

void TUpdateTableXE::setFlags(const QHash<QString, TUpdateFlags> &marks) {
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        m_flags.insert(it.key().toUpper(), it.value());
    // The statements are rebuilt once for the whole batch, not once per field.
    rebuild();
}

void TUpdateTableXE::rebuild() {
    QStringList keys, written;
    // The loop runs over the dataset's fields rather than the marks, so marks for fields the
    // result lacks are ignored. A field with InKey alone still joins the WHERE list.
    for (const QString &name : m_dataSet->fieldNames()) {
        const TUpdateFlags marks = flags(name);
        if (marks & TUpdateFlag::InUpdate)
            written << name.toUpper();
        if (marks & (TUpdateFlag::InWhere | TUpdateFlag::InKey))
            keys << name.toUpper();
    }
    generate(m_table, keys, written);
}

TCF_Global_FormXE::TCF_Global_FormXE(QWidget *parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("CF_Global_FormXE"));
    // Key preview lets FormKeyPress see Enter before the focused control does.
    setKeyPreview(true);
    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedSize(8, 26);
    ToolBar1->insertControl(0, Template_Separator1);
    OnKeyPress = [this](QObject *sender, QKeyEvent *key) { return FormKeyPress(sender, key); };
}

bool TCF_Global_FormXE::FormKeyPress(QObject *, QKeyEvent *key) {
    return plat::applyEnterRule(*this, key, plat::EnterSpare::Grid);
}

void TCF_Global_FormXE::SetFlagKey(plat::Query &DataSet, const QStringList &Keys) {
    TUpdateTableXE &table = updateTableOf(DataSet);
    QHash<QString, TUpdateFlags> all;
    for (const QString &name : DataSet.fieldNames()) {
        // The match ignores case: Keys {"id_alcada_wf"} matches the field ID_ALCADA_WF, which gets
        // all three marks. Every other field keeps its InUpdate but loses InWhere and InKey.
        const bool key = Keys.contains(name, Qt::CaseInsensitive);
        TUpdateFlags marks = table.flags(name);
        if (key)
            marks |= TUpdateFlag::InUpdate | TUpdateFlag::InWhere | TUpdateFlag::InKey;
        else
            marks &= ~TUpdateFlags(TUpdateFlag::InWhere | TUpdateFlag::InKey);
        all.insert(name, marks);
    }
    table.setFlags(all);
}

void TCF_Global_FormXE::SetFlagField(plat::Query &DataSet, const QStringList &Field,
                                     TUpdateFlags Flags) {
    QHash<QString, TUpdateFlags> all;
    for (const QString &name : Field)
        all.insert(name, Flags);
    updateTableOf(DataSet).setFlags(all);
}

plat::ToolButton *TCF_Global_FormXE::addToolButton(const QString &name, const QString &caption,
                                                   const QString &hint, plat::Glyph glyph,
                                                   QWidget *before) {
    plat::ToolButton *button =
        ToolBar1->addButton(name, caption, hint, glyph, QSize{70, 26}, plat::GlyphLayout::Top);
    // addButton appends at the end. The button is then moved to the index of before, which places
    // it just ahead of that control.
    if (before) {
        ToolBar1->layout()->removeWidget(button);
        ToolBar1->insertControl(ToolBar1->layout()->indexOf(before), button);
    }
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}
