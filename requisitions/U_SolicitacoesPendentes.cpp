/*
 * Lists the requisitions of one material that are still pending on a base date, with their
 * quantities and a footer total. pendingText builds the statement once, in the constructor, from
 * one set of shared conditions placed in each of its branches. atualiza_Grid rebinds the six
 * parameters and reopens the query on each call. The grid shows the query read-only through
 * columns created by field name, so the names in the column table must match the statement's
 * output columns.
 */
#include "U_SolicitacoesPendentes.h"

#include "U_DORVA.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "windows/ToolButton.h"

#include <QVBoxLayout>

TF_SolicitacoesPendentes *F_SolicitacoesPendentes = nullptr;

namespace {

// The conditions every part shares: the material, the company and the
// warehouse (0: any), approved or waiting, not yet an order item.
QString sharedConditions() {
    using plat::dialect::decodeZero;
    // This text replaces every %1 of pendingText, so all three branches filter by the same
    // material, company, warehouse and approval state. Any requisition line already tied to a
    // purchase item is left out of every branch.
    return QStringLiteral("   AND s.codigo_material = :p_codigo_material\n"
                          "   AND s.codigo_empresa = %1\n"
                          "   AND s.codigo_almoxarifado = %2\n"
                          "   AND s.aprovado IN ('S', 'P')\n"
                          "   AND s.id_item_compra IS NULL")
        .arg(decodeZero(QStringLiteral("p_codigo_empresa"), QStringLiteral("s.codigo_empresa")),
             decodeZero(QStringLiteral("p_codigo_almoxarifado"),
                        QStringLiteral("s.codigo_almoxarifado")));
}

} // namespace

TF_SolicitacoesPendentes::TF_SolicitacoesPendentes(QWidget *parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_SolicitacoesPendentes"));
    setWindowTitle(QStringLiteral("Solicitações Pendentes"));
    // The list is only looked at, so the locate, detail and print buttons are hidden.
    B_Localiza->hide();
    b_detalhe->hide();
    b_imprime->hide();

    Q_SolicitacoesPendentes = new plat::Query(this);
    Q_SolicitacoesPendentes->setObjectName(QStringLiteral("Q_SolicitacoesPendentes"));
    Q_SolicitacoesPendentes->setDatabaseName(DATA_BASE);
    // The statement is set only here; atualiza_Grid never changes the text, it only rebinds the
    // parameters.
    Q_SolicitacoesPendentes->sql() = pendingText();
    DS_SolicitacoesPendentes = new plat::DataSource(Q_SolicitacoesPendentes, this);
    DS_SolicitacoesPendentes->setObjectName(QStringLiteral("DS_SolicitacoesPendentes"));

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSet(Q_SolicitacoesPendentes);
    cxGrid1DBTableView1->setReadOnly(true);
    const struct {
        const char *field;
        const char *caption;
    } columns[] = {{"CODIGO_EMPRESA", "Empresa"},
                   {"DATA", "Data"},
                   {"ANO_SOLICITACAO", "Ano"},
                   {"NUMERO_SOLICITACAO", "Número"},
                   {"QUANTIDADE", "Quantidade"}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        cxGrid1DBTableView1->createColumn(QStringLiteral("cxGrid1DBTableView1") + field, field,
                                          QString::fromUtf8(c.caption));
    }
    plat::GridColumn *quantidade = cxGrid1DBTableView1->columnByField(QStringLiteral("QUANTIDADE"));
    quantidade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The footer sums QUANTIDADE over the listed rows; when the write-off is in use, a requisition
    // written off by the base date adds 0 to it.
    quantidade->setFooterSummary(plat::GridColumn::Summary::Sum, QStringLiteral(" ,0.00;- ,0.00"));
    cxGrid1DBTableView1->columnByField(QStringLiteral("DATA"))
        ->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // This runs on every open of the query, so each reopen by atualiza_Grid sets the quantity
    // column's display format again.
    Q_SolicitacoesPendentes->afterOpen = [quantidade](plat::Query &) {
        quantidade->setDisplayFormat(QStringLiteral("###,##0.00"));
    };

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cxGrid1, 1);
    setClientSize(520, 360);
}

// Only one of the two outer branches can yield rows, and the config value chooses which (a null
// value is read as 0). With 1, each requisition dated on or before the base date adds its
// quantity. If it was also written off on or before that date, it subtracts it again, grouped per
// requisition, so a requisition of 10 written off by then shows 10 − 10 = 0. With 0, a requisition
// dated by the base date is listed at full quantity unless a purchase order matches its process
// year and number. The requisition given by the year and number parameters is also left out. Any
// other value lists nothing.
QStringList TF_SolicitacoesPendentes::pendingText() {
    // In the write-off branch a requisition is only found through a row of estoque for its
    // material. DISTINCT keeps one row per requisition line however many estoque rows the material
    // has. The result is ordered by company, date, number and year.
    const QString sql =
        QStringLiteral(
            "SELECT p.codigo_empresa, p.numero_solicitacao, p.ano_solicitacao, p.data,\n"
            "       p.quantidade\n"
            "  FROM (SELECT x.codigo_empresa, x.numero_solicitacao, x.ano_solicitacao, x.data,\n"
            "               sum(x.quantidade) quantidade\n"
            "          FROM (SELECT DISTINCT s.codigo_empresa, s.numero_solicitacao,\n"
            "                       s.ano_solicitacao, trunc(s.data) data, s.quantidade\n"
            "                  FROM dorva_mat.estoque e\n"
            "                  LEFT JOIN dorva_mat.material m ON e.codigo_material = "
            "m.codigo_material\n"
            "                  JOIN dorva_mat.solicitacao_compra s ON m.codigo_material = "
            "s.codigo_material\n"
            "                 WHERE trunc(s.data) <= :p_data_base\n"
            "%1\n"
            "                UNION ALL\n"
            "                SELECT DISTINCT s.codigo_empresa, s.numero_solicitacao,\n"
            "                       s.ano_solicitacao, trunc(s.data) data, - s.quantidade\n"
            "                  FROM dorva_mat.estoque e\n"
            "                  LEFT JOIN dorva_mat.material m ON e.codigo_material = "
            "m.codigo_material\n"
            "                  JOIN dorva_mat.solicitacao_compra s ON m.codigo_material = "
            "s.codigo_material\n"
            "                 WHERE s.data_baixa IS NOT NULL\n"
            "                   AND trunc(s.data_baixa) <= :p_data_base\n"
            "%1) x\n"
            "         WHERE (SELECT nvl(c.utiliza_baixa_solicit_compra, 0) FROM dorva.config_dorva "
            "c) = 1\n"
            "         GROUP BY x.codigo_empresa, x.numero_solicitacao, x.ano_solicitacao, x.data\n"
            "        UNION ALL\n"
            "        SELECT s.codigo_empresa, s.numero_solicitacao, s.ano_solicitacao, "
            "trunc(s.data) data,\n"
            "               s.quantidade\n"
            "          FROM dorva_mat.solicitacao_compra s\n"
            "         WHERE (SELECT nvl(c.utiliza_baixa_solicit_compra, 0) FROM dorva.config_dorva "
            "c) = 0\n"
            "           AND trunc(s.data) <= :p_data_base\n"
            "%1\n"
            "           AND NOT EXISTS (SELECT 1 FROM dorva_mat.ordem_compra o\n"
            "                            WHERE o.ano_ordem_compra = s.ano_processo\n"
            "                              AND o.numero_ordem_compra = s.numero_processo)\n"
            "           AND NOT (s.ano_solicitacao = :p_ano_solicitacao\n"
            "                    AND s.numero_solicitacao = :p_numero_solicitacao)) p\n"
            " ORDER BY p.codigo_empresa, p.data, p.numero_solicitacao, p.ano_solicitacao")
            .arg(sharedConditions());
    // The statement is returned as lines, the form that sql() takes. QString::arg has already put
    // the same conditions in place of each %1.
    return sql.split(u'\n');
}

// The query is closed before binding so the new values take effect when it reopens. The base date
// is bound as a date because the statement compares it with the truncated requisition and
// write-off dates. The year and number passed in are only used by the branch without write-off,
// which leaves that one requisition out of the list.
void TF_SolicitacoesPendentes::atualiza_Grid(double p_numero_solicitacao, double p_ano_solicitacao,
                                             const QDate &p_data_base, double p_codigo_almoxarifado,
                                             double p_codigo_empresa, double p_codigo_material) {
    plat::Query &q = *Q_SolicitacoesPendentes;
    q.close();
    q.paramByName(QStringLiteral("p_codigo_material")).setValue(p_codigo_material);
    q.paramByName(QStringLiteral("p_codigo_empresa")).setValue(p_codigo_empresa);
    q.paramByName(QStringLiteral("p_codigo_almoxarifado")).setValue(p_codigo_almoxarifado);
    q.paramByName(QStringLiteral("p_data_base")).setAsDate(p_data_base);
    q.paramByName(QStringLiteral("p_ano_solicitacao")).setValue(p_ano_solicitacao);
    q.paramByName(QStringLiteral("p_numero_solicitacao")).setValue(p_numero_solicitacao);
    q.open();
}
