/*
 * Builds the catalog of windows and reports the tests open. windows() returns named Window entries
 * whose callbacks open a form, show it and pass it, or the modal it raises, to a Visit callback;
 * reports() returns named Report entries whose callbacks write a PDF and return whether that
 * worked. Anonymous helpers open and close the purchase-process list, open a process's detail
 * sheet through the list's Altera button with a ModalAnswerer, and seed or clear database rows
 * around a visit. Library globals such as F_CotacaoCompra and F_Listagem are set and cleared
 * around use, and the other catalogs are appended last.
 */
#include "WindowCatalog.h"

#include "C_Consult_Form5.h"
#include "C_DetailGrid2.h"
#include "C_DetailGrid5.h"
#include "C_EntryGrid2.h"
#include "C_EntryGrid5.h"
#include "C_Filter.h"
#include "C_FiltroGlobal.h"
#include "C_FiltroGlobal2.h"
#include "C_Form.h"
#include "C_Form5.h"
#include "C_Global_Form.h"
#include "C_Global_Form5.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "C_Print_Form.h"
#include "CreditCatalog.h"
#include "InvitationCatalog.h"
#include "LayoutCheck.h"
#include "Library.h"
#include "LibraryFixture.h"
#include "ModalAnswerer.h"
#include "PurchaseOrderReport.h"
#include "SheetSideCatalog.h"
#include "TestDb.h"
#include "U_CondicaoPagamentoCompra.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraDetalheFechamento.h"
#include "U_CotacaoCompraDetalheFechamentoDadosBancarios.h"
#include "U_CotacaoCompraDetalheJustificativa.h"
#include "U_CotacaoCompraDetalheParticipante.h"
#include "U_CotacaoCompraDetalheSolicitacao.h"
#include "U_CotacaoCompraDetalheVencedores.h"
#include "U_CotacaoCompraDetalheVencedoresJustificativa.h"
#include "U_CotacaoCompraEnviarOrdemCompra.h"
#include "U_CotacaoCompraHistorico.h"
#include "U_DORVA.h"
#include "U_Datamodule_Library.h"
#include "U_Detalhe_Solicitacao_Compra2_Novo.h"
#include "U_Erro.h"
#include "U_Historico_Consumo_Compras.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "U_Loading.h"
#include "U_Material_Aplicacao_Novo.h"
#include "U_Notify.h"
#include "U_Preview.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_Rel_Historico_Consumo_Compras.h"
#include "U_Solicitacao_Compra2_Novo.h"
#include "U_Solicitacao_Compra2_Novo_Legenda.h"
#include "U_SolicitacoesPendentes.h"
#include "WindowVisit.h"
#include "app/Application.h"
#include "app/Error.h"
#include "data/Database.h"
#include "data/Query.h"
#include "dbcontrols/DBDateEdit.h"
#include "grids/DBGrid.h"
#include "grids/GridTableView.h"
#include "lang/LangDispatcher.h"
#include "reports/ReportElement.h"
#include "reports/ReportPdfWriter.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

namespace catalog {

namespace {

// Shorthand for the application singleton, the owner most forms here are created under.
plat::Application &app() {
    return plat::Application::instance();
}

using windowvisit::visitModal;
using windowvisit::visitShown;

// The host's credentials in the library's database parameters while use
// runs, as a host that hands them over leaves them: what a window that
// opens a connection of its own reads.
void withHandedOverCredentials(LibraryFixture &library, const std::function<void()> &use) {
    // The library's DATA_BASE database; its params are swapped only for the duration of use.
    plat::Database &db = plat::Database::named(DATA_BASE);
    const QStringList saved = db.params();
    // The host's server, user, password and company are appended to the existing params rather
    // than replacing them; SERVER NAME holds a libpq-style host, port and dbname string built from
    // the test settings and this fixture's database.
    db.setParams(
        saved + QStringList{QStringLiteral("SERVER NAME=host=%1 port=%2 dbname=%3")
                                .arg(testdb::setting(QStringLiteral("PGHOST")),
                                     testdb::setting(QStringLiteral("PGPORT")), library.database()),
                            QStringLiteral("USER NAME=COMPRADOR"),
                            QStringLiteral("PASSWORD=") +
                                testdb::setting(QStringLiteral("DORVA_DEMO_PASSWORD")),
                            QStringLiteral("DEFAULT COMPANY=1")});
    // The catch restores the saved params and rethrows, so a throwing visit still leaves the
    // database as it found it.
    try {
        use();
    } catch (...) {
        db.setParams(saved);
        throw;
    }
    db.setParams(saved);
}

// The printed orders of a demo process, all of them: 2026/40's two of
// company 1, which print their instalments' due dates, or 2026/42's of
// company 2, which prints their days.
bool writeDemoOrders(LibraryFixture &library, const QString &pdf, int process = 40) {
    // LimpaClausulaIn(1) empties IN list 1 before this process's order numbers are added to it, so
    // an earlier call's orders are not mixed in; openOrders is given the same list number 1.
    PurchaseOrderReport report;
    LimpaClausulaIn(1);
    // Only approved orders (aprovado = 'S') of year 2026 and the given process number are read,
    // through the admin connection.
    for (const QStringList &order :
         testdb::rows(library.admin(),
                      QStringLiteral("SELECT numero_ordem_compra FROM dorva_mat.ordem_compra"
                                     " WHERE ano_processo = 2026 AND numero_processo = $1::numeric"
                                     " AND aprovado = 'S'"),
                      {QString::number(process)}))
        InsereClausulaIn(1, order[0].toDouble());
    // Short-circuits: when openOrders fails no PDF is written and false is returned.
    return report.openOrders(1, 0, QVariant(), 2026, process) &&
           plat::ReportPdfWriter::write(report.ppReport1->layout(), pdf);
}

// The requisition list over every state of the demo requisitions.
TF_Solicitacao_Compra2_Novo *openRequisitionList() {
    auto *form = plat::createForm<TF_Solicitacao_Compra2_Novo>(&app());
    // Every check box is ticked before the form shows, so the search covers every requisition
    // state.
    for (QCheckBox *box : form->findChildren<QCheckBox *>())
        box->setChecked(true);
    {
        // The watchdog's scope covers only showing and settling the form, not the search click
        // after it.
        windowvisit::Watchdog watchdog;
        layoutcheck::showAndSettle(form);
    }
    // b_executa runs the search; the form is returned still open, and closeRequisitionList must
    // release it.
    form->b_executa->click();
    return form;
}

void closeRequisitionList(TF_Solicitacao_Compra2_Novo *form) {
    // The form came from createForm, so it is closed and then freed explicitly.
    form->close();
    form->free();
}

// The fifth-generation list base over the demo delivery places.
class ListaLocais : public TF_EntryGrid5 {
public:
    // MainTable gets a query wrapped as subselect X followed by the WHERE and ORDER BY marker
    // comments, the same shape the F_FiltroGlobal2 entry below uses.
    explicit ListaLocais(QWidget *parent) : TF_EntryGrid5(parent) {
        MainTable->setSql(QStringList{QStringLiteral(
            "SELECT * FROM (SELECT SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, LOCAL_DEFAULT "
            "FROM DORVA_MAT.LOCAL_ENTREGA) X\n/* Clausula WHERE */\n/* Clausula ORDER BY */")});
    }
};

// A window that creates a T under the application and visits it as shown, with no data prepared
// beforehand.
template <class T> Window bare(const QString &name) {
    return {name, [](LibraryFixture &, const Visit &visit) {
                visitShown(plat::createForm<T>(&app()), visit);
            }};
}

// The purchase-process list as the library opens it: the current
// company, the last 30 days, "Pendente" ticked; with all, every status.
TF_CotacaoCompra *openProcessList(bool tickAllStatuses) {
    auto *form = plat::createForm<TF_CotacaoCompra>(&app());
    // The global F_CotacaoCompra points at this form until closeProcessList clears it, so the two
    // must be used as a pair.
    F_CotacaoCompra = form;
    if (tickAllStatuses) {
        // Deferred with a zero-delay timer, so the ticking and the Localiza search run from the
        // event loop once the caller has shown the form; callers run processEvents after showing
        // to let it fire.
        QTimer::singleShot(0, form, [form] {
            for (QCheckBox *box : form->findChildren<QCheckBox *>())
                box->setChecked(true);
            form->B_Localiza->click();
        });
    }
    return form;
}

void closeProcessList(TF_CotacaoCompra *form) {
    form->close();
    form->free();
    // Cleared so no later code reaches the freed form through the global.
    F_CotacaoCompra = nullptr;
}

// The detail of a demo process, opened from the list as "Altera" does, on
// its first material while use runs.
void withDetail(int numero, const std::function<void(TF_CotacaoCompraDetalhe &)> &use) {
    // The list opens with its default filter; locate makes process numero the current row that
    // Altera opens.
    TF_CotacaoCompra *form = openProcessList(false);
    layoutcheck::showAndSettle(form);
    form->Q_Maintable->locate(QStringLiteral("NUMERO_PROCESSO"), numero);
    // The answerer handles the modal Altera raises: use runs only when it is the detail sheet,
    // after moving to its first material, and the modal is closed either way so the click returns.
    ModalAnswerer answer([&use](QWidget *modal) {
        if (auto *detailForm = qobject_cast<TF_CotacaoCompraDetalhe *>(modal)) {
            detailForm->Q_Material->first();
            use(*detailForm);
        }
        modal->close();
    });
    form->B_Altera->click();
    // Waits until the answerer has handled the modal before the list is closed.
    answer.waitDone();
    closeProcessList(form);
}

// The listing the print button makes of the process list, every status
// ticked, while the list is shown.
void withProcessListing(const std::function<void(TF_Listagem5 &)> &use) {
    // Opened with every status ticked; processEvents lets the deferred search run before the
    // listing is built from the list.
    TF_CotacaoCompra *form = openProcessList(true);
    layoutcheck::showAndSettle(form);
    QCoreApplication::processEvents();
    // The listing is built from the list's DTVMaintable view and titled after the window; it is
    // destroyed before the list closes.
    auto listing = plat::makeForm<TF_Listagem5>(nullptr);
    listing->CriaRelatorio(form->DTVMaintable);
    listing->QRLabel1->text = QStringLiteral("Listagem ") + form->windowTitle();
    use(*listing);
    listing.reset();
    closeProcessList(form);
}

// Records three accounting inconsistencies for company 1 and saves them with grava_inconsistencia;
// every caller pairs this with clearInconsistencies after its visit.
void registerInconsistencies(LibraryFixture &library) {
    // One description is this 65-character sentence repeated five times, 325 characters, far
    // longer than the others.
    const QString longValue =
        QStringLiteral("Conta contábil 3.1.02.004 sem centro de custo para o lançamento; ")
            .repeated(5);
    const QList<QStringList> lines = {
        {QStringLiteral("2026-02-02"), QStringLiteral("20260202001"), QStringLiteral("NFE"),
         QStringLiteral("000123456"), QStringLiteral("Lançamento sem conta de contrapartida")},
        {QStringLiteral("2026-02-03"), QStringLiteral("20260203017"), QStringLiteral("NFS"),
         QStringLiteral("000000078"), longValue},
        {QStringLiteral("2026-02-05"), QStringLiteral("20260205002"), QStringLiteral("DUP"),
         QStringLiteral("4512/3"), QStringLiteral("Histórico padrão inexistente")},
    };
    // Each line's five strings fill $1 to $5 in order, the first cast to timestamp; company 1 is
    // fixed in the call.
    for (const QStringList &l : lines)
        testdb::exec(library.hostConnection(),
                     "select pkg_inconsistencia_contabil.registra(1, $1::timestamp, $2, $3, $4, "
                     "$5)",
                     l);
    testdb::exec(library.hostConnection(),
                 "select pkg_inconsistencia_contabil.grava_inconsistencia()");
}

void clearInconsistencies(LibraryFixture &library) {
    // zera_inconsistencia is called and then every saved row is deleted, so the next registration
    // starts from an empty table.
    testdb::exec(library.hostConnection(),
                 "select pkg_inconsistencia_contabil.zera_inconsistencia()");
    testdb::exec(library.hostConnection(), "delete from dorva_fis.inconsistencia_contabilizacao");
}

// Opens a query on Data_Base and returns it already open; the caller owns it and must keep it
// alive while a form or grid reads it.
std::unique_ptr<plat::Query> consulta(const QString &sql) {
    auto query = std::make_unique<plat::Query>();
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql(QStringList{sql});
    query->open();
    return query;
}

// The entity query with Portuguese column captions, shared by F_PesquisaGlobal5 and the entity
// listing report.
const QString Entities = QStringLiteral(
    "SELECT CODIGO_ENTIDADE AS \"Código\", NOME AS \"Razão Social\", FANTASIA AS \"Fantasia\", "
    "FONE AS \"Telefone\", E_MAIL AS \"E-mail\" FROM DORVA_VEN.ENTIDADE ORDER BY NOME");

// A list window on the default filter or, with tickAllStatuses, on every status; processEvents
// lets the deferred search finish before the visit.
Window processList(const QString &name, bool tickAllStatuses) {
    return {name, [tickAllStatuses](LibraryFixture &, const Visit &visit) {
                TF_CotacaoCompra *form = openProcessList(tickAllStatuses);
                layoutcheck::showAndSettle(form);
                QCoreApplication::processEvents();
                visit(form);
                closeProcessList(form);
            }};
}

// The requisitions of this year's last 60 days, every company and
// material.
void listRequisitions(TF_Historico_Consumo_Compras &form) {
    // The start is 60 days back but never before 1 January of this year: on 10 February it is 1
    // January, on 1 June it is 2 April.
    const QDate today = QDate::currentDate();
    form.DateEdit1->setDate(std::max(today.addDays(-60), QDate(today.year(), 1, 1)));
    form.DateEdit2->setDate(today);
    // Both requisition-year bounds are the current year.
    form.Edit_Ano_Sol_Inicial->setValue(today.year());
    form.Edit_Ano_Sol_Final->setValue(today.year());
    // SpeedButton2 runs the listing with the bounds set above.
    form.SpeedButton2->click();
}

void visitMessage(const Visit &visit, const QString &text, plat::MsgType type,
                  plat::MsgButtons buttons) {
    // The dialog is raised modally and visited through visitModal.
    visitModal(visit, [&] { plat::messageDlg(text, type, buttons); });
}

} // namespace

void onQuotationSheet(int numero, const std::function<void(TF_CotacaoCompraDetalhe &)> &use) {
    // The public entry other catalogs use; it opens the sheet exactly as withDetail does.
    withDetail(numero, use);
}

void setLanguage(int language) {
    // Does nothing when the library has no language dispatcher.
    if (plat::LangDispatcher *dispatcher = MainLangDispatcher())
        dispatcher->setActiveLanguage(language);
}

QString languageCode(int language) {
    // 2 maps to es, 3 to en, and every other value, 1 included, to pt.
    switch (language) {
    case 2:
        return QStringLiteral("es");
    case 3:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt");
    }
}

QList<Window> windows() {
    QList<Window> list;
    // The bases as they stand, before a descendant adds anything.
    list << bare<TF_Global_Form>(QStringLiteral("F_Global_Form"))
         << bare<TF_Single_Form>(QStringLiteral("F_Single_Form"))
         << bare<TF_Global_Form5>(QStringLiteral("F_Global_Form5"))
         << bare<TF_Single_Form5>(QStringLiteral("F_Single_Form5"))
         << bare<TF_Consult_Form5>(QStringLiteral("F_Consult_Form5"))
         << bare<TFilter>(QStringLiteral("Filter"))
         << bare<TF_Print_Form>(QStringLiteral("F_Print_Form"))
         << bare<TF_EntryGrid2>(QStringLiteral("F_EntryGrid2"))
         << Window{QStringLiteral("F_EntryGrid5"),
                   [](LibraryFixture &, const Visit &visit) {
                       // The fifth-generation entry grid is shown through ListaLocais, which gives
                       // it a query, instead of bare.
                       visitShown(plat::createForm<ListaLocais>(&app()), visit);
                   }}
         << bare<TF_DetailGrid2>(QStringLiteral("F_DetailGrid2"))
         << bare<TF_DetailGrid5>(QStringLiteral("F_DetailGrid5"));

    // The search dialogs, each over the demo entities.
    list << Window{QStringLiteral("F_PesquisaGlobal"), [](LibraryFixture &, const Visit &visit) {
                       visitModal(visit, [] {
                           // F_PesquisaGlobal is a library global; its query is closed and
                           // replaced by an entity search with a :WordSearch parameter before
                           // Open, and ResultField 1 selects the first column.
                           F_PesquisaGlobal->Query->close();
                           F_PesquisaGlobal->Query->setSql(QStringList{QStringLiteral(
                               "SELECT CODIGO_ENTIDADE AS \"Código\", NOME AS \"Razão Social\", "
                               "FANTASIA AS \"Fantasia\" FROM DORVA_VEN.ENTIDADE "
                               "WHERE UPPER(NOME) LIKE :WordSearch ORDER BY NOME")});
                           F_PesquisaGlobal->ResultField = 1;
                           F_PesquisaGlobal->WordSearch = true;
                           F_PesquisaGlobal->Open();
                       });
                   }};
    list << Window{QStringLiteral("F_PesquisaGlobal2"), [](LibraryFixture &, const Visit &visit) {
                       visitModal(visit, [] {
                           // The second search dialog takes its query straight in Open, over the
                           // auto-text table, instead of through a Query field.
                           F_PesquisaGlobal2->Open(
                               QStringLiteral("SELECT ID_AUTO_TEXTO AS \"Código\", ASSUNTO AS "
                                              "\"Assunto\", MENSAGEM AS \"Mensagem\" FROM "
                                              "DORVA.AUTO_TEXTO"),
                               1, 2, 3, pgWordSearch);
                       });
                   }};
    list << Window{QStringLiteral("F_PesquisaGlobal5"), [](LibraryFixture &, const Visit &visit) {
                       visitModal(visit,
                                  [] { F_PesquisaGlobal5->Open(Entities, 1, 2, 3, pgWordSearch); });
                   }};
    list << Window{
        QStringLiteral("F_PesquisaGlobal5Report"), [](LibraryFixture &, const Visit &visit) {
            visitModal(visit, [] {
                // The report variant is configured through parametrosPesquisa before Open, with
                // multiple selection on and a constant SEL column first in the query.
                TParametrosPesquisa &p = F_PesquisaGlobal5Report->parametrosPesquisa;
                p.Sql = QStringLiteral(
                    "SELECT 0 AS SEL, CODIGO_ENTIDADE AS \"Código\", NOME AS \"Razão Social\", "
                    "FANTASIA AS \"Fantasia\", ATIVA AS ATIVO FROM DORVA_VEN.ENTIDADE");
                p.ResultField = 1;
                p.utilizaMultiplasSelecao = true;
                F_PesquisaGlobal5Report->Open();
            });
        }};

    // The filter builders over the demo entities.
    list << Window{QStringLiteral("F_FiltroGlobal"), [](LibraryFixture &, const Visit &visit) {
                       // The query and the dialog are callback locals, so both stay alive until
                       // the modal run returns.
                       auto query = consulta(QStringLiteral("SELECT * FROM DORVA_VEN.ENTIDADE"));
                       auto dialog = plat::makeForm<TF_FiltroGlobal>(nullptr);
                       // SQL_MAINTABLE gets the query text and MemoWhere a starting condition
                       // before Filtro runs on the query.
                       dialog->SQL_MAINTABLE = query->sqlText();
                       dialog->MemoWhere->setPlainText(QStringLiteral("\"ATIVA\" = 1"));
                       visitModal(visit, [&] { dialog->Filtro(*query, false); });
                   }};
    list << Window{QStringLiteral("F_FiltroGlobal2"), [](LibraryFixture &, const Visit &visit) {
                       // This builder works on the subselect X with its WHERE and ORDER BY marker
                       // comments and reads everything from the query given to Filtro.
                       auto query = consulta(
                           QStringLiteral("SELECT * FROM (SELECT * FROM DORVA_VEN.ENTIDADE) X\n"
                                          "/* Clausula WHERE */\n/* Clausula ORDER BY */"));
                       auto dialog = plat::makeForm<TF_FiltroGlobal2>(nullptr);
                       visitModal(visit, [&] { dialog->Filtro(*query); });
                   }};

    // The purchase-process list, its detail and its history.
    list << processList(QStringLiteral("F_CotacaoCompra"), false)
         << processList(QStringLiteral("F_CotacaoCompra.todas"), true);
    list << Window{QStringLiteral("F_CotacaoCompraDetalhe"),
                   [](LibraryFixture &, const Visit &visit) {
                       TF_CotacaoCompra *form = openProcessList(false);
                       layoutcheck::showAndSettle(form);
                       // Altera opens the detail of whichever process is current in the
                       // default-filtered list, and visitModal visits that modal.
                       visitModal(visit, [form] { form->B_Altera->click(); });
                       closeProcessList(form);
                   }};
    // The same sheet scrolled to its last participants ("Final dos
    // Fornecedores").
    list << Window{QStringLiteral("F_CotacaoCompraDetalhe.fim"),
                   [](LibraryFixture &, const Visit &visit) {
                       TF_CotacaoCompra *form = openProcessList(false);
                       layoutcheck::showAndSettle(form);
                       // Wraps visit: when the modal is the sheet, SpeedButton2 scrolls to its
                       // last participants and processEvents settles that before the picture; any
                       // other modal is visited unchanged.
                       const Visit atEnd = [&visit](QWidget *shown) {
                           if (auto *sheet = qobject_cast<TF_CotacaoCompraDetalhe *>(shown)) {
                               sheet->SpeedButton2->click();
                               QCoreApplication::processEvents();
                           }
                           visit(shown);
                       };
                       visitModal(atEnd, [form] { form->B_Altera->click(); });
                       closeProcessList(form);
                   }};
    // The detail of process 18 in the state winners obtained, and of 19,
    // closed into its orders.
    for (int numero : {18, 19})
        list << Window{
            QStringLiteral("F_CotacaoCompraDetalhe.%1")
                .arg(numero == 18 ? QStringLiteral("vencedores") : QStringLiteral("fechada")),
            [numero](LibraryFixture &, const Visit &visit) {
                // Process 18 is listed as vencedores and 19 as fechada; each sheet is shown and
                // settled before the visit.
                withDetail(numero, [&](TF_CotacaoCompraDetalhe &d) {
                    layoutcheck::showAndSettle(&d);
                    visit(&d);
                });
            }};
    // The justification and winners dialogs of process 18, whose winners
    // were obtained.
    list << Window{QStringLiteral("F_CotacaoCompraDetalheJustificativa"),
                   [](LibraryFixture &, const Visit &visit) {
                       withDetail(18, [&](TF_CotacaoCompraDetalhe &d) {
                           // The dialog is parented to the sheet and reads the second participant
                           // column's Q_Fornecedor.
                           auto dialog = plat::makeForm<TF_CotacaoCompraDetalheJustificativa>(&d);
                           dialog->QueryFornecedor = d.supplierColumn(2)->Q_Fornecedor;
                           visitModal(visit, [&] { dialog->showModal(); });
                       });
                   }};
    list << Window{QStringLiteral("F_CotacaoCompraDetalheVencedores"),
                   [](LibraryFixture &, const Visit &visit) {
                       withDetail(18, [&](TF_CotacaoCompraDetalhe &d) {
                           auto dialog = plat::makeForm<TF_CotacaoCompraDetalheVencedores>(&d);
                           dialog->vencedor = true;
                           visitModal(visit, [&] { dialog->showModal(); });
                       });
                   }};
    list << Window{QStringLiteral("F_CotacaoCompraDetalheVencedoresJustificativa"),
                   [](LibraryFixture &, const Visit &visit) {
                       withDetail(18, [&](TF_CotacaoCompraDetalhe &d) {
                           // The justification dialog is parented to a winners dialog that is
                           // never shown, with vencedor and quantidade set; locals go in reverse
                           // order, so the child dialog is destroyed before its parent.
                           auto winners = plat::makeForm<TF_CotacaoCompraDetalheVencedores>(&d);
                           winners->vencedor = true;
                           winners->quantidade = true;
                           auto dialog =
                               plat::makeForm<TF_CotacaoCompraDetalheVencedoresJustificativa>(
                                   winners.get());
                           visitModal(visit, [&] { dialog->showModal(); });
                       });
                   }};
    // The sending of the demo process's two approved orders.
    list << Window{
        QStringLiteral("F_CotacaoCompraEnviarOrdemCompra"),
        [](LibraryFixture &library, const Visit &visit) {
            // The send form lives inside withHandedOverCredentials, so a connection of its own
            // opened while it shows reads the host's login; the form is gone before the params are
            // restored.
            withHandedOverCredentials(library, [&] {
                auto form = plat::makeForm<TF_CotacaoCompraEnviarOrdemCompra>(&app());
                // The supplier query is bound to process 2026/40 and opened before the form shows.
                form->Q_Fornecedor->paramByName(QStringLiteral("ano_processo")).setValue(2026);
                form->Q_Fornecedor->paramByName(QStringLiteral("numero_processo")).setValue(40);
                form->Q_Fornecedor->open();
                visitModal(visit, [&] { form->showModal(); });
            });
        }};
    // The participant search over process 14, whose materials suggest
    // five suppliers.
    list << Window{QStringLiteral("F_CotacaoCompraDetalheParticipante"),
                   [](LibraryFixture &, const Visit &visit) {
                       withDetail(14, [&](TF_CotacaoCompraDetalhe &d) {
                           // The participant search dialog is parented to process 14's sheet.
                           auto dialog = plat::makeForm<TF_CotacaoCompraDetalheParticipante>(&d);
                           visitModal(visit, [&] { dialog->showModal(); });
                       });
                   }};
    // The requisition picker over process 13, on the family of the demo's
    // pending stock requisitions.
    list << Window{QStringLiteral("F_CotacaoCompraDetalheSolicitacao"),
                   [](LibraryFixture &, const Visit &visit) {
                       withDetail(13, [&](TF_CotacaoCompraDetalhe &d) {
                           auto dialog = plat::makeForm<TF_CotacaoCompraDetalheSolicitacao>(&d);
                           visitModal(visit, [&] { dialog->showModal(); });
                       });
                   }};
    list << Window{
        QStringLiteral("F_CotacaoCompraHistorico"), [](LibraryFixture &, const Visit &visit) {
            auto *form = plat::createForm<TF_CotacaoCompraHistorico>(&app());
            // The history query is bound to ID_COTACAO_COMPRA 3 and opened before the form shows.
            form->Q_Historico->paramByName(QStringLiteral("ID_COTACAO_COMPRA")).setValue(3);
            form->Q_Historico->open();
            visitShown(form, visit);
        }};

    // The payment-term register and its editor on the term of three
    // instalments.
    list << Window{QStringLiteral("F_CondicaoPagamentoCompra"),
                   [](LibraryFixture &, const Visit &visit) {
                       visitShown(plat::createForm<TF_CondicaoPagamentoCompra>(&app()), visit);
                   }};
    list << Window{QStringLiteral("F_CondicaoPagamentoCompraDetalhe"),
                   [](LibraryFixture &, const Visit &visit) {
                       auto *form = plat::createForm<TF_CondicaoPagamentoCompra>(&app());
                       // The register is shown first so locate and Altera act on its loaded table,
                       // on the term whose id is 4.
                       layoutcheck::showAndSettle(form);
                       form->MainTable->locate(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"), 4);
                       visitModal(visit, [form] { form->B_Altera->click(); });
                       // Unlike visitShown, this path closes and frees the register by hand.
                       form->close();
                       form->free();
                   }};

    // The closing form of the demo's closed process, as its detail opens
    // it on the process's orders, and its instalment editor on the first
    // instalment.
    const auto inClosing = [](const std::function<void(TF_CotacaoCompraDetalheFechamento &)> &use) {
        // Fills the closing form from the sheet's Q_ExisteOrdemCompra: every ORDEM_COMPRA value,
        // read from first to eof, goes to setOrders before use.
        withDetail(19, [&use](TF_CotacaoCompraDetalhe &d) {
            QStringList orders;
            plat::Query &q = *d.Q_ExisteOrdemCompra;
            for (q.first(); !q.eof(); q.next())
                orders << q.fieldByName(QStringLiteral("ORDEM_COMPRA")).asString();
            d.F_CotacaoCompraDetalheFechamento->setOrders(orders);
            // The closing form is the sheet's own member, so it exists only while withDetail keeps
            // the sheet open.
            use(*d.F_CotacaoCompraDetalheFechamento);
        });
    };
    list << Window{QStringLiteral("F_CotacaoCompraDetalheFechamento"),
                   [inClosing](LibraryFixture &, const Visit &visit) {
                       inClosing([&visit](TF_CotacaoCompraDetalheFechamento &form) {
                           visitModal(visit, [&form] { form.showModal(); });
                       });
                   }};
    list << Window{QStringLiteral("F_CotacaoCompraDetalheFechamentoCondicao"),
                   [inClosing](LibraryFixture &, const Visit &visit) {
                       inClosing([&visit](TF_CotacaoCompraDetalheFechamento &form) {
                           // The closing form is modal, so the answerer acts inside it: it visits
                           // the instalment editor B_AlteraServico raises, then closes the closing
                           // form so showModal returns.
                           ModalAnswerer answer([&](QWidget *modal) {
                               layoutcheck::showAndSettle(modal);
                               visitModal(visit, [&form] { form.B_AlteraServico->click(); });
                               modal->close();
                           });
                           form.showModal();
                           answer.waitDone();
                       });
                   }};

    // The payment preference of two pending orders: one supplier paid by
    // deposit, one that never said.
    list << Window{QStringLiteral("F_CotacaoCompraDetalheFechamentoDadosBancarios"),
                   [](LibraryFixture &, const Visit &visit) {
                       auto dialog =
                           plat::makeForm<TF_CotacaoCompraDetalheFechamentoDadosBancarios>(&app());
                       // Two orders in year/number form; no process list or sheet is opened.
                       dialog->setOrders({QStringLiteral("2026/2"), QStringLiteral("2026/4")});
                       visitModal(visit, [&dialog] { dialog->showModal(); });
                   }};

    // The listing of the process list in the listings' own preview.
    list << Window{QStringLiteral("Listagem5.Preview"), [](LibraryFixture &, const Visit &visit) {
                       withProcessListing([&](TF_Listagem5 &listing) {
                           // The listing's own Preview is the modal visited, while the process
                           // list stays open.
                           visitModal(visit, [&] { listing.Preview(); });
                       });
                   }};

    // The accounting inconsistencies, listed and previewed.
    list << Window{
        QStringLiteral("F_ProcessarContabilizacaoInconsistencia"),
        [](LibraryFixture &library, const Visit &visit) {
            // Rows are registered before the form is created so its list reads them, and cleared
            // after the visit.
            registerInconsistencies(library);
            visitShown(plat::createForm<TF_ProcessarContabilizacaoInconsistencia>(&app()), visit);
            clearInconsistencies(library);
        }};
    list << Window{QStringLiteral("F_Preview"), [](LibraryFixture &library, const Visit &visit) {
                       registerInconsistencies(library);
                       // The form is made unparented for its Relatorio, which the preview
                       // executes; preview and form are reset explicitly, preview first, before
                       // the rows are cleared.
                       auto list =
                           plat::makeForm<TF_ProcessarContabilizacaoInconsistencia>(nullptr);
                       auto preview = plat::makeForm<TF_Preview>(nullptr);
                       visitModal(visit, [&] { preview->Execute(list->Relatorio); });
                       preview.reset();
                       list.reset();
                       clearInconsistencies(library);
                   }};

    // The error window with a message the database translates.
    list << Window{QStringLiteral("F_Erro"), [](LibraryFixture &, const Visit &visit) {
                       visitModal(visit, [] {
                           // Translate receives a database error text with no sender; the window
                           // shows what it makes of it.
                           F_Erro->Translate(
                               nullptr,
                               plat::Error(QStringLiteral(
                                   "ORA-02292: restrição de integridade "
                                   "(DORVA_MAT.FK_ITEM_COMPRA_ORDEM) violada - registro filho "
                                   "localizado")));
                       });
                   }};

    // The loading overlay over the process list.
    list << Window{QStringLiteral("F_Loading"), [](LibraryFixture &, const Visit &visit) {
                       TF_CotacaoCompra *form = openProcessList(false);
                       layoutcheck::showAndSettle(form);
                       auto loading = plat::makeForm<TF_Loading>(nullptr);
                       // The overlay is run over the shown list with its message, colour and 170;
                       // it is hidden and destroyed before the list closes.
                       loading->ExecutaLoading(
                           form, QStringLiteral("Carregando dados. Por favor aguarde..."),
                           Qt::black, 170);
                       layoutcheck::showAndSettle(loading.get());
                       visit(loading.get());
                       loading->hide();
                       loading.reset();
                       closeProcessList(form);
                   }};

    // The composer as the invitations open it: three suppliers, an
    // attachment, the subject and message filled in.
    list << Window{QStringLiteral("F_Notify"), [](LibraryFixture &, const Visit &visit) {
                       // The temporary directory removes the attachment when the callback returns;
                       // the file holds 48 KiB, 49152 bytes of 'x', so its size has a value to
                       // show.
                       QTemporaryDir dir;
                       const QString attachmentPath = dir.filePath(QStringLiteral("COTACAO.PDF"));
                       QFile file(attachmentPath);
                       if (file.open(QIODevice::WriteOnly))
                           file.write(QByteArray(48 * 1024, 'x'));
                       file.close();
                       auto *form = plat::createForm<TF_Notify>(&app());
                       ObjectList<TEntidade> entities;
                       // Entities 1, 2 and 4 are keyed by their id as a string.
                       for (int id : {1, 2, 4})
                           entities.adicionar(QString::number(id), std::make_shared<TEntidade>(id));
                       form->gerenciarNotificacoes(2, QStringLiteral("DORVA_MAT.PROCESSO_COMPRA"),
                                                   entities, 1, true);
                       TAnexo a;
                       a.caminhoArquivo = attachmentPath;
                       a.nomeArquivo = QStringLiteral("COTACAO.PDF");
                       // The size text is read from the file just written.
                       a.tamanhoArquivo = TF_Notify::getTamanhoArquivoFormatado(attachmentPath);
                       form->adicionarAnexo(a, 0);
                       form->edtAssunto->setText(QStringLiteral("Cotação de Compra 2026/1"));
                       form->meMensagens->setPlainText(
                           QStringLiteral("Prezado(a), convidamos a cotar o processo 2026/1."));
                       visitShown(form, visit);
                   }};

    // The requisitions of the last two months listed for the consumption
    // report, and the pending requisitions of a material.
    list << Window{QStringLiteral("F_Historico_Consumo_Compras"),
                   [](LibraryFixture &, const Visit &visit) {
                       auto *form = plat::createForm<TF_Historico_Consumo_Compras>(&app());
                       listRequisitions(*form);
                       visitShown(form, visit);
                   }};
    list << Window{QStringLiteral("F_SolicitacoesPendentes"),
                   [](LibraryFixture &, const Visit &visit) {
                       auto *form = plat::createForm<TF_SolicitacoesPendentes>(&app());
                       // Pending requisitions up to today for material code 101, with the other
                       // arguments zero.
                       form->atualiza_Grid(0, 0, QDate::currentDate(), 0, 0, 101);
                       visitShown(form, visit);
                   }};

    // The purchase requisitions: the list with every state, its detail on
    // requisitions that show each part, the legend and the direct-
    // application material.
    list << Window{QStringLiteral("F_Solicitacao_Compra2_Novo"),
                   [](LibraryFixture &, const Visit &visit) {
                       // The list is visited as openRequisitionList returns it, already shown and
                       // searched.
                       TF_Solicitacao_Compra2_Novo *form = openRequisitionList();
                       visit(form);
                       closeRequisitionList(form);
                   }};
    // Each detail entry names the requisition number to locate and whether to switch to the
    // attachments tab.
    const struct {
        const char *name;
        int numero;
        bool withAttachments;
    } detalhes[] = {{"F_Detalhe_Solicitacao_Compra2_Novo", 1, false},
                    {"F_Detalhe_Solicitacao_Compra2_Novo.aplicacao", 7, false},
                    {"F_Detalhe_Solicitacao_Compra2_Novo.anexos", 2, true}};
    for (const auto &d : detalhes) {
        // Copied into locals so the lambda captures plain values, not the array element.
        const int numero = d.numero;
        const bool withAttachments = d.withAttachments;
        list << Window{
            QString::fromLatin1(d.name),
            [numero, withAttachments](LibraryFixture &, const Visit &visit) {
                TF_Solicitacao_Compra2_Novo *form = openRequisitionList();
                form->Q_Solicitacao_Compra->locate(QStringLiteral("NUMERO_SOLICITACAO"), numero);
                visitModal(
                    [&](QWidget *modal) {
                        // With attachments, the detail's second tab, index 1, is selected through
                        // the global F_Detalhe_Solicitacao_Compra2_Novo before the visit.
                        if (withAttachments)
                            F_Detalhe_Solicitacao_Compra2_Novo->PageControl1->setCurrentIndex(1);
                        visit(modal);
                    },
                    [form] { form->B_Altera->click(); });
                closeRequisitionList(form);
            }};
    }
    list << Window{QStringLiteral("F_Solicitacao_Compra2_Novo_Legenda"),
                   [](LibraryFixture &, const Visit &visit) {
                       auto legend = plat::makeForm<TF_Solicitacao_Compra2_Novo_Legenda>(&app());
                       visitModal(visit, [&] { legend->showModal(); });
                   }};
    list << Window{
        QStringLiteral("F_Material_Aplicacao_Novo"), [](LibraryFixture &, const Visit &visit) {
            TF_Solicitacao_Compra2_Novo *form = openRequisitionList();
            // B_Novo raises a new requisition detail; inside it, B_NovoMaterial first asks a
            // question the answerer accepts with &Sim, then the material dialog is visited and
            // SpeedButton1 is clicked after the visit.
            visitModal(
                [&](QWidget *) {
                    // The detail asks first; the dialog follows.
                    ModalAnswerer answer(QStringLiteral("&Sim"));
                    answer.then([&](QWidget *dialog) {
                        layoutcheck::showAndSettle(dialog);
                        visit(dialog);
                        static_cast<TF_Material_Aplicacao_Novo *>(dialog)->SpeedButton1->click();
                    });
                    F_Detalhe_Solicitacao_Compra2_Novo->B_NovoMaterial->click();
                    // Waits for the answerer before the detail modal is left, so the material
                    // dialog is done first.
                    answer.waitDone();
                },
                [form] { form->B_Novo->click(); });
            closeRequisitionList(form);
        }};

    // The message boxes, one of each kind the screens show.
    using plat::MsgButton;
    using plat::MsgType;
    // Each box becomes its own window entry, raised through visitMessage with its text, type and
    // buttons.
    const struct {
        const char *name;
        const char *text;
        MsgType type;
        plat::MsgButtons buttons;
    } boxes[] = {
        {"MessageBox.Error", "Erro no filtro!", MsgType::Error, MsgButton::Ok},
        {"MessageBox.Warning",
         "ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.",
         MsgType::Warning, MsgButton::Ok},
        {"MessageBox.Information", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !",
         MsgType::Information, MsgButton::Ok},
        {"MessageBox.Confirmation", "Deseja excluir registro?", MsgType::Confirmation,
         MsgButton::Yes | MsgButton::No},
        {"MessageBox.YesNoCancel", "Dados alterados. Deseja gravar o registro?",
         MsgType::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel},
    };
    for (const auto &box : boxes) {
        // Texts are decoded as UTF-8 for their accents; the names are plain ASCII and read as
        // Latin-1.
        const QString text = QString::fromUtf8(box.text);
        const MsgType type = box.type;
        const plat::MsgButtons buttons = box.buttons;
        list << Window{QString::fromLatin1(box.name),
                       [text, type, buttons](LibraryFixture &, const Visit &visit) {
                           visitMessage(visit, text, type, buttons);
                       }};
    }
    // The other catalogs' windows follow this file's own, in credit, sheet-side, invitation order.
    list << creditWindows();
    list << sheetSideWindows();
    list << invitationWindows();
    return list;
}

QList<Report> reports() {
    QList<Report> list;
    list << Report{
        QStringLiteral("Listagem5.CotacaoCompra"), [](LibraryFixture &, const QString &pdf) {
            bool written = false;
            // The listing exports straight to PDF while the process list is still open.
            withProcessListing([&](TF_Listagem5 &listing) { written = listing.exportPdf(pdf); });
            return written;
        }};
    list << Report{QStringLiteral("Listagem.Entidades"), [](LibraryFixture &, const QString &pdf) {
                       auto query = consulta(Entities);
                       // CriaRelatorio builds the listing from a grid, so a grid is bound to the
                       // entity query with one column per field, each named DBGrid1 plus the field
                       // name.
                       plat::DBGrid grid(nullptr, QStringLiteral("DBGrid1"));
                       grid.setDataSet(query.get());
                       for (plat::Field *field : query->fields())
                           grid.createColumn(QStringLiteral("DBGrid1") + field->fieldName(),
                                             field->fieldName());
                       // The global F_Listagem is set for the export, then freed and cleared.
                       F_Listagem = plat::createForm<TF_Listagem>(&app());
                       F_Listagem->CriaRelatorio(&grid);
                       F_Listagem->QRLabel1->text = QStringLiteral("Listagem Entidades");
                       const bool written = F_Listagem->exportPdf(pdf);
                       F_Listagem->free();
                       F_Listagem = nullptr;
                       return written;
                   }};
    list << Report{QStringLiteral("Rel_Historico_Consumo_Compras"),
                   [](LibraryFixture &, const QString &pdf) {
                       auto form = plat::makeForm<TF_Historico_Consumo_Compras>(&app());
                       // Two pages: the requisitions numbered 1 and 2.
                       form->Edit_Numero_Sol_Inicial->setValue(1);
                       form->Edit_Numero_Sol_Final->setValue(2);
                       listRequisitions(*form);
                       // After the listing runs, Button1 is clicked and the report prepareReport
                       // gives back is exported.
                       form->Button1->click();
                       return form->prepareReport()->exportPdf(pdf);
                   }};
    list << Report{QStringLiteral("Relatorio.Inconsistencias"),
                   [](LibraryFixture &library, const QString &pdf) {
                       // The rows exist only while the form's report is written, and are cleared
                       // afterwards.
                       registerInconsistencies(library);
                       auto form =
                           plat::makeForm<TF_ProcessarContabilizacaoInconsistencia>(nullptr);
                       const bool written =
                           plat::ReportPdfWriter::write(form->Relatorio.layout(), pdf);
                       form.reset();
                       clearInconsistencies(library);
                       return written;
                   }};
    list << Report{
        QStringLiteral("Relatorio.OrdemCompra"),
        [](LibraryFixture &library, const QString &pdf) { return writeDemoOrders(library, pdf); }};
    // The same orders in Spanish, without Brazil's registrations.
    list << Report{QStringLiteral("Relatorio.OrdemCompra.es"),
                   [](LibraryFixture &library, const QString &pdf) {
                       // Language 2 is es in languageCode; it is set back to 1, pt, after the
                       // write.
                       setLanguage(2);
                       const bool written = writeDemoOrders(library, pdf);
                       setLanguage(1);
                       return written;
                   }};
    list << Report{QStringLiteral("Relatorio.OrdemCompra.days"),
                   [](LibraryFixture &library, const QString &pdf) {
                       // Process 42's orders instead of the default 40.
                       return writeDemoOrders(library, pdf, 42);
                   }};
    // The other catalogs' reports follow, in the same order as the windows.
    list << creditReports();
    list << sheetSideReports();
    list << invitationReports();
    return list;
}

} // namespace catalog
