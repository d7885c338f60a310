#pragma once

#include "C_Print_Form.h"
#include "windows/Form.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace plat {
class DBDateEdit;
class DBEdit;
class DBGrid;
class DataSource;
class Query;
} // namespace plat

class TF_Rel_Historico_Consumo_Compras;

// Chooses requisitions by company, period, material and number range,
// lists them, and previews or prints the six-month consumption report of
// the rows selected.
class TF_Historico_Consumo_Compras : public TF_Print_Form {
    Q_OBJECT
public:
    explicit TF_Historico_Consumo_Compras(QWidget *parent = nullptr);
    ~TF_Historico_Consumo_Compras() override;

    plat::DBEdit *Edit2;
    plat::ToolButton *b_Empresa;
    QLabel *Label8;
    plat::DBDateEdit *DateEdit1;
    plat::DBDateEdit *DateEdit2;
    plat::DBEdit *Edit1;
    plat::ToolButton *b_material;
    QLabel *Label4;
    QSpinBox *Edit_Ano_Sol_Inicial;
    QSpinBox *Edit_Numero_Sol_Inicial;
    QSpinBox *Edit_Ano_Sol_Final;
    QSpinBox *Edit_Numero_Sol_Final;
    plat::ToolButton *SpeedButton2;
    QPushButton *Button1;
    plat::DBGrid *DBGrid1;
    plat::Query *Q_Solicitacao;
    plat::DataSource *DS_Solicitacao;

    // The report statement's base text, kept from the first report on.
    QStringList sql_test;

    // The handler of both report buttons.
    virtual void Imprime_Relatorio(QObject *sender);
    // The report of the selected rows, laid out and ready for a device;
    // refuses (error box, silent abort) when no row is selected.
    plat::FormPtr<TF_Rel_Historico_Consumo_Compras> prepareReport();

    virtual void SpeedButton2Click(QObject *sender);
    virtual void Button1Click(QObject *sender);
    virtual void b_EmpresaClick(QObject *sender);
    virtual void b_materialClick(QObject *sender);
    virtual void Edit1Exit(QObject *sender);
    virtual void Edit2Exit(QObject *sender);

private:
    QList<int> selectedRows() const;
};

extern TF_Historico_Consumo_Compras *F_Historico_Consumo_Compras;
