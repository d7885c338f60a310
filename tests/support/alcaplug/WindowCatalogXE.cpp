/*
 * Builds alcaplug's window catalog. Each entry pairs a name with an opener that shows the window
 * the way its callers do and calls visit while it is up. Plain forms go through visitShown. Modal
 * ones are opened inside visitModal, often from within the purchase-approval list that withList
 * keeps shown. Look-ups are driven through the global F_PesquisaGlobalXE objects, and message
 * boxes through plat::showWarning with the longest texts.
 */
#include "WindowCatalogXE.h"

#include "AlcaplugFixture.h"
#include "C_DetailGridXE.h"
#include "C_EntryGridXE.h"
#include "C_Global_FormXE.h"
#include "C_PesquisaGlobalXE.h"
#include "C_PesquisaGlobalXEReport.h"
#include "LayoutCheck.h"
#include "U_Alcadas_Compra.h"
#include "U_Alcadas_Compra_Detalhe.h"
#include "app/Application.h"
#include "data/Query.h"
#include "windows/MessageBox.h"
#include "windows/ToolButton.h"

#include <QTabWidget>

namespace catalogxe {

namespace {

using windowvisit::visitModal;
using windowvisit::visitShown;

// Every catalog form is created with the application object as its parent.
plat::Application &app() {
    return plat::Application::instance();
}

// The fixture is unused; the form is created directly and handed to visitShown.
template <class T> Window bare(const QString &name) {
    return {name, [](AlcaplugFixture &, const Visit &visit) {
                visitShown(plat::createForm<T>(&app()), visit);
            }};
}

// The list as Ex_F_Alcadas_Compra shows it, on the header of company
// empresa, for use while it is shown.
void withList(int company, const std::function<void(TF_Alcadas_Compra &)> &use) {
    auto *list = plat::createForm<TF_Alcadas_Compra>(&app());
    // The global F_Alcadas_Compra names the list only while it is shown and is cleared after
    // free(), so it never points at a freed form.
    F_Alcadas_Compra = list;
    {
        // The watchdog covers only the showing: a box raised on opening fails the test, while
        // later boxes are left to the caller.
        windowvisit::Watchdog watchdog;
        layoutcheck::showAndSettle(list);
    }
    // Locating the company makes its header current before use runs.
    list->MainTable->locate(QStringLiteral("CODIGO_EMPRESA"), company);
    use(*list);
    list->close();
    list->free();
    F_Alcadas_Compra = nullptr;
}

// The detail of company 1's rules, on the tab given, with the rule of
// the given key current (its value bands shown when it has them).
Window detailForm(const QString &name, bool directApplication, int regra) {
    return {name, [directApplication, regra](AlcaplugFixture &, const Visit &visit) {
                withList(1, [&](TF_Alcadas_Compra &list) {
                    visitModal(
                        [&](QWidget *shown) {
                            // The detail is reached through the list's member, which is set once
                            // the modal detail is open inside this callback.
                            TF_Alcadas_Compra_Detalhe &d = *list.F_Alcadas_Compra_Detalhe;
                            ApprovalTab &tab =
                                directApplication ? d.directApplicationTab : d.stockTab;
                            // The tab is made current first, so its rules query is the one being
                            // positioned.
                            d.pgcAlcadas->setCurrentWidget(tab.page);
                            plat::Query &regras = *tab.rules;
                            // The rule is located by the query's first field, whatever that
                            // field's name.
                            regras.locate(regras.field(0).fieldName(), regra);
                            // The window is settled again, since the tab and record changes alter
                            // its layout before the visit.
                            layoutcheck::showAndSettle(shown);
                            visit(shown);
                        },
                        [&] { list.btnAltera->click(); });
                });
            }};
}

// The look-up query lists active employees that have a username, ordered by name, with its columns
// aliased as ID, Nome and Username.
const QString Funcionarios =
    QStringLiteral("select id_entidade \"ID\", nome \"Nome\", username \"Username\" from "
                   "DORVA_RH.FUNCIONARIO where situacao = 'A' and username is not null "
                   "order by nome");

} // namespace

QList<Window> windows() {
    QList<Window> list;
    // The bases as they stand, before a descendant adds anything.
    list << bare<TCF_Global_FormXE>(QStringLiteral("CF_Global_FormXE"))
         << bare<TCF_EntryGridXE>(QStringLiteral("CF_EntryGridXE"))
         << bare<TCF_DetailGridXE>(QStringLiteral("CF_DetailGridXE"));

    // The two look-ups over the employees, as the approver pick lists them.
    list << Window{QStringLiteral("F_PesquisaGlobalXE"), [](AlcaplugFixture &, const Visit &visit) {
                       visitModal(visit, [] {
                           F_PesquisaGlobalXE->Open(Funcionarios, 1, 2, 3, pgWordSearch, QString());
                       });
                   }};
    list << Window{QStringLiteral("F_PesquisaGlobalXEReport"),
                   [](AlcaplugFixture &, const Visit &visit) {
                       visitModal(visit, [] {
                           // The report variant takes its SQL through parametrosPesquisa before
                           // Open, instead of as arguments.
                           F_PesquisaGlobalXEReport->parametrosPesquisa.Sql = Funcionarios;
                           F_PesquisaGlobalXEReport->Open();
                       });
                   }};
    list << Window{
        QStringLiteral("F_PesquisaGlobalXEReport.multipla"),
        [](AlcaplugFixture &, const Visit &visit) {
            visitModal(visit, [] {
                TParametrosPesquisa &p = F_PesquisaGlobalXEReport->parametrosPesquisa;
                p.Sql = QStringLiteral(
                    "select 0 sel, f.codigo_familia \"Família\", f.nome \"Descrição Família\", "
                    "g.codigo_grupo \"Grupo\", g.nome \"Descrição Grupo\" from "
                    "DORVA_MAT.FAMILIA f join DORVA_MAT.GRUPO g on g.codigo_familia = "
                    "f.codigo_familia order by 2, 4");
                // This entry differs from the previous one by its own query and by turning on
                // utilizaMultiplasSelecao.
                p.utilizaMultiplasSelecao = true;
                F_PesquisaGlobalXEReport->Open();
            });
        }};

    // The list, its copy dialog and the detail on each tab.
    list << Window{QStringLiteral("F_Alcadas_Compra"), [](AlcaplugFixture &, const Visit &visit) {
                       withList(1, [&](TF_Alcadas_Compra &shown) { visit(&shown); });
                   }};
    list << Window{QStringLiteral("F_Alcadas_Compra_Copia"),
                   [](AlcaplugFixture &, const Visit &visit) {
                       withList(1, [&](TF_Alcadas_Compra &shown) {
                           // The copy dialog opens modally from the list's btnCopiar, while the
                           // list stays shown around it.
                           visitModal(visit, [&] { shown.btnCopiar->click(); });
                       });
                   }};
    // The boolean picks directApplicationTab over stockTab, and the number is the rule key located
    // on that tab.
    list << detailForm(QStringLiteral("F_Alcadas_Compra_Detalhe"), false, 1)
         << detailForm(QStringLiteral("F_Alcadas_Compra_Detalhe.faixas"), false, 2)
         << detailForm(QStringLiteral("F_Alcadas_Compra_Detalhe.aplicacao"), true, 2);

    // The longest messages the approval windows show.
    const char *const boxes[][2] = {
        {"MessageBox.Workflow",
         "Existem configurações de workflow feitas para compra de suprimentos. É necessário "
         "que elas sejam eliminadas para que as novas regras sejam aplicadas."},
        {"MessageBox.Faixas", "Existem registros de alçadas de valores relacionados. Você "
                              "precisa eliminá-los antes de excluir o registro."},
        {"MessageBox.Relogio", "Data/hora do servidor é muito diferente do computador local."},
    };
    // Each row becomes a window named by its first text; the message is decoded as UTF-8 because
    // it holds accented letters.
    for (const auto &box : boxes) {
        const QString text = QString::fromUtf8(box[1]);
        // The text is captured by value, so each entry owns its message after the loop's local is
        // gone.
        list << Window{QString::fromLatin1(box[0]), [text](AlcaplugFixture &, const Visit &visit) {
                           visitModal(visit, [&] { plat::showWarning(text); });
                       }};
    }
    return list;
}

} // namespace catalogxe
