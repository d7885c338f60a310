#pragma once

#include "C_Filter.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

class QComboBox;

namespace plat {
class DataSource;
class DBEdit;
class GridTableView;
class Query;
class ToolButton;
} // namespace plat

// The criteria filter of a list: rows of connector, field, operator and
// values. On OK it rewrites the WHERE section of the list query between its
// marker lines (CriteriaFilter::build), tests it and reopens the query
// itself. Every value is bound as a parameter named FILTRO_n, apart from
// the list's own parameters.
class TF_FiltroGlobal2 : public TFilter {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // The criteria, in memory only: CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2.
    plat::Query *Q_Criterio;
    plat::DataSource *DS_Criterio;
    plat::GridTableView *DBCtrlGrid1;
    QComboBox *DBComboBox3; // connector
    QComboBox *DBComboBox1; // field
    QComboBox *DBComboBox2; // operator
    plat::DBEdit *DBEdit1;
    plat::DBEdit *DBEdit2;
    plat::ToolButton *B_Insere;
    plat::ToolButton *B_Exclui;

    // The list query's parameter values, by position.
    QVariantList ParametersValues;
    QString CampoDefault;
    // The filter was applied.
    bool OK = false;

    // Shows the dialog; on OK rewrites, tests and reopens Query.
    void Filtro(plat::Query &Query);

    void B_OKClick(QObject *sender) override;

private:
    // Opens the test statement in Query with every value bound.
    bool TestaCriterio(plat::Query &Query);
    void aplica(plat::Query &Query);
    void bindValues(plat::Query &Target) const;
    void showRow();
    void chosenOperator();
    void saveField(const QString &field, const QString &value);

    std::unique_ptr<plat::Query> m_test;
    QStringList m_lines;
    QStringList m_fields;
    bool m_confirmed = false;
    bool m_showing = false;
    // The criterion values to bind.
    QList<QPair<QString, QVariant>> m_values;
};

extern TF_FiltroGlobal2 *F_FiltroGlobal2;
