#pragma once

#include "C_Filter.h"

#include <QVariantList>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace plat {
class Button;
class Query;
} // namespace plat

// The free filter of a list: a criterion in the list query's own terms and
// a sort order. It never touches the list's query: Filtro returns the new
// statement, which the caller runs. The criterion is the user's own SQL;
// it only ever runs inside the one SELECT that wraps it.
class TF_FiltroGlobal : public TFilter {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget *parent = nullptr);
    ~TF_FiltroGlobal() override;

    // Set by the caller.
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    // The list query, the criterion as the dialog opened with it, and the
    // statement built on OK.
    plat::Query *MTable = nullptr;
    QString StrWhere;
    QString ResultCommand;
    // The list query's parameters when the dialog opened: per parameter
    // {value, name, field-type code (plat::FieldType)}.
    int ParametersCount = 0;
    QList<QVariantList> ParametersValues;

    QTabWidget *PageControl1;
    QListWidget *ListFieldWhere;
    QPlainTextEdit *MemoWhere;
    plat::Button *B_Limpar;
    plat::Button *B_Restaurar;
    plat::Button *B_Igual;
    plat::Button *B_Diferente;
    plat::Button *B_Menor;
    plat::Button *B_Maior;
    plat::Button *B_MenorIgual;
    plat::Button *B_MaiorIgual;
    plat::Button *B_AbreParenteses;
    plat::Button *B_FechaParenteses;
    plat::Button *B_E;
    plat::Button *B_OU;
    plat::Button *B_Iniciado;
    plat::Button *B_Contendo;
    plat::Button *B_Finalizado;
    plat::Button *B_Periodo;
    QListWidget *ListFieldOrder;
    QListWidget *ListFieldOrderSelect;
    plat::Button *B_Adiciona;
    plat::Button *B_Remove;
    QCheckBox *ckDesc;

    // The chosen order as comma text (the caller keeps it between uses).
    QString OrderSelectCommaText() const;
    void setOrderSelectCommaText(const QString &text);

    // Shows the dialog over Query (or, with Oculto, performs OK at once) and
    // returns the new statement; on cancel the query's current one. With
    // Oculto a failing test shows its message and ends the caller's action
    // silently.
    QString Filtro(plat::Query &Query, bool Oculto);

    void B_OKClick(QObject *sender) override;

private:
    // Builds and tests the statement; false (after the message) when the
    // criterion fails.
    bool Confirma();
    void appendCriterion(const QString &text);
    QString selectedField() const;
    // The value as the selected field's class writes it (a number with a
    // decimal comma gets the point); throws SilentAbort after "Data
    // Inválida!" for a date that is none.
    QString formatValue(const QString &value) const;
    // A date typed day/month/year as "dd/MM/yyyy"; the same message and
    // abort when it is none.
    QString dateText(const QString &value) const;
    void comparisonClick(const QString &op, const QString &title);
    void likeClick(const QString &title, bool before, bool after);
    void periodClick();
    void addOrderClick();
    void removeOrderClick();

    std::unique_ptr<plat::Query> m_test;
    bool m_confirmed = false;
};

extern TF_FiltroGlobal *F_FiltroGlobal;
