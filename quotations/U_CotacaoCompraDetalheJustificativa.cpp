/*
 * Takes a typed justification for the current material of the quotation detail and stores it in
 * one of two ways, chosen by the vencedor and alteracaoJustificativa flags. The winner path
 * confirms, calls mudar_vencedor for the participant row in QueryFornecedor and writes an audit
 * entry in the same transaction, then has the detail reload its material query and supplier grids.
 * The quantity path updates the material row's justification, date and user. Both paths read the
 * memo through requiresJustification. The detail's justification flag is reset to false on create
 * and set to true only after a store.
 */
#include "U_CotacaoCompraDetalheJustificativa.h"

#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "dbcontrols/DBMemo.h"
#include "dialect/Dialect.h"
#include "lang/Translator.h"
#include "windows/Button.h"
#include "windows/MessageBox.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// %1 is filled with the dialect's user expression, and the whole statement goes through
// withSysdate before it runs; TRUNC keeps the date without its time.
const char *const JustificativaQuantidadeSql =
    R"SQL(UPDATE  /*PRG#7126*/ DORVA_MAT.COTACAO_COMPRA_MATERIAL
   SET JUSTIFICATIVA_QUANTIDADE = :justificativa,
       DATA_JUSTIFICATIVA_QTD = TRUNC(SYSDATE),
       USUARIO_JUSTIFICATIVA_QTD = TRIM(%1)
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
   AND CODIGO_MATERIAL = :codigo_material)SQL";
// The package function is called through a SELECT, with its four arguments bound by name.
const char *const MudarVencedorSql =
    "SELECT pkg_cotacao_compra_material.mudar_vencedor(:id_cotacao_compra, "
    ":id_cotacao_compra_fornecedor, :codigo_material, :justificativa)";

// The Portuguese prompts serve both as defaults and as the first text of their translator strings.
const QString PromptVencedor =
    QStringLiteral("Digite a justificativa para mudar o vencedor da proposta de compra");
const QString PromptQuantity =
    QStringLiteral("Digite a justificativa para informar quantidade diferente da solicitada");
const QString jInformeJustificativa = QStringLiteral("É necessário informar a justificativa!");

} // namespace

TF_CotacaoCompraDetalheJustificativa::TF_CotacaoCompraDetalheJustificativa(QWidget *parent)
    : TFilter(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheJustificativa"));
    setWindowTitle(QStringLiteral("Justificativa"));
    setOpeningSize(plat::OpeningSize::Content);
    Label1 = new QLabel(clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new plat::DBMemo(clientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The memo holds at most 500 characters, well above the 15-character minimum
    // requiresJustification sets.
    Memo1->setMaxLength(500);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Label1);
    layout->addWidget(Memo1, 1);
    // The memo is the layout's only stretching item, so it takes all the height the label leaves.
    setClientSize(440, 170);

    siLang_F_CotacaoCompraDetalheJustificativa = new plat::Translator(this, MainLangDispatcher());
    siLang_F_CotacaoCompraDetalheJustificativa->setObjectName(
        QStringLiteral("siLang_F_CotacaoCompraDetalheJustificativa"));
    siLang_F_CotacaoCompraDetalheJustificativa->addProperty(QString(), "windowTitle",
                                                            {QStringLiteral("Justificativa"),
                                                             QStringLiteral("Justificación"),
                                                             QStringLiteral("Justification")});
    siLang_F_CotacaoCompraDetalheJustificativa->addCaption(
        QStringLiteral("B_Cancela"),
        {QStringLiteral("&Cancela"), QStringLiteral("&Cancelar"), QStringLiteral("&Cancel")});
    siLang_F_CotacaoCompraDetalheJustificativa->addString(
        QStringLiteral("PromptVencedor"),
        {PromptVencedor,
         QStringLiteral("Escriba la justificación para cambiar el ganador de la propuesta de "
                        "compra"),
         QStringLiteral("Type the justification for changing the winner of the purchase "
                        "proposal")});
    siLang_F_CotacaoCompraDetalheJustificativa->addString(
        QStringLiteral("PromptQuantidade"),
        {PromptQuantity,
         QStringLiteral("Escriba la justificación para informar una cantidad distinta de la "
                        "solicitada"),
         QStringLiteral("Type the justification for a quantity other than the requested one")});
    siLang_F_CotacaoCompraDetalheJustificativa->apply();

    // Both handlers run through the form's hooks, not through Qt events.
    OnCreate = [this](QObject *s) { FormCreate(s); };
    OnShow = [this](QObject *s) { FormShow(s); };
}

TF_CotacaoCompraDetalhe &TF_CotacaoCompraDetalheJustificativa::sheetForm() const {
    return TF_CotacaoCompraDetalhe::detailOf(this);
}

// Resets the flags to the winner-change case, so a caller that wants another case must set
// vencedor or alteracaoJustificativa after this runs and before FormShow reads them.
void TF_CotacaoCompraDetalheJustificativa::FormCreate(QObject *) {
    vencedor = true;
    alteracaoJustificativa = false;
    Memo1->clear();
    sheetForm().setJustificationGiven(false);
}

void TF_CotacaoCompraDetalheJustificativa::FormShow(QObject *) {
    // The cancel button takes its caption's width in every language.
    B_Cancela->setFixedWidth(qMax(76, B_Cancela->sizeHint().width()));
    Memo1->setEnabled(true);
    // vencedor alone chooses the prompt; alteracaoJustificativa does not change the text.
    if (vencedor) {
        // The memo keeps the edit's own background (a window colour of its
        // own is the edit's, not the form's grey a disabled box shows).
        Label1->setText(
            siLang_F_CotacaoCompraDetalheJustificativa->string(QStringLiteral("PromptVencedor")));
    } else {
        Label1->setText(
            siLang_F_CotacaoCompraDetalheJustificativa->string(QStringLiteral("PromptQuantidade")));
    }
    B_Cancela->setVisible(true);
}

// Picks the path by the flags. A winner change asks first, and the detail reloads whatever the
// answer. Editing a stored quantity justification stores it without asking. A new quantity
// justification is stored only after a confirmation. The base OK runs last in every path.
void TF_CotacaoCompraDetalheJustificativa::B_OKClick(QObject *sender) {
    TF_CotacaoCompraDetalhe &d = sheetForm();
    const QString nome =
        TF_CotacaoCompraDetalhe::currentValue(d.Q_Material, QStringLiteral("nome_material"))
            .toString();
    if (vencedor) {
        if (plat::confirm(QStringLiteral("Deseja mudar o vencedor do material ") + nome +
                          QStringLiteral(" ?")))
            changeWinner();
        // The comparison shows what the database holds now.
        d.MontarAbrirQueryMaterial();
        d.AtualizaGridsFornecedores();
    } else if (alteracaoJustificativa) {
        GravaJustificativaQuantidade();
    } else if (plat::confirm(QStringLiteral("Deseja realmente informar uma quantidade diferente "
                                            "da solicitada do material ") +
                             nome + QStringLiteral(" ?"))) {
        GravaJustificativaQuantidade();
    }
    TFilter::B_OKClick(sender);
}

// The checks use the trimmed text, but the untrimmed text is returned: "   curto   " trims to 5
// characters and gets shortText, while 15 trimmed characters pass.
QString
TF_CotacaoCompraDetalheJustificativa::requiresJustification(const QString &shortText) const {
    const QString texto = Memo1->toPlainText();
    const QString aparado = texto.trimmed();
    if (aparado.isEmpty()) {
        plat::showError(jInformeJustificativa);
        plat::abort();
    }
    // size() counts UTF-16 code units, not what the buyer sees as letters.
    if (aparado.size() < 15) {
        plat::showError(shortText);
        plat::abort();
    }
    return texto;
}

// Reads the previous winner from the column named by the material's vencedor position: position 2
// looks up "Q_Fornecedor_2" and takes its codigo_fornecedor. A position of 0, or a component that
// is not a query, leaves it empty.
void TF_CotacaoCompraDetalheJustificativa::changeWinner() {
    TF_CotacaoCompraDetalhe &d = sheetForm();
    const QString texto =
        requiresJustification(QStringLiteral("A justificativa deve ter no minimo 15 caracteres"));
    // The previous winner; a material without one names none.
    QString anterior;
    const int position =
        TF_CotacaoCompraDetalhe::currentValue(d.Q_Material, QStringLiteral("vencedor")).toInt();
    if (position > 0)
        if (auto *q = qobject_cast<plat::Query *>(
                d.BuscaComponenteFornecedor(QStringLiteral("Q_Fornecedor_%1").arg(position))))
            anterior = TF_CotacaoCompraDetalhe::currentValue(q, QStringLiteral("codigo_fornecedor"))
                           .toString();
    const QVariant material =
        TF_CotacaoCompraDetalhe::currentValue(d.Q_Material, QStringLiteral("codigo_material"));
    // The process number for the audit text comes from the owner list's main table, or from
    // nothing when the detail has no owner list.
    plat::Query *processo = d.ownerList() ? d.ownerList()->Q_Maintable : nullptr;

    plat::Database &db = plat::Database::named(DATA_BASE);
    // The audit entry goes last: it commits the connection.
    plat::TransactionScope transacao(db, plat::TransactionPolicy::JoinAndCommit);
    // The new winner is the participant row QueryFornecedor points at.
    db.execute(QString::fromLatin1(MudarVencedorSql),
               {{QStringLiteral("id_cotacao_compra"),
                 TF_CotacaoCompraDetalhe::currentValue(QueryFornecedor,
                                                       QStringLiteral("id_cotacao_compra"))},
                {QStringLiteral("id_cotacao_compra_fornecedor"),
                 TF_CotacaoCompraDetalhe::currentValue(
                     QueryFornecedor, QStringLiteral("id_cotacao_compra_fornecedor"))},
                {QStringLiteral("codigo_material"), material},
                {QStringLiteral("justificativa"), texto}});
    // Reads, for example, "(Alteração) Alterado o Vencedor do Processo de Compra: P (Material: M -
    // Vencedor Anterior: A - Vencedor Atual: B)".
    QString log =
        QStringLiteral("(Alteração) Alterado o Vencedor do Processo de Compra: ") +
        TF_CotacaoCompraDetalhe::currentValue(processo, QStringLiteral("processo_compra"))
            .toString() +
        QStringLiteral(" (Material: ") +
        TF_CotacaoCompraDetalhe::currentValue(d.Q_Material, QStringLiteral("CODIGO_MATERIAL"))
            .toString() +
        QStringLiteral(" - Vencedor Anterior: ") + anterior +
        QStringLiteral(" - Vencedor Atual: ") +
        TF_CotacaoCompraDetalhe::currentValue(QueryFornecedor, QStringLiteral("codigo_fornecedor"))
            .toString() +
        QStringLiteral(")");
    GravaLogAuditoria(log, QStringLiteral("UPDATE"),
                      QStringLiteral("F_CotacaoCompraDetalheJustificativa"));
    transacao.commit();
    // The detail learns of a stored justification only after the commit.
    d.setJustificationGiven(true);
}

// One UPDATE on the participant's row for the current material, run outside a transaction scope.
void TF_CotacaoCompraDetalheJustificativa::GravaJustificativaQuantidade() {
    TF_CotacaoCompraDetalhe &d = sheetForm();
    const QString texto =
        requiresJustification(QStringLiteral("A justificativa deve ter no mínimo 15 caracteres"));
    plat::Database::named(DATA_BASE).execute(
        plat::dialect::withSysdate(
            QString::fromUtf8(JustificativaQuantidadeSql).arg(plat::dialect::user)),
        {{QStringLiteral("justificativa"), texto},
         {QStringLiteral("id_cotacao_compra_fornecedor"),
          TF_CotacaoCompraDetalhe::currentValue(QueryFornecedor,
                                                QStringLiteral("id_cotacao_compra_fornecedor"))},
         {QStringLiteral("codigo_material"),
          TF_CotacaoCompraDetalhe::currentValue(d.Q_Material, QStringLiteral("codigo_material"))}});
    // Set only after the UPDATE has run.
    d.setJustificationGiven(true);
}
