#pragma once

#include "C_Form5.h"
#include "reports/Report.h"

#include <QString>

namespace plat {
class Grid;
class GridTableView;
class Query;
class ReportElement;
class ToolButton;
} // namespace plat

// The inconsistencies the database recorded for a failed online
// accounting, listed after the error window's accounting path asked the
// database to record them.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);

    plat::ToolButton *B_Imprime;
    plat::Query *Q_Inconsistencia;
    plat::Grid *cxGrid1;
    plat::GridTableView *cxGrid1DBTableView1;

    // The printed list, over Q_Inconsistencia, and its header's values.
    plat::Report Relatorio;
    plat::ReportElement *pplbEmpresa;
    plat::ReportElement *pplbPeriodo;

    // The report's header.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject *sender) override;
    void FormShow(QObject *sender) override;
    // Prints on the printer at once, without a preview.
    virtual void B_ImprimeClick(QObject *sender);
    virtual void RelatorioBeforePrint(plat::Report &sender);

private:
    void buildReport();
};

extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
