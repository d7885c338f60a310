#pragma once

#include "C_Form5.h"

class QPrintDialog;
class QPrinter;

namespace plat {
class Query;
}

// The consult base: a maximizable fifth-generation window whose toolbar
// adds search, details, print and chart after "&Sair".
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    plat::ToolButton *B_Localiza;
    plat::ToolButton *b_detalhe;
    plat::ToolButton *b_imprime;
    plat::ToolButton *b_grafico;
    // Made on first use: building a printer asks the print system.
    QPrintDialog *PrintDialog1();

    virtual void B_LocalizaClick(QObject *sender);
    // Sorts dataSet by the clicked column's field and reopens it.
    virtual void CliqueTitulo(plat::Query &dataSet, const QString &fieldName);

    // The statement sorted by field, as the consult windows rewrite it:
    // from the last ORDER BY marker line on, the text is replaced by that
    // marker and "ORDER BY" the field; without a marker a WHERE marker is
    // added first.
    static QStringList sortedStatement(const QStringList &lines, const QString &fieldName);

private:
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
};
