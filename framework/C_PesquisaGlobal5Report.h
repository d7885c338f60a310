#pragma once

#include "FieldSearchDialog.h"

#include <QVariant>
#include <optional>

class QCheckBox;

namespace plat {
class Button;
class ToolButton;
} // namespace plat

// What the caller sets before each TF_PesquisaGlobal5Report::Open; the
// defaults are the values after a reset.
struct TParametrosPesquisa {
    QString Sql;
    // Multi-selection: the column to return, counted from 0 with SEL as 0.
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    // The column holding the active state (1 active, 0 inactive); empty for
    // none, or ATIVO when the result has a column of that name.
    QString nomeCampoAtivo;
    // Not used: the search panel is always shown.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    // Values the statement's :name parameters are bound to.
    QVariantMap Parametros;
};

// The look-up that can return several rows at once (ticked in a first SEL
// column) and restrict the list to active or inactive records.
class TF_PesquisaGlobal5Report : public FieldSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    plat::ToolButton *B_Localiza;
    plat::Panel *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    plat::Panel *pnlMultiplasSelecao;
    plat::Button *btnSelecionarTodos;
    plat::Button *btnDesmarcarTodos;
    plat::Button *btnInverterSelecao;
    // Column 0 (the tick on SEL), columns 1 to 9 (data) and 10 (active state).
    QList<plat::GridColumn *> colunas;
    plat::GridColumn *grdColunSelecionado;
    plat::GridColumn *grdAtivo;

    void LimpaParametros();
    // Single selection: every column of the chosen row as text. Multi-
    // selection: column ResultField of each ticked row (or every column of
    // a result of one row). None on cancel or error; an error is reported
    // to the error window.
    std::optional<QStringList> Open();

    virtual void B_LocalizaClick(QObject *sender);
    void searchClick(QObject *sender) override;

protected:
    void QueryAfterOpen() override;
    void DBGrid1DblClick() override;
    // The chosen rows' texts after OK, as Open returns them.
    virtual QStringList resultado();
    // Every column of a row (0-based) as text, null as empty.
    QStringList rowTexts(int row) const;
    bool multipla() const { return parametrosPesquisa.utilizaMultiplasSelecao; }

    // A search that leaves a single row chooses it at once (OK); otherwise
    // the row becomes the current one for the user to choose.
    bool AceitaResultadoUnico = true;

private:
    enum class Marca { Todos, Nenhum, Inverte };
    QStringList queryRows() const;
    void MontaConsulta();
    void FormShow();
    void marca(Marca how);
    void tickRow(bool ticked);

    QString m_activeField;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
