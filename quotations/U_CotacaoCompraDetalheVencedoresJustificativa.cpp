/*
 * Collects the justifications that the winners dialog, its parent, requires before it writes the
 * winner and quantity changes it gathered, and then writes them. FormShow shows a memo only for
 * each reason the parent flagged (vencedor, quantidade) and sizes the window to match. OK checks
 * that the shown memos are filled and loads the IN-list keys in one pipeline. Inside one
 * transaction it then updates the quantities, the quantity justifications and the winners, and
 * afterwards clears the parent's flags and has the quotation sheet reload. Each handler that needs
 * the parent throws if the parent is not the winners dialog.
 */
#include "U_CotacaoCompraDetalheVencedoresJustificativa.h"

#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheVencedores.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "dbcontrols/DBMemo.h"
#include "dialect/Dialect.h"
#include "lang/Translator.h"
#include "windows/Button.h"
#include "windows/MessageBox.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// One update per changed quantity, bound by name from B_OKClick: the row is the participant's row
// for the current material.
const char *const QuantitySql = R"SQL(UPDATE  /*PRG# 8006*/ DORVA_MAT.COTACAO_COMPRA_MATERIAL
   SET QUANTIDADE = :quantidade
 WHERE ID_COTACAO_COMPRA_FORNECEDOR = :id_cotacao_compra_fornecedor
   AND CODIGO_MATERIAL = :codigo_material)SQL";
// Called once per OK that changes winners, with the process's id_cotacao_compra, the material and
// Memo1's full text, untrimmed.
const char *const AdicionarVencedorSql =
    "SELECT /*PRG# 8007*/ pkg_cotacao_compra_material.adicionar_vencedor(:id_cotacao_compra, "
    ":codigo_material, :justificativa)";
// Writes Memo2's text on the rows whose participant is under IN-list key 0 and whose material is
// under key 1; B_OKClick fills these with the ticked winners and the material, and leaves the
// non-winners (key 2) untouched. Example: winners 11 and 12, non-winner 13, material 500 give key
// 0 = {11, 12} and key 1 = {500, 500, 500}, so only rows (11, 500) and (12, 500) change; the
// repeated 500s do not alter the IN match.
const char *const JustificativasSql = R"SQL(UPDATE  /*PRG# 8007*/ DORVA_MAT.COTACAO_COMPRA_MATERIAL
   SET JUSTIFICATIVA_QUANTIDADE = :justificativa,
       DATA_JUSTIFICATIVA_QTD = TRUNC(SYSDATE),
       USUARIO_JUSTIFICATIVA_QTD = TRIM(%1)
 WHERE ID_COTACAO_COMPRA_FORNECEDOR IN (SELECT NUMERO FROM DORVA.CLAUSULA_IN WHERE CHAVE = 0)
   AND CODIGO_MATERIAL IN (SELECT NUMERO FROM DORVA.CLAUSULA_IN WHERE CHAVE = 1))SQL";

// Shown when the quantity justification is written with an empty Memo2.
const QString vjInformeJustificativa = QStringLiteral("É necessário informar a justificativa!");

} // namespace

TF_CotacaoCompraDetalheVencedoresJustificativa::TF_CotacaoCompraDetalheVencedoresJustificativa(
    QWidget *parent)
    : TFilter(parent) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalheVencedoresJustificativa"));
    setWindowTitle(QStringLiteral("Justificativa"));
    setBorderIcons({});
    // Each group box holds one memo that fills it; a memo accepts at most 200 characters.
    auto group = [this](const QString &name, const QString &caption, plat::DBMemo *&memo,
                        const QString &memoName) {
        auto *box = new QGroupBox(caption, clientArea());
        box->setObjectName(name);
        memo = new plat::DBMemo(box);
        memo->setObjectName(memoName);
        memo->setMaxLength(200);
        auto *l = new QVBoxLayout(box);
        l->addWidget(memo);
        return box;
    };
    GroupBox1 = group(QStringLiteral("GroupBox1"),
                      QStringLiteral("Digite a justificativa por adicionar/remover vencedores na "
                                     "proposta de compra"),
                      Memo1, QStringLiteral("Memo1"));
    GroupBox2 = group(QStringLiteral("GroupBox2"),
                      QStringLiteral("Digite a justificativa por informar quantidade maior que a "
                                     "solicitada"),
                      Memo2, QStringLiteral("Memo2"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    // The starting size; FormShow resizes to the boxes it shows.
    setClientSize(520, 150);

    siLang_F_CotacaoCompraDetalheVencedoresJustificativa =
        new plat::Translator(this, MainLangDispatcher());
    siLang_F_CotacaoCompraDetalheVencedoresJustificativa->setObjectName(
        QStringLiteral("siLang_F_CotacaoCompraDetalheVencedoresJustificativa"));
    plat::Translator &t = *siLang_F_CotacaoCompraDetalheVencedoresJustificativa;
    // Each entry lists the Portuguese text first, then Spanish and English; the group boxes reuse
    // the titles just given, so the two stay the same.
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Justificativa"), QStringLiteral("Justificación"),
                   QStringLiteral("Justification")});
    t.addProperty(QStringLiteral("GroupBox1"), "title",
                  {GroupBox1->title(),
                   QStringLiteral("Escriba la justificación por agregar/quitar ganadores en la "
                                  "propuesta de compra"),
                   QStringLiteral("Type the justification for adding/removing winners in the "
                                  "purchase proposal")});
    t.addProperty(QStringLiteral("GroupBox2"), "title",
                  {GroupBox2->title(),
                   QStringLiteral("Escriba la justificación por informar cantidad mayor que la "
                                  "solicitada"),
                   QStringLiteral("Type the justification for a quantity greater than the "
                                  "requested one")});
    t.addCaption(
        QStringLiteral("B_Cancela"),
        {QStringLiteral("&Cancela"), QStringLiteral("&Cancelar"), QStringLiteral("&Cancel")});
    t.apply();

    // Which boxes show is decided at each show, from the parent's flags at that moment.
    OnShow = [this](QObject *s) { FormShow(s); };
}

TF_CotacaoCompraDetalheVencedores &
TF_CotacaoCompraDetalheVencedoresJustificativa::winnersDialog() const {
    // The dialog must be created with the winners dialog as its parent, or FormShow and OK throw
    // here.
    auto *v = qobject_cast<TF_CotacaoCompraDetalheVencedores *>(parent());
    if (!v)
        throw plat::Error(QStringLiteral("F_CotacaoCompraDetalheVencedores not found"));
    return *v;
}

void TF_CotacaoCompraDetalheVencedoresJustificativa::FormShow(QObject *) {
    // The cancel button takes its caption's width in every language.
    B_Cancela->setFixedWidth(qMax(76, B_Cancela->sizeHint().width()));
    const TF_CotacaoCompraDetalheVencedores &v = winnersDialog();
    GroupBox1->setVisible(v.vencedor);
    GroupBox2->setVisible(v.quantidade);
    // 150 is the client height without the quantity box and 228 with it; the resize also keeps the
    // window at least as tall as its size hint.
    setClientSize(width(), v.quantidade ? 228 : 150);
    resize(width(), qMax(v.quantidade ? 228 : 150, sizeHint().height()));
    // A required quantity justification cannot be skipped.
    B_Cancela->setVisible(!v.quantidade);
}

void TF_CotacaoCompraDetalheVencedoresJustificativa::B_OKClick(QObject *sender) {
    TF_CotacaoCompraDetalheVencedores &v = winnersDialog();
    // Only a shown box must be filled, and whitespace alone counts as empty; each check moves the
    // focus to its memo and aborts before anything is written.
    if (v.vencedor && Memo1->toPlainText().trimmed().isEmpty()) {
        plat::showError(QStringLiteral("É necessário informar a justificativa por "
                                       "adicionar/remover vencedores no Processo de Compra!"));
        Memo1->setFocus();
        plat::abort();
    }
    if (v.quantidade && Memo2->toPlainText().trimmed().isEmpty()) {
        plat::showError(QStringLiteral("É necessário informar a justificativa por informar "
                                       "quantidade maior que a solicitada!"));
        Memo2->setFocus();
        plat::abort();
    }
    // The quotation sheet supplies the process record (its owner list's current row) and the
    // material; with no owner list, processo is null.
    TF_CotacaoCompraDetalhe &d = v.sheetForm();
    plat::Query *processo = d.ownerList() ? d.ownerList()->Q_Maintable : nullptr;
    plat::Database &db = plat::Database::named(DATA_BASE);
    {
        // Quantities, winners, the justification and the audit entry take
        // effect together or not at all; the audit entry goes last, as it
        // commits the connection.
        plat::TransactionScope transacao(db, plat::TransactionPolicy::JoinAndCommit);
        {
            // Keys 0, 1 and 2 are cleared first so rows left from an earlier use do not widen the
            // IN lists; the clears and inserts go to the server together when send() runs.
            plat::Pipeline pipeline(db);
            for (int chave : {0, 1, 2})
                LimpaClausulaIn(chave);
            // Every winner and every non-winner adds the material under key 1 again, so key 1
            // holds only the one material however many rows there are.
            for (const QVariant &id : std::as_const(v.winnerIds)) {
                InsereClausulaIn(0, id.toDouble());
                InsereClausulaIn(1, v.material.toDouble());
            }
            for (const QVariant &id : std::as_const(v.nonWinnerIds)) {
                InsereClausulaIn(2, id.toDouble());
                InsereClausulaIn(1, v.material.toDouble());
            }
            pipeline.send();
        }
        // Each pair is a participant id and its new quantity for the current material.
        for (const auto &[id, quantidade] : std::as_const(v.changedQuantities))
            db.execute(QString::fromUtf8(QuantitySql),
                       {{QStringLiteral("quantidade"), quantidade},
                        {QStringLiteral("id_cotacao_compra_fornecedor"), id},
                        {QStringLiteral("codigo_material"), v.material}});
        // The quantity justifications are written before the winners change, in the same
        // transaction.
        if (v.quantidade)
            GravaJustificativasQuantidade();
        if (v.vencedor) {
            db.execute(QString::fromUtf8(AdicionarVencedorSql),
                       {{QStringLiteral("id_cotacao_compra"),
                         TF_CotacaoCompraDetalhe::currentValue(
                             processo, QStringLiteral("id_cotacao_compra"))},
                        {QStringLiteral("codigo_material"), v.material},
                        {QStringLiteral("justificativa"), Memo1->toPlainText()}});
            // The audit text names the process, the material and the winners before and after, as
            // the winners dialog recorded them.
            QString log =
                QStringLiteral("(Alteração) Adicionado/Removido Vencedor no Processo de Compra: ") +
                TF_CotacaoCompraDetalhe::currentValue(processo, QStringLiteral("processo_compra"))
                    .toString() +
                QStringLiteral(" (Material: ") +
                TF_CotacaoCompraDetalhe::currentValue(d.Q_Material,
                                                      QStringLiteral("CODIGO_MATERIAL"))
                    .toString() +
                QStringLiteral(" - Vencedor(es) Anterior(es): ") + v.vencedores_anteriores +
                QStringLiteral(" - Vencedores Atuais: ") + v.vencedores_atuais +
                QStringLiteral(")");
            GravaLogAuditoria(log, QStringLiteral("UPDATE"),
                              QStringLiteral("F_CotacaoCompraDetalheVencedoresJustificativa"));
        }
        transacao.commit();
    }
    // The flags are cleared only after the commit, so an aborted or failed write leaves them set;
    // the sheet then reloads its materials and supplier grids before the base handler finishes the
    // OK.
    v.vencedor = false;
    v.quantidade = false;
    d.MontarAbrirQueryMaterial();
    d.AtualizaGridsFornecedores();
    TFilter::B_OKClick(sender);
}

void TF_CotacaoCompraDetalheVencedoresJustificativa::GravaJustificativasQuantidade() {
    // Repeats B_OKClick's check, so this write refuses an empty memo on its own.
    if (Memo2->toPlainText().trimmed().isEmpty()) {
        plat::showError(vjInformeJustificativa);
        plat::abort();
    }
    plat::Database::named(DATA_BASE).execute(
        plat::dialect::withSysdate(QString::fromUtf8(JustificativasSql).arg(plat::dialect::user)),
        {{QStringLiteral("justificativa"), Memo2->toPlainText()}});
}
