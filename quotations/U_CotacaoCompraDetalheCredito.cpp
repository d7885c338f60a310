/*
 * Lists the pending credits of the supplier in a sheet column and opens the detail of one of them.
 * VerificarCreditos fills Q_Credito with the supplier of the column's current row and shows this
 * form modally. A double click or the Detalhes button looks the chosen credit up through a hidden
 * credit list form and shows its detail there. When that lookup finds nothing, whyNotShown asks
 * the database why, the list is reopened and the reason is shown.
 */
#include "U_CotacaoCompraDetalheCredito.h"

#include "SupplierColumn.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_IdentificacaoCreditoPagar.h"
#include "U_IdentificacaoCreditoPagarDetalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "windows/Glyphs.h"
#include "windows/MessageBox.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QVBoxLayout>

namespace {

// What is pending of a credit: its value less the net of the payments
// linked to that credit.
const char *const PendingCreditsSql = R"SQL(SELECT C.*,
       F.RAZAO_SOCIAL AS RAZAO_SOCIAL_FORNECEDOR,
       D.NUMERO_NOTA_SAIDA AS DOCUMENTO,
       I.CODIGO_INDICE,
       I.CIFRA AS CIFRA_INDICE,
       N.CODIGO_EMPRESA,
       C.VALOR - NVL((SELECT SUM(P.VALOR_LIQUIDO)
                        FROM DORVA_FIN.PAGAMENTO_FATURA P
                        JOIN DORVA_FIN.CREDITO_PAGAR_IDENTIFICADO L
                          ON L.ID_PAGAMENTO_FATURA = P.ID_PAGAMENTO_FATURA
                       WHERE L.ID_CREDITO_PAGAR = C.ID_CREDITO_PAGAR), 0) AS VALOR_PENDENTE
  FROM DORVA_FIN.CREDITO_PAGAR C
  JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = C.CODIGO_FORNECEDOR
  JOIN DORVA_MAT.NOTA_DEVOLUCAO D ON D.ID_NOTA_DEVOLUCAO = C.ID_NOTA_DEVOLUCAO
  JOIN DORVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA
  JOIN DORVA_FIN.INDICE I ON I.CODIGO_INDICE = N.CODIGO_INDICE
 WHERE C.DATA_IDENTIFICACAO IS NULL
   AND C.CODIGO_FORNECEDOR = :codigo_fornecedor
   AND DORVA.PERMISSAO_EMPRESA(N.CODIGO_EMPRESA) = 1
 ORDER BY F.CODIGO_FORNECEDOR, C.DATA, D.NUMERO_NOTA_SAIDA)SQL";

// Why the credit list holds no row for a credit: whether it is still
// stored, the user may use its company and its settlement type has an
// entry.
const char *const CreditStateSql = R"SQL(SELECT C.CODIGO_TIPO_BAIXA,
       (SELECT COUNT(*) FROM DORVA_FIN.TIPO_BAIXA T
         WHERE T.CODIGO_TIPO_BAIXA = C.CODIGO_TIPO_BAIXA) AS TIPO_CADASTRADO,
       (SELECT MAX(DORVA.PERMISSAO_EMPRESA(N.CODIGO_EMPRESA))
          FROM DORVA_MAT.NOTA_DEVOLUCAO D
          JOIN DORVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA_SAIDA
         WHERE D.ID_NOTA_DEVOLUCAO = C.ID_NOTA_DEVOLUCAO) AS PERMITIDA
  FROM DORVA_FIN.CREDITO_PAGAR C
 WHERE C.ID_CREDITO_PAGAR = :id_credito_pagar)SQL";

// Display format of both amount fields, applied each time Q_Credito opens.
const QString CreditAmountFormat = QStringLiteral(",0.00");
// The key field of a credit: it picks the credit in the credit list and is the value whyNotShown
// checks.
const QString CreditKey = QStringLiteral("ID_CREDITO_PAGAR");

// The refusal for a credit the credit list does not show.
QString whyNotShown(const QVariant &credit) {
    // newQuery takes the statement as a list of lines, so the text is split at each newline.
    const auto state = newQuery(QString::fromUtf8(CreditStateSql).split(u'\n'));
    state->paramByName(QStringLiteral("id_credito_pagar")).setValue(credit);
    state->open();
    // The checks run in order and the first that holds gives the message; no row at all means the
    // credit is no longer stored.
    if (state->isEmpty())
        return QStringLiteral("Crédito excluído por outro usuário!");
    // PERMITIDA is the MAX of the company permission over the credit's return note, and any value
    // other than 1 is refused.
    if (state->fieldByName(QStringLiteral("PERMITIDA")).asFloat() != 1)
        return QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!");
    // A count of 0 means the credit's settlement type has no entry, so its detail cannot be shown.
    if (state->fieldByName(QStringLiteral("TIPO_CADASTRADO")).asFloat() == 0)
        return QStringLiteral(
                   "Tipo de baixa %1 não cadastrado: não é possível exibir os detalhes deste "
                   "crédito!")
            .arg(state->fieldByName(QStringLiteral("CODIGO_TIPO_BAIXA")).asString());
    // Stored, permitted and with a registered type, yet absent from the list: the credit no longer
    // matches what the list asked for.
    return QStringLiteral("Crédito alterado por outro usuário!");
}

} // namespace

TF_CotacaoCompraDetalheCredito::TF_CotacaoCompraDetalheCredito(QWidget *parent)
    : TF_Single_Form(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheCredito"));
    setWindowTitle(QStringLiteral("Detalhes Créditos"));

    // Inserted at position 0 so Detalhes is the first control on the inherited toolbar.
    b_detalhes =
        new plat::ToolButton(ToolBar1, QStringLiteral("b_detalhes"), QStringLiteral("&Detalhes"),
                             QStringLiteral("Exibir detalhes do titulo"));
    b_detalhes->setGlyph(plat::glyph(plat::Glyph::Details));
    b_detalhes->setMinimumSize(67, 26);
    ToolBar1->insertControl(0, b_detalhes);
    b_detalhes->OnClick = [this](QObject *s) { b_detalhesClick(s); };

    Q_Credito = new plat::Query(this);
    Q_Credito->setObjectName(QStringLiteral("Q_Credito"));
    Q_Credito->setDatabaseName(DATA_BASE);
    // Only credits with no identification date, of the supplier in the parameter, in companies the
    // user may use; a credit of 100 whose linked payments net 30 and 20 has VALOR_PENDENTE 50, and
    // one with no payments keeps 100 through NVL.
    Q_Credito->setSql(QString::fromUtf8(PendingCreditsSql));
    // The amount formats can only be set on the fields the open creates.
    Q_Credito->afterOpen = [this](plat::Query &q) { Q_CreditoAfterOpen(q); };
    DS_Credito = new plat::DataSource(Q_Credito, this);
    DS_Credito->setObjectName(QStringLiteral("DS_Credito"));

    DBGrid1 = new plat::DBGrid(clientArea(), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(Q_Credito);
    // The grid only lists; details open in the credit list's own form.
    DBGrid1->setReadOnly(true);
    const struct {
        const char *field;
        const char *caption;
    } columns[] = {{"DATA", "Data"},
                   {"DOCUMENTO", "Documento"},
                   {"CIFRA_INDICE", "Moeda"},
                   {"VALOR", "Valor"},
                   {"VALOR_PENDENTE", "Pendente"}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        DBGrid1->createColumn(QStringLiteral("DBGrid1") + field, field,
                              QString::fromUtf8(c.caption));
    }
    // The DATA column shows the day alone, as dd/mm/yyyy.
    DBGrid1->columnByField(QStringLiteral("DATA"))->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // A double click only clicks b_detalhes, so both paths run the same handler and checks.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { plat::guarded(this, [this] { DBGrid1DblClick(); }); });
    // The grid fills the whole client area, with no margins.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    setClientSize(560, 300);
}

void TF_CotacaoCompraDetalheCredito::VerificarCreditos(TF_CotacaoCompraDetalhe &quotation,
                                                       sheet::SupplierColumn *column) {
    // Nothing is shown without a column or without a current participant row to read the supplier
    // from.
    if (!column || !column->Q_Fornecedor->isActive() || column->Q_Fornecedor->isEmpty())
        return;
    // The form is owned by the quotation, not by the column.
    auto form = plat::makeForm<TF_CotacaoCompraDetalheCredito>(&quotation);
    plat::Query &credits = *form->Q_Credito;
    // Closed before the parameter is set, so the open runs with this column's supplier.
    credits.close();
    credits.paramByName(QStringLiteral("codigo_fornecedor"))
        .setValue(TF_CotacaoCompraDetalhe::currentValue(column->Q_Fornecedor,
                                                        QStringLiteral("CODIGO_FORNECEDOR")));
    credits.open();
    form->showModal();
}

void TF_CotacaoCompraDetalheCredito::Q_CreditoAfterOpen(plat::Query &q) {
    for (const char *name : {"VALOR", "VALOR_PENDENTE"})
        if (plat::Field *f = q.findField(QLatin1String(name)))
            f->setDisplayFormat(CreditAmountFormat);
    // The grid measured the rows before the format was set; every row is
    // measured again as now shown.
    DBGrid1->fitColumns();
}

void TF_CotacaoCompraDetalheCredito::DBGrid1DblClick() {
    b_detalhes->click();
}

void TF_CotacaoCompraDetalheCredito::b_detalhesClick(QObject *) {
    // Nothing to detail without a current credit row.
    if (!Q_Credito->isActive() || Q_Credito->isEmpty())
        return;
    // The credit list, never shown, holds the one credit and its detail.
    auto list = plat::makeForm<TF_IdentificacaoCreditoPagar>(this);
    plat::Query &credit = *list->Q_Credito;
    credit.close();
    // Identified and pending alike: the key alone chooses the credit.
    AtivaTrechoSQL(credit, {QStringLiteral("PENDENTE"), QStringLiteral("IDENTIFICADO")}, false);
    // The credit's own day is both ends of the list's date range, so the range covers that one
    // day.
    const QDate day = Q_Credito->fieldByName(QStringLiteral("DATA")).asDateTime().date();
    credit.paramByName(QStringLiteral("codigo_fornecedor"))
        .setValue(
            TF_CotacaoCompraDetalhe::currentValue(Q_Credito, QStringLiteral("CODIGO_FORNECEDOR")));
    credit.paramByName(QStringLiteral("data_inicial")).setAsDate(day);
    credit.paramByName(QStringLiteral("data_final")).setAsDate(day);
    credit.paramByName(QStringLiteral("chave"))
        .setValue(TF_CotacaoCompraDetalhe::currentValue(Q_Credito, CreditKey));
    credit.open();
    // Empty when the credit was deleted, its company is not permitted, its type has no entry or it
    // changed; whyNotShown reads the reason while the current row still holds the credit's key.
    if (credit.isEmpty()) {
        const QString why =
            whyNotShown(TF_CotacaoCompraDetalhe::currentValue(Q_Credito, CreditKey));
        // The list shows again what the database holds.
        Q_Credito->close();
        // Reopened before the message, so the list behind it no longer shows the stale credit.
        Q_Credito->open();
        plat::showError(why);
        return;
    }
    // Every control locked, nothing saved: the detail only shows.
    list->F_IdentificacaoCreditoPagarDetalhe->viewCredit();
}
