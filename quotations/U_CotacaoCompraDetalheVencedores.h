#pragma once

#include "C_Filter.h"

#include <QList>
#include <QString>
#include <QVariant>

class TF_CotacaoCompraDetalhe;

namespace plat {
class DataSource;
class Grid;
class GridTableView;
class Query;
class Translator;
struct CellStyle;
struct GridCell;
} // namespace plat

// The winners of the quotation detail's current material, where the
// company allows several: every participant quoting it, ticked as winner
// or not, with the quantity bought from it. Nothing is written until the
// justification dialog that OK opens is confirmed; then the quantities, the
// winners and the justifications go together.
class TF_CotacaoCompraDetalheVencedores : public TFilter {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheVencedores(QWidget *parent = nullptr);

    bool vencedor = false;
    bool quantidade = false;
    QString vencedores_anteriores;
    QString vencedores_atuais;

    plat::Query *Q_Vencedores;
    plat::DataSource *DS_Vencedores;
    plat::Query *Q_Conversao;
    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;
    plat::Translator *siLang_F_CotacaoCompraDetalheVencedores;

    // What OK collected for the write: the participants (their
    // id_cotacao_compra_fornecedor) ticked and not ticked, the material,
    // and the quantities changed, by participant.
    QList<QVariant> winnerIds;
    QList<QVariant> nonWinnerIds;
    QVariant material;
    QList<QPair<QVariant, QVariant>> changedQuantities;

    virtual void FormShow(QObject *sender);
    void B_OKClick(QObject *sender) override;
    void B_CancelaClick(QObject *sender) override;
    void Q_VencedoresBeforePost(plat::Query &dataSet);
    void Q_VencedoresAfterPost(plat::Query &dataSet);
    void cxGrid1DBTableView1StylesGetContentStyle(const plat::GridCell &cell,
                                                  plat::CellStyle &style);

    TF_CotacaoCompraDetalhe &sheetForm() const;
};
