/*
 * Adds a new direct-application material as a new row of the material dataset that belongs to the
 * requisition detail passed in. The constructor builds data-bound controls on that detail's
 * DSQ_Material and wires their events. FormActivate inserts the row and gives it a code from the
 * database. The search buttons and exit handlers fill in the family and group and show their
 * names. "&Ok" either saves the row, together with a unit conversion, or discards it. The result
 * reaches the detail through current_material: the new code after a save, or 0 after a discard or
 * cancel.
 */
#include "U_Material_Aplicacao_Novo.h"

#include "C_PesquisaGlobal.h"
#include "RecordSaving.h"
#include "U_DORVA.h"
#include "U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "data/Database.h"
#include "data/Query.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "windows/Glyphs.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

// Points at the last dialog that was built. The destructor clears it only while it still points at
// that same dialog.
TF_Material_Aplicacao_Novo *F_Material_Aplicacao_Novo = nullptr;

TF_Material_Aplicacao_Novo::TF_Material_Aplicacao_Novo(QWidget *parent,
                                                       TF_Detalhe_Solicitacao_Compra2_Novo *detail)
    : TF_Single_Form(parent), m_detail(detail) {
    setObjectName(QStringLiteral("F_Material_Aplicacao_Novo"));
    setWindowTitle(QStringLiteral("Materiais Aplicação Direta"));
    // Set before any event can run, so code that reaches the dialog through the global finds this
    // one.
    F_Material_Aplicacao_Novo = this;
    B_Sair->setCaption(QStringLiteral("&Ok"));
    B_Sair->setGlyph(plat::glyph(plat::Glyph::Ok));
    // The second toolbar button abandons the entry, while B_Sair, renamed "&Ok", keeps it.
    SpeedButton1 =
        new plat::ToolButton(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    SpeedButton1->setGlyph(plat::glyph(plat::Glyph::Cancel));
    SpeedButton1->setDesignSize({80, 26});
    ToolBar1->addControl(SpeedButton1);

    plat::DataSource *ds = detail->DSQ_Material;
    QWidget *area = clientArea();
    // Builds an edit bound to a field of the detail's material source. A non-empty sample fixes
    // the width to the sample's text width plus 16 pixels, so "0000000000" makes the code box ten
    // digits wide.
    auto edit = [&](const char *name, const char *field, const QString &sample) {
        auto *e = new plat::DBEdit(ds, QLatin1String(field), area);
        e->setObjectName(QLatin1String(name));
        if (!sample.isEmpty())
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(sample) + 16);
        return e;
    };
    auto searchButton = [&](const char *name) {
        auto *b = new plat::ToolButton(area, QLatin1String(name), QString());
        b->setGlyph(plat::glyph(plat::Glyph::Find));
        b->setDesignSize({24, 22});
        return b;
    };
    DBEdit1 = edit("DBEdit1", "CODIGO_MATERIAL", QStringLiteral("0000000000"));
    // The code is filled in by FormActivate and is not typed by the user.
    DBEdit1->setEnabled(false);
    DBEdit11 = edit("DBEdit11", "NOME", QString());
    // The name has no fixed width, so it stretches; 30 'M' widths keep it wide enough when the
    // dialog is narrow.
    DBEdit11->setMinimumWidth(DBEdit11->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    // The unit lookup lists the detail's units of measure, shows code and description, and writes
    // the chosen code into the material row's CODIGO_UNIDADE_MEDIDA.
    DBLookupComboBox1 = new plat::DBLookupComboBox(area);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(detail->DS_Unidade_Medida);
    DBLookupComboBox1->setKeyField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    DBLookupComboBox1->setListField(QStringLiteral("CODIGO_UNIDADE_MEDIDA;DESCRICAO"));
    DBLookupComboBox1->setDataSource(ds);
    DBLookupComboBox1->setDataField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    DBEdit2 = edit("DBEdit2", "CODIGO_FAMILIA", QStringLiteral("000000"));
    SpeedButton2 = searchButton("SpeedButton2");
    Label5 = new QLabel(area);
    Label5->setObjectName(QStringLiteral("Label5"));
    DBEdit3 = edit("DBEdit3", "CODIGO_GRUPO", QStringLiteral("0000"));
    // The group code takes at most two characters.
    DBEdit3->setMaxLength(2);
    SpeedButton3 = searchButton("SpeedButton3");
    Label6 = new QLabel(area);
    Label6->setObjectName(QStringLiteral("Label6"));

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(10, 8, 10, 8);
    int row = 0;
    // Adds one captioned row: the caption goes in column 0 and the controls sit side by side in
    // column 1. row moves down one for each call.
    auto addRow = [&](const QString &caption, const char *name, QList<QWidget *> ws) {
        auto *l = new QLabel(caption, area);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, 0);
        auto *box = new QHBoxLayout;
        // The last control takes the room left, unless its width is fixed.
        const bool fixedWidth = ws.last()->maximumWidth() == ws.last()->minimumWidth();
        for (int i = 0; i < ws.size(); ++i)
            box->addWidget(ws[i], i == ws.size() - 1 && !fixedWidth ? 1 : 0);
        // When the last control has a fixed width, a trailing stretch keeps the row's controls
        // packed to the left.
        if (fixedWidth)
            box->addStretch(1);
        grid->addLayout(box, row++, 1);
    };
    addRow(QStringLiteral("Material"), "Label1", {DBEdit1});
    addRow(QStringLiteral("Nome"), "Label2", {DBEdit11});
    addRow(QStringLiteral("Unidade Medida"), "Label3", {DBLookupComboBox1});
    addRow(QStringLiteral("Família"), "Label4", {DBEdit2, SpeedButton2, Label5});
    addRow(QStringLiteral("Grupo"), "Label7", {DBEdit3, SpeedButton3, Label6});
    // A stretch on the empty row below the last keeps the rows at the top when the dialog grows.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    SpeedButton1->OnClick = [this](QObject *sender) { SpeedButton1Click(sender); };
    SpeedButton2->OnClick = [this](QObject *sender) { SpeedButton2Click(sender); };
    SpeedButton3->OnClick = [this](QObject *sender) { SpeedButton3Click(sender); };
    DBEdit2->OnExit = [this](QObject *sender) { DBEdit2Exit(sender); };
    DBEdit3->OnExit = [this](QObject *sender) { DBEdit3Exit(sender); };
    // Activation inserts the row. Closing clears the two names shown.
    OnActivate = [this](QObject *sender) { FormActivate(sender); };
    OnClose = [this](QObject *sender, plat::CloseAction &action) { FormClose(sender, action); };
    // Starts at least 460 pixels wide, or wider when the layout asks for more.
    resize(minimumSizeHint().expandedTo(QSize(460, 0)));
}

TF_Material_Aplicacao_Novo::~TF_Material_Aplicacao_Novo() {
    // Another dialog may have taken the global pointer since this one was built, so only a pointer
    // to this dialog is cleared.
    if (F_Material_Aplicacao_Novo == this)
        F_Material_Aplicacao_Novo = nullptr;
}

void TF_Material_Aplicacao_Novo::FormActivate(QObject *) {
    // One new row per dialog: becoming active again after a search keeps
    // the row being entered.
    plat::Query &q = *m_detail->Q_Material;
    if (q.state() == plat::Query::State::Insert)
        return;
    // The row is inserted first, so the code lands in the new row.
    q.insert();
    // The code is read from the first column of the single row this function call returns.
    auto code = newQuery({QStringLiteral("SELECT DORVA_MAT.ULTIMA_MATERIAL() FROM DUAL")});
    code->open();
    q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(code->field(0).value());
    // Focus goes to the name, the first field the user types.
    DBEdit11->setFocus();
}

bool TF_Material_Aplicacao_Novo::changed() const {
    plat::Query &q = *m_detail->Q_Material;
    // A row that is not in insert or edit state has nothing to keep.
    if (!q.isEditing())
        return false;
    // The code alone does not count, because FormActivate always fills it. Only a typed name, or a
    // chosen unit, family or group, makes the row worth saving.
    for (const char *name : {"NOME", "CODIGO_UNIDADE_MEDIDA", "CODIGO_FAMILIA", "CODIGO_GRUPO"})
        if (!q.fieldByName(QLatin1String(name)).isNull())
            return true;
    return false;
}

void TF_Material_Aplicacao_Novo::save() {
    plat::Query &q = *m_detail->Q_Material;
    // Marks the row as a direct-application material before it is stored.
    q.fieldByName(QStringLiteral("APLICACAO_DIRETA")).setValue(1);
    // Code and unit are read before saving, so the conversion step and current_material both use
    // the values as they are at this point.
    const QVariant code = q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value();
    const QVariant unit = q.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value();
    // The material and its unit as its default purchase unit go together.
    RecordSaving::save(
        q,
        [&](bool) {
            // The material's own unit is stored as converting to itself with factor 1 and is
            // flagged as the default. The two values are bound as parameters.
            q.database()->execute(
                QStringLiteral("INSERT INTO DORVA_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL,"
                               " UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT)"
                               " VALUES (:codigo_material, :unidade, 1, 1)"),
                {{QStringLiteral("codigo_material"), code}, {QStringLiteral("unidade"), unit}});
        },
        [&] { q.edit(); });
    // The detail takes the new code as its current material.
    m_detail->current_material = code.toInt();
}

void TF_Material_Aplicacao_Novo::B_SairClick(QObject *sender) {
    // Called before changed(), so the fields it reads include what is still in the focused
    // control.
    m_detail->DSQ_Material->updateRecord();
    if (changed()) {
        save();
    } else {
        // An untouched row is dropped, and the detail is told that no material was made.
        discard();
        m_detail->current_material = 0;
    }
    // The base class's exit handling runs after the row has been kept or dropped.
    TF_Single_Form::B_SairClick(sender);
}

void TF_Material_Aplicacao_Novo::Sair1Click(QObject *) {
    // Esc gives the dialog up, as "&Cancela" does.
    SpeedButton1->click();
}

void TF_Material_Aplicacao_Novo::SpeedButton1Click(QObject *) {
    // 0 tells the detail that no material was made. It is set before the row is dropped and the
    // dialog closed.
    m_detail->current_material = 0;
    discard();
    close();
}

void TF_Material_Aplicacao_Novo::discard() {
    // Also a row a failed save left in the cache.
    plat::Query &q = *m_detail->Q_Material;
    // cancel applies only to a row in insert or edit state. cancelUpdates then drops whatever the
    // cached updates still hold.
    if (q.isEditing())
        q.cancel();
    q.cancelUpdates();
}

void TF_Material_Aplicacao_Novo::FormClose(QObject *, plat::CloseAction &) {
    // The names belong to the codes of one entry, so the next entry starts with blank labels.
    Label5->clear();
    Label6->clear();
}

void TF_Material_Aplicacao_Novo::SpeedButton2Click(QObject *) {
    // Uses the shared global search dialog and reconfigures it each time: closed first, then given
    // the family statement, then opened.
    TF_PesquisaGlobal &dialog = *F_PesquisaGlobal;
    dialog.Query->close();
    dialog.Query->sql() = QStringList{
        QStringLiteral("select nome \"Família\", codigo_familia \"Código\" from DORVA_MAT.Familia"),
        QStringLiteral("Where nome like :WordSearch")};
    // The chosen value is written to CODIGO_FAMILIA, and the code is the second column of the
    // select.
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    const QVariant chosen = dialog.Open();
    // A null result means nothing was chosen, and the row keeps its family.
    if (chosen.isNull())
        return;
    m_detail->Q_Material->fieldByName(QStringLiteral("CODIGO_FAMILIA")).setValue(chosen);
    // Focus never left DBEdit2, so its exit handler is called directly to show the family's name.
    DBEdit2Exit(DBEdit2);
}

void TF_Material_Aplicacao_Novo::SpeedButton3Click(QObject *) {
    TF_PesquisaGlobal &dialog = *F_PesquisaGlobal;
    dialog.Query->close();
    dialog.Query->sql() = QStringList{
        QStringLiteral("select nome \"Grupo\", codigo_grupo \"Código\" from DORVA_MAT.Grupo"),
        QStringLiteral("where codigo_familia = :codigo_familia"),
        QStringLiteral("  and nome like :WordSearch")};
    // Groups are listed only for the family typed in DBEdit2. Empty or non-numeric text converts
    // to 0.
    dialog.Query->paramByName(QStringLiteral("codigo_familia"))
        .setValue(DBEdit2->text().trimmed().toLongLong());
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    const QVariant chosen = dialog.Open();
    if (chosen.isNull())
        return;
    m_detail->Q_Material->fieldByName(QStringLiteral("CODIGO_GRUPO")).setValue(chosen);
    // As with the family, refreshes the group's name, since focus did not pass through DBEdit3.
    DBEdit3Exit(DBEdit3);
}

void TF_Material_Aplicacao_Novo::DBEdit2Exit(QObject *) {
    // An empty code skips the lookup and leaves the label as it was.
    if (DBEdit2->text().trimmed().isEmpty())
        return;
    // Shows the nome of the FAMILIA row whose codigo_familia equals the trimmed text, converted to
    // a string.
    Label5->setText(BuscaDescricao(QStringLiteral("DORVA_MAT.FAMILIA"), QStringLiteral("nome"),
                                   QStringLiteral("codigo_familia"), QString(),
                                   DBEdit2->text().trimmed())
                        .toString());
}

void TF_Material_Aplicacao_Novo::DBEdit3Exit(QObject *) {
    if (DBEdit3->text().trimmed().isEmpty())
        return;
    // The family is bound as a value, like the group.
    auto q = newQuery({QStringLiteral("SELECT nome FROM DORVA_MAT.GRUPO"),
                       QStringLiteral(" WHERE codigo_grupo = :codigo_grupo"),
                       QStringLiteral("   AND CODIGO_FAMILIA = :codigo_familia")});
    // The group is looked up within the family typed in DBEdit2. Both codes are bound as numbers.
    q->paramByName(QStringLiteral("codigo_grupo")).setValue(DBEdit3->text().trimmed().toLongLong());
    q->paramByName(QStringLiteral("codigo_familia"))
        .setValue(DBEdit2->text().trimmed().toLongLong());
    q->open();
    // When that family has no such group, the label is cleared.
    Label6->setText(q->isEmpty() ? QString() : q->field(0).asString());
}
