// The quotation detail's winners: obtaining and cancelling them, changing
// the winner of one material and, where the company allows it, several
// winners per material.

#include "ComparisonStatement.h"
#include "SheetCaptions.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheJustificativa.h"
#include "U_CotacaoCompraDetalheVencedores.h"
#include "U_DORVA.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/RowValues.h"
#include "data/Transaction.h"
#include "windows/Form.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

namespace {

// Lists each material of the quotation whose quote totals, summed over every supplier, are null or
// zero. For example, one supplier quoting 0 and another leaving it null gives NVL(SUM) = 0, so the
// material is listed. obtemVencedor reports only the first row, which is the lowest material code,
// and stops.
const char *const MaterialSemValorSql =
    R"SQL(SELECT /*PRG#7131*/ M.CODIGO_MATERIAL, A.NOME NOME_MATERIAL, SUM(M.VALOR_TOTAL) VALOR_TOTAL
  FROM DORVA_MAT.MATERIAL A, DORVA_MAT.COTACAO_COMPRA_MATERIAL M, DORVA_MAT.COTACAO_COMPRA_FORNECEDOR F
 WHERE A.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND M.ID_COTACAO_COMPRA_FORNECEDOR = F.ID_COTACAO_COMPRA_FORNECEDOR
   AND F.ID_COTACAO_COMPRA = :id_cotacao_compra
 GROUP BY M.CODIGO_MATERIAL, A.NOME
HAVING NVL(SUM(M.VALOR_TOTAL), 0) = 0
 ORDER BY M.CODIGO_MATERIAL)SQL";
// The band that covers the highest quote total: the one starting lowest
// where bands overlap.
const char *const FaixaParticipantesSql = R"SQL(SELECT P.*,
       (SELECT COUNT(CF.VALOR_TOTAL)
          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra) PARTICIPANTES_COM_VALOR
  FROM DORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE P
 WHERE P.ID_PARAMETRO_MATERIAIS = :id_parametro_materiais
   AND (SELECT NVL(MAX(CF.VALOR_TOTAL), 0)
          FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
         WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra) BETWEEN P.VALOR_INICIAL AND P.VALOR_FINAL
 ORDER BY P.VALOR_INICIAL, P.ID_PARAM_COTACAO_PARTICIPANTE
 FETCH FIRST 1 ROWS ONLY)SQL";
// Locks the quotation's header row with FOR UPDATE. It is opened inside obtemVencedor's
// transaction, so a second session running the same statement waits there until this one commits
// or fails.
const char *const TravaCotacaoSql = R"SQL(SELECT ID_COTACAO_COMPRA
  FROM DORVA_MAT.COTACAO_COMPRA
 WHERE ID_COTACAO_COMPRA = :id_cotacao_compra
   FOR UPDATE)SQL";
// The open quotes as the database holds them, in column order.
const char *const CotacoesAbertasSql =
    R"SQL(SELECT NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR
  FROM DORVA_MAT.COTACAO_COMPRA_FORNECEDOR CF
  LEFT JOIN DORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = CF.CODIGO_FORNECEDOR
 WHERE CF.ID_COTACAO_COMPRA = :id_cotacao_compra
   AND NVL(CF.ENCERRADA, 0) = 0
 ORDER BY CF.ORDEM, CF.ID_COTACAO_COMPRA_FORNECEDOR)SQL";
// Winner computation done by a database function for the quotation, a base date and the converter
// flag; obtemVencedor supplies all three inside its transaction.
const char *const ApurarVencedorSql =
    "SELECT pkg_cotacao_compra.apurar_vencedor(:id_cotacao_compra, :data_base, :converter)";
// Undoes the winner computation for one quotation; cancelWinner runs it inside its own transaction
// and reloads the sheet before the commit.
const char *const CancelarApuracaoSql =
    "SELECT pkg_cotacao_compra.cancelar_apuracao_vencedor(:id_cotacao_compra)";

using sheet::caption::LimparVencedor;
using sheet::caption::ObterVencedor;

// newQuery takes a statement as a list of lines; splitting at each '\n' gives one entry per source
// line of the raw string.
QStringList vLinhas(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

// Letters a to z in upper case; every other character, accented letters
// included, as it stands.
QString maiusculasAZ(const QString &text) {
    QString out = text;
    // Each of 'a'..'z' moves by the fixed distance to its capital. For example, "josé ltda"
    // becomes "JOSé LTDA", because 'é' lies outside the range.
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

// Names are joined with "; " before the case change. For example, ["Alfa", "Beta"] gives "Os
// participantes (ALFA; BETA) ainda não encerraram a cotação !".
QString openMessage(const QStringList &nomes) {
    return QStringLiteral("Os participantes (") + maiusculasAZ(nomes.join(QStringLiteral("; "))) +
           QStringLiteral(") ainda não encerraram a cotação !");
}

} // namespace

// Walks up the parent chain starting at the dialog's parent and returns the first
// TF_CotacaoCompraDetalhe found. A null dialog, or a chain without one, falls back to the global
// form, and plat::Error is thrown when that is null too.
TF_CotacaoCompraDetalhe &TF_CotacaoCompraDetalhe::detailOf(const QObject *dialogo) {
    for (QObject *o = dialogo ? dialogo->parent() : nullptr; o; o = o->parent())
        if (auto *d = qobject_cast<TF_CotacaoCompraDetalhe *>(o))
            return *d;
    if (!F_CotacaoCompraDetalhe)
        throw plat::Error(QStringLiteral("F_CotacaoCompraDetalhe not found"));
    return *F_CotacaoCompraDetalhe;
}

// Yields a null QVariant when the query has no rows, lacks the field, or the field is null.
// Callers can then use toInt()/toString() and get 0 or an empty string.
QVariant TF_CotacaoCompraDetalhe::currentValue(const plat::Query *q, const QString &field) {
    if (!plat::rows::hasRows(q))
        return {};
    const plat::Field *f = q->findField(field);
    return f && !f->isNull() ? f->value() : QVariant();
}

// Reads the columns' cached supplier queries, not the database. A column whose ENCERRADA is null
// or 0 counts as still open. Missing columns and columns without rows are skipped.
QStringList TF_CotacaoCompraDetalhe::openParticipants() const {
    QStringList nomes;
    for (int n = 1; n <= m_participantes; ++n) {
        sheet::SupplierColumn *c = Coluna(n);
        if (!c || !plat::rows::hasRows(c->Q_Fornecedor))
            continue;
        const plat::Field &encerrada = c->Q_Fornecedor->fieldByName(QStringLiteral("ENCERRADA"));
        if (encerrada.isNull() || encerrada.asInteger() == 0)
            nomes << c->Q_Fornecedor->fieldByName(QStringLiteral("razao_social_fornecedor"))
                         .asString();
    }
    return nomes;
}

// Shows the error and returns true only when at least one name is given; an empty list lets the
// caller go on.
bool TF_CotacaoCompraDetalhe::refuseOpen(const QStringList &nomes) {
    if (nomes.isEmpty())
        return false;
    plat::showError(openMessage(nomes));
    return true;
}

// With a winner: the caption becomes LimparVencedor, invitations, adding suppliers and each
// column's close button are disabled, and the process close button plus each column's winner
// buttons are enabled. Without a winner it is the reverse.
void TF_CotacaoCompraDetalhe::showWinnerState(bool vencedor) {
    b_vencedor->setCaption(vencedor ? LimparVencedor : ObterVencedor);
    b_EnviarConvite->setEnabled(!vencedor);
    btnAdicionaFornecedor->setEnabled(!vencedor);
    b_FecharCotacao->setEnabled(vencedor);
    for (int n = 1; n <= m_participantes; ++n)
        if (sheet::SupplierColumn *c = Coluna(n)) {
            c->btnEncerrarCotacao->setEnabled(!vencedor);
            c->btnVencedor->setEnabled(vencedor);
            c->btnAlteraVencedor->setEnabled(vencedor);
        }
}

// Compares the database (existeVencedor) with the caption to catch another user's change. No
// winner while the caption is not ObterVencedor means someone cancelled. A winner while the
// caption is still ObterVencedor means someone obtained it. Otherwise the action toggles. The
// grids refresh only when obtaining succeeds or cancelling returns.
void TF_CotacaoCompraDetalhe::b_vencedorClick(QObject *) {
    refuseLostProcess();
    const bool vencedor = existeVencedor();
    const QString caption = b_vencedor->caption();
    if (!vencedor && caption != ObterVencedor) {
        plat::showError(QStringLiteral(
            "O processo de cancelamento da Apuração do Vencedor já foi feito por outro usuário! "
            "Por favor, saia e entre novamente neste Processo de Compra para Atualizar sua "
            "tela! "));
        return;
    }
    if (vencedor && caption == ObterVencedor) {
        plat::showError(winnerObtainedMessage());
        return;
    }
    if (vencedor)
        cancelWinner();
    else if (!obtemVencedor())
        return;
    AtualizaGridsFornecedores();
}

QString TF_CotacaoCompraDetalhe::winnerObtainedMessage() {
    return QStringLiteral("O Vencedor já foi apurado por outro usuário! Por favor, saia e entre "
                          "novamente neste Processo de Compra para Atualizar sua tela! ");
}

bool TF_CotacaoCompraDetalhe::obtemVencedor() {
    if (refuseOpen(openParticipants()))
        return false;
    if (!plat::confirm(QStringLiteral("Deseja apurar o vencedor deste processo de compra ?")))
        return false;
    // Pending column edits are posted so the checks and the computation see them. Posting can
    // change a column's ENCERRADA, so the open check runs again afterwards.
    for (int n = 1; n <= m_participantes; ++n)
        if (sheet::SupplierColumn *c = Coluna(n))
            if (c->Q_Fornecedor->isActive() && c->Q_Fornecedor->isEditing())
                c->Q_Fornecedor->post();
    if (refuseOpen(openParticipants()))
        return false;

    const QVariant cotacao = processo("ID_COTACAO_COMPRA");
    // Materials without any price, and the band of participants the
    // highest total needs, in one round trip.
    auto semValor = newQuery(vLinhas(MaterialSemValorSql));
    semValor->paramByName(QStringLiteral("id_cotacao_compra")).setValue(cotacao);
    const QVariant parametro =
        plat::rows::hasRows(Q_Parametros)
            ? Q_Parametros->fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS")).value()
            : QVariant();
    // Closed before its parameter changes, so the pipelined open below runs with the new parameter
    // id.
    Q_Parametro_Cotacao_Participante->close();
    Q_Parametro_Cotacao_Participante->paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))
        .setValue(parametro);
    auto faixa = newQuery(vLinhas(FaixaParticipantesSql));
    faixa->paramByName(QStringLiteral("id_cotacao_compra")).setValue(cotacao);
    faixa->paramByName(QStringLiteral("id_parametro_materiais")).setValue(parametro);
    {
        // The three queries travel in one round trip; their rows are read only after send().
        plat::Pipeline pipeline(banco());
        semValor->open(pipeline);
        Q_Parametro_Cotacao_Participante->open(pipeline);
        faixa->open(pipeline);
        pipeline.send();
    }
    if (plat::rows::hasRows(semValor.get())) {
        plat::showError(QStringLiteral("ATENÇÃO: Não foi digitado valor em nenhuma cotação para "
                                       "o material ") +
                        semValor->fieldByName(QStringLiteral("nome_material")).asString() +
                        QStringLiteral("."));
        return false;
    }
    // Checked only when both the parameter and a matching band exist. PARTICIPANTES_COM_VALOR uses
    // COUNT, which skips null totals. For example, a band needing 3 with only two priced suppliers
    // throws with 3 in the message.
    if (plat::rows::hasRows(Q_Parametro_Cotacao_Participante) && plat::rows::hasRows(faixa.get())) {
        const int exigidos =
            faixa->fieldByName(QStringLiteral("QUANTIDADE_PARTICIPANTE")).asInteger();
        if (faixa->fieldByName(QStringLiteral("PARTICIPANTES_COM_VALOR")).asInteger() < exigidos)
            throw plat::Error(
                QStringLiteral("ATENÇÃO. De acordo com o valor das cotações deste processo será "
                               "necessário haver %1 fornecedores participantes. Por favor, "
                               "adicione mais participantes ao processo para prosseguir")
                    .arg(exigidos));
    }

    plat::Database &db = banco();
    try {
        // The commit comes last, after every check. Any throw below leaves the scope without
        // reaching it.
        plat::TransactionScope transacao(db, plat::TransactionPolicy::Own);
        // The quotation is ours until the commit: a second session waits
        // here and then finds the winners.
        {
            auto trava = newQuery(vLinhas(TravaCotacaoSql));
            trava->paramByName(QStringLiteral("id_cotacao_compra")).setValue(cotacao);
            auto abertas = newQuery(vLinhas(CotacoesAbertasSql));
            abertas->paramByName(QStringLiteral("id_cotacao_compra")).setValue(cotacao);
            plat::Pipeline pipeline(db);
            trava->open(pipeline);
            abertas->open(pipeline);
            pipeline.send();
            QStringList nomes;
            // Under the lock the open quotes come from the database, so a quote still open there
            // stops the computation even if this sheet shows it closed.
            for (abertas->first(); !abertas->eof(); abertas->next())
                nomes << abertas->fieldByName(QStringLiteral("razao_social_fornecedor")).asString();
            if (!nomes.isEmpty())
                throw plat::Error(openMessage(nomes));
        }
        // Checked again under the lock. A session that waited on the lock finds the other
        // session's winners here and throws winnerObtainedMessage.
        if (existeVencedor())
            throw plat::Error(winnerObtainedMessage());
        // The converter flag is Q_Material's "converter" parameter, or "N" when that is null.
        // data_base is the process's DATA_ABERTURA as a date.
        db.execute(QString::fromLatin1(ApurarVencedorSql),
                   {{QStringLiteral("id_cotacao_compra"), cotacao},
                    {QStringLiteral("data_base"), processo("DATA_ABERTURA").toDate()},
                    {QStringLiteral("converter"),
                     Q_Material->paramByName(QStringLiteral("converter")).value().isNull()
                         ? QVariant(QStringLiteral("N"))
                         : Q_Material->paramByName(QStringLiteral("converter")).value()}});
        // Reloaded inside the transaction so the VENCEDOR values written by the computation are
        // visible to the BRC check.
        MontarAbrirQueryMaterial();
        const bool brc =
            plat::rows::hasRows(Q_Parametros) &&
            Q_Parametros->fieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC")).asInteger() == 1;
        // Applies only when the parameters set UTILIZA_NORMATIVA_BRC to 1 and there are tracked
        // items. Any tracked material left with VENCEDOR ≤ 0 throws before the commit.
        if (brc && FItensRastreados > 0) {
            // Only tracked materials need a homologated winner.
            for (Q_Material->first(); !Q_Material->eof(); Q_Material->next()) {
                if (Q_Material->fieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC")).isNull())
                    continue;
                if (Q_Material->fieldByName(QStringLiteral("VENCEDOR")).asFloat() <= 0)
                    throw plat::Error(
                        QStringLiteral("ATENÇÃO. Não foi possível obter o Vendedor para o "
                                       "Material (") +
                        Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString() +
                        QStringLiteral("-") +
                        Q_Material->fieldByName(QStringLiteral("NOME_MATERIAL")).asString() +
                        QStringLiteral(", não há fornecedor(es) informado(s) com homologação BRC "
                                       "Vigente."));
            }
            // Rewinds so the sheet starts at its first material again.
            Q_Material->first();
        }
        transacao.commit();
    } catch (...) {
        // The sheet shows again what the database kept.
        if (!db.inTransaction())
            plat::guarded(this, [this] { MontarAbrirQueryMaterial(); });
        throw;
    }
    existeVencedor();
    showWinnerState(true);
    return true;
}

// Asks for confirmation, runs the cancelling function and reloads the materials inside one
// transaction, and commits only after the reload.
void TF_CotacaoCompraDetalhe::cancelWinner() {
    if (!plat::confirm(QStringLiteral(
            "Deseja cancelar o processo de apuração do vencedor deste processo de compra ?")))
        return;
    plat::Database &db = banco();
    try {
        plat::TransactionScope transacao(db, plat::TransactionPolicy::Own);
        db.execute(QString::fromLatin1(CancelarApuracaoSql),
                   {{QStringLiteral("id_cotacao_compra"), processo("ID_COTACAO_COMPRA")}});
        MontarAbrirQueryMaterial();
        transacao.commit();
    } catch (...) {
        if (!db.inTransaction())
            plat::guarded(this, [this] { MontarAbrirQueryMaterial(); });
        throw;
    }
    existeVencedor();
    showWinnerState(false);
}

// The sender's column number picks the supplier. When that column's VALOR_TOTAL for the current
// material is ≤ 0, the change is refused. Otherwise the justification dialog opens in winner mode
// on that column's supplier query.
void TF_CotacaoCompraDetalhe::AlterarVencedor(QObject *sender) {
    refuseLostProcess();
    AtualizaDadosMateriais();
    const int n = numberOf(sender);
    sheet::SupplierColumn *c = Coluna(n);
    if (!c || !plat::rows::hasRows(Q_Material))
        return;
    if (Q_Material->fieldByName(comparison::field(QStringLiteral("VALOR_TOTAL"), n)).asFloat() <=
        0) {
        plat::showError(QStringLiteral("Este fornecedor não poderá ser o vencedor, pois não "
                                       "foram digitados os valores para o mesmo !"));
        return;
    }
    auto dialogo = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(this);
    dialogo->vencedor = true;
    dialogo->QueryFornecedor = c->Q_Fornecedor;
    dialogo->showModal();
}

// Returns without a message unless the parameters set PERMITE_VARIOS_VENCEDORES to 1.
void TF_CotacaoCompraDetalhe::AdicionarRemoverVencedor(QObject *) {
    refuseLostProcess();
    AtualizaDadosMateriais();
    if (!plat::rows::hasRows(Q_Parametros) ||
        Q_Parametros->fieldByName(QStringLiteral("PERMITE_VARIOS_VENCEDORES")).asInteger() != 1)
        return;
    auto dialogo = plat::makeForm<TF_CotacaoCompraDetalheVencedores>(this);
    dialogo->vencedor = true;
    dialogo->showModal();
}

// The same justification dialog in quantity mode. It keeps the query's address, so the query must
// outlive the modal dialog.
void TF_CotacaoCompraDetalhe::PedeJustificativaQuantidade(plat::Query &QueryFornecedor) {
    auto dialogo = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(this);
    dialogo->vencedor = false;
    dialogo->QueryFornecedor = &QueryFornecedor;
    dialogo->showModal();
}
