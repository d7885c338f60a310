#pragma once

#include "C_Filter.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class TF_CotacaoCompraDetalhe;

namespace plat {
class Button;
class DBGrid;
class DataSource;
class GridColumn;
class Query;
class Translator;
} // namespace plat

// "Adiciona Participante na Cotação de Compra": the suppliers a buyer
// invites into the quotation open in the detail, from two lists side by
// side: "Sugeridos", those registered for the process's materials or for
// their family and group, and "Todos", every other one; blocked suppliers
// and the quotation's participants are never offered. Each list is
// searched by a field and an operator of fixed lists (the typed text
// always bound) and sorted by a clicked title. "&OK" checks and adds the
// suppliers selected in the list the buyer last worked in, one by one
// (TF_CotacaoCompraDetalhe::InsereFornecedor), and closes once all went in;
// a refusal or error stops at that supplier, with both lists showing again
// who may still be added.
class TF_CotacaoCompraDetalheParticipante : public TFilter {
    Q_OBJECT
public:
    explicit TF_CotacaoCompraDetalheParticipante(QWidget *parent = nullptr);
    ~TF_CotacaoCompraDetalheParticipante() override;

    QGroupBox *GroupBox1; // "Sugeridos"
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search1;
    plat::Button *B_PesquisaSugerido;
    plat::DBGrid *DBGrid1;
    plat::Query *Q_Sugerido;
    plat::DataSource *DS_Sugerido;

    QGroupBox *GroupBox2; // "Todos"
    QComboBox *ComboBox3;
    QComboBox *ComboBox4;
    QLineEdit *Word_Search2;
    plat::Button *B_PesquisaTodos;
    plat::DBGrid *DBGrid2;
    plat::Query *Q_Todos;
    plat::DataSource *DS_Todos;

    plat::Translator *siLang_F_CotacaoCompraDetalheParticipante;

    virtual void FormShow(QObject *sender);
    virtual void B_PesquisaSugeridoClick(QObject *sender);
    virtual void B_PesquisaTodosClick(QObject *sender);
    void B_OKClick(QObject *sender) override;
    bool FormKeyPress(QObject *sender, QKeyEvent *key) override;
    void DBGrid1TitleClick(plat::GridColumn *column);
    void DBGrid2TitleClick(plat::GridColumn *column);
    bool DBGrid1KeyDown(QObject *sender, QKeyEvent *key);
    bool DBGrid2KeyDown(QObject *sender, QKeyEvent *key);
    void DBGrid1DblClick(QObject *sender);
    void DBGrid2DblClick(QObject *sender);
    bool Word_Search1KeyDown(QObject *sender, QKeyEvent *key);
    bool Word_Search2KeyDown(QObject *sender, QKeyEvent *key);

    // The condition of the operator with the value text (suppliersearch).
    QString Predicado(const QString &operador, const QString &valor) const;
    // The characters '0' to '9' of the text alone.
    QString RetiraString(const QString &texto) const;

    // The list "&OK" adds from: the one whose controls the buyer last
    // worked in (Sugeridos until then).
    plat::DBGrid *chosenGrid() const { return m_list; }

    TF_CotacaoCompraDetalhe &sheetForm() const;

private:
    void reopenBoth();
    void search(plat::Query &query, QComboBox *field, QComboBox *op, QLineEdit *text,
                bool suggested);
    void sortBy(plat::Query &query, plat::GridColumn *column);
    // The suppliers selected in the grid, in list order.
    QList<double> selected(plat::DBGrid *grid) const;
    // Refuses the supplier (an error box, then a silent stop) when its
    // entity is inactive or, with BRC-tracked materials in the quotation,
    // it holds no homologation in force for each of their types.
    void check(double supplier);
    void addSuppliers(plat::DBGrid *grid);
    void buildTranslator();
    // The field and operator lists in the active language, each list at
    // the position it held.
    void translateLists();

    plat::DBGrid *m_list = nullptr;
};

extern TF_CotacaoCompraDetalheParticipante *F_CotacaoCompraDetalheParticipante;
