#pragma once

#include "windows/Form.h"

#include <QVariant>

class QGroupBox;
class QLabel;

namespace plat {
class DBLookupComboBox;
class DataSource;
class Query;
class ToolBarPanel;
class ToolButton;
} // namespace plat

// The small dialog that asks for the company to copy a header's rules to:
// any company the user may work in but the source's own.
class TF_Alcadas_Compra_Copia : public plat::Form {
    Q_OBJECT
public:
    TF_Alcadas_Compra_Copia(QWidget *parent, double sourceCompany);

    plat::ToolBarPanel *Panel_ToolBar;
    plat::ToolButton *btnCopiar;
    plat::ToolButton *btnSair;
    QGroupBox *GroupBox1;
    QLabel *Label1;
    plat::DBLookupComboBox *Combo_Empresa;
    plat::Query *qryEmpresa;
    plat::DataSource *dsEmpresa;

    // The chosen company's code; null when none is chosen.
    QVariant targetCompany() const;

    void FormShow(QObject *sender);
    bool FormKeyPress(QObject *sender, QKeyEvent *key);
    void btnCopiarClick(QObject *sender);
    void btnSairClick(QObject *sender);

private:
    double m_sourceCompany;
};

// The query qryEmpresa of the approval windows on the library's connection:
// the companies the user may work in, each labelled "(" + the code in the
// format '09' + ") " + legal name, ordered by the label; with exceptSource
// all but the company :codigo_empresa.
plat::Query *createCompanyQuery(QObject *owner, bool exceptSource);
