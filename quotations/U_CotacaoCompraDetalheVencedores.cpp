/*
 * Lets the buyer tick several winners for the detail's current material and edit each supplier's
 * quantity, then opens a justification dialog. FormShow loads that material's quotes with a
 * positive quantity for the owner list's process year and number. Edits stay in the cached query.
 * B_OKClick first posts the pending edit. It then records the previous winners from the sheet's
 * vencedor_n flags and splits the rows into winner and non-winner ids. It also collects the
 * changed quantities, converts the ticked quantities to the purchase unit in one pipeline, and
 * sets quantidade when their sum exceeds the requested quantity.
 */
#include "U_CotacaoCompraDetalheVencedores.h"

#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheVencedoresJustificativa.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"
#include "grids/Grid.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "lang/Translator.h"
#include "windows/MessageBox.h"

#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace {

// One material's rows across every supplier of the process, matched by process year and number,
// with only positive quantities, in supplier ORDEM order. NOME_FANTASIA falls back to
// RAZAO_SOCIAL.
const char *const VencedoresSql =
    R"SQL(SELECT /*PRG# 8006*/ CM.CODIGO_MATERIAL, CM.CODIGO_UNIDADE_MEDIDA UNIDADE_COMPRA, CF.ORDEM,
       F.CODIGO_FORNECEDOR, NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) NOME_FANTASIA,
       CM.QUANTIDADE, CM.QUANTIDADE_COMPRA, CM.VENCEDOR, CM.ID_COTACAO_COMPRA_FORNECEDOR
  FROM DORVA_MAT.COTACAO_COMPRA_MATERIAL CM, DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF,
       DORVA_MAT.COTACAO_COMPRA C, DORVA_MAT.FORNECEDOR F
 WHERE CM.ID_COTACAO_COMPRA_FORNECEDOR = CF.ID_COTACAO_COMPRA_FORNECEDOR
   AND CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA
   AND CF.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR
   AND C.ANO_PROCESSO = :ano_processo
   AND C.NUMERO_PROCESSO = :numero_processo
   AND CM.CODIGO_MATERIAL = :codigo_material
   AND CM.QUANTIDADE > 0
 ORDER BY CF.ORDEM)SQL";
// A factor of 1 returns the quantity unchanged; any other factor multiplies it. Both results are
// rounded to 2 decimals. For example, 10 with factor 12 gives 120.00, and 3.333 with factor 1
// gives 3.33.
const char *const ConversaoSql =
    R"SQL(SELECT /*PRG#8006*/ ROUND(CASE WHEN DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(:codigo_material, :unidade_medida) = 1
                                 THEN CAST(:quantidade AS NUMERIC)
                                 ELSE CAST(:quantidade AS NUMERIC) * DORVA_MAT.F_FATOR_CONVERSAO_COMPRA(:codigo_material, :unidade_medida)
                            END, 2) QUANTIDADE_CONVERTIDA
  FROM DUAL)SQL";

} // namespace

TF_CotacaoCompraDetalheVencedores::TF_CotacaoCompraDetalheVencedores(QWidget *parent)
    : TFilter(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheVencedores"));
    setWindowTitle(QStringLiteral("Vencedores"));
    setBorderStyle(plat::BorderStyle::Sizeable);

    Q_Vencedores = new plat::Query(this);
    Q_Vencedores->setObjectName(QStringLiteral("Q_Vencedores"));
    Q_Vencedores->setDatabaseName(DATA_BASE);
    Q_Vencedores->setSql(QString::fromUtf8(VencedoresSql));
    // Edits stay here until the justification is confirmed.
    Q_Vencedores->setCachedUpdates(true);
    // Each post is validated first and then repaints the grid.
    Q_Vencedores->beforePost = [this](plat::Query &q) { Q_VencedoresBeforePost(q); };
    Q_Vencedores->afterPost = [this](plat::Query &q) { Q_VencedoresAfterPost(q); };
    DS_Vencedores = new plat::DataSource(Q_Vencedores, this);
    DS_Vencedores->setObjectName(QStringLiteral("DS_Vencedores"));
    Q_Conversao = new plat::Query(this);
    Q_Conversao->setObjectName(QStringLiteral("Q_Conversao"));
    Q_Conversao->setDatabaseName(DATA_BASE);
    Q_Conversao->setSql(QString::fromUtf8(ConversaoSql));

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSet(Q_Vencedores);
    // Code and supplier are read-only; quantity and winner are editable. The winner shows as a
    // check box over the values 1 and 0, the same 1 the row colouring tests.
    const struct {
        const char *field;
        const char *caption;
        bool readOnly;
    } columns[] = {{"CODIGO_FORNECEDOR", "Código", true},
                   {"NOME_FANTASIA", "Fornecedor", true},
                   {"QUANTIDADE", "Quantidade", false},
                   {"VENCEDOR", "Vencedor", false}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        plat::GridColumn *column = cxGrid1DBTableView1->createColumn(
            QStringLiteral("cxGrid1DBTableView1") + field, field, QString::fromUtf8(c.caption));
        column->setReadOnly(c.readOnly);
        if (field == QStringLiteral("VENCEDOR"))
            column->setCheckBox(1, 0);
        if (field == QStringLiteral("QUANTIDADE"))
            column->setDisplayFormat(QStringLiteral(",0.00"));
    }
    cxGrid1DBTableView1->OnCellStyle = [this](const plat::GridCell &cell, plat::CellStyle &style) {
        cxGrid1DBTableView1StylesGetContentStyle(cell, style);
    };
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    setClientSize(520, 260);

    // Caption keys join the view name with the field, matching the object names given to the
    // columns above; each list holds the Portuguese, Spanish and English texts in that order.
    siLang_F_CotacaoCompraDetalheVencedores = new plat::Translator(this, MainLangDispatcher());
    siLang_F_CotacaoCompraDetalheVencedores->setObjectName(
        QStringLiteral("siLang_F_CotacaoCompraDetalheVencedores"));
    plat::Translator &t = *siLang_F_CotacaoCompraDetalheVencedores;
    t.addProperty(
        QString(), "windowTitle",
        {QStringLiteral("Vencedores"), QStringLiteral("Ganadores"), QStringLiteral("Winners")});
    const QList<QStringList> captions = {
        {"CODIGO_FORNECEDOR", "Código", "Código", "Code"},
        {"NOME_FANTASIA", "Fornecedor", "Proveedor", "Supplier"},
        {"QUANTIDADE", "Quantidade", "Cantidad", "Quantity"},
        {"VENCEDOR", "Vencedor", "Ganador", "Winner"},
    };
    for (const QStringList &c : captions)
        t.addProperty(QStringLiteral("cxGrid1DBTableView1") + c.first(), "caption", c.mid(1));
    t.addCaption(
        QStringLiteral("B_Cancela"),
        {QStringLiteral("&Cancela"), QStringLiteral("&Cancelar"), QStringLiteral("&Cancel")});
    t.apply();

    OnShow = [this](QObject *s) { FormShow(s); };
}

TF_CotacaoCompraDetalhe &TF_CotacaoCompraDetalheVencedores::sheetForm() const {
    return TF_CotacaoCompraDetalhe::detailOf(this);
}

void TF_CotacaoCompraDetalheVencedores::FormShow(QObject *) {
    // The cancel button takes its caption's width in every language.
    B_Cancela->setFixedWidth(qMax(76, B_Cancela->sizeHint().width()));
    TF_CotacaoCompraDetalhe &d = sheetForm();
    // Without an owner list the year and number parameters are null. Equality with NULL matches
    // nothing in SQL, so the grid opens empty.
    plat::Query *processo = d.ownerList() ? d.ownerList()->Q_Maintable : nullptr;
    Q_Vencedores->close();
    Q_Vencedores->paramByName(QStringLiteral("ano_processo"))
        .setValue(TF_CotacaoCompraDetalhe::currentValue(processo, QStringLiteral("ano_processo")));
    Q_Vencedores->paramByName(QStringLiteral("numero_processo"))
        .setValue(
            TF_CotacaoCompraDetalhe::currentValue(processo, QStringLiteral("numero_processo")));
    Q_Vencedores->paramByName(QStringLiteral("codigo_material"))
        .setValue(
            TF_CotacaoCompraDetalhe::currentValue(d.Q_Material, QStringLiteral("codigo_material")));
    Q_Vencedores->open();
    // The display format is set again on the field after each open.
    if (plat::Field *f = Q_Vencedores->findField(QStringLiteral("QUANTIDADE")))
        f->setDisplayFormat(QStringLiteral(",0.00"));
}

// A null or negative quantity is refused and abort stops the post, leaving the row in edit; zero
// is accepted.
void TF_CotacaoCompraDetalheVencedores::Q_VencedoresBeforePost(plat::Query &q) {
    const plat::Field &qtde = q.fieldByName(QStringLiteral("QUANTIDADE"));
    if (qtde.isNull() || qtde.asFloat() < 0) {
        plat::showError(QStringLiteral("A quantidade não pode ser negativa!"));
        plat::abort();
    }
}

void TF_CotacaoCompraDetalheVencedores::Q_VencedoresAfterPost(plat::Query &) {
    // A tick changes the row's colour.
    cxGrid1DBTableView1->refreshCells();
}

// Ticked rows take the sheet's AzulClaro background.
void TF_CotacaoCompraDetalheVencedores::cxGrid1DBTableView1StylesGetContentStyle(
    const plat::GridCell &cell, plat::CellStyle &style) {
    if (cell.valueOf(QStringLiteral("VENCEDOR")).toInt() == 1)
        style.background = sheetForm().AzulClaro;
}

void TF_CotacaoCompraDetalheVencedores::B_CancelaClick(QObject *sender) {
    // The row being edited is discarded before the base class handles the button.
    if (Q_Vencedores->isActive() && Q_Vencedores->isEditing())
        Q_Vencedores->cancel();
    TFilter::B_CancelaClick(sender);
}

void TF_CotacaoCompraDetalheVencedores::B_OKClick(QObject *sender) {
    removeFocus();
    if (Q_Vencedores->isActive() && Q_Vencedores->isEditing())
        Q_Vencedores->post();
    TFilter::B_OKClick(sender);
    TF_CotacaoCompraDetalhe &d = sheetForm();

    // The winners before the change, by participant position.
    vencedores_anteriores.clear();
    const int total = d.participantTotal();
    // Positions are separated even when empty. For example, with 3 participants and winners 10 at
    // position 1 and 30 at position 3, the result is "10, , 30".
    for (int i = 1; i <= total; ++i) {
        if (TF_CotacaoCompraDetalhe::currentValue(d.Q_Material,
                                                  QStringLiteral("vencedor_%1").arg(i))
                .toInt() == 1)
            if (auto *q = qobject_cast<plat::Query *>(
                    d.BuscaComponenteFornecedor(QStringLiteral("Q_Fornecedor_%1").arg(i))))
                vencedores_anteriores +=
                    TF_CotacaoCompraDetalhe::currentValue(q, QStringLiteral("codigo_fornecedor"))
                        .toString();
        if (i < total)
            vencedores_anteriores += QStringLiteral(", ");
    }

    winnerIds.clear();
    nonWinnerIds.clear();
    changedQuantities.clear();
    vencedores_atuais.clear();
    material =
        TF_CotacaoCompraDetalhe::currentValue(d.Q_Material, QStringLiteral("codigo_material"));
    // The ticked rows' quantities converted to the purchase unit, together.
    std::vector<std::unique_ptr<plat::Query>> conversoes;
    {
        plat::Pipeline pipeline(plat::Database::named(DATA_BASE));
        for (Q_Vencedores->first(); !Q_Vencedores->eof(); Q_Vencedores->next()) {
            const QVariant id = TF_CotacaoCompraDetalhe::currentValue(
                Q_Vencedores, QStringLiteral("id_cotacao_compra_fornecedor"));
            const plat::Field &qtde = Q_Vencedores->fieldByName(QStringLiteral("QUANTIDADE"));
            // Only quantities edited in this dialog are kept, each paired with its supplier row
            // id.
            if (qtde.isChanged())
                changedQuantities.append({id, qtde.value()});
            if (Q_Vencedores->fieldByName(QStringLiteral("VENCEDOR")).asInteger() == 1) {
                winnerIds << id;
                // Every winner's code is followed by ", ". For example, winners 10 and 30 give
                // "10, 30, ".
                vencedores_atuais += TF_CotacaoCompraDetalhe::currentValue(
                                         Q_Vencedores, QStringLiteral("codigo_fornecedor"))
                                         .toString() +
                                     QStringLiteral(", ");
                // One conversion query per ticked row, all in the same pipeline. It is sent only
                // when at least one row is ticked.
                auto c = newQuery(QString::fromUtf8(ConversaoSql).split(u'\n'));
                c->paramByName(QStringLiteral("codigo_material")).setValue(material);
                c->paramByName(QStringLiteral("unidade_medida"))
                    .setValue(TF_CotacaoCompraDetalhe::currentValue(
                        Q_Vencedores, QStringLiteral("unidade_compra")));
                // A null quantity converts as 0.
                c->paramByName(QStringLiteral("quantidade"))
                    .setValue(qtde.isNull() ? QVariant(0) : qtde.value());
                c->open(pipeline);
                conversoes.push_back(std::move(c));
            } else {
                nonWinnerIds << id;
            }
        }
        if (!conversoes.empty())
            pipeline.send();
    }
    double soma = 0;
    for (const auto &c : conversoes)
        soma += c->fieldByName(QStringLiteral("QUANTIDADE_CONVERTIDA")).asFloat();
    // True when the converted sum exceeds the requested quantity. For example, requested 100 with
    // ticked 60 and 50 gives 110, so true; 60 and 40 give 100, so false. A missing requested
    // quantity reads as 0.
    quantidade = TF_CotacaoCompraDetalhe::currentValue(d.Q_Material,
                                                       QStringLiteral("QUANTIDADE_SOLICITACAO"))
                     .toDouble() < soma - 1e-9;

    // Opens the justification dialog modally after every member above is set.
    auto dialogo = plat::makeForm<TF_CotacaoCompraDetalheVencedoresJustificativa>(this);
    dialogo->showModal();
}
