/*
 * A dialog that asks which company a header's rules are copied to. The constructor builds the
 * company query without opening it, binds the look-up to it and wires the two buttons, the show
 * event and the key event. Each show reruns that query with the source company as its parameter,
 * so the source itself is never offered. Copiar closes the dialog with mrOk only when a company is
 * chosen, Sair always with mrCancel, and targetCompany gives the chosen code. createCompanyQuery,
 * defined here, also builds the company list of the detail window.
 */
#include "U_Alcadas_Compra_Copia.h"

#include "U_Global_Library.h"
#include "data/Query.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "windows/EnterRule.h"
#include "windows/MessageBox.h"
#include "windows/ToolBar.h"
#include "windows/ToolBarPanel.h"
#include "windows/ToolButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TF_Alcadas_Compra_Copia::TF_Alcadas_Compra_Copia(QWidget *parent, double sourceCompany)
    : plat::Form(parent), m_sourceCompany(sourceCompany) {
    setObjectName(QStringLiteral("F_Alcadas_Compra_Copia"));
    setWindowTitle(QStringLiteral("Alçadas de Compras Suprimentos - Cópia "));
    setBorderStyle(plat::BorderStyle::Dialog);
    setKeyPreview(true);

    // With exceptSource the query carries the :codigo_empresa parameter; it is left closed here
    // and given its value in FormShow, just before it opens.
    qryEmpresa = createCompanyQuery(this, true);
    dsEmpresa = new plat::DataSource(qryEmpresa, this);
    dsEmpresa->setObjectName(QStringLiteral("dsEmpresa"));

    Panel_ToolBar = new plat::ToolBarPanel(this);
    plat::ToolBar *bar = Panel_ToolBar->toolBar();
    btnCopiar = bar->addButton(QStringLiteral("btnCopiar"), QStringLiteral("&Copiar"),
                               QStringLiteral("Fazer a cópia das Regras selecionadas"),
                               plat::Glyph::Ok, QSize{70, 26}, plat::GlyphLayout::Top);
    btnSair = bar->addButton(QStringLiteral("btnSair"), QStringLiteral("&Sair"),
                             QStringLiteral("Fechar a janela"), plat::Glyph::Exit, QSize{70, 26},
                             plat::GlyphLayout::Top);

    GroupBox1 = new QGroupBox(QStringLiteral(" Selecione a Empresa para realizar a cópia  "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new QLabel(QStringLiteral("E&mpresa"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo_Empresa = new plat::DBLookupComboBox(GroupBox1);
    Combo_Empresa->setObjectName(QStringLiteral("Combo_Empresa"));
    Combo_Empresa->setListSource(dsEmpresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    Combo_Empresa->setMinimumWidth(340);
    Label1->setBuddy(Combo_Empresa);
    auto *row = new QHBoxLayout(GroupBox1);
    row->addWidget(Label1);
    row->addWidget(Combo_Empresa, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel_ToolBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(GroupBox1);
    layout->addLayout(body, 1);

    // The window takes its layout's size hint, but never less than 460 by 130.
    const QSize size = sizeHint().expandedTo(QSize(460, 130));
    setClientSize(size.width(), size.height());

    btnCopiar->OnClick = [this](QObject *sender) { btnCopiarClick(sender); };
    btnSair->OnClick = [this](QObject *sender) { btnSairClick(sender); };
    OnShow = [this](QObject *sender) { FormShow(sender); };
    // The key handler's result is returned to the form, so the Enter rule decides whether the key
    // is consumed.
    OnKeyPress = [this](QObject *sender, QKeyEvent *key) { return FormKeyPress(sender, key); };
}

QVariant TF_Alcadas_Compra_Copia::targetCompany() const {
    return Combo_Empresa->keyValue();
}

void TF_Alcadas_Compra_Copia::FormShow(QObject *) {
    // Closing first makes the reopen run the statement again with the current source company, so
    // every show reads the list afresh.
    qryEmpresa->close();
    qryEmpresa->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(m_sourceCompany);
    qryEmpresa->open();
    Combo_Empresa->setFocus();
}

bool TF_Alcadas_Compra_Copia::FormKeyPress(QObject *, QKeyEvent *key) {
    return plat::applyEnterRule(*this, key, plat::EnterSpare::Memo);
}

void TF_Alcadas_Compra_Copia::btnCopiarClick(QObject *) {
    // An empty list means the user may work in no company other than the source; the warning is
    // shown, focus returns to the look-up and the dialog stays open.
    if (qryEmpresa->isEmpty()) {
        plat::showWarning(
            QStringLiteral("Não há uma Empresa destino disponível para realizar a cópia."));
        Combo_Empresa->setFocus();
        return;
    }
    // A null key means no row of the look-up has been chosen yet.
    if (targetCompany().isNull()) {
        plat::showWarning(
            QStringLiteral("É necessário selecionar uma Empresa destino para realizar a cópia."));
        Combo_Empresa->setFocus();
        return;
    }
    // Reached only after both checks pass; this result is the only way the dialog reports a chosen
    // company.
    setModalResult(plat::mrOk);
}

void TF_Alcadas_Compra_Copia::btnSairClick(QObject *) {
    setModalResult(plat::mrCancel);
}

// The query belongs to owner and comes back closed. Its lines are appended in order, so the
// optional AND clause falls between the WHERE and the ORDER BY. With exceptSource false the
// statement has no parameter and can be opened as it is.
plat::Query *createCompanyQuery(QObject *owner, bool exceptSource) {
    auto *query = new plat::Query(owner);
    query->setObjectName(QStringLiteral("qryEmpresa"));
    query->setDatabase(Global_Library->DBXConnection);
    query->sql() = QStringList{
        QStringLiteral("SELECT codigo_empresa,"),
        QStringLiteral("       '(' || to_char(codigo_empresa,'09') || ') ' || razao_social "
                       "as razao_social,"),
        QStringLiteral("       cgc as cnpj"), QStringLiteral("  FROM DORVA_FIS.EMPRESA"),
        QStringLiteral(" WHERE DORVA.PERMISSAO_EMPRESA(codigo_empresa) = 1")};
    // Must come before the ORDER BY line added next; appended after it the statement would not
    // parse.
    if (exceptSource)
        query->sql() << QStringLiteral("   AND codigo_empresa <> :codigo_empresa");
    query->sql() << QStringLiteral(" ORDER BY razao_social");
    return query;
}
