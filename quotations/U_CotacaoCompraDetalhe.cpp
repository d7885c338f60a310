#include "U_CotacaoCompraDetalhe.h"
#include "SheetCaptions.h"
#include "U_CotacaoCompraDetalhe_p.h"

#include "C_PesquisaGlobal2.h"
#include "ColumnAttachments.h"
#include "ComparisonStatement.h"
#include "ItemPricing.h"
#include "PurchaseClosing.h"
#include "QuotationParticipants.h"
#include "QuoteClosing.h"
#include "QuoteInvitations.h"
#include "QuoteRowWriter.h"
#include "QuoteTerms.h"
#include "QuoteWinners.h"
#include "RowPostChecks.h"
#include "SheetOpening.h"
#include "SupplierHomologation.h"
#include "U_CondicaoPagamentoCompra.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalheCredito.h"
#include "U_CotacaoCompraDetalheFechamento.h"
#include "U_CotacaoCompraDetalheFornecedor.h"
#include "U_CotacaoCompraDetalheSolicitacao.h"
#include "U_CotacaoCompraObservacao.h"
#include "U_CotacaoCompraUltimasCompras.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_Loading.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/FieldRefusal.h"
#include "data/Pipeline.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/UpdateSQL.h"
#include "data/ValueText.h"
#include "dbcontrols/DBCheckBox.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DBMemo.h"
#include "dbcontrols/DBRadioGroup.h"
#include "dbcontrols/DBText.h"
#include "dbcontrols/DataSource.h"
#include "dialect/Dialect.h"
#include "grids/Grid.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"
#include "lang/Translator.h"
#include "windows/EnterRule.h"
#include "windows/MessageBox.h"
#include "windows/Panel.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

// The window that is open; detailOf falls back on it when no ancestor of a dialog is a detail
// window, and throws when it is null.
TF_CotacaoCompraDetalhe *F_CotacaoCompraDetalhe = nullptr;

namespace {

// How often the screen is redrawn while columns are built, in ms.
constexpr qint64 RedrawMs = 100;

// ---- Statements.

const char *const UnidadesSql =
    R"SQL(SELECT U.CODIGO_UNIDADE_MEDIDA "Sigla Unidade", U.DESCRICAO "Descrição"
  FROM DORVA_MAT.UNIDADE_MEDIDA U
  JOIN DORVA_MAT.CONVERSAO_UNIDADE C ON C.UNIDADE_MEDIDA_CONVERSAO = U.CODIGO_UNIDADE_MEDIDA
 WHERE C.CODIGO_MATERIAL = %1 /*PRG#7131*/
 ORDER BY U.CODIGO_UNIDADE_MEDIDA)SQL";

// The first requisition of the material in this process, ordered by requisition year and number,
// gives the requester named in the material hint; LIMIT 1 keeps just that one.
const char *const SolicitanteSql = R"SQL(SELECT F.CODIGO_FUNCIONARIO || ' - ' || F.NOME SOLICITANTE
  FROM DORVA_MAT.SOLICITACAO_COMPRA S
  JOIN DORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = S.CODIGO_FUNCIONARIO
 WHERE S.ANO_PROCESSO = :ano_processo
   AND S.NUMERO_PROCESSO = :numero_processo
   AND S.CODIGO_MATERIAL = :codigo_material
 ORDER BY S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO
 LIMIT 1)SQL";

// Both picker statements list a code and a description; search hands them to F_PesquisaGlobal2 and
// writes the chosen value into the given field.
const char *const PesquisaMoedaSql =
    R"SQL(SELECT /*PRG#7131*/ CODIGO_INDICE "Código", DESCRICAO "Descrição" FROM DORVA_FIN.INDICE)SQL";
const char *const PesquisaLocalSql =
    R"SQL(SELECT /*PRG#7131*/ SEQUENCIAL_LOCAL_ENTREGA "Código", DESCRICAO_LOCAL "Descrição" FROM DORVA_MAT.LOCAL_ENTREGA)SQL";

// ---- Texts.

const QString Carregando = QStringLiteral("Carregando dados. Por favor aguarde...");
// Shown whenever winners lock the sheet: by VerificaCotacaoEncerrada before a material row is
// written and by Q_FornecedorBeforePost before a header is written.
const QString CotacaoEncerrada =
    QStringLiteral("Não é possível alterar os dados, a cotação está encerrada!");
// Shown once for each participant whose unit price ValidaValorItem puts back to its old value.
const QString ItemDeContrato = QStringLiteral(
    "Não é possível alterar o valor do item, pois o mesmo é de origem de um contrato!");
// Shown by Q_FornecedorBeforePost when pricing::validityRefused rejects the header's validity date
// against the server's day.
const QString ValidadeVencida =
    QStringLiteral("A Data de Validade deve ser maior ou igual a data atual! ");
// Shown by cmbPrazoPagamentoExit when the chosen payment term is not found for the column's
// supplier.
const QString PrazoNaoLocalizado =
    QStringLiteral("Prazo Pagamento não localizado para o Fornecedor!");
const QString MoedaNaoLocalizada = QStringLiteral("Moeda não localizada!");
const QString LocalNaoLocalizado = QStringLiteral("Local Entrega não localizado!");
// The question saveOnClose asks after a save on closing failed: yes drops the changes and closes,
// no keeps the window open.
const QString DescartaAoFechar = QStringLiteral(
    "Os dados digitados não puderam ser gravados. Deseja descartá-los e fechar a tela?");
using sheet::caption::ClearWinner;
using sheet::caption::ClosePurchase;
using sheet::caption::GetWinner;
using sheet::caption::ReopenPurchase;
// The two captions of a column's close button; Q_FornecedorAfterOpen picks one from the header's
// ENCERRADA flag, together with the Image1 or Image2 glyph.
const QString EncerrarCotacaoTexto = QStringLiteral("Encerrar Cotação");
const QString DesfazerEncerramento = QStringLiteral("Desfazer Encerramento Cotação");

// Splits a statement into the list of lines that queries take: "SELECT A\nFROM T" gives {"SELECT
// A", "FROM T"}.
QStringList lines(const char *text) {
    return QString::fromUtf8(text).split(u'\n');
}

// The query is a Qt child of owner and is deleted with it; every query of the form is bound to
// DATA_BASE, the same database sheetDatabase looks up.
plat::Query *createQuery(QObject *owner, const QString &name, const QStringList &sql) {
    auto *q = new plat::Query(owner);
    q->setObjectName(name);
    q->setDatabaseName(DATA_BASE);
    q->setSql(sql);
    return q;
}

// A short-lived query of the form's own, for statements sent together.
std::unique_ptr<plat::Query> consulta(const QStringList &sql, const QVariantMap &params) {
    // The caller owns the query, and it is freed when the pointer goes out of scope; each map
    // entry fills the parameter of the same name.
    auto q = newQuery(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->paramByName(it.key()).setValue(it.value());
    return q;
}

// The small pictures of the quote states and of the column's buttons.
enum class Picture { Quote, Closed, ClosedOnWeb, Close, Reopen, Fax, Mail, Web };

// Every picture is an 18 by 18 pixmap; an invalid background (QColor()) leaves it transparent for
// use as a button glyph, a valid one paints a rounded square behind the drawing in the column's
// colour.
QPixmap drawPicture(Picture picture, const QColor &background) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (background.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(QRectF(0.5, 0.5, 17, 17), 3, 3);
    }
    // The default navy pen; the tick, the arrow and the web tick replace it with their own colour
    // and width.
    QPen pen(QColor(0, 0, 128), 1.8);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (picture) {
    case Picture::Quote: // a pencil over a line
        p.drawLine(QPointF(4, 14), QPointF(13, 5));
        p.drawLine(QPointF(3, 15.5), QPointF(15, 15.5));
        break;
    case Picture::Closed: // a padlock
        p.drawRect(QRectF(4.5, 8.5, 9, 7));
        // Qt angles count sixteenths of a degree: 180 * 16 is a half circle from the right edge
        // over the top, the padlock's shackle.
        p.drawArc(QRectF(6, 3, 6, 8), 0, 180 * 16);
        break;
    case Picture::ClosedOnWeb: // a globe with a tick
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawPolyline(QPolygonF{QPointF(9, 13), QPointF(11.5, 15.5), QPointF(16, 10)});
        break;
    case Picture::Close: // a tick
        p.setPen(QPen(QColor(0, 128, 0), 2.2));
        p.drawPolyline(QPolygonF{QPointF(3, 9), QPointF(7, 13), QPointF(15, 4)});
        break;
    case Picture::Reopen: // an arrow turning back
        p.setPen(QPen(QColor(160, 0, 0), 2));
        // A start of 90 * 16 (the top) and a span of 270 * 16 draw three quarters of a circle,
        // left open on the top right where the two short lines make the arrow head.
        p.drawArc(QRectF(4, 4, 10, 10), 90 * 16, 270 * 16);
        p.drawLine(QPointF(9, 4), QPointF(12, 2));
        p.drawLine(QPointF(9, 4), QPointF(12, 6.5));
        break;
    case Picture::Fax: // a printer
        p.drawRect(QRectF(3, 7, 12, 6));
        p.drawRect(QRectF(5.5, 3, 7, 4));
        p.drawRect(QRectF(5.5, 11, 7, 4));
        break;
    case Picture::Mail: // an envelope
        p.drawRect(QRectF(2.5, 4.5, 13, 9));
        p.drawPolyline(QPolygonF{QPointF(2.5, 4.5), QPointF(9, 10), QPointF(15.5, 4.5)});
        break;
    case Picture::Web: // a globe
        p.drawEllipse(QRectF(2.5, 2.5, 13, 13));
        p.drawEllipse(QRectF(6.5, 2.5, 5, 13));
        p.drawLine(QPointF(2.5, 9), QPointF(15.5, 9));
        break;
    }
    return pixmap;
}

// The label is kept hidden: it serves only as the source of a picture and a tooltip for
// copyPicture and for the glyphs of the columns' buttons.
QLabel *pictureLabel(QWidget *parent, const QString &name, Picture kind, const QColor &background,
                     const QString &hint) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(drawPicture(kind, background));
    label->setToolTip(hint);
    label->hide();
    return label;
}

// A null source clears both the picture and the tooltip, which is how a participant with no quote
// state is shown.
void copyPicture(QLabel *target, const QLabel *source) {
    if (!source) {
        target->setPixmap(QPixmap());
        target->setToolTip(QString());
        return;
    }
    target->setPixmap(source->pixmap());
    target->setToolTip(source->toolTip());
}

// Both roles are set because edits fill with Base while panels and radio groups fill with Window.
void paintWidget(QWidget *w, const QColor &color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

} // namespace

// =====================================================================
// The private half
// =====================================================================

QuotationSheetPrivate::QuotationSheetPrivate(TF_CotacaoCompraDetalhe *window) : form(window) {}

QuotationSheetPrivate::~QuotationSheetPrivate() = default;

// A column's controls end in "_<number>": "edtMoeda_3" gives the suffix "_3" and so 3. A name with
// no underscore, a non-numeric tail or a null sender gives 0, for which supplierColumn returns
// null and the handlers do nothing.
int QuotationSheetPrivate::numberOf(QObject *sender) const {
    if (!sender)
        return 0;
    const QString sufixo = form->SufixoNomeComponente(sender->objectName());
    return sufixo.startsWith(u'_') ? sufixo.mid(1).toInt() : 0;
}

// Queues data for the columns neither built nor queued: with 2 built, 1 queued and n = 5, k starts
// at 4, so columns 4 and 5 are queued. They exist before the pipeline is sent, so their headers
// can travel in the same round trip as the built columns'.
void QuotationSheetPrivate::awaitColumns(int n) {
    for (int k = int(m_columns.size() + m_awaiting.size()) + 1; k <= n; ++k)
        m_awaiting.push_back(std::make_unique<sheet::SupplierColumn>(k, form));
}

// CriaPainelFornecedor asks in ascending order and awaitColumns queues in ascending order, so the
// front is the number asked for; any other number gets fresh data.
std::unique_ptr<sheet::SupplierColumn> QuotationSheetPrivate::columnData(int n) {
    if (!m_awaiting.empty() && m_awaiting.front()->number() == n) {
        std::unique_ptr<sheet::SupplierColumn> column = std::move(m_awaiting.front());
        m_awaiting.erase(m_awaiting.begin());
        return column;
    }
    return std::make_unique<sheet::SupplierColumn>(n, form);
}

// Adds every participant's header query to the pipeline without sending it. While batching is on,
// Q_FornecedorAfterOpen only records its column in m_pendingSuppliers, and showSuppliers completes
// them all in one later round trip.
void QuotationSheetPrivate::prepareSuppliers(plat::Pipeline &pipeline) {
    m_batchingSuppliers = true;
    m_pendingSuppliers.clear();
    for (int n = 1; n <= m_participants; ++n) {
        sheet::SupplierColumn *c = form->supplierColumn(n);
        // A column not built yet is found in the queue by its distance from the built ones: with 3
        // built, participant 5 is queue entry 1. A number found in neither is skipped.
        const int awaiting = n - int(m_columns.size()) - 1;
        if (!c && awaiting >= 0 && awaiting < int(m_awaiting.size()))
            c = m_awaiting[size_t(awaiting)].get();
        if (!c)
            continue;
        plat::Query &q = *c->Q_Fornecedor;
        // Closed first so that setting the parameters and opening reads the header anew even when
        // it was open.
        q.close();
        q.paramByName(QStringLiteral("ordem")).setValue(n);
        q.paramByName(QStringLiteral("ano_processo")).setValue(process("ANO_PROCESSO"));
        q.paramByName(QStringLiteral("numero_processo")).setValue(process("NUMERO_PROCESSO"));
        q.open(pipeline);
    }
}

// Hides every column while the comparison and the headers are read, then shows them through
// showSuppliers. meanwhile runs while the server works, which is where FormShow builds the
// columns' controls.
void QuotationSheetPrivate::openWithHeaders(int participants, const QVariant &converter,
                                            const std::function<void()> &meanwhile) {
    form->PosicionaPaineisFornecedores(true);
    try {
        plat::Pipeline pipeline(form->sheetDatabase());
        buildComparison(participants, converter);
        form->Q_Material->open(pipeline);
        prepareSuppliers(pipeline);
        pipeline.send(meanwhile);
    } catch (...) {
        // These flags are otherwise cleared only by showSuppliers and Q_MaterialAfterOpen; after a
        // failed send they would keep the hint off and keep deferring column completions, so they
        // are reset before the error passes on.
        m_batchingSuppliers = false;
        FConsultandoMaterial = false;
        form->PosicionaPaineisFornecedores(false);
        throw;
    }
    showSuppliers();
}

// Shows each built participant's name, salesperson and send format from its header, or clears them
// when the header has no row, and shows or hides the column's panels to match.
void QuotationSheetPrivate::showSuppliers() {
    // Batching ends first, so headers opened one by one after this complete at once in
    // Q_FornecedorAfterOpen.
    m_batchingSuppliers = false;
    struct Layout {
        TF_CotacaoCompraDetalhe *f;
        ~Layout() { f->PosicionaPaineisFornecedores(false); }
    } layout{form};
    for (int n = 1; n <= m_participants; ++n) {
        sheet::SupplierColumn *c = form->supplierColumn(n);
        if (!c)
            continue;
        plat::Query &q = *c->Q_Fornecedor;
        const bool achou = plat::rows::hasRows(&q);
        if (achou) {
            c->txtRazaoFornecedor->setText(
                q.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString());
            c->txtRazaoFornecedor->setToolTip(c->txtRazaoFornecedor->text());
            c->txtVendedorFornecedor->setText(q.fieldByName(QStringLiteral("VENDEDOR")).asString());
            form->ExibeTipoEnvioFornecedor(
                q.fieldByName(QStringLiteral("TIPO_ENVIO_PROPOSTA")).asString(), c->ComboProposta);
        } else {
            c->txtRazaoFornecedor->clear();
            c->txtVendedorFornecedor->clear();
        }
        for (QWidget *w : std::initializer_list<QWidget *>{
                 c->PanelFornecedorBotoes, c->PanelFornecedorCotacao, c->imgFornecedor})
            w->setVisible(achou);
    }
    // The list is copied and cleared before completing, so the next batch starts empty whatever
    // the completion does.
    const QList<int> pendentes = m_pendingSuppliers;
    m_pendingSuppliers.clear();
    completeSuppliers(pendentes);
}

// The payment terms offered to each participant and its BRC homologation,
// read for every column together.
void QuotationSheetPrivate::completeSuppliers(const QList<int> &columns) {
    if (columns.isEmpty())
        return;
    // One homologation query per column, in the same order as columns, so entry i belongs to
    // columns[i]; they outlive the pipeline block because they are read after the send.
    std::vector<std::unique_ptr<plat::Query>> homologacoes;
    {
        plat::Pipeline pipeline(form->sheetDatabase());
        for (int n : columns) {
            sheet::SupplierColumn *c = form->supplierColumn(n);
            const QVariant fornecedor =
                plat::rows::valueOrNull(*c->Q_Fornecedor, QStringLiteral("CODIGO_FORNECEDOR"));
            c->Q_PrazoPagamento->close();
            c->Q_PrazoPagamento->paramByName(QStringLiteral("codigo_fornecedor"))
                .setValue(fornecedor);
            c->Q_PrazoPagamento->open(pipeline);
            auto brc = consulta(homologation::supplierSql(),
                                {{QStringLiteral("codigo_fornecedor"), fornecedor}});
            // Only a positive supplier code is queried; the query of a column with none stays
            // unopened and still keeps its place in the list.
            if (fornecedor.toDouble() > 0)
                brc->open(pipeline);
            homologacoes.push_back(std::move(brc));
        }
        pipeline.send();
    }
    for (int i = 0; i < columns.size(); ++i) {
        sheet::SupplierColumn *c = form->supplierColumn(columns[i]);
        const double fornecedor =
            plat::rows::valueOrNull(*c->Q_Fornecedor, QStringLiteral("CODIGO_FORNECEDOR"))
                .toDouble();
        const int tag = homologation::tag(fornecedor, *homologacoes[size_t(i)]);
        // The result is kept as the column panel's "Tag" property.
        c->pnlFornecedor->setProperty("Tag", tag);
    }
}

// Whether each column may add and remove winners follows the company's
// parameter; it is set when the parameters are read, never while drawing.
void QuotationSheetPrivate::showWinnerButtons() {
    // With no parameter row the sheet works with a single winner; CriaPainelFornecedor applies the
    // same flag to columns built later.
    m_severalWinners =
        plat::rows::hasRows(form->Q_Parametros) &&
        form->Q_Parametros->fieldByName(QStringLiteral("PERMITE_VARIOS_VENCEDORES")).asInteger() !=
            0;
    for (const auto &c : m_columns)
        c->btnAlteraVencedor->setVisible(m_severalWinners);
}

// Every value of the process is read here from the list's current row: a missing or closed
// MainTable, an absent field or a null value all give a null QVariant.
QVariant QuotationSheetPrivate::process(const char *fieldName) const {
    if (!form->MainTable || !form->MainTable->isActive())
        return {};
    plat::Field *f = form->MainTable->findField(QLatin1String(fieldName));
    return f ? plat::rows::valueOrNull(*f) : QVariant();
}

void QuotationSheetPrivate::showLoading(bool shown) {
    // showLoading(false) raises the overlay with no text, as b_AdicionaSolicitacaoClick does.
    showOverlay(shown ? Carregando : QString());
}

// The pointer is cleared before the overlay is hidden and freed, so a second call, such as
// FormDestroy after a guard already released it, does nothing.
void QuotationSheetPrivate::releaseLoading() {
    if (!FLoading)
        return;
    TF_Loading *overlay = FLoading;
    FLoading = nullptr;
    overlay->hide();
    overlay->free();
}

// What the opening reads of the process before building anything, in one
// round trip: the right to extend terms, the currencies, the company's
// parameters and data, the participant count, orders and winners.
void QuotationSheetPrivate::readProcessState() {
    const sheetopening::State state = sheetopening::readState(
        form->sheetDatabase(),
        {*form->Q_TotalFornecedores, *form->Q_VerificaConversao, *form->Q_Parametros,
         *form->Q_ExisteOrdemCompra, *form->Q_ExisteVencedor, *form->Q_Dados_Empresa},
        openingProcess(), m_user);
    // v_permiteAlterar is what later lets a closed or won quote still have its delivery and
    // payment terms changed; m_participants fixes how many columns the opening builds.
    v_permiteAlterar = state.extendTerms;
    m_participants = state.participants;
    // Called after readState because the winner buttons depend on Q_Parametros, which readState
    // has just read.
    showWinnerButtons();
}

// A null opening date gives an invalid QDate.
sheetopening::Process QuotationSheetPrivate::openingProcess() const {
    sheetopening::Process p;
    p.year = process("ANO_PROCESSO");
    p.number = process("NUMERO_PROCESSO");
    p.quotation = process("ID_COTACAO_COMPRA");
    p.company = process("CODIGO_EMPRESA");
    p.opening = process("DATA_ABERTURA").toDate();
    return p;
}

bool QuotationSheetPrivate::winnerExists() {
    // Unlike VerificaCotacaoEncerrada during a post, this asks winners::reopenExists with the
    // quotation's id each time it is called.
    return winners::reopenExists(*form->Q_ExisteVencedor, process("ID_COTACAO_COMPRA"));
}

// The read-only view of a user without the update right: nothing of the
// sheet can be typed, clicked into action or posted.
void QuotationSheetPrivate::readOnly() {
    // Run again after each column is built or its header opens, because new controls and
    // Q_FornecedorAfterOpen switch buttons back on.
    for (plat::ToolButton *b :
         {form->B_Novo, form->B_Grava, form->B_Localiza, form->b_EnviarConvite, form->b_vencedor,
          form->b_FecharCotacao, form->b_AdicionaSolicitacao, form->b_ExcluiSolicitacao,
          form->btnAdicionaFornecedor, form->b_Local})
        b->setEnabled(false);
    // m_grids holds the material grid, the ideal-value grid and every column's grid.
    for (plat::GridTableView *grid : std::as_const(m_grids))
        grid->setReadOnly(true);
    // The process header shows what it holds and takes nothing.
    for (plat::DBEdit *e : {form->DBEdit2, form->DBEdit3})
        e->setReadOnly(true);
    form->DBCkB_Redespacho->setEnabled(false);
    form->Q_Material->setReadOnly(true);
    for (const auto &c : m_columns) {
        c->Q_Fornecedor->setReadOnly(true);
        for (QWidget *w : c->termControls())
            w->setEnabled(false);
        for (plat::ToolButton *b : c->buttons())
            b->setEnabled(false);
    }
}

// What the closing saves goes through save; when that is refused or fails
// (its reason shown), the user may drop it and close (drop runs, true) or
// stay (false): a refused save never traps the window. A lost connection
// passes on, and the window closes on it unasked (plat::Form).
bool QuotationSheetPrivate::saveOnClose(const std::function<void()> &save,
                                        const std::function<void()> &drop) {
    try {
        save();
        return true;
    } catch (const std::exception &e) {
        // A lost connection is passed on before anything is shown, so the user is never asked to
        // discard after it.
        plat::rethrowIfConnectionLost(e);
        plat::Application::instance().handleException(form, std::current_exception());
    } catch (...) {
        // A refusal has shown its own box; anything else is shown now.
        plat::Application::instance().handleException(form, std::current_exception());
    }
    // Reached only after a failed save, whose reason has been shown.
    if (!plat::confirm(DescartaAoFechar))
        return false;
    drop();
    return true;
}

// =====================================================================
// The hint over the material grid
// =====================================================================

void QuotationSheetPrivate::hideHint() {
    // Also stops the timer, so a pending hide cannot fire over a later hint.
    form->Timer1->stop();
    QToolTip::hideText();
    FHintDisplayed = false;
}

void QuotationSheetPrivate::showHint(plat::GridTableView *grid, const QPoint &position) {
    // No hint while the comparison is being opened or has no rows.
    if (FConsultandoMaterial || !plat::rows::hasRows(form->Q_Material))
        return;
    const QModelIndex index = grid->indexAt(position);
    if (!index.isValid()) {
        hideHint();
        return;
    }
    plat::GridColumn *coluna = grid->columnAt(index.column());
    // The same cell with its hint still up does nothing, so each mouse move over one cell does not
    // query again.
    if (index.row() == FGridRecord && coluna == FItem && FHintDisplayed)
        return;
    QToolTip::hideText();
    form->Timer1->stop();
    FGridRecord = index.row();
    FItem = coluna;
    const plat::GridColumn *focada = grid->focusedColumn();
    // The hint is given only in the material grid and only while its focused column is the
    // material name, whatever column the mouse is over.
    if (grid != form->cxGridDBTableView5 || !focada ||
        focada->fieldName().compare(QStringLiteral("NOME_MATERIAL"), Qt::CaseInsensitive) != 0)
        return;
    const QVariant codigo = grid->valueAt(index.row(), QStringLiteral("CODIGO_MATERIAL"));
    const QString nome = grid->valueAt(index.row(), QStringLiteral("NOME_MATERIAL")).toString();
    // The code comes from the hovered row; when it is not an integer (null, or text), the current
    // row's code of Q_Material is used instead.
    bool inteiro = false;
    const qlonglong material = codigo.toLongLong(&inteiro);
    const QVariant chave =
        inteiro ? QVariant(material)
                : plat::rows::valueOrNull(*form->Q_Material, QStringLiteral("CODIGO_MATERIAL"));
    // One query per hint shown, reading the process year and number from the list's current row.
    auto solicitante = consulta(lines(SolicitanteSql),
                                {{QStringLiteral("ano_processo"), process("ANO_PROCESSO")},
                                 {QStringLiteral("numero_processo"), process("NUMERO_PROCESSO")},
                                 {QStringLiteral("codigo_material"), chave}});
    solicitante->open();
    const QString quem = plat::rows::hasRows(solicitante.get())
                             ? solicitante->fieldByName(QStringLiteral("SOLICITANTE")).asString()
                             : QString();
    // The lines are joined with '\r' and turned into '\n' for the tooltip; the requested brand is
    // read from Q_Material's current row.
    const QString texto =
        QStringLiteral("Código: ") + plat::valuetext::displayText(codigo) + u'\r' +
        QStringLiteral("Descrição: ") + nome + u'\r' + u'\r' + QStringLiteral("Solicitante: ") +
        quem + u'\r' + QStringLiteral("Marca Solicitada: ") +
        form->Q_Material->fieldByName(QStringLiteral("MARCA_SOLICITACAO")).asString();
    QString mostrado = texto;
    mostrado.replace(u'\r', u'\n');
    QToolTip::showText(grid->viewport()->mapToGlobal(position), mostrado, grid->viewport());
    FHintDisplayed = true;
    // Timer1 is single-shot: Timer1Timer hides the hint after HintHidePause.
    form->Timer1->start(form->HintHidePause);
}

// =====================================================================
// Price comparison and item pricing
// =====================================================================

void QuotationSheetPrivate::buildComparison(int participantes, const QVariant &converter) {
    // Only prepares Q_Material's statement for this many participants and this currency flag;
    // opening it is the caller's step.
    sheetopening::prepareComparison(*form->Q_Material, participantes, openingProcess(), converter);
    m_participants = participantes;
}

std::unique_ptr<sheet::RowPostChecks> QuotationSheetPrivate::newChecks() {
    // The checks take a snapshot of the current row's participants, so a new object is needed for
    // each row checked.
    return std::make_unique<sheet::RowPostChecks>(
        form->sheetDatabase(), *form->Q_Material, rowParticipants(*form->Q_Material),
        process("CODIGO_EMPRESA"), process("DATA_ABERTURA").toDate());
}

// During a post the prefetched checks are used; otherwise a fresh object is made and owned by the
// caller's alone, which must stay alive while the returned reference is used.
sheet::RowPostChecks &QuotationSheetPrivate::checks(std::unique_ptr<sheet::RowPostChecks> &alone) {
    if (m_checks)
        return *m_checks;
    alone = newChecks();
    return *alone;
}

void QuotationSheetPrivate::prefetch() {
    // Reset first, so that a failing prefetch leaves no checks of an earlier row behind.
    m_checks.reset();
    auto checks = newChecks();
    form->Q_ExisteVencedor->close();
    form->Q_ExisteVencedor->paramByName(QStringLiteral("id_cotacao_compra"))
        .setValue(process("ID_COTACAO_COMPRA"));
    {
        // The winner lock and every read of the checks go in one round trip.
        plat::Pipeline pipeline(form->sheetDatabase());
        form->Q_ExisteVencedor->open(pipeline);
        checks->open(pipeline);
        pipeline.send();
    }
    // Stored only after the send succeeded; Q_MaterialBeforePost resets it on every exit.
    m_checks = std::move(checks);
}

// The tax type and the unit of each participant, in column order; the
// units' conversions are read together.
void QuotationSheetPrivate::validateTypesAndUnits() {
    std::unique_ptr<sheet::RowPostChecks> alone;
    const std::optional<sheet::RowPostChecks::Refusal> refusal = checks(alone).typesAndUnits();
    if (!refusal)
        return;
    // A refusal about a unit puts the focus on that participant's grid before the post is aborted.
    plat::showError(refusal->message);
    if (refusal->unit)
        if (sheet::SupplierColumn *c = form->supplierColumn(refusal->number))
            c->cxGridFor->setFocus();
    plat::abort();
}

void QuotationSheetPrivate::recalculate(const QList<double> &fatores) {
    // fatores is indexed by participant number; a number the list does not reach counts with
    // factor 1.0.
    auto numero = [this](const QString &stem, int n) {
        return form->Q_Material->fieldByName(comparison::field(stem, n)).asFloat();
    };
    // Only a participant whose typed values changed gets a new total; the
    // others keep what is stored, and all count for the lowest.
    const sheet::QuoteRowWriter changes(*form->Q_Material, rowParticipants(*form->Q_Material));
    // One entry more than the participants so that index n is participant n; entry 0 stays 0 and
    // never counts as lowest.
    QList<double> convertidos(m_participants + 1, 0.0);
    for (int n = 1; n <= m_participants; ++n) {
        plat::Field &convertido = form->Q_Material->fieldByName(
            comparison::field(QStringLiteral("VALOR_TOTAL_CONVERTIDO"), n));
        if (!changes.isChanged(n)) {
            convertidos[n] = convertido.asFloat();
            continue;
        }
        pricing::Item item;
        item.quantity = numero(QStringLiteral("QUANTIDADE_COMPRA"), n);
        item.unitPrice = numero(QStringLiteral("VALOR_UNITARIO"), n);
        item.icms = numero(QStringLiteral("PERCENTUAL_ICMS"), n);
        item.ipi = numero(QStringLiteral("VALOR_IMPOSTO"), n);
        item.icmsSt = numero(QStringLiteral("VALOR_ICMS_ST"), n);
        item.discount = numero(QStringLiteral("VALOR_DESCONTO"), n);
        item.surcharge = numero(QStringLiteral("VALOR_ACRESCIMO"), n);
        item.taxType =
            form->Q_Material->fieldByName(comparison::field(QStringLiteral("TIPO_IMPOSTO"), n))
                .asString();
        const double total = pricing::storedItemTotal(item);
        // The converted total is the factor times the stored total: a factor of 5.2 and a total of
        // 100 give 520.
        convertidos[n] = fatores.value(n, 1.0) * total;
        form->Q_Material->fieldByName(comparison::field(QStringLiteral("VALOR_TOTAL"), n))
            .setValue(total);
        convertido.setValue(convertidos[n]);
    }
    // The lowest of the non-zero totals.
    plat::Field &menor = form->Q_Material->fieldByName(QStringLiteral("MENOR_VALOR"));
    // Totals 0, 120, 0 and 100 give 100. When every total is 0, MENOR_VALOR keeps the value it
    // held.
    if (const std::optional<double> least = pricing::leastNonZero(convertidos))
        menor.setValue(*least);
    // The percentages are taken against MENOR_VALOR as it stands after that step, for every
    // participant, changed or not.
    const double m = menor.asFloat();
    for (int n = 1; n <= m_participants; ++n)
        form->Q_Material
            ->fieldByName(comparison::field(QStringLiteral("PERCENTUAL_MENOR_VALOR"), n))
            .setValue(pricing::percentAboveLeast(convertidos[n], m));
}

// One entry per participant number, also for columns with no header row, which then carry no quote
// id and no name.
QList<sheet::RowParticipant> QuotationSheetPrivate::rowParticipants(plat::Query &q) const {
    const QString material =
        plat::valuetext::displayText(plat::rows::valueOrNull(q, QStringLiteral("CODIGO_MATERIAL")));
    QList<sheet::RowParticipant> participants;
    for (int n = 1; n <= m_participants; ++n) {
        sheet::SupplierColumn *c = form->supplierColumn(n);
        sheet::RowParticipant p;
        p.number = n;
        if (c && plat::rows::hasRows(c->Q_Fornecedor)) {
            p.quoteId = plat::rows::valueOrNull(*c->Q_Fornecedor,
                                                QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"));
            p.name = c->txtRazaoFornecedor->text();
        }
        // The key joins the material code and the participant number, such as "1234/2";
        // saveMaterial fills it after each write and Q_MaterialAfterOpen clears it.
        p.known = m_saved.value(material + u'/' + QString::number(n));
        p.clearJustification = m_clearedJustifications.contains(n);
        participants << p;
    }
    return participants;
}

// The row's quote of each participant the buyer changed, written in one
// transaction while its row still holds what this sheet knew; then those
// participants' quote totals anew. A conflict keeps the row as typed.
void QuotationSheetPrivate::saveMaterial(plat::Query &q) {
    // The writer takes the participants before m_clearedJustifications is cleared, so the
    // justifications cleared by ValidaQuantidadeItem go into this write only.
    sheet::QuoteRowWriter writer(q, rowParticipants(q));
    m_clearedJustifications.clear();
    try {
        writer.apply(form->sheetDatabase());
    } catch (const plat::DatabaseError &e) {
        // A value the server refused is told by its cell's column, among
        // the participants written.
        plat::throwFieldRefusal(e, q, [&writer](const plat::Field &f) {
            // Only fields of participants this write changed can be named as refused;
            // comparison::participantOf gives a field's participant number.
            return writer.isChanged(comparison::participantOf(f.fieldName()));
        });
    }
    // A conflict throws, so the post fails and the row stays in edit as typed.
    if (!writer.conflicts().isEmpty())
        throw plat::Error(writer.conflictMessage());
    const QString material =
        plat::valuetext::displayText(plat::rows::valueOrNull(q, QStringLiteral("CODIGO_MATERIAL")));
    // Only writes that carried values update the known state and that participant's header total.
    for (const sheet::QuoteWrite &w : writer.writes()) {
        if (!w.values)
            continue;
        m_saved.insert(material + u'/' + QString::number(w.number), w.written);
        if (sheet::SupplierColumn *c = form->supplierColumn(w.number))
            applyQuoteTotal(*c->Q_Fornecedor, writer.items(w.number));
    }
}

// =====================================================================
// Quote terms and totals
// =====================================================================

void QuotationSheetPrivate::search(plat::DBEdit *edit, plat::Query &target, const QString &field,
                                   const QString &sql, const std::function<void()> &onExit) {
    // The edit takes the focus first, so it holds it again when the picker closes.
    edit->setFocus();
    const QVariant escolhido = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    // A cancelled picker returns null and nothing changes.
    if (escolhido.isNull())
        return;
    if (!target.isEditing())
        target.edit();
    target.fieldByName(field).setValue(escolhido);
    // The edit's exit handler then describes and checks the chosen value.
    onExit();
}

// False only when a place code is set and no description is found; a null code clears the
// description and counts as valid.
bool QuotationSheetPrivate::describeDeliveryPlace(plat::Query &q) {
    const QVariant local = plat::rows::valueOrNull(q, QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"));
    const QVariant descricao =
        plat::valuetext::isNull(local)
            ? QVariant()
            : BuscaDescricao(QStringLiteral("DORVA_MAT.LOCAL_ENTREGA"),
                             QStringLiteral("descricao_local"),
                             QStringLiteral("sequencial_local_entrega"), QString(), local);
    q.fieldByName(QStringLiteral("DESCRICAO_LOCAL")).setValue(descricao);
    return plat::valuetext::isNull(local) || !plat::valuetext::isNull(descricao);
}

void QuotationSheetPrivate::applyQuoteTotal(plat::Query &q, double itens) {
    // Skips inactive, empty and read-only headers, so the read-only view never puts one in edit.
    if (!q.isActive() || q.isEmpty() || q.isReadOnly())
        return;
    // The header is left in edit; AtualizaDadosFornecedor, leaving the column's panel or the
    // closing post it.
    if (!q.isEditing())
        q.edit();
    q.fieldByName(QStringLiteral("VALOR_TOTAL")).setValue(quoteterms::quoteTotal(q, itens));
}

void QuotationSheetPrivate::refuseLostProcess() {
    // Nothing happens until b_FecharCotacaoClick sets m_lostProcess; from then on every winner or
    // closing action shows the message, closes the window and aborts.
    if (m_lostProcess.isEmpty())
        return;
    plat::showError(QStringLiteral("O processo de compra ") + m_lostProcess +
                    QStringLiteral(" não está mais na lista. Por favor, entre novamente neste "
                                   "Processo de Compra."));
    form->close();
    plat::abort();
}

// =====================================================================
// Building the window (the private half)
// =====================================================================

void QuotationSheetPrivate::buildDataSets() {
    form->Upd_Material = new plat::UpdateSQL(form);
    form->Upd_Material->setObjectName(QStringLiteral("Upd_Material"));
    // Statement 0 has no participant columns; buildComparison replaces it before the real opening.
    form->Q_Material = createQuery(form, QStringLiteral("Q_Material"), comparison::statement(0));
    // Edits stay in the query; the write to the database is done in beforePost by saveMaterial
    // through QuoteRowWriter.
    form->Q_Material->setCachedUpdates(true);
    form->Q_Material->setUpdateObject(form->Upd_Material);
    form->Q_Material->beforeOpen = [this](plat::Query &q) { form->Q_MaterialBeforeOpen(q); };
    form->Q_Material->afterOpen = [this](plat::Query &q) { form->Q_MaterialAfterOpen(q); };
    form->Q_Material->afterInsert = [this](plat::Query &q) { form->Q_MaterialAfterInsert(q); };
    // The row is written before it leaves edit: a write that fails keeps
    // the row in edit with what was typed, and the sheet as it was.
    form->Q_Material->beforePost = [this](plat::Query &q) { form->Q_MaterialBeforePost(q); };
    form->DS_Material = new plat::DataSource(form->Q_Material, form);
    form->DS_Material->setObjectName(QStringLiteral("DS_Material"));

    form->Q_TotalFornecedores = createQuery(form, QStringLiteral("Q_TotalFornecedores"),
                                            sheetopening::participantCountSql());
    form->Q_ExisteVencedor =
        createQuery(form, QStringLiteral("Q_ExisteVencedor"), winners::existsSql());
    form->Q_ExisteOrdemCompra =
        createQuery(form, QStringLiteral("Q_ExisteOrdemCompra"), purchaseclosing::ordersSql());
    form->Q_VerificaConversao =
        createQuery(form, QStringLiteral("Q_VerificaConversao"), sheetopening::conversionSql());
    form->Q_Parametros =
        createQuery(form, QStringLiteral("Q_Parametros"), sheetopening::parametersSql());
    form->DS_Parametros = new plat::DataSource(form->Q_Parametros, form);
    form->DS_Parametros->setObjectName(QStringLiteral("DS_Parametros"));
    form->Q_Parametro_Cotacao_Participante =
        createQuery(form, QStringLiteral("Q_Parametro_Cotacao_Participante"), winners::bandsSql());
    form->Q_Dados_Empresa =
        createQuery(form, QStringLiteral("Q_Dados_Empresa"), sheetopening::companyDataSql());
    form->Q_ValorIndice =
        createQuery(form, QStringLiteral("Q_ValorIndice"), sheet::RowPostChecks::factorSql());
    form->Q_FornecedorHomologBRC =
        createQuery(form, QStringLiteral("Q_FornecedorHomologBRC"), homologation::supplierSql());
    form->Q_TipoMaterialHomologBRC = createQuery(form, QStringLiteral("Q_TipoMaterialHomologBRC"),
                                                 participants::homologatedTypeSql());
    form->Q_GeraCotacao =
        createQuery(form, QStringLiteral("Q_GeraCotacao"), participants::generationSql());
    form->opdCaminhoDocumento = new QFileDialog(form);
    form->opdCaminhoDocumento->setObjectName(QStringLiteral("opdCaminhoDocumento"));
    form->opdCaminhoDocumento->setFileMode(QFileDialog::ExistingFile);
    form->opdCaminhoDocumento->setNameFilter(QStringLiteral("All Files (*.*)"));
    form->opdCaminhoDocumento->setOption(QFileDialog::DontUseNativeDialog);

    // An in-memory list of the two adjustment types, one row each for pricing::Percent and
    // pricing::Amount, which the columns' discount and surcharge choices read through
    // DS_TiposAjuste.
    form->Q_TiposAjuste = new plat::Query(form);
    form->Q_TiposAjuste->setObjectName(QStringLiteral("Q_TiposAjuste"));
    form->Q_TiposAjuste->createDataSet({{QStringLiteral("TIPO"), plat::FieldType::String, 1}});
    for (const QString &tipo : {pricing::Percent, pricing::Amount}) {
        form->Q_TiposAjuste->append();
        form->Q_TiposAjuste->fieldByName(QStringLiteral("TIPO")).setValue(tipo);
        form->Q_TiposAjuste->post();
    }
    // Left on its first row.
    form->Q_TiposAjuste->first();
    form->DS_TiposAjuste = new plat::DataSource(form->Q_TiposAjuste, form);
    form->DS_TiposAjuste->setObjectName(QStringLiteral("DS_TiposAjuste"));
}

void QuotationSheetPrivate::buildToolbar() {
    auto add = [this](const QString &name, const QString &caption, const QString &hint,
                      plat::Glyph glyph) {
        return form->ToolBar1->addButton(name, caption, hint, glyph, QSize(0, 26));
    };
    form->B_Localiza = add(QStringLiteral("B_Localiza"), QStringLiteral("Localiza"),
                           QStringLiteral("Atualiza Tela"), plat::Glyph::Find);
    form->b_EnviarConvite =
        add(QStringLiteral("b_EnviarConvite"), QStringLiteral("Enviar Convites"),
            QStringLiteral("Enviar convites da orden de compra "), plat::Glyph::Print);
    form->b_vencedor = add(QStringLiteral("b_vencedor"), GetWinner, QString(), plat::Glyph::Ok);
    form->b_FecharCotacao =
        add(QStringLiteral("b_FecharCotacao"), QStringLiteral("&Liberar para Aprovação"), QString(),
            plat::Glyph::Save);
    // B_Novo, B_Grava and B_Sair come from the base window and get the same height as the buttons
    // added here.
    for (plat::ToolButton *b : {form->B_Novo, form->B_Grava, form->B_Sair}) {
        b->setMinimumWidth(67);
        b->setMaximumWidth(QWIDGETSIZE_MAX);
        b->setFixedHeight(26);
    }
    form->B_Localiza->OnClick = [this](QObject *s) { form->B_LocalizaClick(s); };
    form->b_EnviarConvite->OnClick = [this](QObject *s) { form->b_EnviarConviteClick(s); };
    form->b_vencedor->OnClick = [this](QObject *s) { form->b_vencedorClick(s); };
    form->b_FecharCotacao->OnClick = [this](QObject *s) { form->b_FecharCotacaoClick(s); };
}

void QuotationSheetPrivate::buildHeader() {
    form->Panel1 = new plat::Panel(form->clientArea(), QStringLiteral("Panel1"));
    auto *headerRow = new QHBoxLayout(form->Panel1);
    headerRow->setContentsMargins(6, 4, 6, 4);
    headerRow->setSpacing(6);
    // The header controls are created with no data source; FormShow binds them to the list's
    // DS_Maintable, and DBT_Destino to the list's DSEmpresa.
    plat::DataSource *maintable = nullptr;
    auto titulo = [&](const QString &name, const QString &text) {
        auto *label = new QLabel(text, form->Panel1);
        label->setObjectName(name);
        return label;
    };
    auto coluna = [&](QLabel *label, QWidget *control) {
        auto *box = new QVBoxLayout;
        box->setSpacing(1);
        box->addWidget(label);
        box->addWidget(control);
        headerRow->addLayout(box);
        return box;
    };
    QFont bold = form->font();
    bold.setBold(true);
    form->DBText2 = new plat::DBText(maintable, QStringLiteral("PROCESSO_COMPRA"), form->Panel1);
    form->DBText2->setObjectName(QStringLiteral("DBText2"));
    form->DBText2->setFont(bold);
    form->DBText3 = new plat::DBText(maintable, QStringLiteral("DATA_ABERTURA"), form->Panel1);
    form->DBText3->setObjectName(QStringLiteral("DBText3"));
    form->DBText3->setFont(bold);
    const QFontMetrics fm(bold);
    // Minimum widths are measured in the bold font with sample texts, so a process number and a
    // date fit whole.
    form->DBText2->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("2026/9999999")) + 4);
    form->DBText3->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 4);
    coluna(titulo(QStringLiteral("Label1"), QStringLiteral("Processo Compra")), form->DBText2);
    coluna(titulo(QStringLiteral("Label2"), QStringLiteral("Data Abertura")), form->DBText3);
    form->DBEdit2 = new plat::DBEdit(maintable, QStringLiteral("DESCRICAO"), form->Panel1);
    form->DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    form->DBEdit2->setCharCase(plat::DBEdit::CharCase::Upper);
    form->DBEdit2->setMinimumWidth(200);
    coluna(titulo(QStringLiteral("Label3"), QStringLiteral("Descrição")), form->DBEdit2);
    // The stretch applies to the layout just added, the description's, which takes the most spare
    // width.
    headerRow->setStretch(headerRow->count() - 1, 3);

    auto *local = new QWidget(form->Panel1);
    auto *localRow = new QHBoxLayout(local);
    localRow->setContentsMargins(0, 0, 0, 0);
    localRow->setSpacing(3);
    form->DBEdit3 = new plat::DBEdit(maintable, QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), local);
    form->DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    form->DBEdit3->setFixedWidth(
        QFontMetrics(form->font()).horizontalAdvance(QStringLiteral("999999")) + 14);
    form->b_Local = new plat::ToolButton(local, QStringLiteral("b_Local"), QStringLiteral("..."));
    form->b_Local->setFixedSize(qMax(22, form->b_Local->sizeHint().width()),
                                form->DBEdit3->sizeHint().height());
    form->DBText1 = new plat::DBText(maintable, QStringLiteral("DESCRICAO_LOCAL"), local);
    form->DBText1->setObjectName(QStringLiteral("DBText1"));
    form->DBText1->setMinimumWidth(
        QFontMetrics(form->font()).horizontalAdvance(QStringLiteral("ALMOXARIFADO CENTRAL")));
    localRow->addWidget(form->DBEdit3);
    localRow->addWidget(form->b_Local);
    localRow->addWidget(form->DBText1, 1);
    coluna(titulo(QStringLiteral("Label4"), QStringLiteral("Local Entrega")), local);
    headerRow->setStretch(headerRow->count() - 1, 2);

    form->DBCkB_Redespacho =
        new plat::DBCheckBox(maintable, QStringLiteral("REDESPACHO"), form->Panel1);
    form->DBCkB_Redespacho->setObjectName(QStringLiteral("DBCkB_Redespacho"));
    form->DBCkB_Redespacho->setText(QStringLiteral("Redespacho"));
    // The box stores "1" when ticked and "0" when not.
    form->DBCkB_Redespacho->setValueChecked(QStringLiteral("1"));
    form->DBCkB_Redespacho->setValueUnchecked(QStringLiteral("0"));
    auto *redespacho = new QVBoxLayout;
    redespacho->addStretch(1);
    redespacho->addWidget(form->DBCkB_Redespacho);
    headerRow->addLayout(redespacho);

    form->lbDestino = titulo(QStringLiteral("lbDestino"), QStringLiteral("Destino"));
    form->DBT_Destino = new plat::DBText(nullptr, QStringLiteral("RAZAO_SOCIAL"), form->Panel1);
    form->DBT_Destino->setObjectName(QStringLiteral("DBT_Destino"));
    coluna(form->lbDestino, form->DBT_Destino);
    // Shown by DBCkB_RedespachoClick only while the redispatch box is ticked.
    form->lbDestino->hide();
    form->DBT_Destino->hide();
    form->lbOrdemCompra = titulo(QStringLiteral("lbOrdemCompra"), QStringLiteral("Ordem Compra"));
    form->DBTxtOrdemCompra =
        new plat::DBText(maintable, QStringLiteral("ORDEM_COMPRA"), form->Panel1);
    form->DBTxtOrdemCompra->setObjectName(QStringLiteral("DBTxtOrdemCompra"));
    form->DBTxtOrdemCompra->setFont(bold);
    coluna(form->lbOrdemCompra, form->DBTxtOrdemCompra);
    // Shown by applyButtonStates only when purchase orders exist.
    form->lbOrdemCompra->hide();
    form->DBTxtOrdemCompra->hide();
    headerRow->addStretch(1);

    auto scroll = [&](const QString &name, Qt::ArrowType arrow, const QString &hint) {
        // Not a speed button of the read-only view: scrolling stays.
        auto *b = new QToolButton(form->Panel1);
        b->setObjectName(name);
        b->setArrowType(arrow);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(26, 26);
        return b;
    };
    form->SpeedButton3 = scroll(QStringLiteral("SpeedButton3"), Qt::LeftArrow,
                                QStringLiteral("Inicio dos Fornecedores"));
    form->SpeedButton2 = scroll(QStringLiteral("SpeedButton2"), Qt::RightArrow,
                                QStringLiteral("Final dos Fornecedores"));
    auto *setas = new QVBoxLayout;
    setas->addStretch(1);
    auto *pair = new QHBoxLayout;
    pair->addWidget(form->SpeedButton3);
    pair->addWidget(form->SpeedButton2);
    setas->addLayout(pair);
    headerRow->addLayout(setas);
    QObject::connect(form->SpeedButton3, &QToolButton::clicked, form,
                     [this] { form->SpeedButton3Click(); });
    QObject::connect(form->SpeedButton2, &QToolButton::clicked, form,
                     [this] { form->SpeedButton2Click(); });

    // The quote-state pictures come in two backgrounds: Q_FornecedorAfterOpen uses the blue one
    // for odd columns and the yellow one for even ones.
    form->ImageCotacaoAzul =
        pictureLabel(form->Panel1, QStringLiteral("ImageCotacaoAzul"), Picture::Quote,
                     form->AzulClaro, QStringLiteral("Liberado para digitação de preços"));
    form->ImageCotacaoAmarelo =
        pictureLabel(form->Panel1, QStringLiteral("ImageCotacaoAmarelo"), Picture::Quote,
                     form->AmereloClaro, QStringLiteral("Liberado para digitação de preços"));
    form->ImageEncerradoAzul =
        pictureLabel(form->Panel1, QStringLiteral("ImageEncerradoAzul"), Picture::Closed,
                     form->AzulClaro, QStringLiteral("Cotação encerrada"));
    form->ImageEncerradoAmarelo =
        pictureLabel(form->Panel1, QStringLiteral("ImageEncerradoAmarelo"), Picture::Closed,
                     form->AmereloClaro, QStringLiteral("Cotação encerrada"));
    form->ImageEncerradoWebAzul =
        pictureLabel(form->Panel1, QStringLiteral("ImageEncerradoWebAzul"), Picture::ClosedOnWeb,
                     form->AzulClaro, QStringLiteral("Fornecedor finalizou digitação"));
    form->ImageEncerradoWebAmarelo =
        pictureLabel(form->Panel1, QStringLiteral("ImageEncerradoWebAmarelo"), Picture::ClosedOnWeb,
                     form->AmereloClaro, QStringLiteral("Fornecedor finalizou digitação"));
    // Pictures with no background, used as glyphs: Image1 and Image2 for the close and reopen
    // captions, ImageFax, ImageMail and ImageWeb for the send button's three formats.
    form->Image1 =
        pictureLabel(form->Panel1, QStringLiteral("Image1"), Picture::Close, QColor(), QString());
    form->Image2 =
        pictureLabel(form->Panel1, QStringLiteral("Image2"), Picture::Reopen, QColor(), QString());
    form->ImageFax =
        pictureLabel(form->Panel1, QStringLiteral("ImageFax"), Picture::Fax, QColor(), QString());
    form->ImageMail =
        pictureLabel(form->Panel1, QStringLiteral("ImageMail"), Picture::Mail, QColor(), QString());
    form->ImageWeb =
        pictureLabel(form->Panel1, QStringLiteral("ImageWeb"), Picture::Web, QColor(), QString());
    // The client area gets a vertical layout when it has none; buildSheet relies on it being
    // there.
    static_cast<QVBoxLayout *>(form->clientArea()->layout() ? form->clientArea()->layout()
                                                            : new QVBoxLayout(form->clientArea()))
        ->addWidget(form->Panel1);

    form->b_Local->OnClick = [this](QObject *s) { form->b_LocalClick(s); };
    form->DBEdit3->OnExit = [this](QObject *s) { form->DBEdit3Exit(s); };
    form->DBEdit3->OnKeyDown = [this](QObject *s, QKeyEvent *k) {
        return form->DBEdit3KeyDown(s, k);
    };
    QObject::connect(form->DBCkB_Redespacho, &QCheckBox::clicked, form, [this] {
        plat::guarded(form->DBCkB_Redespacho,
                      [&] { form->DBCkB_RedespachoClick(form->DBCkB_Redespacho); });
    });
}

// Must follow buildHeader, which made the client area's vertical layout that this casts and fills.
void QuotationSheetPrivate::buildSheet() {
    auto *layout = static_cast<QVBoxLayout *>(form->clientArea()->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *sheetRow = new QHBoxLayout;
    sheetRow->setContentsMargins(0, 0, 0, 0);
    sheetRow->setSpacing(1);
    layout->addLayout(sheetRow, 1);

    // The left buttons panel takes the columns' header height (top), and the middle panel starts
    // top lower, so the material, ideal and column grids line up row by row at the shared
    // rowHeight.
    const int top = m_metrics.topHeight();
    const int h = m_metrics.termHeight;

    // Left: the requisition and participant buttons, the materials and the
    // titles of the terms' rows.
    form->pnlLabels = new plat::Panel(form->clientArea(), QStringLiteral("pnlLabels"));
    auto *left = new QVBoxLayout(form->pnlLabels);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    form->Panel14 = new plat::Panel(form->pnlLabels, QStringLiteral("Panel14"));
    form->Panel14->setFixedHeight(top);
    auto *buttons = new QHBoxLayout(form->Panel14);
    buttons->setContentsMargins(2, 2, 2, 2);
    auto botao = [&](const QString &name, const QString &caption, const QString &hint) {
        auto *b = new plat::ToolButton(form->Panel14, name, caption, hint);
        b->setFixedHeight(qMin(top - 4, 26));
        buttons->addWidget(b);
        return b;
    };
    form->b_AdicionaSolicitacao =
        botao(QStringLiteral("b_AdicionaSolicitacao"), QStringLiteral("+ Sol."),
              QStringLiteral("Incluir Solicitação"));
    form->b_ExcluiSolicitacao =
        botao(QStringLiteral("b_ExcluiSolicitacao"), QStringLiteral("- Sol."),
              QStringLiteral("Excluir Solicitação"));
    form->btnAdicionaFornecedor =
        botao(QStringLiteral("btnAdicionaFornecedor"), QStringLiteral("+ Part."),
              QStringLiteral("Incluir Participante"));
    buttons->addStretch(1);
    form->imgBRCFOOD = new QLabel(QStringLiteral("BRC"), form->Panel14);
    form->imgBRCFOOD->setObjectName(QStringLiteral("imgBRCFOOD"));
    form->imgBRCFOOD->setToolTip(QStringLiteral("BRC"));
    form->imgBRCFOOD->hide();
    buttons->addWidget(form->imgBRCFOOD);
    left->addWidget(form->Panel14);

    form->cxGrid6 = new plat::Grid(form->pnlLabels, QStringLiteral("cxGrid6"));
    form->cxGridDBTableView5 = form->cxGrid6->createTableView(QStringLiteral("cxGridDBTableView5"));
    form->cxGridDBTableView5->setDataSet(form->Q_Material);
    form->cxGridDBTableView5->setTitleClickSorts(false);
    auto *material = form->cxGridDBTableView5->createColumn(
        QStringLiteral("cxGridDBTableView5NOME_MATERIAL"), QStringLiteral("NOME_MATERIAL"),
        QStringLiteral("Material"));
    material->setReadOnly(true);
    // The requested quantity and the quotation unit come from the process's
    // requisitions: shown, not typed (nothing would store them).
    auto *qtde = form->cxGridDBTableView5->createColumn(
        QStringLiteral("cxGridDBTableView5QUANTIDADE_SOLICITACAO"),
        QStringLiteral("QUANTIDADE_SOLICITACAO"), QStringLiteral("Qtde"));
    qtde->setReadOnly(true);
    qtde->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *und = form->cxGridDBTableView5->createColumn(
        QStringLiteral("cxGridDBTableView5CODIGO_UNIDADE_MEDIDA"),
        QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und"));
    und->setReadOnly(true);
    form->cxGridDBTableView5DETALHES = form->cxGridDBTableView5->createColumn(
        QStringLiteral("cxGridDBTableView5DETALHES"), QString(), QString());
    form->cxGridDBTableView5DETALHES->setCaption(QString());
    form->cxGridDBTableView5DETALHES->setEllipsisButton();
    auto *codigo = form->cxGridDBTableView5->createColumn(
        QStringLiteral("cxGridDBTableView5CODIGO_MATERIAL"), QStringLiteral("CODIGO_MATERIAL"));
    codigo->setVisible(false);
    {
        const QFontMetrics fm(form->cxGridDBTableView5->font());
        qtde->setWidth(qMax(fm.horizontalAdvance(QStringLiteral("99.999,9")),
                            fm.horizontalAdvance(QStringLiteral("Qtde"))) +
                       14);
        und->setWidth(qMax(fm.horizontalAdvance(QStringLiteral("MMM")),
                           fm.horizontalAdvance(QStringLiteral("Und"))) +
                      12);
        // The details column is as wide as a row is high, a square for its ellipsis button.
        form->cxGridDBTableView5DETALHES->setWidth(m_metrics.rowHeight + 2);
        // Longer names end in an ellipsis; the hint tells them whole.
        material->setWidth(fm.horizontalAdvance(QStringLiteral("PARAFUSO SEXTAVADO M8 X")) + 12);
        form->cxGridDBTableView5->horizontalHeader()->setSectionResizeMode(
            QHeaderView::Interactive);
        form->cxGridDBTableView5->horizontalHeader()->setStretchLastSection(false);
        // Section 0, the material name, takes any width the fixed panel leaves.
        form->cxGridDBTableView5->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        // The left panel is exactly as wide as its visible columns plus 4.
        form->pnlLabels->setFixedWidth(material->width() + qtde->width() + und->width() +
                                       form->cxGridDBTableView5DETALHES->width() + 4);
    }
    form->cxGridDBTableView5->verticalHeader()->setDefaultSectionSize(m_metrics.rowHeight);
    form->cxGridDBTableView5->setWordWrap(false);
    left->addWidget(form->cxGrid6, 1);
    // The details column's ellipsis button opens the material's last purchases.
    QObject::connect(form->cxGridDBTableView5, &plat::GridTableView::buttonClicked, form,
                     [this](plat::GridColumn *column) {
                         if (column == form->cxGridDBTableView5DETALHES)
                             form->cxGridDBTableView5Column4PropertiesButtonClick();
                     });

    form->Panel23 = new plat::Panel(form->pnlLabels, QStringLiteral("Panel23"));
    form->Panel23->setFixedHeight(m_metrics.bottomHeight());
    auto *titles = new QVBoxLayout(form->Panel23);
    titles->setContentsMargins(4, 2, 2, 0);
    titles->setSpacing(0);
    int row = 0;
    for (const QString &text : sheet::termTitles()) {
        auto *label = new QLabel(text, form->Panel23);
        label->setObjectName(QStringLiteral("lblTitulo%1").arg(++row));
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        // Every title has the height of a term row, so each title stands beside its row of
        // controls in every column.
        label->setFixedHeight(h);
        titles->addWidget(label);
        if (row == m_metrics.termsRows)
            titles->addSpacing(0);
    }
    titles->addStretch(1);
    left->addWidget(form->Panel23);
    sheetRow->addWidget(form->pnlLabels);

    // Middle: the ideal value of each material.
    form->pnlFornecedorTotal =
        new plat::Panel(form->clientArea(), QStringLiteral("pnlFornecedorTotal"));
    auto *middle = new QVBoxLayout(form->pnlFornecedorTotal);
    middle->setContentsMargins(0, top, 0, 0);
    middle->setSpacing(0);
    form->cxGrid5 = new plat::Grid(form->pnlFornecedorTotal, QStringLiteral("cxGrid5"));
    form->cxGrid5DBTableView1 =
        form->cxGrid5->createTableView(QStringLiteral("cxGrid5DBTableView1"));
    form->cxGrid5DBTableView1->setDataSet(form->Q_Material);
    form->cxGrid5DBTableView1->setTitleClickSorts(false);
    form->cxGrid5DBTableView1->setReadOnly(true);
    auto *ideal = form->cxGrid5DBTableView1->createColumn(
        QStringLiteral("cxGrid5DBTableView1MENOR_VALOR"), QStringLiteral("MENOR_VALOR"),
        QStringLiteral("Valor Ideal"));
    ideal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ideal->setDisplayFormat(QStringLiteral(",0.00"));
    ideal->setFooterSummary(plat::GridColumn::Summary::Sum, QStringLiteral(",0.00"));
    {
        // Its values are drawn bold.
        QFont bold = form->cxGrid5DBTableView1->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        ideal->setWidth(qMax(fm.horizontalAdvance(QStringLiteral("9.999.999,99")),
                             fm.horizontalAdvance(QStringLiteral("Valor Ideal"))) +
                        16);
        // The middle panel is exactly as wide as its one column plus 4.
        form->pnlFornecedorTotal->setFixedWidth(ideal->width() + 4);
    }
    form->cxGrid5DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    form->cxGrid5DBTableView1->verticalHeader()->setDefaultSectionSize(m_metrics.rowHeight);
    // Every cell of the ideal value is drawn bold on the ideal colour, whatever its value.
    form->cxGrid5DBTableView1->OnCellStyle = [this](const plat::GridCell &,
                                                    plat::CellStyle &style) {
        style.background = form->Valor_Ideal;
        style.bold = true;
    };
    middle->addWidget(form->cxGrid5, 1);
    auto *belowIdeal = new QWidget(form->pnlFornecedorTotal);
    // The empty space below matches the terms' height of the other two parts, so the ideal grid
    // ends where theirs do.
    belowIdeal->setFixedHeight(m_metrics.bottomHeight());
    middle->addWidget(belowIdeal);
    sheetRow->addWidget(form->pnlFornecedorTotal);

    // Right: the supplier columns side by side.
    form->ScrollBox1 = new QScrollArea(form->clientArea());
    form->ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    form->ScrollBox1->setWidgetResizable(true);
    form->ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    form->ScrollBox1->setFrameShape(QFrame::NoFrame);
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("ScrollBox1Conteudo"));
    auto *columns = new QHBoxLayout(m_contents);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    // The trailing stretch keeps the columns packed to the left; CriaPainelFornecedor inserts each
    // new column before it.
    columns->addStretch(1);
    form->ScrollBox1->setWidget(m_contents);
    sheetRow->addWidget(form->ScrollBox1, 1);

    // Column 0 is the template: the form's pnlFornecedor and Q_Fornecedor names point at it,
    // FormShow hides it, and its grid is unbound so it never draws the comparison.
    m_template = std::make_unique<sheet::SupplierColumn>(0, form, m_contents, form->DS_Material,
                                                         form->DS_Parametros, form->DS_TiposAjuste,
                                                         m_metrics);
    form->pnlFornecedor = m_template->pnlFornecedor;
    form->Q_Fornecedor = m_template->Q_Fornecedor;
    form->DS_Fornecedor = m_template->DS_Fornecedor;
    form->Upd_Fornecedor = m_template->Upd_Fornecedor;
    form->Q_PrazoPagamento = m_template->Q_PrazoPagamento;
    form->DS_PrazoPagamento = m_template->DS_PrazoPagamento;
    m_template->cxGridFor->setDataSet(nullptr);

    m_grids << form->cxGridDBTableView5;
    // The material and ideal grids get their hover and key handling here; each column's grid gets
    // its own in bindColumn.
    for (plat::GridTableView *grid : {form->cxGridDBTableView5, form->cxGrid5DBTableView1}) {
        grid->viewport()->installEventFilter(form);
        grid->viewport()->setMouseTracking(true);
        grid->OnEditKeyDown = [this, grid](QKeyEvent *k) {
            return form->cxGridForEditKeyDown(grid, k);
        };
        grid->OnEditKeyPress = [this, grid](QKeyEvent *k) { form->cxGridForEditKeyPress(grid, k); };
    }
    m_grids << form->cxGrid5DBTableView1;
    form->ScrollBox1->horizontalScrollBar()->installEventFilter(form);

    form->b_AdicionaSolicitacao->OnClick = [this](QObject *s) {
        form->b_AdicionaSolicitacaoClick(s);
    };
    form->b_ExcluiSolicitacao->OnClick = [this](QObject *s) { form->b_ExcluiSolicitacaoClick(s); };
    form->btnAdicionaFornecedor->OnClick = [this](QObject *s) { form->IncluiParticipante(s); };
}

namespace {

// The titles of the terms' rows (lblTitulo1 on) in the three languages,
// and the control of each column that the row's title names.
const QList<QStringList> &termTitleTexts() {
    // Entry i titles lblTitulo(i + 1) and names the control termTitledControls()[i]; both lists
    // keep the same length and order, and the empty twelfth entry has neither a title nor a
    // control. Each title lists Portuguese, Spanish and English in that order.
    static const QList<QStringList> titles = {
        {"Local Entrega", "Local Entrega", "Delivery Place"},
        {"Prazo Entrega", "Plazo Entrega", "Delivery Time"},
        {"Validade", "Validez", "Valid Until"},
        {"Prazo Pagamento", "Plazo Pago", "Payment Term"},
        {"Moeda", "Moneda", "Currency"},
        {"Frete por Conta", "Flete por Cuenta", "Freight Paid By"},
        {"Valor Frete", "Valor Flete", "Freight"},
        {"Observações", "Observaciones", "Notes"},
        {"Desconto", "Descuento", "Discount"},
        {"Acréscimo", "Recargo", "Surcharge"},
        {"Total", "Total", "Total"},
        {},
        {"Formato Envio", "Formato Envío", "Send Format"},
    };
    return titles;
}

const QStringList &termTitledControls() {
    static const QStringList controls = {"edtLocalEntrega",   "edtPrazoEntrega", "edtValidade",
                                         "cmbPrazoPagamento", "edtMoeda",        "rdgFretePorConta",
                                         "edtValorFrete",     "edtObservacao",   "edtDesconto",
                                         "edtAcrescimo",      "txtValorTotal",   {},
                                         "ComboProposta"};
    return controls;
}

} // namespace

void QuotationSheetPrivate::buildTranslator() {
    // Window-level texts only; each column's texts are added as it is built, by translateColumn.
    form->siLang_F_CotacaoCompraDetalhe = new plat::Translator(form, MainLangDispatcher());
    form->siLang_F_CotacaoCompraDetalhe->setObjectName(
        QStringLiteral("siLang_F_CotacaoCompraDetalhe"));
    plat::Translator &t = *form->siLang_F_CotacaoCompraDetalhe;
    t.addProperty(QString(), "windowTitle",
                  {QStringLiteral("Detalhes Compra de Suprimentos"),
                   QStringLiteral("Detalles Compra de Suministros"),
                   QStringLiteral("Supply Purchase Details")});
    const QList<QStringList> captions = {
        {"B_Localiza", "Localiza", "Encontra", "Find"},
        {"b_EnviarConvite", "Enviar Convites", "Enviar Invitaciones", "Send Invitations"},
        {"Label1", "Processo Compra", "Proceso Compra", "Purchase Process"},
        {"Label2", "Data Abertura", "Fecha Apertura", "Opening Date"},
        {"Label3", "Descrição", "Descripción", "Description"},
        {"Label4", "Local Entrega", "Local Entrega", "Delivery Place"},
        {"DBCkB_Redespacho", "Redespacho", "Redespacho", "Redispatch"},
        {"lbDestino", "Destino", "Destino", "Destination"},
        {"lbOrdemCompra", "Ordem Compra", "Orden Compra", "Purchase Order"},
        {"b_AdicionaSolicitacao", "+ Sol.", "+ Sol.", "+ Req."},
        {"b_ExcluiSolicitacao", "- Sol.", "- Sol.", "- Req."},
    };
    // The first item is the object name, the rest its texts in the three languages.
    for (const QStringList &c : captions)
        t.addCaption(c.first(), c.mid(1));
    const QList<QStringList> hints = {
        {"B_Localiza", "Atualiza Tela", "Actualiza Pantalla", "Refresh the screen"},
        {"SpeedButton2", "Final dos Fornecedores", "Final de los Proveedores", "Last Suppliers"},
        {"SpeedButton3", "Inicio dos Fornecedores", "Inicio de los Proveedores", "First Suppliers"},
        {"b_AdicionaSolicitacao", "Incluir Solicitação", "Incluir Solicitud", "Add Requisition"},
        {"b_ExcluiSolicitacao", "Excluir Solicitação", "Excluir Solicitud", "Remove Requisition"},
        {"btnAdicionaFornecedor", "Incluir Participante", "Incluir Participante",
         "Add Participant"},
        {"b_EnviarConvite", "Enviar convites da orden de compra ",
         "Enviar invitaciones de la orden de compra", "Send the purchase invitations"},
    };
    for (const QStringList &h : hints)
        t.addHint(h.first(), h.mid(1));
    const QList<QStringList> &titles = termTitleTexts();
    // Empty entries are skipped, so their label keeps no translated caption.
    for (int i = 0; i < titles.size(); ++i)
        if (!titles[i].isEmpty())
            t.addCaption(QStringLiteral("lblTitulo%1").arg(i + 1), titles[i]);
    t.addProperty(
        QStringLiteral("cxGridDBTableView5NOME_MATERIAL"), "caption",
        {QStringLiteral("Material"), QStringLiteral("Material"), QStringLiteral("Material")});
    t.addProperty(QStringLiteral("cxGridDBTableView5QUANTIDADE_SOLICITACAO"), "caption",
                  {QStringLiteral("Qtde"), QStringLiteral("Ctd."), QStringLiteral("Qty")});
    t.addProperty(QStringLiteral("cxGridDBTableView5CODIGO_UNIDADE_MEDIDA"), "caption",
                  {QStringLiteral("Und"), QStringLiteral("Und"), QStringLiteral("Unit")});
    t.addProperty(QStringLiteral("cxGrid5DBTableView1MENOR_VALOR"), "caption",
                  {QStringLiteral("Valor Ideal"), QStringLiteral("Valor Ideal"),
                   QStringLiteral("Ideal Value")});
    t.apply();
}

void QuotationSheetPrivate::translateColumn(const sheet::SupplierColumn &column) {
    // The column's texts are its own: found among its components and applied
    // to them alone, so that building a column costs the same however many
    // were built before it.
    plat::Translator &t = *form->siLang_F_CotacaoCompraDetalhe;
    QObject *part = column.pnlFornecedor;
    const QString s = column.suffix();
    const QString view = column.name(QStringLiteral("cxGridFor"));
    const QList<QStringList> grid = {
        {"QUANTIDADE", "Disp.", "Disp.", "Avail."},
        {"VALOR_UNITARIO", "Unitário", "Unitario", "Unit Price"},
        {"TIPO_IMPOSTO", "Tipo", "Tipo", "Type"},
        {"ACRESCIMO", "Acresc", "Recargo", "Surch."},
        {"DESCONTO", "Desc", "Desc", "Disc."},
        {"MARCA", "Marca", "Marca", "Brand"},
    };
    for (const QStringList &c : grid)
        t.addProperty(part, view + c.first() + s, "caption", c.mid(1));
    const QList<QStringList> captions = {
        {"btnAlteraVencedor", "Adicionar Vencedor", "Añadir Ganador", "Add Winner"},
        {"btnVencedor", "Alterar Vencedor", "Cambiar Ganador", "Change Winner"},
        {"lblCreditoFornecedor", "Existem Créditos...", "Existen Créditos...",
         "Pending Credits..."},
        {"lblCaminhoDocumento", "Anexo", "Anexo", "Attachment"},
    };
    for (const QStringList &c : captions)
        t.addCaption(part, c.first() + s, c.mid(1));
    // The terms' controls stand beside their row's title: they are named
    // by it (a refusal of what was typed into one names the title).
    for (int i = 0; i < termTitledControls().size(); ++i)
        if (!termTitledControls()[i].isEmpty())
            t.addProperty(part, termTitledControls()[i] + s, "accessibleName", termTitleTexts()[i]);
    // The freight choices are the radio group's buttons, by position.
    const QList<QStringList> freight = {{"Emitente", "Emisor", "Sender"},
                                        {"Destinatário", "Destinatario", "Recipient"},
                                        {"A Retirar", "A Retirar", "Pick Up"}};
    // The freight radio group's buttons are named by position, "_0" to "_2" after the group's
    // name, matching rdgFretePorConta's item index.
    for (int i = 0; i < freight.size(); ++i)
        t.addCaption(part,
                     column.name(QStringLiteral("rdgFretePorConta")) + QStringLiteral("_%1").arg(i),
                     freight[i]);
    const QList<QStringList> hints = {
        {"btnCadastroPrazoPagamento", "Cadastrar Condições de Pagamento",
         "Registrar Condiciones de Pago", "Register Payment Terms"},
        {"btnExcluiFornecedor", "Excluir Participante", "Excluir Participante",
         "Remove Participant"},
        {"btnObservacao", "Alterar Observações", "Cambiar Observaciones", "Change Notes"},
        {"btnVencedor", "Alterar o vencedor", "Cambiar el ganador", "Change the winner"},
    };
    for (const QStringList &h : hints)
        t.addHint(part, h.first() + s, h.mid(1));
    t.apply(part);
}

void QuotationSheetPrivate::bindColumn(sheet::SupplierColumn &c) {
    // The header's events route through the form's handlers, which find the column again by the
    // query's name suffix.
    c.Q_Fornecedor->afterOpen = [this](plat::Query &q) { form->Q_FornecedorAfterOpen(q); };
    c.Q_Fornecedor->beforePost = [this](plat::Query &q) { form->Q_FornecedorBeforePost(q); };
    c.Q_Fornecedor->afterPost = [this](plat::Query &q) { form->Q_FornecedorAfterPost(q); };

    plat::GridTableView *grid = c.cxGridFor;
    const int n = c.number();
    // The column number is captured, so the style handler knows the column without looking at
    // names.
    grid->OnCellStyle = [this, n](const plat::GridCell &cell, plat::CellStyle &style) {
        form->cxGridForStylesGetContentStyle(n, cell, style);
    };
    grid->OnEditKeyDown = [this, grid](QKeyEvent *k) {
        return form->cxGridForEditKeyDown(grid, k);
    };
    grid->OnEditKeyPress = [this, grid](QKeyEvent *k) { form->cxGridForEditKeyPress(grid, k); };
    grid->viewport()->installEventFilter(form);
    m_grids << grid;
    // eventFilter turns left releases on the name, the credit label and the attachment into
    // clicks, and panel resizes into the scroll margin.
    c.pnlFornecedor->installEventFilter(form);
    c.txtRazaoFornecedor->installEventFilter(form);
    c.lblCreditoFornecedor->installEventFilter(form);
    c.txtAnexo->installEventFilter(form);

    c.btnExcluiFornecedor->OnClick = [this](QObject *s) { form->btnExcluiFornecedorClick(s); };
    c.btnLocalEntrega->OnClick = [this](QObject *s) { form->btnLocalEntregaClick(s); };
    c.btnMoeda->OnClick = [this](QObject *s) { form->btnMoedaClick(s); };
    c.btnCadastroPrazoPagamento->OnClick = [this](QObject *s) {
        form->btnCadastroPrazoPagamentoClick(s);
    };
    c.btnObservacao->OnClick = [this](QObject *s) { form->AlterarObservacao(s); };
    c.btnAdicDocumento->OnClick = [this](QObject *s) { form->btnAdicDocumentoClick(s); };
    c.btnExcDocumento->OnClick = [this](QObject *s) { form->btnExcDocumentoClick(s); };
    c.btnAlteraVencedor->OnClick = [this](QObject *s) { form->AdicionarRemoverVencedor(s); };
    c.btnVencedor->OnClick = [this](QObject *s) { form->AlterarVencedor(s); };
    c.btnEnviarProposta->OnClick = [this](QObject *s) { form->EnviarProposta(s); };
    c.btnEncerrarCotacao->OnClick = [this](QObject *s) { form->EncerrarCotacao(s); };

    c.edtLocalEntrega->OnExit = [this](QObject *s) { form->edtLocalEntregaExit(s); };
    c.edtLocalEntrega->OnKeyDown = [this](QObject *s, QKeyEvent *k) {
        return form->edtLocalEntregaKeyDown(s, k);
    };
    c.edtMoeda->OnExit = [this](QObject *s) { form->edtMoedaExit(s); };
    c.edtMoeda->OnKeyDown = [this](QObject *s, QKeyEvent *k) {
        return form->edtMoedaKeyDown(s, k);
    };
    c.edtValorFrete->OnExit = [this](QObject *s) { form->edtValorFreteExit(s); };
    c.edtDesconto->OnExit = [this](QObject *s) { form->edtDescontoExit(s); };
    c.edtAcrescimo->OnExit = [this](QObject *s) { form->edtAcrescimoExit(s); };
    c.edtTipoDesconto->OnExit = [this](QObject *s) { form->edtTipoDescontoExit(s); };
    c.edtTipoAcrescimo->OnExit = [this](QObject *s) { form->edtTipoAcrescimoExit(s); };
    c.cmbPrazoPagamento->OnEnter = [this](QObject *s) { form->cmbPrazoPagamentoEnter(s); };
    c.cmbPrazoPagamento->OnExit = [this](QObject *s) { form->cmbPrazoPagamentoExit(s); };
    c.rdgFretePorConta->OnClick = [this](QObject *s) { form->rdgFretePorContaClick(s); };
    // Both combos go to ComboPropostaClick, which always reads the column's ComboProposta, so
    // choosing an attachment format redraws the send button by the send format.
    for (QComboBox *list : {c.ComboProposta, c.cmbFormatoAnexo})
        QObject::connect(list, &QComboBox::activated, form, [this, list] {
            plat::guarded(list, [&] { form->ComboPropostaClick(list); });
        });
}

// =====================================================================
// Creation and layout
// =====================================================================

TF_CotacaoCompraDetalhe::TF_CotacaoCompraDetalhe(QWidget *parent)
    : TF_DetailGrid2(parent), d(std::make_unique<QuotationSheetPrivate>(this)) {
    setObjectName(QStringLiteral("F_CotacaoCompraDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Compra de Suprimentos"));
    // The odd and even columns' colours and their winners' colours, used by the cell styles and
    // the state pictures.
    AzulClaro = sheet::delphiColor(16777175u);
    AmereloClaro = sheet::delphiColor(13565951u);
    AzulVencedor = QColor(Qt::cyan);
    AmareloVencedor = sheet::delphiColor(8454143u);
    Valor_Ideal = sheet::idealColor();
    Indicador = QColor(0, 0, 128);
    // Set before building, because every part's sizes are taken from these metrics.
    d->m_metrics = sheet::metrics(font());

    // The data sets come first because the grids and columns bind their queries and data sources;
    // the header makes the layout the sheet fills; the translator comes last because it names
    // controls that must already exist.
    d->buildDataSets();
    d->buildToolbar();
    d->buildHeader();
    d->buildSheet();
    d->buildTranslator();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Stands in for the exit events of the grids and panels: focus leaving a grid for elsewhere in
    // this window posts the row in cxGridExit, and leaving a column's quote panel posts its
    // header.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Focus moving to another window (a box, a list's popup) leaves
        // nothing: the control gets it back.
        if (!old || !now || now->window() != this || !isVisible())
            return;
        for (plat::GridTableView *grid : std::as_const(d->m_grids))
            if (grid->isAncestorOf(old) || grid == old)
                if (grid != now && !grid->isAncestorOf(now))
                    plat::guarded(grid, [&] { cxGridExit(grid); });
        for (const auto &column : d->m_columns) {
            QWidget *panel = column->PanelFornecedorCotacao;
            if (panel->isAncestorOf(old) && !panel->isAncestorOf(now))
                plat::guarded(panel, [&] { PanelFornecedorCotacaoExit(panel); });
        }
    });
    OnDestroy = [this](QObject *s) { FormDestroy(s); };
    resize(1000, 640);
}

TF_CotacaoCompraDetalhe::~TF_CotacaoCompraDetalhe() = default;

// =====================================================================
// Column building and binding
// =====================================================================

QString TF_CotacaoCompraDetalhe::SufixoNomeComponente(const QString &name) {
    // The suffix starts at the last underscore: "edtMoeda_12" gives "_12"; a name with none comes
    // back whole.
    const qsizetype at = name.lastIndexOf(u'_');
    return at < 0 ? name : name.mid(at);
}

QObject *TF_CotacaoCompraDetalhe::BuscaComponenteFornecedor(const QString &name) const {
    if (name.isEmpty())
        return nullptr;
    // findChild searches every descendant of the form, not just direct children.
    return findChild<QObject *>(name);
}

sheet::SupplierColumn *TF_CotacaoCompraDetalhe::supplierColumn(int n) const {
    // Columns are numbered from 1; any number outside the built ones gives null.
    return n >= 1 && n <= int(d->m_columns.size()) ? d->m_columns[size_t(n - 1)].get() : nullptr;
}

int TF_CotacaoCompraDetalhe::TotalFornecedores(bool) {
    return sheetopening::participantCount(*Q_TotalFornecedores, d->openingProcess());
}

void TF_CotacaoCompraDetalhe::CriaPainelFornecedor(int n) {
    // Columns live as long as the form; the missing ones are built in order.
    QElapsedTimer sinceRedraw;
    sinceRedraw.start();
    // Builds the missing columns in order up to n; columns already built are left as they are.
    while (int(d->m_columns.size()) < n) {
        const int numero = int(d->m_columns.size()) + 1;
        // The comparison is closed before a new column binds its grid to DS_Material.
        if (Q_Material->isActive())
            Q_Material->close();
        std::unique_ptr<sheet::SupplierColumn> column = d->columnData(numero);
        column->buildControls(d->m_contents, DS_Material, DS_Parametros, DS_TiposAjuste,
                              d->m_metrics);
        d->bindColumn(*column);
        d->translateColumn(*column);
        auto *row = static_cast<QHBoxLayout *>(d->m_contents->layout());
        // Inserted before the trailing stretch, so the new column comes after the others.
        row->insertWidget(row->count() - 1, column->pnlFornecedor);
        column->pnlFornecedor->setFixedWidth(column->naturalWidth());
        column->PanelFornecedorBotoes->setEnabled(true);
        column->btnEncerrarCotacao->setEnabled(true);
        column->btnAlteraVencedor->setVisible(d->m_severalWinners);
        d->m_columns.push_back(std::move(column));
        // PosicionaPaineisFornecedores walks the columns up to this count.
        ++d->FUltimoIndiceFornecedorCriado;
        // The screen is redrawn while many columns are built, a few times a
        // second: drawing it after every column would cost as much again.
        if (sinceRedraw.elapsed() >= RedrawMs) {
            // User input is excluded, so no click is handled while a column is half built.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceRedraw.restart();
        }
    }
}

// Sets up only the columns built by this call: their send formats, winner buttons off and the
// other buttons on; a read-only sheet then switches them off again.
void TF_CotacaoCompraDetalhe::buildMissingColumns(int n) {
    const int built = int(d->m_columns.size());
    if (n <= built)
        return;
    CriaPainelFornecedor(n);
    const QStringList formats = ListaFormatosEnvio().split(u'\r');
    for (int i = built + 1; i <= n; ++i) {
        sheet::SupplierColumn *c = supplierColumn(i);
        c->ComboProposta->clear();
        c->ComboProposta->addItems(formats);
        c->btnVencedor->setEnabled(false);
        c->btnAlteraVencedor->setEnabled(false);
        for (QWidget *w :
             std::initializer_list<QWidget *>{c->btnEncerrarCotacao, c->btnAdicDocumento,
                                              c->btnExcDocumento, c->PanelFornecedorBotoes})
            w->setEnabled(true);
    }
    if (d->m_readOnly)
        d->readOnly();
}

void TF_CotacaoCompraDetalhe::PosicionaPaineisFornecedores(bool ocultarTodos) {
    for (int i = 1; i <= d->FUltimoIndiceFornecedorCriado; ++i) {
        sheet::SupplierColumn *c = supplierColumn(i);
        if (!c)
            continue;
        // A column whose participant was not found stays hidden.
        const bool mostra = !ocultarTodos && i <= d->m_participants &&
                            (!c->Q_Fornecedor->isActive() || !c->Q_Fornecedor->isEmpty());
        c->pnlFornecedor->setVisible(mostra);
    }
}

// The same as openWithHeaders for the headers alone, with the same resets on failure.
void TF_CotacaoCompraDetalhe::OpenQueryFornecedor() {
    PosicionaPaineisFornecedores(true);
    try {
        plat::Pipeline pipeline(sheetDatabase());
        d->prepareSuppliers(pipeline);
        pipeline.send();
    } catch (...) {
        d->m_batchingSuppliers = false;
        PosicionaPaineisFornecedores(false);
        throw;
    }
    d->showSuppliers();
}

int TF_CotacaoCompraDetalhe::VerificaHologBRCFornecedor(double codigoFornecedor) {
    return homologation::read(*Q_FornecedorHomologBRC, codigoFornecedor);
}

void TF_CotacaoCompraDetalhe::AtualizaGridsFornecedores() {
    for (int n = 1; n <= d->m_participants; ++n)
        if (sheet::SupplierColumn *c = supplierColumn(n))
            c->cxGridFor->refreshCells();
}

QColor TF_CotacaoCompraDetalhe::EscolheValor(bool flag, const QColor &first, const QColor &second) {
    return flag ? first : second;
}

void TF_CotacaoCompraDetalhe::Q_FornecedorAfterOpen(plat::Query &q) {
    const int n = d->numberOf(&q);
    // Display formats are set on every open, also of a column beyond the built ones.
    for (const char *name : {"DESCONTO", "ACRESCIMO", "VALOR_FRETE", "VALOR_TOTAL"})
        if (plat::Field *f = q.findField(QLatin1String(name)))
            f->setDisplayFormat(QStringLiteral(",0.00"));
    sheet::SupplierColumn *c = supplierColumn(n);
    if (!c)
        return;
    // Odd columns use the blue pictures, even columns the yellow ones.
    const bool impar = n % 2 == 1;
    const QColor claro = sheet::columnColor(n);
    const QColor janela = QApplication::palette().color(QPalette::Base);
    const bool encerrada = plat::rows::valueOrNull(q, QStringLiteral("ENCERRADA")).toInt() == 1;
    if (encerrada) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 c->edtLocalEntrega, c->btnLocalEntrega, c->edtMoeda, c->btnMoeda, c->edtObservacao,
                 c->edtValorFrete, c->edtValidade, c->rdgFretePorConta, c->ComboProposta,
                 c->btnEnviarProposta, c->btnExcluiFornecedor, c->btnAdicDocumento,
                 c->btnExcDocumento})
            w->setEnabled(false);
        // On a closed quote only the delivery and payment terms may stay editable, and only when
        // the user may extend terms; otherwise they are painted in the column's colour.
        const bool prorroga = d->v_permiteAlterar != 0;
        for (QWidget *w :
             std::initializer_list<QWidget *>{c->edtPrazoEntrega, c->cmbPrazoPagamento}) {
            w->setEnabled(prorroga);
            paintWidget(w, prorroga ? janela : claro);
        }
        for (QWidget *w :
             std::initializer_list<QWidget *>{c->edtMoeda, c->edtObservacao, c->edtValorFrete,
                                              c->edtValidade, c->edtLocalEntrega})
            paintWidget(w, claro);
        c->btnEncerrarCotacao->setGlyph(QIcon(Image2->pixmap()));
        c->btnEncerrarCotacao->setCaption(DesfazerEncerramento);
        copyPicture(c->imgFornecedor, impar ? ImageEncerradoAzul : ImageEncerradoAmarelo);
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{c->edtPrazoEntrega, c->cmbPrazoPagamento,
                                                           c->edtMoeda, c->edtObservacao,
                                                           c->edtValidade, c->edtLocalEntrega}) {
            w->setEnabled(true);
            paintWidget(w, janela);
        }
        for (QWidget *w : std::initializer_list<QWidget *>{
                 c->btnMoeda, c->btnLocalEntrega, c->rdgFretePorConta, c->ComboProposta,
                 c->btnEnviarProposta, c->btnExcluiFornecedor, c->btnAdicDocumento,
                 c->btnExcDocumento})
            w->setEnabled(true);
        const int frete =
            pricing::freightItem(plat::rows::valueOrNull(q, QStringLiteral("TIPO_FRETE")));
        // The freight value is editable only when pricing::freightItem gives item 1 for the
        // header's freight type.
        c->edtValorFrete->setEnabled(frete == 1);
        paintWidget(c->edtValorFrete, janela);
        c->btnEncerrarCotacao->setGlyph(QIcon(Image1->pixmap()));
        c->btnEncerrarCotacao->setCaption(EncerrarCotacaoTexto);
        // The picture shows the first state that holds: finished on the web, then proposal sent,
        // else none.
        if (plat::rows::valueOrNull(q, QStringLiteral("ENCERRADA_WEB")).toInt() == 1)
            copyPicture(c->imgFornecedor, impar ? ImageEncerradoWebAzul : ImageEncerradoWebAmarelo);
        else if (plat::rows::valueOrNull(q, QStringLiteral("ENVIOU_PROPOSTA")).toInt() == 1)
            copyPicture(c->imgFornecedor, impar ? ImageCotacaoAzul : ImageCotacaoAmarelo);
        else
            copyPicture(c->imgFornecedor, nullptr);
    }
    c->lblCreditoFornecedor->setVisible(
        plat::rows::valueOrNull(q, QStringLiteral("TEM_CREDITO")).toInt() > 0);
    // New headers bring their buttons back, so the read-only view is applied again.
    if (d->m_readOnly)
        d->readOnly();
    // The payment terms and the homologation depend on the supplier read
    // now: with many columns opening together they are read together.
    if (d->m_batchingSuppliers)
        d->m_pendingSuppliers << n;
    else
        d->completeSuppliers({n});
}

void TF_CotacaoCompraDetalhe::cxGridForStylesGetContentStyle(int n, const plat::GridCell &cell,
                                                             plat::CellStyle &style) {
    // Also while the comparison opens: its columns are fitted to the values
    // as they are drawn then, the winners' bold included. The cell's values
    // are read by name and read null when absent, so a half-built row is
    // no danger.
    const sheet::SupplierColumn *c = supplierColumn(n);
    if (!c)
        return;
    // With several winners a row is won when its VENCEDOR value is 1; with one winner, when its
    // GERAL value is this column's number: GERAL 3 marks column 3 only.
    bool vencedor;
    if (d->m_severalWinners)
        vencedor = cell.valueOfColumn(c->column(QStringLiteral("VENCEDOR"))->name()).toInt() == 1;
    else
        vencedor = cell.valueOfColumn(c->column(QStringLiteral("GERAL"))->name()).toInt() == n;
    const bool impar = n % 2 == 1;
    if (vencedor) {
        style.background = EscolheValor(impar, AzulVencedor, AmareloVencedor);
        style.textColor = Qt::blue;
        style.bold = true;
    } else {
        style.background = EscolheValor(impar, AzulClaro, AmereloClaro);
    }
}

// Runs on every key press in a grid editor. The list holds the fields a buyer types per
// participant.
void TF_CotacaoCompraDetalhe::HabilitaDesabilitaGrid(QObject *) {
    static const QStringList editaveis = {QStringLiteral("QUANTIDADE_COMPRA"),
                                          QStringLiteral("UNIDADE_COMPRA"),
                                          QStringLiteral("VALOR_UNITARIO"),
                                          QStringLiteral("VALOR_IMPOSTO"),
                                          QStringLiteral("PERCENTUAL_ICMS"),
                                          QStringLiteral("TIPO_IMPOSTO"),
                                          QStringLiteral("MARCA"),
                                          QStringLiteral("VALOR_ACRESCIMO"),
                                          QStringLiteral("VALOR_DESCONTO"),
                                          QStringLiteral("VALOR_ICMS_ST")};
    if (!plat::rows::hasRows(Q_Material))
        return;
    for (int n = 1; n <= d->m_participants; ++n) {
        sheet::SupplierColumn *c = supplierColumn(n);
        if (!c)
            continue;
        const plat::GridColumn *focada = c->cxGridFor->focusedColumn();
        bool alvo = false;
        // Only a participant whose focused grid column is one of its own editable fields is
        // touched.
        for (const QString &stem : editaveis)
            alvo = alvo || (focada && focada->fieldName().compare(comparison::field(stem, n),
                                                                  Qt::CaseInsensitive) == 0);
        if (!alvo)
            continue;
        const QString encerrada =
            Q_Material->fieldByName(comparison::field(QStringLiteral("ENCERRADA"), n)).asString();
        // Any ENCERRADA value other than "0" makes that participant's fields read-only, including
        // a null one, which reads as an empty text.
        const bool somente = encerrada != QStringLiteral("0");
        // The currency is locked or freed along with the typed fields.
        for (const QString &stem : editaveis + QStringList{QStringLiteral("CODIGO_MOEDA")})
            if (plat::Field *f = Q_Material->findField(comparison::field(stem, n)))
                f->setReadOnly(somente);
    }
}

void TF_CotacaoCompraDetalhe::pnlFornecedorResize(plat::Panel *panel) {
    // The grids on the left end where the columns' grids end when the
    // horizontal scroll bar takes room.
    const int margem = qMax(0, ScrollBox1->height() - panel->height());
    for (plat::Panel *p : {pnlLabels, pnlFornecedorTotal}) {
        QMargins m = p->layout()->contentsMargins();
        m.setBottom(margem);
        p->layout()->setContentsMargins(m);
    }
}

// =====================================================================
// Opening, refreshing, closing
// =====================================================================

int TF_CotacaoCompraDetalhe::participantTotal() const {
    return d->m_participants;
}

QuotationSheetView &TF_CotacaoCompraDetalhe::view() const {
    return *d;
}

TF_Loading *TF_CotacaoCompraDetalhe::loading() const {
    return d->FLoading;
}

int TF_CotacaoCompraDetalhe::columnsBuilt() const {
    return d->FUltimoIndiceFornecedorCriado;
}

bool TF_CotacaoCompraDetalhe::insertingSupplier() const {
    return d->FInserindoFornecedor;
}

int TF_CotacaoCompraDetalhe::mayExtendTerms() const {
    return d->v_permiteAlterar;
}

bool TF_CotacaoCompraDetalhe::justificationGiven() const {
    return d->v_informouJustificativa;
}

void TF_CotacaoCompraDetalhe::setJustificationGiven(bool given) {
    d->v_informouJustificativa = given;
}

bool TF_CotacaoCompraDetalhe::hintDisplayed() const {
    return d->FHintDisplayed;
}

TF_CotacaoCompra *TF_CotacaoCompraDetalhe::ownerList() const {
    return qobject_cast<TF_CotacaoCompra *>(parentWidget());
}

TF_CotacaoCompraDetalhe &TF_CotacaoCompraDetalhe::detailOf(const QObject *dialogo) {
    // The dialog's parents are searched first, so a dialog owned by one detail window reaches that
    // one.
    for (QObject *o = dialogo ? dialogo->parent() : nullptr; o; o = o->parent())
        if (auto *d = qobject_cast<TF_CotacaoCompraDetalhe *>(o))
            return *d;
    if (!F_CotacaoCompraDetalhe)
        throw plat::Error(QStringLiteral("F_CotacaoCompraDetalhe not found"));
    return *F_CotacaoCompraDetalhe;
}

QVariant TF_CotacaoCompraDetalhe::currentValue(const plat::Query *q, const QString &field) {
    // A query with no rows, a missing field and a null value all give a null QVariant.
    if (!plat::rows::hasRows(q))
        return {};
    const plat::Field *f = q->findField(field);
    return f && !f->isNull() ? f->value() : QVariant();
}

plat::Database &TF_CotacaoCompraDetalhe::sheetDatabase() {
    plat::Database *db = plat::Database::find(DATA_BASE);
    // A missing connection throws rather than returning a dangling reference.
    if (!db)
        throw plat::Error(QStringLiteral("Database 'Data_Base' not found"));
    return *db;
}

void TF_CotacaoCompraDetalhe::FormCreate(QObject *sender) {
    TF_DetailGrid2::FormCreate(sender);
    d->FUltimoIndiceFornecedorCriado = 0;
    Timer1->setInterval(HintHidePause);
    // The closing dialog is created once per window and reused by openPurchaseClosing.
    F_CotacaoCompraDetalheFechamento = plat::createForm<TF_CotacaoCompraDetalheFechamento>(this);
}

void TF_CotacaoCompraDetalhe::FormDestroy(QObject *) {
    // Releases the overlay even if a show failed before its guard ran.
    d->releaseLoading();
}

void TF_CotacaoCompraDetalhe::FormShow(QObject *sender) {
    setWindowState(windowState() | Qt::WindowMaximized);
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(sender);
    d->showLoading();
    // The guard releases the overlay on every exit of the opening, also on error.
    struct Overlay {
        TF_CotacaoCompraDetalhe *f;
        ~Overlay() { f->d->releaseLoading(); }
    } overlay{this};
    // The header follows the list's current row.
    for (plat::DBText *t : {DBText2, DBText3, DBText1, DBTxtOrdemCompra})
        t->setDataSource(ownerList() ? ownerList()->DS_Maintable : nullptr);
    for (plat::DBEdit *e : {DBEdit2, DBEdit3})
        e->setDataSource(ownerList() ? ownerList()->DS_Maintable : nullptr);
    DBCkB_Redespacho->setDataSource(ownerList() ? ownerList()->DS_Maintable : nullptr);
    DBT_Destino->setDataSource(ownerList() ? ownerList()->DSEmpresa : nullptr);
    // Shows or hides the destination for the redispatch value of the record just bound.
    DBCkB_RedespachoClick(DBCkB_Redespacho);

    d->FInserindoFornecedor = false;
    d->FItensRastreados = -1;
    d->m_lostProcess.clear();
    // The view is read-only for a user without the update right, unless the list is inserting a
    // new record.
    d->m_readOnly = NO_Update && MainTable && MainTable->state() != plat::Query::State::Insert;
    Q_Material->setReadOnly(d->m_readOnly);
    // The database user is read once per window.
    if (d->m_user.isEmpty())
        d->m_user = UsuarioBanco();
    d->readProcessState();

    // The template column is never shown.
    pnlFornecedor->hide();
    const QStringList formatos = ListaFormatosEnvio().split(u'\r');
    // The columns' controls are made while the server works on the
    // comparison and the headers, the new columns' among them.
    d->awaitColumns(d->m_participants);
    // Runs while the server works: CriaPainelFornecedor takes the queued data, and the send
    // formats are filled in each combo.
    const auto buildColumns = [&] {
        for (int n = 1; n <= d->m_participants; ++n) {
            CriaPainelFornecedor(n);
            QComboBox *lista = supplierColumn(n)->ComboProposta;
            lista->clear();
            lista->addItems(formatos);
        }
        for (const auto &c : d->m_columns)
            c->Q_Fornecedor->setReadOnly(d->m_readOnly);
        if (!d->m_readOnly) {
            // What an earlier read-only look switched off comes back; the
            // process's state decides below.
            for (plat::GridTableView *grid : std::as_const(d->m_grids))
                grid->setReadOnly(grid == cxGrid5DBTableView1);
            for (const auto &c : d->m_columns) {
                for (plat::ToolButton *b : c->buttons())
                    b->setEnabled(true);
                for (QWidget *w : c->termControls())
                    w->setEnabled(true);
            }
            B_Localiza->setEnabled(true);
            b_Local->setEnabled(true);
            for (plat::DBEdit *e : {DBEdit2, DBEdit3})
                e->setReadOnly(false);
        }
    };

    // The comparison and every participant's header travel together.
    d->openWithHeaders(d->m_participants,
                       plat::rows::valueOrNull(*Q_VerificaConversao, QStringLiteral("CONVERTER")),
                       buildColumns);
    // Brings each column's freight value field into line with its freight choice.
    for (int n = 1; n <= d->m_participants; ++n)
        if (sheet::SupplierColumn *c = supplierColumn(n))
            rdgFretePorContaClick(c->rdgFretePorConta);
    // Runs after the columns are shown, because it reads their headers.
    applyButtonStates();
    if (d->m_readOnly)
        d->readOnly();
    AtualizaGridsFornecedores();
    ScrollBox1->horizontalScrollBar()->setValue(0);
}

void TF_CotacaoCompraDetalhe::B_LocalizaClick(QObject *) {
    // A refresh reads the participant count anew, rebuilds the comparison and rereads every
    // header, under the overlay.
    d->showLoading();
    struct Overlay {
        TF_CotacaoCompraDetalhe *f;
        ~Overlay() { f->d->releaseLoading(); }
    } overlay{this};
    MontarAbrirQueryMaterial();
    OpenQueryFornecedor();
    AtualizaGridsFornecedores();
}

void TF_CotacaoCompraDetalhe::applyButtonStates() {
    const bool ordens = plat::rows::hasRows(Q_ExisteOrdemCompra);
    // Once purchase orders exist the sheet stays as is: only the closing button remains, as the
    // reopen action.
    if (ordens) {
        for (plat::ToolButton *b : {b_EnviarConvite, btnAdicionaFornecedor, b_AdicionaSolicitacao,
                                    b_ExcluiSolicitacao, b_vencedor})
            b->setEnabled(false);
        b_vencedor->setCaption(ClearWinner);
        for (int n = 1; n <= d->m_participants; ++n)
            if (sheet::SupplierColumn *c = supplierColumn(n)) {
                for (plat::ToolButton *b :
                     {c->btnVencedor, c->btnAlteraVencedor, c->btnEncerrarCotacao})
                    b->setEnabled(false);
                c->PanelFornecedorBotoes->setEnabled(false);
            }
        b_FecharCotacao->setEnabled(true);
        b_FecharCotacao->setCaption(ReopenPurchase);
        lbOrdemCompra->show();
        DBTxtOrdemCompra->show();
        DBCkB_Redespacho->setEnabled(false);
        return;
    }
    b_FecharCotacao->setCaption(ClosePurchase);
    // Without orders the columns' buttons and the redispatch box come back, and the winner buttons
    // follow the quotes' state.
    for (int n = 1; n <= d->m_participants; ++n)
        if (sheet::SupplierColumn *c = supplierColumn(n))
            c->PanelFornecedorBotoes->setEnabled(true);
    DBCkB_Redespacho->setEnabled(true);
    lbOrdemCompra->hide();
    DBTxtOrdemCompra->hide();
    HabilitaDesabilitaBotaoVencedor();
    winners::showState(*d, plat::rows::hasRows(Q_ExisteVencedor));
}

void TF_CotacaoCompraDetalhe::HabilitaDesabilitaBotaoVencedor() {
    int comLinha = 0, encerrados = 0;
    for (int n = 1; n <= d->m_participants; ++n) {
        sheet::SupplierColumn *c = supplierColumn(n);
        if (!c || !plat::rows::hasRows(c->Q_Fornecedor))
            continue;
        ++comLinha;
        if (c->Q_Fornecedor->fieldByName(QStringLiteral("ENCERRADA")).asInteger() == 1)
            ++encerrados;
    }
    // The winner button needs at least one participant with a header and all of them closed: 3
    // headers with 2 closed leave it off and the requisition buttons on.
    const bool todos = comLinha > 0 && encerrados == comLinha;
    b_vencedor->setEnabled(todos);
    b_AdicionaSolicitacao->setEnabled(!todos);
    b_ExcluiSolicitacao->setEnabled(!todos);
}

void TF_CotacaoCompraDetalhe::FormClose(QObject *sender, plat::CloseAction &action) {
    // A price still in its cell's editor reaches the sheet before anything
    // else is decided; the row itself is posted below, once.
    {
        // While the focus is removed the exit handlers see m_closing and post nothing; the flag
        // goes back when the scope ends, and the closing posts below instead.
        const QScopedValueRollback<bool> fechando(d->m_closing, true);
        removeFocus();
    }
    TF_DetailGrid2::FormClose(sender, action);
    // The base window may have refused the closing; nothing is saved then.
    if (action == plat::CloseAction::None)
        return;
    if (!d->m_readOnly && MainTable) {
        const bool vencedor = d->winnerExists();
        // The row is saved only when no winner exists and something changed; edit then post runs
        // the row's full checks and write even when the row was not in edit.
        if (Q_Material->isActive() && !vencedor &&
            (Q_Material->updatesPending() || RegistroAlterado(Q_Material)) &&
            !Q_Material->isEmpty() &&
            !d->saveOnClose(
                [this] {
                    Q_Material->edit();
                    Q_Material->post();
                },
                [this] { Q_Material->cancel(); })) {
            // A refused save the user does not drop keeps the window open.
            action = plat::CloseAction::None;
            return;
        }
        // Changed terms are saved; with winners only what the user may
        // still extend gets through the winner lock.
        if (!vencedor || d->v_permiteAlterar != 0)
            for (int n = 1; n <= d->m_participants; ++n) {
                sheet::SupplierColumn *c = supplierColumn(n);
                if (!c || !c->Q_Fornecedor->isActive() || !c->Q_Fornecedor->isEditing() ||
                    !(c->Q_Fornecedor->updatesPending() || RegistroAlterado(c->Q_Fornecedor)))
                    continue;
                plat::Query *header = c->Q_Fornecedor;
                if (!d->saveOnClose([header] { header->post(); },
                                    [header] {
                                        if (header->isEditing())
                                            header->cancel();
                                        header->cancelUpdates();
                                    })) {
                    action = plat::CloseAction::None;
                    return;
                }
            }
    }
    // The hint and its timer are stopped before the window goes.
    d->hideHint();
    // The list shows the process anew; the record was saved or discarded
    // by the question above (or has nothing to save).
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
    if (TF_CotacaoCompra *lista = ownerList())
        lista->B_Localiza->click();
}

bool TF_CotacaoCompraDetalhe::FormKeyPress(QObject *, QKeyEvent *key) {
    using plat::EnterSpare;
    // Enter moves on as Tab does, except in grids, grid sites and memos.
    return plat::applyEnterRule(*this, key,
                                EnterSpare::Grid | EnterSpare::GridSite | EnterSpare::Memo);
}

void TF_CotacaoCompraDetalhe::cxGridDBTableView5Column4PropertiesButtonClick() {
    // The row and every header are posted first, so the last purchases are looked at with what is
    // stored.
    AtualizaDadosMateriais();
    AtualizaDadosFornecedor(0);
    openLastPurchases();
}

void TF_CotacaoCompraDetalhe::cxGridExit(plat::GridTableView *) {
    // Nothing is posted in the read-only view, during the closing or with the comparison closed.
    if (d->m_readOnly || d->m_closing || !Q_Material->isActive())
        return;
    if (!Q_Material->isEditing())
        return;
    // With winners the row is left in edit unposted.
    if (!d->winnerExists())
        Q_Material->post();
}

bool TF_CotacaoCompraDetalhe::cxGridForEditKeyDown(plat::GridTableView *grid, QKeyEvent *key) {
    // Keys pass through untouched while the comparison is being opened.
    if (d->FConsultandoMaterial)
        return false;
    if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
        const plat::GridColumn *focada = grid->focusedColumn();
        // F3 works only on a participant's purchase unit column; the picker lists the units the
        // row's material converts to.
        for (int n = 1; focada && n <= d->m_participants; ++n) {
            const QString unidade = comparison::field(QStringLiteral("UNIDADE_COMPRA"), n);
            if (focada->fieldName().compare(unidade, Qt::CaseInsensitive) != 0)
                continue;
            const QVariant escolhida = F_PesquisaGlobal2->Open(
                QString::fromUtf8(UnidadesSql)
                    .arg(Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asLargeInt()),
                1, 1, 1, pgWordSearch);
            if (!escolhida.isNull()) {
                Q_Material->edit();
                Q_Material->fieldByName(unidade).setValue(escolhida);
            }
            // F3 on a unit column is consumed even when the picker was cancelled.
            return true;
        }
        return false;
    }
    if (plat::isEnterKey(key)) {
        // Enter moves on as Tab does.
        QCoreApplication::postEvent(QApplication::focusWidget(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        return true;
    }
    return false;
}

void TF_CotacaoCompraDetalhe::cxGridForEditKeyPress(plat::GridTableView *grid, QKeyEvent *) {
    HabilitaDesabilitaGrid(grid);
}

void TF_CotacaoCompraDetalhe::SpeedButton3Click() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
}

void TF_CotacaoCompraDetalhe::SpeedButton2Click() {
    // The real end, however many columns there are.
    ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->maximum());
}

void TF_CotacaoCompraDetalhe::Timer1Timer() {
    Timer1->stop();
    QToolTip::hideText();
    // The screen is redrawn once the hint is hidden; user input is left queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    d->FHintDisplayed = false;
}

void TF_CotacaoCompraDetalhe::cxGridForMouseUp(plat::GridTableView *grid, const QPoint &position) {
    d->showHint(grid, position);
}

void TF_CotacaoCompraDetalhe::cxGridForMouseMove(plat::GridTableView *grid,
                                                 const QPoint &position) {
    d->showHint(grid, position);
}

// Every event still goes on to the base window, so nothing is consumed here.
bool TF_CotacaoCompraDetalhe::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        for (plat::GridTableView *grid : std::as_const(d->m_grids))
            if (watched == grid->viewport()) {
                const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
                // Mouse moves matter only over the material grid, where the hint lives; releases
                // show the hint check in any grid.
                if (event->type() == QEvent::MouseMove && grid == cxGridDBTableView5)
                    plat::guarded(grid, [&] { cxGridForMouseMove(grid, at); });
                else if (event->type() == QEvent::MouseButtonRelease)
                    plat::guarded(grid, [&] { cxGridForMouseUp(grid, at); });
            }
        // A left release on a column's name, credit label or attachment stands for a click on it.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            for (const auto &c : d->m_columns) {
                if (watched == c->txtRazaoFornecedor)
                    plat::guarded(c->txtRazaoFornecedor,
                                  [&] { txtRazaoFornecedorClick(c->txtRazaoFornecedor); });
                else if (watched == c->lblCreditoFornecedor)
                    plat::guarded(c->lblCreditoFornecedor,
                                  [&] { VerificarCreditos(c->lblCreditoFornecedor); });
                else if (watched == c->txtAnexo)
                    plat::guarded(c->txtAnexo, [&] { txtAnexoClick(c->txtAnexo); });
            }
        break;
    case QEvent::Resize:
        for (const auto &c : d->m_columns)
            if (watched == c->pnlFornecedor)
                pnlFornecedorResize(c->pnlFornecedor);
        break;
    default:
        break;
    }
    return TF_DetailGrid2::eventFilter(watched, event);
}

void TF_CotacaoCompraDetalhe::MontarAbrirQueryMaterial() {
    // The count and the currencies as the database holds them now, so that
    // a currency changed since the opening counts.
    const sheetopening::Shape shape = sheetopening::readShape(
        sheetDatabase(), *Q_TotalFornecedores, *Q_VerificaConversao, d->openingProcess());
    // Participants another buyer added since the sheet read them get their
    // columns now.
    buildMissingColumns(shape.participants);
    d->buildComparison(shape.participants, shape.converter);
    // Opened on its own, not in a pipeline.
    Q_Material->open();
}

void TF_CotacaoCompraDetalhe::Q_MaterialBeforeOpen(plat::Query &) {
    // Cleared by Q_MaterialAfterOpen, or by openWithHeaders when the opening fails.
    d->FConsultandoMaterial = true;
}

void TF_CotacaoCompraDetalhe::Q_MaterialAfterOpen(plat::Query &q) {
    // What the sheet knew of each quote comes from this read; entries of an earlier read are
    // dropped.
    d->m_saved.clear();
    comparison::declareWrittenColumns(q);
    // Formats and locks are left alone while a supplier is being inserted.
    if (!d->FInserindoFornecedor) {
        if (plat::Field *f = q.findField(QStringLiteral("MENOR_VALOR")))
            f->setDisplayFormat(QStringLiteral(",0.00"));
        for (int n = 1; n <= d->m_participants; ++n) {
            if (plat::Field *f =
                    q.findField(comparison::field(QStringLiteral("VALOR_UNITARIO"), n)))
                f->setDisplayFormat(QStringLiteral(",0.00000"));
            for (const char *stem : {"VALOR_IMPOSTO", "PERCENTUAL_ICMS", "VALOR_TOTAL",
                                     "VALOR_ACRESCIMO", "VALOR_DESCONTO", "VALOR_ICMS_ST"})
                if (plat::Field *f = q.findField(comparison::field(QLatin1String(stem), n)))
                    f->setDisplayFormat(QStringLiteral(",0.00"));
            const plat::Field *encerrada =
                q.findField(comparison::field(QStringLiteral("ENCERRADA"), n));
            // A participant's values are editable only when its ENCERRADA column exists, is not
            // null and is 0 or less; a closed or unknown state locks them.
            const bool editavel = encerrada && !encerrada->isNull() && encerrada->asFloat() <= 0;
            for (const QString &stem : comparison::closedReadOnlyStems())
                if (plat::Field *f = q.findField(comparison::field(stem, n)))
                    f->setReadOnly(!editavel);
        }
        const bool brc =
            plat::rows::hasRows(Q_Parametros) &&
            Q_Parametros->fieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC")).asInteger() == 1;
        if (!brc) {
            imgBRCFOOD->hide();
            d->FItensRastreados = -1;
        } else {
            // The BRC mark shows when some item is tracked; -1 stands for no check, both when BRC
            // is off and when the comparison is empty.
            const int rastreados =
                q.isEmpty() ? -1 : q.fieldByName(QStringLiteral("ITENS_BRC_RASTREADO")).asInteger();
            imgBRCFOOD->setVisible(rastreados > 0);
            d->FItensRastreados = rastreados;
        }
    }
    d->FConsultandoMaterial = false;
}

void TF_CotacaoCompraDetalhe::Q_MaterialAfterInsert(plat::Query &q) {
    // Materials come from the requisitions: a row typed in a grid goes.
    q.cancel();
}

void TF_CotacaoCompraDetalhe::Q_MaterialBeforePost(plat::Query &q) {
    // What the checks read travels in one round trip; each takes its part.
    d->prefetch();
    struct Forget {
        std::unique_ptr<sheet::RowPostChecks> &checks;
        // Resets the prefetched checks on every exit, so a check run outside a post never reads
        // another row's data.
        ~Forget() { checks.reset(); }
    } forget{d->m_checks};
    // The winner lock first: with winners, nothing of the row is checked,
    // asked for or written.
    VerificaCotacaoEncerrada();
    d->validateTypesAndUnits();
    ValidaMaterialBRC();
    ValidaQuantidadeItem();
    ValidaValorItem();
    RecalculaTotalItem();
    // The write runs inside beforePost: if it throws, the post fails and the row stays in edit.
    Q_MaterialAfterPost(q);
}

void TF_CotacaoCompraDetalhe::VerificaCotacaoEncerrada() {
    // Within a post the prefetched Q_ExisteVencedor answers; outside one, winnerExists asks.
    if (d->m_checks ? plat::rows::hasRows(Q_ExisteVencedor) : d->winnerExists()) {
        plat::showInformation(CotacaoEncerrada);
        plat::abort();
    }
}

void TF_CotacaoCompraDetalhe::ValidaMaterialBRC() {
    // The check applies only when the company uses the BRC rules.
    if (!plat::rows::hasRows(Q_Parametros) ||
        Q_Parametros->fieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC")).asInteger() != 1)
        return;
    const QString recusa = sheet::rowcheck::brcRefusal(
        d->FItensRastreados,
        plat::rows::valueOrNull(*Q_Material, QStringLiteral("ID_TIPO_MATERIAL_BRC")));
    if (!recusa.isEmpty()) {
        plat::showError(recusa);
        plat::abort();
    }
}

void TF_CotacaoCompraDetalhe::ValidaQuantidadeItem() {
    // Cleared every time, so only this post's cleared justifications reach saveMaterial.
    d->m_clearedJustifications.clear();
    if (!Q_Material->isEditing())
        return;
    std::unique_ptr<sheet::RowPostChecks> alone;
    for (const sheet::RowPostChecks::OfferedQuantity &offered :
         d->checks(alone).offeredQuantities()) {
        const int n = offered.number;
        plat::Field &qtde =
            Q_Material->fieldByName(comparison::field(QStringLiteral("QUANTIDADE_COMPRA"), n));
        if (offered.differs) {
            d->v_informouJustificativa = false;
            // A differing quantity asks for a justification; without one the quantity goes back to
            // its old value.
            PedeJustificativaQuantidade(*supplierColumn(n)->Q_Fornecedor);
            if (!d->v_informouJustificativa)
                qtde.setValue(qtde.oldValue());
        } else {
            // Written with the row, in its transaction.
            d->m_clearedJustifications << n;
        }
    }
}

void TF_CotacaoCompraDetalhe::ValidaValorItem() {
    if (!Q_Material->isEditing())
        return;
    std::unique_ptr<sheet::RowPostChecks> alone;
    // Each participant whose price comes from a contract gets the message and its old price back.
    for (int n : d->checks(alone).contractPrices()) {
        plat::showError(ItemDeContrato);
        plat::Field &preco =
            Q_Material->fieldByName(comparison::field(QStringLiteral("VALOR_UNITARIO"), n));
        preco.setValue(preco.oldValue());
    }
}

void TF_CotacaoCompraDetalhe::RecalculaTotalItem() {
    if (!Q_Material->isEditing())
        return;
    std::unique_ptr<sheet::RowPostChecks> alone;
    // Each participant's currency factor weighs its total in the comparison.
    d->recalculate(d->checks(alone).currencyFactors());
}

void TF_CotacaoCompraDetalhe::Q_MaterialAfterPost(plat::Query &q) {
    d->saveMaterial(q);
}

void TF_CotacaoCompraDetalhe::AtualizaDadosMateriais() {
    // A price still in its cell's editor reaches the row first.
    if (QWidget *focus = QApplication::focusWidget())
        for (plat::GridTableView *grid : std::as_const(d->m_grids))
            if (grid->isAncestorOf(focus) && focus != grid) {
                grid->setFocus();
                break;
            }
    // Only a row in edit is posted; an insert is not, and Q_MaterialAfterInsert cancels those
    // anyway.
    if (Q_Material->isActive() && Q_Material->state() == plat::Query::State::Edit)
        Q_Material->post();
}

void TF_CotacaoCompraDetalhe::b_LocalClick(QObject *) {
    d->search(DBEdit3, *MainTable, QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
              QString::fromUtf8(PesquisaLocalSql), [this] { DBEdit3Exit(DBEdit3); });
}

void TF_CotacaoCompraDetalhe::DBEdit3Exit(QObject *) {
    if (!MainTable || !MainTable->isEditing())
        return;
    // An unknown place shows the error and gives the edit the focus back after the current focus
    // change, then aborts.
    if (!d->describeDeliveryPlace(*MainTable)) {
        plat::showError(LocalNaoLocalizado);
        QTimer::singleShot(0, DBEdit3, [this] { DBEdit3->setFocus(); });
        plat::abort();
    }
}

bool TF_CotacaoCompraDetalhe::DBEdit3KeyDown(QObject *, QKeyEvent *key) {
    // F3 opens the picker only while its button is enabled, so the read-only view cannot use it.
    if (key->key() == Qt::Key_F3 && b_Local->isEnabled()) {
        b_Local->click();
        return true;
    }
    return false;
}

void TF_CotacaoCompraDetalhe::DBCkB_RedespachoClick(QObject *) {
    const bool marcado = DBCkB_Redespacho->isChecked();
    lbDestino->setVisible(marcado);
    DBT_Destino->setVisible(marcado);
}

void TF_CotacaoCompraDetalhe::btnMoedaClick(QObject *sender) {
    // The material row is posted before the currency picker opens.
    AtualizaDadosMateriais();
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (!c)
        return;
    d->search(c->edtMoeda, *c->Q_Fornecedor, QStringLiteral("CODIGO_MOEDA"),
              QString::fromUtf8(PesquisaMoedaSql), [this, c] { edtMoedaExit(c->edtMoeda); });
}

void TF_CotacaoCompraDetalhe::edtMoedaExit(QObject *sender) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (!c || !c->Q_Fornecedor->isEditing())
        return;
    plat::Query &q = *c->Q_Fornecedor;
    const QVariant moeda = plat::rows::valueOrNull(q, QStringLiteral("CODIGO_MOEDA"));
    const quoteterms::Currency indice = quoteterms::currency(sheetDatabase(), moeda);
    // The description and symbol are written whether found or not; a null code is never refused.
    q.fieldByName(QStringLiteral("DESCRICAO_MOEDA")).setValue(indice.description);
    q.fieldByName(QStringLiteral("CIFRA_MOEDA")).setValue(indice.symbol);
    if (!indice.found && !plat::valuetext::isNull(moeda)) {
        plat::showError(MoedaNaoLocalizada);
        QTimer::singleShot(0, c->edtMoeda, [c] { c->edtMoeda->setFocus(); });
        plat::abort();
    }
}

bool TF_CotacaoCompraDetalhe::edtMoedaKeyDown(QObject *sender, QKeyEvent *key) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    // The same F3 rule as the other edits, through the column's currency button.
    if (c && key->key() == Qt::Key_F3 && c->btnMoeda->isEnabled()) {
        c->btnMoeda->click();
        return true;
    }
    return false;
}

void TF_CotacaoCompraDetalhe::btnLocalEntregaClick(QObject *sender) {
    // The material row is posted before the place picker opens.
    AtualizaDadosMateriais();
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (!c)
        return;
    d->search(c->edtLocalEntrega, *c->Q_Fornecedor, QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
              QString::fromUtf8(PesquisaLocalSql),
              [this, c] { edtLocalEntregaExit(c->edtLocalEntrega); });
}

void TF_CotacaoCompraDetalhe::edtLocalEntregaExit(QObject *sender) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (!c || !c->Q_Fornecedor->isEditing())
        return;
    // The same check as the header's place, on this column's header.
    if (!d->describeDeliveryPlace(*c->Q_Fornecedor)) {
        plat::showError(LocalNaoLocalizado);
        QTimer::singleShot(0, c->edtLocalEntrega, [c] { c->edtLocalEntrega->setFocus(); });
        plat::abort();
    }
}

bool TF_CotacaoCompraDetalhe::edtLocalEntregaKeyDown(QObject *sender, QKeyEvent *key) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (c && key->key() == Qt::Key_F3 && c->btnLocalEntrega->isEnabled()) {
        c->btnLocalEntrega->click();
        return true;
    }
    return false;
}

void TF_CotacaoCompraDetalhe::rdgFretePorContaClick(QObject *sender) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (!c)
        return;
    plat::Query &q = *c->Q_Fornecedor;
    const int item = c->rdgFretePorConta->itemIndex();
    // A choice that clears the freight sets its value to 0 (only when the header is in edit) and
    // locks the field in the button colour; otherwise the field opens only for an unclosed quote
    // outside the read-only view.
    if (pricing::freightClearsValue(item)) {
        if (q.isEditing())
            q.fieldByName(QStringLiteral("VALOR_FRETE")).setValue(0);
        c->edtValorFrete->setEnabled(false);
        paintWidget(c->edtValorFrete, QApplication::palette().color(QPalette::Button));
    } else if (plat::rows::valueOrNull(q, QStringLiteral("ENCERRADA")).toInt() == 0 &&
               !d->m_readOnly) {
        c->edtValorFrete->setEnabled(true);
        paintWidget(c->edtValorFrete, QApplication::palette().color(QPalette::Base));
    }
    // The quote total is recalculated whenever the header is in edit.
    if (q.isEditing())
        ValorTotalFornecedor(q);
}

void TF_CotacaoCompraDetalhe::edtValorFreteExit(QObject *sender) {
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender)))
        ValorTotalFornecedor(*c->Q_Fornecedor);
}

// Discount, surcharge and their types all recalculate the quote total the way the freight value
// does.
void TF_CotacaoCompraDetalhe::edtDescontoExit(QObject *sender) {
    edtValorFreteExit(sender);
}

void TF_CotacaoCompraDetalhe::edtTipoDescontoExit(QObject *sender) {
    edtValorFreteExit(sender);
}

void TF_CotacaoCompraDetalhe::edtAcrescimoExit(QObject *sender) {
    edtValorFreteExit(sender);
}

void TF_CotacaoCompraDetalhe::edtTipoAcrescimoExit(QObject *sender) {
    edtValorFreteExit(sender);
}

void TF_CotacaoCompraDetalhe::cmbPrazoPagamentoEnter(QObject *sender) {
    // The term held on entry is kept, so the exit can tell whether a new term was chosen.
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender)))
        d->oldCondicaoPagamento = plat::rows::valueOrNull(
            *c->Q_Fornecedor, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"));
}

void TF_CotacaoCompraDetalhe::cmbPrazoPagamentoExit(QObject *sender) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (!c || !c->Q_Fornecedor->isEditing())
        return;
    plat::Query &q = *c->Q_Fornecedor;
    const QVariant termo =
        plat::rows::valueOrNull(q, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"));
    // No term, or a non-positive one, clears the description and leaves the discount as it is.
    if (plat::valuetext::isNull(termo) || termo.toDouble() <= 0) {
        q.fieldByName(QStringLiteral("DESCRICAO_CONDICAO_PAGAMENTO")).clear();
        return;
    }
    const quoteterms::PaymentTerm condicao = quoteterms::paymentTerm(
        sheetDatabase(), termo, plat::rows::valueOrNull(q, QStringLiteral("CODIGO_FORNECEDOR")));
    if (!condicao.found) {
        plat::showError(PrazoNaoLocalizado);
        QTimer::singleShot(0, c->cmbPrazoPagamento, [c] { c->cmbPrazoPagamento->setFocus(); });
        plat::abort();
    }
    q.fieldByName(QStringLiteral("DESCRICAO_CONDICAO_PAGAMENTO")).setValue(condicao.description);
    // pricing::imposedDiscount compares the new term with the old one; when it returns a value,
    // that discount is set as a percentage.
    const std::optional<double> desconto =
        pricing::imposedDiscount(termo, d->oldCondicaoPagamento, condicao.discount);
    if (desconto) {
        q.fieldByName(QStringLiteral("DESCONTO")).setValue(*desconto);
        q.fieldByName(QStringLiteral("DESCRICAO_TIPO_DESCONTO")).setValue(pricing::Percent);
    }
    ValorTotalFornecedor(q);
}

void TF_CotacaoCompraDetalhe::btnCadastroPrazoPagamentoClick(QObject *) {
    AtualizaDadosMateriais();
    openPaymentTerms();
}

void TF_CotacaoCompraDetalhe::PanelFornecedorCotacaoExit(QObject *sender) {
    // The closing saves the terms itself, once.
    if (d->m_closing)
        return;
    AtualizaDadosFornecedor(d->numberOf(sender));
}

void TF_CotacaoCompraDetalhe::AtualizaDadosFornecedor(int AIndiceFornecedor) {
    for (int n = 1; n <= d->m_participants; ++n) {
        // Number 0 posts every participant's header; any other number posts that one alone.
        if (AIndiceFornecedor != 0 && n != AIndiceFornecedor)
            continue;
        sheet::SupplierColumn *c = supplierColumn(n);
        if (c && c->Q_Fornecedor->isActive() && c->Q_Fornecedor->isEditing())
            c->Q_Fornecedor->post();
    }
}

void TF_CotacaoCompraDetalhe::ValorTotalFornecedor(plat::Query &DataSet) {
    if (!DataSet.isActive() || DataSet.isEmpty())
        return;
    // The items' total is read from the stored items of this quote, one query per call.
    auto itens = consulta(
        sheet::QuoteRowWriter::itemsTotalStatement(),
        {{QStringLiteral("id_cotacao_compra_fornecedor"),
          plat::rows::valueOrNull(DataSet, QStringLiteral("ID_COTACAO_COMPRA_FORNECEDOR"))}});
    itens->open();
    d->applyQuoteTotal(DataSet, itens->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat());
}

void TF_CotacaoCompraDetalhe::Q_FornecedorBeforePost(plat::Query &q) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(&q));
    if (!c)
        return;
    // The currencies with this one's new one, the server's day, the stored
    // items and the winner lock, in one round trip.
    const quoteterms::BeforePost reads = quoteterms::readBeforePost(
        sheetDatabase(), q, *Q_ExisteVencedor, d->process("ID_COTACAO_COMPRA"));
    // The comparison's currency flag follows this header's new currency, so the reopen in
    // Q_FornecedorAfterPost converts with it.
    if (plat::Param *p = Q_Material->findParam(QStringLiteral("converter")))
        p->setValue(reads.converter);
    q.fieldByName(QStringLiteral("FORMATO_ENVIO"))
        .setValue(pricing::sendFormat(c->ComboProposta->currentIndex()));
    // The typed adjustment types are turned into their stored codes before the write.
    q.fieldByName(QStringLiteral("TIPO_DESCONTO"))
        .setValue(pricing::storedAdjustmentType(
            q.fieldByName(QStringLiteral("DESCRICAO_TIPO_DESCONTO")).asString()));
    q.fieldByName(QStringLiteral("TIPO_ACRESCIMO"))
        .setValue(pricing::storedAdjustmentType(
            q.fieldByName(QStringLiteral("DESCRICAO_TIPO_ACRESCIMO")).asString()));
    if (pricing::validityRefused(
            RegistroAlterado(&q), q.fieldByName(QStringLiteral("ENCERRADA")).asInteger(),
            q.fieldByName(QStringLiteral("DATA_VALIDADE")).asDate(), reads.today)) {
        plat::showError(ValidadeVencida);
        // A refused validity also takes the quote's closed flag back to 0, and the header stays in
        // edit.
        q.fieldByName(QStringLiteral("ENCERRADA")).setValue(0);
        plat::abort();
    }
    // With winners, only what the user may extend gets past this check.
    if (quoteterms::lockedByWinners(reads.winner, d->v_permiteAlterar, q)) {
        plat::showInformation(CotacaoEncerrada);
        plat::abort();
    }
    // The total of the items as stored now, whatever another buyer priced
    // since a row was left here; the write sums them again under the lock.
    q.fieldByName(QStringLiteral("VALOR_TOTAL")).setValue(quoteterms::quoteTotal(q, reads.items));
}

void TF_CotacaoCompraDetalhe::Q_FornecedorAfterPost(plat::Query &q) {
    quoteterms::write(sheetDatabase(), q, *Q_ExisteOrdemCompra, d->process("ANO_PROCESSO"),
                      d->process("NUMERO_PROCESSO"));
    // The cached changes are cleared only after the write returned.
    q.commitUpdates();
    // The comparison shows what is stored now, with the currencies' flag.
    AtualizaDadosMateriais();
    // The reopen shows the stored totals; the old row number is kept only if it still exists: row
    // 7 of 5 leaves the query on its first row.
    const int linha = Q_Material->recNo();
    Q_Material->close();
    Q_Material->open();
    if (linha > 0 && linha <= Q_Material->recordCount())
        Q_Material->setRecNo(linha);
}

// =====================================================================
// Send formats
// =====================================================================

QString TF_CotacaoCompraDetalhe::ListaFormatosEnvio() {
    // The parameters are read once, for the process's company, if no opening read them yet.
    if (!Q_Parametros->isActive()) {
        Q_Parametros->paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setValue(d->process("CODIGO_EMPRESA"));
        Q_Parametros->open();
    }
    const bool web =
        plat::rows::hasRows(Q_Parametros) &&
        Q_Parametros->fieldByName(QStringLiteral("UTILIZA_PROCESSO_WEB")).asInteger() != 0;
    // The list is joined with '\r' and split by the callers; its indices are 0 print, 1 e-mail, 2
    // web.
    return web ? QStringLiteral("Impresso\rE-Mail\rWeb") : QStringLiteral("Impresso\rE-Mail");
}

void TF_CotacaoCompraDetalhe::ExibeTipoEnvioFornecedor(const QString &Tipo,
                                                       QComboBox *SenderCombo) {
    if (!SenderCombo || Tipo.isEmpty())
        return;
    const bool web =
        plat::rows::hasRows(Q_Parametros) &&
        Q_Parametros->fieldByName(QStringLiteral("UTILIZA_PROCESSO_WEB")).asInteger() == 1;
    // Only the first letter counts. 'W' on a company without the web process selects index 1,
    // since the combo then has two entries; any other letter changes nothing and skips the button
    // update.
    switch (Tipo.at(0).toUpper().unicode()) {
    case 'E':
        SenderCombo->setCurrentIndex(1);
        break;
    case 'I':
        SenderCombo->setCurrentIndex(0);
        break;
    case 'W':
        SenderCombo->setCurrentIndex(web ? 2 : 1);
        break;
    default:
        return;
    }
    ComboPropostaClick(SenderCombo);
}

void TF_CotacaoCompraDetalhe::ComboPropostaClick(QObject *sender) {
    sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
    if (!c)
        return;
    // Index 0 prints, 1 e-mails with a choice of attachment format, and any other index, 2 or -1
    // on an empty combo, sends the web invitation without payment terms.
    switch (c->ComboProposta->currentIndex()) {
    case 0:
        c->btnEnviarProposta->setCaption(QStringLiteral("Imprimir Proposta"));
        c->btnEnviarProposta->setHint(QStringLiteral("Imprimir a Proposta Compra"));
        c->btnEnviarProposta->setGlyph(QIcon(ImageFax->pixmap()));
        c->btnCadastroPrazoPagamento->show();
        c->cmbFormatoAnexo->hide();
        break;
    case 1:
        c->btnEnviarProposta->setCaption(QStringLiteral("Enviar Proposta"));
        c->btnEnviarProposta->setHint(QStringLiteral("Enviar por E-mail a Proposta Compra"));
        c->btnEnviarProposta->setGlyph(QIcon(ImageMail->pixmap()));
        c->btnCadastroPrazoPagamento->show();
        c->cmbFormatoAnexo->show();
        break;
    default:
        c->btnEnviarProposta->setCaption(QStringLiteral("Enviar Convite"));
        c->btnEnviarProposta->setHint(
            QStringLiteral("Enviar Convite por E-mail da Proposta Compra"));
        c->btnEnviarProposta->setGlyph(QIcon(ImageWeb->pixmap()));
        c->btnCadastroPrazoPagamento->hide();
        c->cmbFormatoAnexo->hide();
        break;
    }
}

// =====================================================================
// The actions of the quotation's later screens
// =====================================================================

void TF_CotacaoCompraDetalhe::b_EnviarConviteClick(QObject *) {
    quoteinvitations::inviteAll(*d);
}
void TF_CotacaoCompraDetalhe::b_ExcluiSolicitacaoClick(QObject *) {
    participants::removeRequisition(*d);
}
void TF_CotacaoCompraDetalhe::IncluiParticipante(QObject *) {
    participants::addParticipants(*d);
}
void TF_CotacaoCompraDetalhe::InsereFornecedor(double codigo_material, double codigo_fornecedor) {
    participants::insertSupplier(*d, codigo_material, codigo_fornecedor);
}
void TF_CotacaoCompraDetalhe::ExcluiParticipante(plat::Query &header) {
    participants::removeParticipant(*d, d->numberOf(&header));
}
void TF_CotacaoCompraDetalhe::btnExcluiFornecedorClick(QObject *sender) {
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender)))
        ExcluiParticipante(*c->Q_Fornecedor);
}
// The requisition picker over this sheet, with the overlay it shows while
// adding; both are released afterwards, also on error.
void TF_CotacaoCompraDetalhe::b_AdicionaSolicitacaoClick(QObject *) {
    // A header in edit is saved and put back in edit, so the picker reads the process as stored.
    if (MainTable && MainTable->isEditing()) {
        Grava();
        MainTable->edit();
    }
    d->showLoading(false);
    // The guard clears the global picker pointer and the overlay on every exit, also on error.
    struct Release {
        TF_CotacaoCompraDetalhe *f;
        ~Release() {
            F_CotacaoCompraDetalheSolicitacao = nullptr;
            f->d->releaseLoading();
        }
    } release{this};
    auto picker = plat::makeForm<TF_CotacaoCompraDetalheSolicitacao>(this);
    F_CotacaoCompraDetalheSolicitacao = picker.get();
    picker->showModal();
}
void TF_CotacaoCompraDetalhe::txtRazaoFornecedorClick(QObject *sender) {
    AtualizaDadosMateriais();
    TF_CotacaoCompraDetalheFornecedor::AlteraParticipante(*this,
                                                          supplierColumn(d->numberOf(sender)));
}
void TF_CotacaoCompraDetalhe::VerificarCreditos(QObject *sender) {
    AtualizaDadosMateriais();
    TF_CotacaoCompraDetalheCredito::VerificarCreditos(*this, supplierColumn(d->numberOf(sender)));
}
void TF_CotacaoCompraDetalhe::AlterarObservacao(QObject *sender) {
    AtualizaDadosMateriais();
    TF_CotacaoCompraObservacao::AlterarObservacao(*this, supplierColumn(d->numberOf(sender)));
}
void TF_CotacaoCompraDetalhe::btnAdicDocumentoClick(QObject *sender) {
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
        c && plat::rows::hasRows(c->Q_Fornecedor))
        AnexarDocumentoFornecedor(*c->Q_Fornecedor);
}
void TF_CotacaoCompraDetalhe::btnExcDocumentoClick(QObject *sender) {
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
        c && plat::rows::hasRows(c->Q_Fornecedor))
        ExcluirDocumentoFornecedor(*c->Q_Fornecedor);
}
void TF_CotacaoCompraDetalhe::txtAnexoClick(QObject *sender) {
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender));
        c && plat::rows::hasRows(c->Q_Fornecedor))
        AbrirDocumentoFornecedor(*c->Q_Fornecedor);
}
void TF_CotacaoCompraDetalhe::AnexarDocumentoFornecedor(plat::Query &header) {
    // A cancelled dialog or one with no file chosen attaches nothing.
    if (opdCaminhoDocumento->exec() != QDialog::Accepted ||
        opdCaminhoDocumento->selectedFiles().isEmpty())
        return;
    attachments::attach(header, opdCaminhoDocumento->selectedFiles().constFirst(), this);
}
void TF_CotacaoCompraDetalhe::ExcluirDocumentoFornecedor(plat::Query &header) {
    attachments::remove(header);
}
void TF_CotacaoCompraDetalhe::AbrirDocumentoFornecedor(plat::Query &header) {
    attachments::open(header, this);
}
void TF_CotacaoCompraDetalhe::EnviarProposta(QObject *sender) {
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender)))
        quoteinvitations::inviteOne(*d, *c);
}
void TF_CotacaoCompraDetalhe::b_vencedorClick(QObject *) {
    // A process lost from the list stops every winner action before it starts.
    d->refuseLostProcess();
    winners::obtainOrCancel(*d);
}
void TF_CotacaoCompraDetalhe::AlterarVencedor(QObject *sender) {
    d->refuseLostProcess();
    winners::changeWinner(*d, d->numberOf(sender));
}
void TF_CotacaoCompraDetalhe::AdicionarRemoverVencedor(QObject *) {
    d->refuseLostProcess();
    winners::addOrRemoveWinners(*d);
}
void TF_CotacaoCompraDetalhe::PedeJustificativaQuantidade(plat::Query &QueryFornecedor) {
    winners::askQuantityJustification(*d, QueryFornecedor);
}
QString TF_CotacaoCompraDetalhe::winnerObtainedMessage() {
    return winners::obtainedByAnother();
}
void TF_CotacaoCompraDetalhe::b_FecharCotacaoClick(QObject *) {
    d->refuseLostProcess();
    const QString lost = purchaseclosing::closeOrReopen(
        *d, [this](const QStringList &ordens) { openPurchaseClosing(ordens); });
    // A non-empty result names the process that is no longer in the list; the window then shows
    // it, closes and stops.
    if (lost.isEmpty())
        return;
    // Another process is the list's current row now: this window keeps
    // its own and acts no more.
    d->m_lostProcess = lost;
    d->refuseLostProcess();
}
QString TF_CotacaoCompraDetalhe::purchaseClosedMessage() {
    return purchaseclosing::closedByAnother();
}
void TF_CotacaoCompraDetalhe::openPurchaseClosing(const QStringList &ordens) {
    F_CotacaoCompraDetalheFechamento->setOrders(ordens);
    F_CotacaoCompraDetalheFechamento->showModal();
}
void TF_CotacaoCompraDetalhe::EncerrarCotacao(QObject *sender) {
    if (sheet::SupplierColumn *c = supplierColumn(d->numberOf(sender)))
        quoteclosing::closeOrReopen(*d, *c);
}
void TF_CotacaoCompraDetalhe::openLastPurchases() {
    TF_CotacaoCompraUltimasCompras::openLastPurchases(*this);
}
void TF_CotacaoCompraDetalhe::openPaymentTerms() {
    registerPaymentTerms();
}
