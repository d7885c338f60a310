/*
 * Shows the change history of one quotation, read-only. Q_Historico reads the history rows whose
 * ID_COTACAO_COMPRA matches its :ID_COTACAO_COMPRA parameter, newest change first. The grid view
 * shows five of its columns and re-sorts them when a column title is clicked. Nothing in this file
 * binds that parameter or opens the query.
 */
#include "U_CotacaoCompraHistorico.h"

#include "TitleSort.h"
#include "U_DORVA.h"
#include "app/Application.h"
#include "data/Query.h"
#include "dbcontrols/DataSource.h"
#include "grids/Grid.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"

#include <QVBoxLayout>

TF_CotacaoCompraHistorico::TF_CotacaoCompraHistorico(QWidget *parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraHistorico"));
    setWindowTitle(QStringLiteral("Histórico de Alterações Efetuadas"));
    setOpeningSize(plat::OpeningSize::Content);

    Q_Historico = new plat::Query(this);
    Q_Historico->setObjectName(QStringLiteral("Q_Historico"));
    Q_Historico->setDatabaseName(DATA_BASE);
    // The previous and new values come back as numbers, and a blank or missing one reads as 0.
    // ID_COTACAO_COMPRA is selected but gets no grid column.
    Q_Historico->sql() = QStringList{
        QStringLiteral("/*PRG# 8477*/"),
        QStringLiteral("SELECT H.DATA_ALTERACAO,"),
        QStringLiteral("       TRIM(H.USUARIO) AS USUARIO,"),
        QStringLiteral("       TRIM(H.NOME_CAMPO) AS NOME_CAMPO,"),
        // A blank text trims to '' here, where the product's database gives
        // NULL: NULLIF brings the '0' back for it.
        QStringLiteral("       TO_NUMBER(NVL(NULLIF(TRIM(H.VALOR_ANTERIOR), ''), '0')) AS "
                       "VALOR_ANTERIOR,"),
        QStringLiteral(
            "       TO_NUMBER(NVL(NULLIF(TRIM(H.VALOR_ATUAL), ''), '0')) AS VALOR_ATUAL,"),
        QStringLiteral("       H.ID_COTACAO_COMPRA"),
        QStringLiteral("  FROM DORVA_MAT.HIST_ALT_COTACAO_COMPRA H"),
        QStringLiteral(" WHERE H.ID_COTACAO_COMPRA = :ID_COTACAO_COMPRA"),
        QStringLiteral(" ORDER BY H.DATA_ALTERACAO DESC"),
    };
    DS_Historico = new plat::DataSource(Q_Historico, this);
    DS_Historico->setObjectName(QStringLiteral("DS_Historico"));

    cxGrid1 = new plat::Grid(clientArea(), QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1->createTableView(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSet(Q_Historico);
    cxGrid1DBTableView1->setReadOnly(true);
    // Each column's object name is the view's name plus the field, for example
    // cxGrid1DBTableView1USUARIO. The captions are UTF-8, so they are converted with fromUtf8.
    const struct {
        const char *field;
        const char *caption;
    } columns[] = {{"DATA_ALTERACAO", "Data"},
                   {"USUARIO", "Usuário"},
                   {"NOME_CAMPO", "Campo"},
                   {"VALOR_ANTERIOR", "Valor Anterior"},
                   {"VALOR_ATUAL", "Valor Novo"}};
    for (const auto &c : columns) {
        const QString field = QString::fromLatin1(c.field);
        cxGrid1DBTableView1->createColumn(QStringLiteral("cxGrid1DBTableView1") + field, field,
                                          QString::fromUtf8(c.caption));
    }
    // The grid sorts itself on a title click, ascending, then alternating.
    connect(cxGrid1DBTableView1, &plat::GridTableView::titleClicked, this,
            [this](plat::GridColumn *column) {
                // The sort runs through plat::guarded with this form, and only inside the
                // title-click handler.
                plat::guarded(this, [column] { TitleSort::sortAsMarked(column); });
            });
    // With zero margins, the grid fills the whole client area.
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
}
